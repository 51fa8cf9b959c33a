/*
 * Answers friend and mail requests from maps held in memory, seeded once from a JSON file and a
 * mail box passed in. The constructor hooks into the server's onRequest; from then on each request
 * reaches handle, which picks a branch by message type, changes the maps and replies. Replies go
 * out through sendOrdered, so they carry order numbers and can be resent. A rejected request gets
 * a PRSystemErrCode in place of its normal reply. Requests of other types fall through handle
 * without an answer.
 */
#include "support/StandInSocialService.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "server/JsonLoad.h"
#include "trans/gen/Constants.h"

namespace testing_support {

namespace c = trans::consts;
namespace e = trans::err;

namespace {
// A value under the key that is not an array gives an empty list, and elements that do not convert
// to T are skipped, so the result can be shorter than the array.
template <class T>
std::vector<T> readList(const core::Value& doc, const char* key, const char* record) {
  std::vector<T> out;
  const core::Value& list = doc.get(key);
  if (!list.isArray()) return out;
  for (const auto& v : list.asArray()) {
    auto m = trans::AnyMessage::fromValue(record, v);
    if (const T* r = m.as<T>()) out.push_back(*r);
  }
  return out;
}
enum MailOp { kRead, kTake, kDel };
}  // namespace

StandInSocialService::StandInSocialService(StandInGameServer& server,
                                           const std::string& friendsFile,
                                           std::map<std::uint32_t, trans::SUserMail> box)
    : mail(std::move(box)), server_(server) {
  // If the text does not decode, the lists stay empty, the two allowances keep their defaults and
  // loaded_ stays false. It also stays false when the friend list is empty.
  std::ifstream in(friendsFile);
  std::stringstream text;
  text << in.rdbuf();
  if (auto doc = server::decodeJson(text.str())) {
    for (auto& f : readList<trans::SUserFriend>(*doc, "friend_list", "SUserFriend"))
      friends[f.friend_id] = f;
    for (auto& l : readList<trans::SFriendLimit>(*doc, "limit_list", "SFriendLimit"))
      limits[l.friend_id] = l;
    requests = readList<trans::SUserFriend>(*doc, "requests", "SUserFriend");
    recommended = readList<trans::SUserFriend>(*doc, "recommend_list", "SUserFriend");
    // The member's present value is the fallback, so the default from the header applies when the
    // document gives no number.
    itemAllowance = static_cast<std::uint32_t>(doc->get("item_allowance").intOr(itemAllowance));
    cooldown = static_cast<std::uint32_t>(doc->get("active_score_cooldown").intOr(cooldown));
    loaded_ = !friends.empty();
  }
  // The handler captures this, so the service must outlive the server's last poll. The earlier
  // handler runs first and its replies take the lower order numbers.
  auto earlier = std::move(server_.onRequest);
  server_.onRequest = [this, earlier](StandInGameServer& s, const trans::AnyMessage& m) {
    if (earlier) earlier(s, m);
    handle(s, m);
  };
}

void StandInSocialService::sendRequests() {
  for (const auto& f : requests) {
    trans::PRFriendRequest r;
    r.target_id = f.friend_id;
    r.info = f;
    server_.sendOrdered(r);
  }
}

void StandInSocialService::refuse(StandInGameServer& s, std::uint32_t code) {
  trans::PRSystemErrCode e;
  e.err_no = code;
  s.sendOrdered(e);
}

void StandInSocialService::sendFriend(StandInGameServer& s, const trans::SUserFriend& f,
                                      std::uint32_t setType) {
  trans::PRFriendUpdate r;
  r.info = f;
  r.set_type = static_cast<std::uint8_t>(setType);
  s.sendOrdered(r);
}

void StandInSocialService::sendLimit(StandInGameServer& s, const trans::SFriendLimit& l) {
  trans::PRFriendLimitUpdate r;
  r.info = l;
  r.set_type = static_cast<std::uint8_t>(c::kObjectUpdate);
  s.sendOrdered(r);
}

void StandInSocialService::give(StandInGameServer& s, const trans::PQFriendGive& q) {
  // Gifts are accepted only for entries in the friend group; a blacklisted player is in the same
  // map but is refused.
  auto f = friends.find(q.friend_id);
  if (f == friends.end() || f->second.friend_group != c::kFriendGroupFriend) {
    refuse(s, e::kErrFriendNoExist);
    return;
  }
  auto& limit = limits[q.friend_id];
  limit.friend_id = q.friend_id;
  if (q.give_type == c::kFriendGiveOne) {
    // A time_limit of 0 means no score was sent yet. The test against now keeps the unsigned
    // subtraction from wrapping. With a cooldown of 86400, a score sent 10000 seconds ago is
    // refused and one sent exactly 86400 seconds ago passes.
    if (limit.time_limit != 0 && limit.time_limit <= now && now - limit.time_limit < cooldown) {
      refuse(s, e::kErrFriendActiveScoreLimit);
      return;
    }
    limit.time_limit = now;
  } else {
    std::uint32_t total = 0;
    for (const auto& line : q.item_list) total += line.val;
    if (total == 0) {
      refuse(s, e::kErrFriendItemNoNum);
      return;
    }
    // type_limit is the end of the current item window. Once now reaches it, the count restarts
    // and a new window of one day opens.
    if (limit.type_limit <= now) {
      limit.num_limit = 0;
      limit.type_limit = now + 86400;
    }
    // A gift is taken whole or not at all: with an allowance of 10 and 7 already sent, 3 more pass
    // and 4 are refused.
    if (limit.num_limit + total > itemAllowance) {
      refuse(s, e::kErrFriendItemSendNumLimit);
      return;
    }
    limit.num_limit += total;
  }
  gifts.push_back(q);
  trans::PRFriendGive r;
  r.friend_id = q.friend_id;
  r.give_type = q.give_type;
  r.active_score = q.active_score;
  for (const auto& line : q.item_list) r.item_list.push_back({line.objid, line.val});
  s.sendOrdered(r);
  // limit refers to the map entry, so the client receives the values just updated, after the gift
  // reply.
  sendLimit(s, limit);
}

void StandInSocialService::mailRequest(StandInGameServer& s, std::uint32_t id, int op) {
  std::vector<std::uint32_t> ids;
  if (id == 0) {
    for (const auto& [k, m] : mail) {
      // For id 0, a delete selects only mails with nothing left to take, so mails with untaken
      // coins survive it, and a take selects exactly those.
      const bool toTake = !m.coins.empty() && !(m.flag & c::kMailFlagTake);
      if (op == kDel ? !toTake : toTake) ids.push_back(k);
    }
  } else if (mail.count(id)) {
    ids.push_back(id);
  } else {
    refuse(s, e::kErrMailNotExist);
    return;
  }
  std::vector<trans::SUserMail> changed;
  trans::PRNotifyCoin coins;
  coins.set_type = static_cast<std::uint8_t>(c::kObjectAdd);
  for (auto k : ids) {
    auto& m = mail[k];
    if (op == kRead) m.flag |= c::kMailFlagReaded;
    if (op == kTake) {
      if (m.coins.empty() || (m.flag & c::kMailFlagTake)) {
        // A single mail with nothing to take ends in an error before anything is changed or sent.
        if (id != 0) {
          refuse(s, e::kErrMailAttachmentEmpty);
          return;
        }
        continue;
      }
      m.flag |= c::kMailFlagTake | c::kMailFlagReaded;
      coins.coins.insert(coins.coins.end(), m.coins.begin(), m.coins.end());
    }
    changed.push_back(m);
  }
  // The coin patch goes out before the mail update, and is left out when no coins were collected.
  if (!coins.coins.empty()) s.sendOrdered(coins);
  const std::uint32_t setType = op == kDel ? c::kObjectDel : c::kObjectUpdate;
  if (id == 0) {
    trans::PRMailDataList r;
    r.set_type = setType;
    r.list = changed;
    s.sendOrdered(r);
  } else {
    trans::PRMailData r;
    r.set_type = setType;
    // A nonzero id put exactly one key in ids, and a take that skips it has already returned, so
    // changed has an element here.
    r.data = changed.front();
    s.sendOrdered(r);
  }
  // Erased last; the reply was built from copies in changed.
  if (op == kDel) {
    for (auto k : ids) mail.erase(k);
  }
}

void StandInSocialService::handle(StandInGameServer& s, const trans::AnyMessage& m) {
  if (m.as<trans::PQFriendList>()) {
    trans::PRFriendList r;
    for (const auto& [id, f] : friends) r.friend_list.push_back(f);
    s.sendOrdered(r);
  } else if (m.as<trans::PQFriendLimitList>()) {
    trans::PRFriendLimitList r;
    for (const auto& [id, l] : limits) r.limit_list.push_back(l);
    s.sendOrdered(r);
  } else if (const auto* accept = m.as<trans::PQFriendOK>()) {
    auto it = std::find_if(requests.begin(), requests.end(),
                           [&](const auto& f) { return f.friend_id == accept->target_id; });
    if (it == requests.end()) {
      refuse(s, e::kErrFriendNoExist);
      return;
    }
    // Copied first, because erase invalidates the iterator. The player then moves from the pending
    // requests to the friends.
    trans::SUserFriend f = *it;
    requests.erase(it);
    f.friend_group = static_cast<std::uint8_t>(c::kFriendGroupFriend);
    friends[f.friend_id] = f;
    sendFriend(s, f, c::kObjectAdd);
  } else if (const auto* make = m.as<trans::PQFriendMake>()) {
    // count comes first so that the lookup does not insert an entry for an unknown player.
    if (friends.count(make->target_id) && friends[make->target_id].friend_group == make->group) {
      refuse(s, e::kErrFriendExist);
      return;
    }
    trans::PRFriendMake r;
    r.target_id = make->target_id;
    s.sendOrdered(r);
  } else if (const auto* black = m.as<trans::PQFriendBlack>()) {
    // An unknown player gets a new entry here, with just the id and group filled in.
    auto& f = friends[black->target_id];
    f.friend_id = black->target_id;
    f.friend_group = static_cast<std::uint8_t>(c::kFriendGroupBlack);
    sendFriend(s, f, c::kObjectUpdate);
  } else if (const auto* update = m.as<trans::PQFriendUpdate>()) {
    auto it = friends.find(update->target_id);
    if (it == friends.end()) {
      refuse(s, e::kErrFriendNoExist);
      return;
    }
    // The copy lets a deletion still report the removed record; otherwise it is refreshed with the
    // new group.
    trans::SUserFriend f = it->second;
    if (update->set_type == c::kObjectDel) {
      friends.erase(it);
    } else {
      it->second.friend_group = update->group;
      f = it->second;
    }
    sendFriend(s, f, update->set_type);
  } else if (m.as<trans::PQSFriendRecommend>()) {
    trans::PRFriendRecommend r;
    r.friend_list = recommended;
    for (const auto& f : recommended) r.target_id_list.push_back(f.friend_id);
    s.sendOrdered(r);
  } else if (const auto* gift = m.as<trans::PQFriendGive>()) {
    give(s, *gift);
  } else if (const auto* read = m.as<trans::PQMailReaded>()) {
    mailRequest(s, read->mail_id, kRead);
  } else if (const auto* take = m.as<trans::PQMailTake>()) {
    mailRequest(s, take->mail_id, kTake);
  } else if (const auto* del = m.as<trans::PQMailDel>()) {
    mailRequest(s, del->mail_id, kDel);
  }
}

}  // namespace testing_support
