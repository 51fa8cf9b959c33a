/*
 * Answers friend requests from shared in-memory state and changes both roles' sides of it where a
 * friendship is involved. answerFriend and friendsJoined are the entry points, and each loads the
 * state on first use. A request then gets a short-lived Answers object, which picks the action by
 * message type; most actions return 0 or an error code, and done turns that into a refusal or a
 * log line. Relations are stored per direction, so a friendship is two rows that have to be
 * written and removed together. What another role looks like is read through the online hooks
 * first and from its loaded profile otherwise. Gifts for a role without a connection are put in
 * held, and friendsJoined pays them out.
 */
#include "FriendAnswers.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <set>

#include "OpenTargetAnswers.h"
#include "Purse.h"
#include "StandInTables.h"
#include "core/FileUtils.h"
#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace e = trans::err;
namespace fs = std::filesystem;

using Say = std::function<void(const std::string&)>;

// Condenses a full record to what others may see of the role. Both loaded profiles and online
// records pass through here, so the two views are built by the same rules.
FriendWorld::Role roleFrom(const trans::SUserData& u) {
  FriendWorld::Role r;
  r.name = u.simple.name;
  r.level = u.simple.team_level;
  r.avatar = u.simple.avatar;
  r.guild = u.simple.guild_id;
  r.arena = std::any_of(
      u.building_list.begin(), u.building_list.end(),
      [](const trans::SUserBuilding& b) { return b.building_type == c::kBuildingTypeSingleArena; });
  return r;
}

std::optional<core::Value> readJson(const fs::path& p) {
  auto text = core::FileUtils::readFile(p);
  if (!text) return std::nullopt;
  return server::decodeJson(*text);
}

// A whole number of the seed; none when the cell is absent, negative, fractional or too big.
std::optional<std::uint32_t> whole(const core::Value& v) {
  if (!v.isNumber()) return std::nullopt;
  const double n = v.numberOr(-1);
  // The range is tested before the cast, because converting a double outside the target's range is
  // undefined. The round trip then catches fractions: 7.5 becomes 7, which differs from 7.5, so
  // the result is none.
  if (n < 0 || n >= 4294967296.0 || n != static_cast<double>(static_cast<std::uint64_t>(n)))
    return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// Fills records and roles from roles.json, which maps a role id to a profile file name. Entries
// are taken one by one: a bad one is skipped and the rest still load, unlike the seed below.
void loadRoles(FriendWorld& w, const std::string& dataDir, const Say& say) {
  auto roles = readJson(fs::path(dataDir) / "roles.json");
  if (!roles || !roles->isObject()) return;
  for (const auto& [key, file] : roles->asObject()) {
    std::uint32_t id = 0;
    const auto r = std::from_chars(key.data(), key.data() + key.size(), id);
    const std::string profile = file.stringOr("");
    // Id 0 is refused as well as unparsable keys, and a profile name with a slash or two dots is
    // passed over. These skips are silent, while an unreadable profile file is reported.
    if (r.ec != std::errc() || id == 0 || profile.empty() ||
        profile.find('/') != std::string::npos || profile.find("..") != std::string::npos)
      continue;
    auto record = readJson(fs::path(dataDir) / profile);
    if (!record || !record->isObject()) {
      say("error: friends: the profile " + profile + " of role " + key + " is unreadable");
      continue;
    }
    w.records[id] = trans::fromValue<trans::SUserData>(*record);
    w.roles[id] = roleFrom(w.records[id]);
  }
}

// The seed, whole or not at all: a bad row is a malformed file.
bool loadSeed(FriendWorld& w, const core::Value& doc, std::uint32_t now, std::string& why) {
  if (!doc.isObject()) return (why = "not an object", false);
  // Reads two role ids from a row. Both must be present, nonzero and different; x and y are
  // written only on success.
  const auto pair = [&](const core::Value& row, const char* a, const char* b, std::uint32_t& x,
                        std::uint32_t& y) {
    auto p = whole(row.get(a)), q = whole(row.get(b));
    if (!row.isObject() || !p || !q || *p == 0 || *q == 0 || *p == *q) return false;
    x = *p;
    y = *q;
    return true;
  };
  const auto list = [&](const char* key) -> const core::Value* {
    const core::Value& v = doc.get(key);
    return v.isArray() ? &v : nullptr;
  };
  for (const char* key : {"relations", "requests", "limits"}) {
    // An absent list is fine and simply adds nothing, but a key holding something other than a
    // list fails the whole seed.
    if (!doc.get(key).isNil() && !list(key))
      return (why = std::string(key) + " is not a list", false);
  }
  if (auto* rows = list("relations")) {
    for (const auto& row : rows->asArray()) {
      std::uint32_t owner = 0, other = 0;
      auto group = whole(row.get("group"));
      if (!pair(row, "role", "other", owner, other) || !group || *group < c::kFriendGroupMin ||
          *group > c::kFriendGroupMax)
        return (why = "a relation needs two different roles and a group 1 to 3", false);
      // The since time is the load time, as the seed has no field for it. A later row for the same
      // owner and other replaces an earlier one.
      w.relations[owner][other] = {static_cast<std::uint8_t>(*group), 0, now};
      // A friendship is mutual.
      if (*group == c::kFriendGroupFriend)
        w.relations[other][owner] = {static_cast<std::uint8_t>(*group), 0, now};
    }
  }
  if (auto* rows = list("requests")) {
    for (const auto& row : rows->asArray()) {
      std::uint32_t from = 0, to = 0;
      if (!pair(row, "from", "to", from, to))
        return (why = "a request needs two different roles", false);
      // Rows are kept in file order, so the seed has to name the oldest request first, as the rest
      // of the code expects.
      w.requests[to].push_back(from);
    }
  }
  if (auto* rows = list("limits")) {
    for (const auto& row : rows->asArray()) {
      std::uint32_t giver = 0, friendId = 0;
      // The three numbers are optional and count as 0 when absent, yet a cell that is present and
      // not a whole number still fails the seed.
      auto num = whole(row.get("num_limit").isNil() ? core::Value(0) : row.get("num_limit"));
      auto numFor = whole(row.get("num_for").isNil() ? core::Value(0) : row.get("num_for"));
      auto ago = whole(row.get("gift_ago").isNil() ? core::Value(0) : row.get("gift_ago"));
      if (!pair(row, "giver", "friend", giver, friendId) || !num || !numFor || !ago)
        return (why = "a limit needs a giver, a friend and whole numbers", false);
      trans::SFriendLimit l;
      l.friend_id = friendId;
      l.num_limit = *num;
      // The seed gives times relative to the load, and they become absolute here. With num_for
      // 3600 the item count runs out an hour from now; with gift_ago 60 the last score gift was a
      // minute ago. A num_for of 0 leaves the count already expired, so the next item gift starts
      // again from zero.
      l.type_limit = *numFor ? now + *numFor : 0;
      l.time_limit = *ago && *ago < now ? now - *ago : 0;
      w.limits[giver][friendId] = l;
    }
  }
  return true;
}

// Finds the next moment the game day turns, in local time. Taking the turn offset off first makes
// the hours before the turn belong to the previous calendar day. If the offset were five hours,
// 03:00 on the 2nd would shift to 22:00 on the 1st, move on to midnight of the 2nd, and come out
// as 05:00 on the 2nd.
std::uint32_t nextDayTurn(std::uint32_t now) {
  const std::time_t t = static_cast<std::time_t>(now - kGameDayTurn);
  std::tm tm{};
  localtime_r(&t, &tm);
  tm.tm_mday += 1;
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  // With -1 mktime works out daylight saving for the new date itself, instead of keeping the
  // setting of the day it started from. It also carries a day past the month's end into the next
  // month.
  tm.tm_isdst = -1;
  return static_cast<std::uint32_t>(std::mktime(&tm) + kGameDayTurn);
}

// Reads a design global as a number. The fallback is used when the tables are not ready, the row
// is absent, or its text is not a number to its last character, so "10x" gives the fallback and
// not 10.
std::uint32_t globalOr(StandInTables& tables, const char* name, std::uint32_t fallback) {
  if (!tables.ready()) return fallback;
  // findGlobal takes no table argument, so the Use is created before the lookup and held until the
  // row has been read.
  StandInTables::Use use(tables);
  const auto row = server::findGlobal(name);
  const std::string text = row ? row->data.value_or("") : std::string();
  std::uint32_t n = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  return row && r.ec == std::errc() && r.ptr == text.data() + text.size() ? n : fallback;
}

// Gives items to a record other than the requester's, telling its connection.
void giveItem(testing_support::StandInGameServer& wire,
              std::optional<testing_support::StandInGameServer::Connection> to,
              trans::SUserData& user, std::uint32_t item, std::uint32_t n) {
  // The record changes whether or not there is a connection; without one, only the message is left
  // out.
  const trans::PRItemSet r = addToBag(user, item, n);
  if (to) wire.sendOrderedTo(*to, r);
}

void giveActiveScore(testing_support::StandInGameServer& wire,
                     std::optional<testing_support::StandInGameServer::Connection> to,
                     trans::SUserData& user, std::uint32_t n) {
  user.coin.active_score += n;
  trans::PRNotifyCoin r;
  r.set_type = static_cast<std::uint8_t>(c::kObjectAdd);
  r.path = c::kPathFriendSend;
  // The message carries the amount added, not the new total, to match the add set type.
  r.coins = {{c::kCoinActiveScore, 0, n}};
  if (to) wire.sendOrderedTo(*to, r);
}

// Serves one request. It holds references to the world, the requester's record and the caller's
// say, so it must not outlive the call that made it, and now_ stays the same through all steps of
// the request.
class Answers {
 public:
  Answers(FriendWorld& w, std::uint32_t me, trans::SUserData& user, FightBook& fights,
          testing_support::StandInGameServer& wire, StandInTables& tables, std::uint32_t now,
          const Say& say)
      : w_(w),
        me_(me),
        user_(user),
        fights_(fights),
        wire_(wire),
        tables_(tables),
        now_(now),
        say_(say) {}

  // Returns false only when no branch knows the message type. A refused request still counts as
  // answered and returns true.
  bool answer(const trans::AnyMessage& m) {
    const std::string name(m.name());
    if (m.as<trans::PQFriendList>()) {
      trans::PRFriendList r;
      // Looked up with find, so that merely asking for the list does not create an empty entry for
      // the role.
      if (auto it = w_.relations.find(me_); it != w_.relations.end())
        for (const auto& [other, rel] : it->second) r.friend_list.push_back(w_.entryOf(me_, other));
      wire_.sendOrdered(r);
      say_(name + ": PRFriendList of " + std::to_string(r.friend_list.size()));
    } else if (m.as<trans::PQFriendLimitList>()) {
      trans::PRFriendLimitList r;
      if (auto it = w_.limits.find(me_); it != w_.limits.end())
        for (const auto& [id, l] : it->second) r.limit_list.push_back(l);
      wire_.sendOrdered(r);
      say_(name + ": PRFriendLimitList of " + std::to_string(r.limit_list.size()));
    } else if (const auto* make = m.as<trans::PQFriendMake>()) {
      if (make->group == c::kFriendGroupFriend) {
        done(name, ask(make->target_id));
      } else if (make->group == c::kFriendGroupBlack) {
        done(name, blacklist(make->target_id));
      } else {
        done(name, e::kErrFriendUpdateParam);
      }
    } else if (const auto* request = m.as<trans::PQFriendRequest>()) {
      done(name, ask(request->target_id));
    } else if (const auto* byName = m.as<trans::PQFriendMakeByName>()) {
      auto id = w_.roleNamed(byName->target_name);
      done(name, id ? ask(*id) : e::kErrFriendNoExist);
    } else if (const auto* all = m.as<trans::PQFriendMakeAll>()) {
      // Each asked player on its own: one that cannot be asked is passed over, and the
      // request is refused (with the first such key) only when none could be.
      std::set<std::uint32_t> seen;
      std::size_t asked = 0;
      std::uint32_t first = 0;
      for (std::uint32_t id : all->target_id_list) {
        // Repeated ids are asked once, and after kFriendsMax different ids the rest are ignored,
        // which bounds the work one message can cause.
        if (!seen.insert(id).second || seen.size() > kFriendsMax) continue;
        const std::uint32_t code = ask(id);
        if (code && !first) first = code;
        asked += code == 0;
      }
      // For the list 5, 5, 9 where 5 is unknown and 9 can be asked, the second 5 is skipped and
      // one of two is asked, so nothing is refused. An empty list has no first error and is
      // refused as a role that does not exist.
      if (asked == 0) return done(name, first ? first : e::kErrFriendNoExist), true;
      say_(name + ": " + std::to_string(asked) + " of " + std::to_string(seen.size()) + " asked");
    } else if (const auto* ok = m.as<trans::PQFriendOK>()) {
      done(name, accept(ok->target_id));
    } else if (const auto* upd = m.as<trans::PQFriendUpdate>()) {
      done(name, update(*upd));
    } else if (const auto* black = m.as<trans::PQFriendBlack>()) {
      done(name, blacklist(black->target_id));
    } else if (m.as<trans::PQSFriendRecommend>()) {
      trans::PRFriendRecommend r;
      for (const auto& [id, role] : w_.roles) {
        // Besides roles the asker already has a relation with, those that blacklisted the asker
        // are left out. The two lists of the answer run in parallel, so an id and its entry must
        // be added together.
        if (id == me_ || w_.groupOf(me_, id) != 0 || w_.groupOf(id, me_) == c::kFriendGroupBlack)
          continue;
        r.target_id_list.push_back(id);
        r.friend_list.push_back(w_.entryOf(me_, id));
      }
      wire_.sendOrdered(r);
      say_(name + ": PRFriendRecommend of " + std::to_string(r.target_id_list.size()));
    } else if (const auto* gift = m.as<trans::PQFriendGive>()) {
      done(name, give(*gift));
    } else if (const auto* fight = m.as<trans::PQFriendFightApply>()) {
      done(name, challenge(fight->friend_id));
    } else {
      return false;
    }
    return true;
  }

 private:
  // Success sends nothing here: the action has already sent its own messages by the time it
  // returns 0.
  void done(const std::string& name, std::uint32_t code) {
    if (code == 0) return say_(name + ": done");
    refuse(wire_, code);
    say_(name + ": refused (" + std::to_string(code) + ")");
  }
  std::uint8_t group(std::uint32_t owner, std::uint32_t other) const {
    return w_.groupOf(owner, other);
  }
  // Tells the owner how its relation to the other stands now (or that it went).
  void tell(std::uint32_t owner, std::uint32_t setType, trans::SUserFriend info) {
    trans::PRFriendUpdate r;
    r.info = std::move(info);
    r.set_type = static_cast<std::uint8_t>(setType);
    w_.push(wire_, me_, owner, r);
  }
  void set(std::uint32_t owner, std::uint32_t other, std::uint8_t g) {
    // The old group has to be read before the row is written, since it decides between an add and
    // an update. The entry sent is built after the write, so it shows the new group; favor is left
    // as it was.
    const std::uint8_t old = group(owner, other);
    auto& rel = w_.relations[owner][other];
    rel.group = g;
    rel.since = now_;
    tell(owner, old ? c::kObjectUpdate : c::kObjectAdd, w_.entryOf(owner, other));
  }
  void drop(std::uint32_t owner, std::uint32_t other) {
    if (!group(owner, other)) return;
    // Copied before the erase, because afterwards entryOf would find no row and report group 0.
    trans::SUserFriend info = w_.entryOf(owner, other);
    w_.relations[owner].erase(other);
    tell(owner, c::kObjectDel, std::move(info));
  }
  // A friendship ends on the other side too.
  void unfriend(std::uint32_t other) {
    // Only a friend row is removed. If the other side holds the requester as a stranger or on its
    // blacklist, that is its own choice and stays.
    if (group(other, me_) == c::kFriendGroupFriend) drop(other, me_);
  }
  static void forget(std::vector<std::uint32_t>& list, std::uint32_t id) { std::erase(list, id); }

  std::uint32_t myLevel() const { return user_.simple.team_level; }

  // The refusal of a friendship with the other role, 0 when both may have it.
  std::uint32_t friendshipRefusal(std::uint32_t other) const {
    auto o = w_.roleOf(other);
    if (!o) return e::kErrFriendNoExist;
    if (myLevel() < kFriendLevelGate) return e::kErrFriendSelfLevelLimit;
    if (o->level < kFriendLevelGate) return e::kErrFriendFrinedLevelLimit;
    if (group(me_, other) == c::kFriendGroupFriend) return e::kErrFriendExist;
    // A friendship adds a row on both sides, so both need room: at 300 friends on either side the
    // next one is refused.
    if (w_.count(me_, c::kFriendGroupFriend) >= kFriendsMax || w_.count(other, c::kFriendGroupFriend) >= kFriendsMax)
      return e::kErrFriendNormalMax;
    return 0;
  }

  std::uint32_t ask(std::uint32_t target) {
    if (target == me_) return e::kErrFriendSelf;
    if (const std::uint32_t refusal = friendshipRefusal(target)) return refusal;
    trans::PRFriendMake made;
    made.target_id = target;
    made.info = w_.entryOf(me_, target);
    // Sent before the target's blacklist is looked at, so the asker gets the same answer whether
    // or not it is blocked.
    wire_.sendOrdered(made);
    // A role that blacklisted the asker hears nothing of it.
    if (group(target, me_) == c::kFriendGroupBlack) return 0;
    auto& list = w_.requests[target];
    // Asking again moves the request to the newest place instead of doubling it. With 20 waiting,
    // a new asker makes 21 and the oldest at the front is dropped.
    forget(list, me_);
    list.push_back(me_);
    if (list.size() > kRequestsMax) list.erase(list.begin());
    trans::PRFriendRequest r;
    r.target_id = me_;
    r.info = w_.entryOf(target, me_);
    // Reaches the target only if it is online. Otherwise the entry in requests is what
    // friendsJoined sends later.
    w_.push(wire_, me_, target, r);
    return 0;
  }

  // Turns a waiting request into a friendship. Without a request from that role it is refused, so
  // a client cannot make friends with someone who never asked.
  std::uint32_t accept(std::uint32_t from) {
    auto asked = w_.requests.find(me_);
    if (asked == w_.requests.end() ||
        std::find(asked->second.begin(), asked->second.end(), from) == asked->second.end())
      return e::kErrFriendNoExist;
    auto& list = asked->second;
    // Levels and friend counts may have changed since the request was made, so they are checked
    // again. On a refusal the request stays in the list and can be accepted later.
    if (const std::uint32_t refusal = friendshipRefusal(from)) return refusal;
    forget(list, from);
    // The two may have asked each other; the request in the opposite direction is settled by the
    // same friendship and goes too.
    forget(w_.requests[from], me_);
    set(me_, from, c::kFriendGroupFriend);
    set(from, me_, c::kFriendGroupFriend);
    return 0;
  }

  // The target need not have been in any relation before. Other groups move over, and a lost
  // friendship is also removed from the target's side.
  std::uint32_t blacklist(std::uint32_t target) {
    if (target == me_) return e::kErrFriendSelf;
    if (!w_.roleOf(target)) return e::kErrFriendNoExist;
    // Kept from before the change, because set overwrites the group and the friendship could no
    // longer be recognised afterwards.
    const std::uint8_t old = group(me_, target);
    if (old == c::kFriendGroupBlack) return e::kErrFriendUpdateNoModified;
    if (w_.count(me_, c::kFriendGroupBlack) >= kBlackMax) return e::kErrFriendBlackMax;
    set(me_, target, c::kFriendGroupBlack);
    if (old == c::kFriendGroupFriend) unfriend(target);
    // Requests in both directions are dropped, so neither role can later accept one that was made
    // before the blacklisting.
    forget(w_.requests[me_], target);
    forget(w_.requests[target], me_);
    return 0;
  }

  // Deletes a relation or moves it to another group. A role without a relation cannot be moved
  // here, even to the blacklist, while blacklist itself accepts one.
  std::uint32_t update(const trans::PQFriendUpdate& q) {
    const std::uint8_t old = group(me_, q.target_id);
    if (q.set_type == c::kObjectDel) {
      if (!old) return e::kErrFriendNoExist;
      drop(me_, q.target_id);
      if (old == c::kFriendGroupFriend) unfriend(q.target_id);
      return 0;
    }
    // A move to the friends needs the other's consent: only strangers and the blacklist.
    if (q.set_type != c::kObjectUpdate ||
        (q.group != c::kFriendGroupStranger && q.group != c::kFriendGroupBlack))
      return e::kErrFriendUpdateParam;
    if (!old) return e::kErrFriendNoExist;
    if (old == q.group) return e::kErrFriendUpdateNoModified;
    // Handed over so that the blacklist's capacity and the clearing of requests apply on this path
    // as well.
    if (q.group == c::kFriendGroupBlack) return blacklist(q.target_id);
    set(me_, q.target_id, q.group);
    if (old == c::kFriendGroupFriend) unfriend(q.target_id);
    return 0;
  }

  // Sends active score or bag items to a friend. The checks come before the first change, so a
  // refusal leaves purse, bag and counters untouched. After that the giver pays, the friend or its
  // held store receives, and the giver's limit is saved and sent.
  std::uint32_t give(const trans::PQFriendGive& q) {
    if (q.friend_id == me_) return e::kErrFriendSelf;
    if (group(me_, q.friend_id) != c::kFriendGroupFriend) return e::kErrFriendNoExist;
    // The friendship must stand on both sides, and each side has its own error.
    if (group(q.friend_id, me_) != c::kFriendGroupFriend) return e::kErrFriendNoExistMine;
    // A working copy: the refusals below return without storing it, so they cannot use up any
    // allowance.
    trans::SFriendLimit limit;
    bool had = false;
    if (auto mine = w_.limits.find(me_); mine != w_.limits.end()) {
      if (auto it = mine->second.find(q.friend_id); it != mine->second.end()) {
        limit = it->second;
        had = true;
      }
    }
    limit.friend_id = q.friend_id;
    trans::SUserData* other = w_.online.record ? w_.online.record(q.friend_id) : nullptr;
    const auto to = w_.online.connection ? w_.online.connection(q.friend_id) : std::nullopt;
    // Having a record is not enough. Without a connection the friend counts as offline, and the
    // gift goes to held instead of its record.
    if (!to) other = nullptr;
    trans::PRFriendGive r;
    r.friend_id = q.friend_id;
    r.give_type = q.give_type;
    if (q.give_type == c::kFriendGiveOne) {
      if (q.active_score != kGiftActiveScore || !q.item_list.empty())
        return e::kErrFriendUpdateParam;
      const std::uint32_t cooldown =
          globalOr(tables_, "friend_give_activescore_time_limit", kActiveScoreCooldownDefault);
      // Here time_limit is the time of the last score gift. With the default of 86400, a gift at
      // 100000 blocks the next until 186400. Zero means none was given yet, and testing that it is
      // not in the future keeps the unsigned subtraction from wrapping.
      if (limit.time_limit != 0 && limit.time_limit <= now_ && now_ - limit.time_limit < cooldown)
        return e::kErrFriendActiveScoreLimit;
      if (user_.coin.active_score < kGiftActiveScore) return e::kErrFriendActiveScoreNoEnough;
      user_.coin.active_score -= kGiftActiveScore;
      Purse(wire_, user_)
          .coins(c::kObjectDel, c::kPathFriendSend, {{c::kCoinActiveScore, 0, kGiftActiveScore}});
      if (other) {
        giveActiveScore(wire_, to, *other, kGiftActiveScore);
      } else {
        w_.held[q.friend_id].activeScore += kGiftActiveScore;
      }
      limit.time_limit = now_;
      r.active_score = kGiftActiveScore;
    } else if (q.give_type == c::kFriendGiveTwo) {
      if (q.active_score != 0) return e::kErrFriendUpdateParam;
      // Lines for the same stack are added up before the check; otherwise two lines of 3 would
      // each pass against a stack of 5. The sums are 64-bit so that large 32-bit counts cannot
      // wrap round to a small total.
      std::map<std::uint32_t, std::uint64_t> wanted;  // by guid
      std::uint64_t total = 0;
      for (const auto& line : q.item_list) {
        if (line.cate != c::kBagFuncCommon) return e::kErrFriendItemEorror;
        wanted[line.objid] += line.val;
        total += line.val;
      }
      if (total == 0) return e::kErrFriendItemNoNum;
      // Gives bag something to refer to when the giver has no common bag; each nonzero line then
      // fails as not enough.
      const std::vector<trans::SUserItem> none;
      const auto held = user_.item_map.find(c::kBagFuncCommon);
      const auto& bag = held != user_.item_map.end() ? held->second : none;
      for (const auto& [guid, n] : wanted) {
        auto it = std::find_if(bag.begin(), bag.end(),
                               [id = guid](const trans::SUserItem& i) { return i.guid == id; });
        if (n != 0 && (it == bag.end() || it->count < n)) return e::kErrFriendItemNumNoEnough;
      }
      const std::uint32_t allowance =
          globalOr(tables_, "friend_give_item_num_limit", kItemsPerFriendDefault);
      // Here type_limit is the end of the counting period. Once it is reached, the count for this
      // friend starts again and runs to the next turn of the game day.
      if (limit.type_limit <= now_) {
        limit.num_limit = 0;
        limit.type_limit = nextDayTurn(now_);
      }
      // With an allowance of 10 and 7 already sent, 3 more pass and 4 are refused.
      if (limit.num_limit + total > allowance) return e::kErrFriendItemSendNumLimit;
      FriendWorld::Received got;
      if (auto it = w_.received.find(q.friend_id);
          it != w_.received.end() && it->second.until > now_)
        got = it->second;
      // Counts what the friend gets from all givers together. A missing or expired entry starts a
      // new day at zero. With a limit of 25, two gifts of 10 pass and a third is refused, even
      // from a giver who has sent nothing yet.
      if (got.until <= now_) got = {0, nextDayTurn(now_)};
      if (got.items + total > kReceivedItemsPerDay) return e::kErrFriendItemMaxNumLimit;
      // The total has passed the check against 25 by now, so narrowing it to 32 bits loses
      // nothing.
      got.items += static_cast<std::uint32_t>(total);
      w_.received[q.friend_id] = got;
      limit.num_limit += static_cast<std::uint32_t>(total);
      Purse purse(wire_, user_);
      for (const auto& [guid, n] : wanted) {
        std::uint32_t item = 0;
        // The guid names a stack in the giver's own bag, so takeItem hands back the item id, and
        // that is what the friend receives. Lines of zero passed the check above and are skipped
        // here.
        if (n == 0 || !purse.takeItem(guid, static_cast<std::uint32_t>(n), &item)) continue;
        r.item_list.push_back({item, static_cast<std::uint32_t>(n)});
        if (other) {
          giveItem(wire_, to, *other, item, static_cast<std::uint32_t>(n));
        } else {
          w_.held[q.friend_id].items.push_back({item, static_cast<std::uint32_t>(n)});
        }
      }
    } else {
      return e::kErrFriendUpdateParam;
    }
    w_.limits[me_][q.friend_id] = limit;
    wire_.sendOrdered(r);
    trans::PRFriendLimitUpdate u;
    u.info = limit;
    // Whether the giver already had a limit for this friend was noted before the store, as the
    // entry exists in either case by now.
    u.set_type = static_cast<std::uint8_t>(had ? c::kObjectUpdate : c::kObjectAdd);
    wire_.sendOrdered(u);
    return 0;
  }

  // A challenge is fought out at once, the friend's defence against the asker's attack
  // line-up (as the arena's), and its end sent for the client to replay.
  std::uint32_t challenge(std::uint32_t friendId) {
    // Any relation will do, not only a friendship. The friend may be offline: recordOf then
    // supplies the loaded profile.
    if (friendId == me_ || group(me_, friendId) == 0) return e::kErrFriendNoExist;
    const trans::SUserData* other = w_.recordOf(friendId);
    if (!other) return e::kErrFriendNoExist;
    if (!roleFrom(user_).arena) return e::kErrFriendFightNoOpenSinglearenaOne;
    if (!roleFrom(*other).arena) return e::kErrFriendFightNoOpenSinglearenaTwo;
    if (!tables_.ready()) return e::kErrFriendFightNoOpenSinglearenaOne;
    StandInTables::Use host(tables_);
    FightBuilder b(c::kFightTypeFriend);
    // A side that cannot be added ends the challenge with the error of the role it belongs to, the
    // asker on the left or the friend on the right.
    if (!b.add(b.roleSide(user_, me_, attackLineUp(user_, c::kFormationTypeSingleArenaAct),
                          c::kFightLeft)))
      return e::kErrFriendFightNoOpenSinglearenaOne;
    if (!b.add(b.roleSide(*other, friendId, attackLineUp(*other, c::kFormationTypeSingleArenaDef),
                          c::kFightRight)))
      return e::kErrFriendFightNoOpenSinglearenaTwo;
    fights_.number(b.record);
    wire_.sendOrdered(fightOut(b.record));
    return 0;
  }

  FriendWorld& w_;
  std::uint32_t me_;
  trans::SUserData& user_;
  FightBook& fights_;
  testing_support::StandInGameServer& wire_;
  StandInTables& tables_;
  std::uint32_t now_;
  const Say& say_;
};

// Must name the same types as Answers::answer. A type added only there would never reach it,
// because answerFriend turns it away first. The check also keeps other messages from triggering
// the load of the seed.
bool isFriendRequest(const trans::AnyMessage& m) {
  return m.as<trans::PQFriendList>() || m.as<trans::PQFriendLimitList>() ||
         m.as<trans::PQFriendMake>() || m.as<trans::PQFriendMakeByName>() ||
         m.as<trans::PQFriendMakeAll>() || m.as<trans::PQFriendUpdate>() ||
         m.as<trans::PQFriendRequest>() || m.as<trans::PQFriendOK>() ||
         m.as<trans::PQFriendBlack>() || m.as<trans::PQSFriendRecommend>() ||
         m.as<trans::PQFriendFightApply>() || m.as<trans::PQFriendGive>();
}

}  // namespace

// The online record wins, since the loaded one does not follow changes made during play. A pointer
// into records is lost when loadFriends rebuilds the world, so it should not be kept.
const trans::SUserData* FriendWorld::recordOf(std::uint32_t role) const {
  if (online.record) {
    if (const trans::SUserData* u = online.record(role)) return u;
  }
  auto it = records.find(role);
  return it == records.end() ? nullptr : &it->second;
}

// A role that is not in the loaded profiles is known only while it is online; once offline, it
// counts as nonexistent to the requests.
std::optional<FriendWorld::Role> FriendWorld::roleOf(std::uint32_t role) const {
  if (online.record) {
    if (const trans::SUserData* u = online.record(role)) return roleFrom(*u);
  }
  auto it = roles.find(role);
  if (it == roles.end()) return std::nullopt;
  return it->second;
}

// Reads one direction only: the owner's view says nothing about the other's. It uses find, so
// asking never creates a row.
std::uint8_t FriendWorld::groupOf(std::uint32_t owner, std::uint32_t other) const {
  auto it = relations.find(owner);
  if (it == relations.end()) return 0;
  auto r = it->second.find(other);
  return r == it->second.end() ? 0 : r->second.group;
}

// The relation and the looks are filled in independently. A stranger without a relation still gets
// name and level, and an unknown role with a relation keeps its group but has default looks.
trans::SUserFriend FriendWorld::entryOf(std::uint32_t owner, std::uint32_t other) const {
  trans::SUserFriend f;
  f.friend_id = other;
  if (auto it = relations.find(owner); it != relations.end()) {
    if (auto r = it->second.find(other); r != it->second.end()) {
      f.friend_group = r->second.group;
      f.friend_favor = r->second.favor;
      f.on_time = r->second.since;
    }
  }
  if (auto role = roleOf(other)) {
    f.friend_name = role->name;
    f.friend_level = role->level;
    f.friend_avatar = role->avatar;
    if (role->guild != 0 && online.guildName) f.friend_gname = online.guildName(role->guild);
  }
  return f;
}

std::size_t FriendWorld::count(std::uint32_t owner, std::uint8_t group) const {
  auto it = relations.find(owner);
  if (it == relations.end()) return 0;
  return static_cast<std::size_t>(
      std::count_if(it->second.begin(), it->second.end(),
                    [group](const auto& kv) { return kv.second.group == group; }));
}

// Compares the name as it is now, so a role renamed while online is found by the new name. Only
// ids in the loaded roles are searched, in ascending order, so the lowest id wins when names are
// equal.
std::optional<std::uint32_t> FriendWorld::roleNamed(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  for (const auto& [id, r] : roles)
    if (auto now = roleOf(id); now && now->name == name) return id;
  return std::nullopt;
}

void loadFriends(FriendWorld& w, const std::string& dataDir, std::uint32_t now, const Say& say) {
  FriendWorld::Online online = std::move(w.online);
  w = FriendWorld{};
  w.online = std::move(online);
  // Set before anything is read, so a missing or malformed file is reported once and not tried
  // again at each request.
  w.loaded = true;
  loadRoles(w, dataDir, say);
  const fs::path file = fs::path(dataDir) / "friends.json";
  if (!fs::exists(file)) {
    say("friends: no friends.json; no relations");
    return;
  }
  auto doc = readJson(file);
  // The seed goes into a copy that already has the roles. If a row is bad, the copy is thrown
  // away, and the world keeps its roles without half a set of relations.
  FriendWorld seeded = w;
  std::string why = "not JSON";
  if (!doc || !loadSeed(seeded, *doc, now, why)) {
    say("error: friends: friends.json is malformed (" + why + "); no relations");
    return;
  }
  w = std::move(seeded);
  say("friends: " + std::to_string(w.relations.size()) + " roles with relations from friends.json");
}

void friendsJoined(FriendWorld& w, const std::string& dataDir, std::uint32_t role,
                   trans::SUserData& user, testing_support::StandInGameServer& wire,
                   std::uint32_t now, const Say& say) {
  if (!w.loaded) loadFriends(w, dataDir, now, say);
  if (auto it = w.held.find(role); it != w.held.end()) {
    // The gifts go straight into the record of the role logging in, and its own connection is
    // told.
    const auto here = wire.current();
    if (it->second.activeScore) giveActiveScore(wire, here, user, it->second.activeScore);
    for (const auto& item : it->second.items) giveItem(wire, here, user, item.first, item.second);
    say("role " + std::to_string(role) + ": the friends' gifts that waited");
    // Erased once paid out, so the next login does not give the same gifts again.
    w.held.erase(it);
  }
  // Requests are not removed by being shown. They come again at each login until they are
  // accepted, cleared by a blacklisting or pushed out by newer ones.
  if (auto it = w.requests.find(role); it != w.requests.end()) {
    // Oldest first, so the newest stands first in the client's list.
    for (std::uint32_t from : it->second) {
      trans::PRFriendRequest r;
      r.target_id = from;
      r.info = w.entryOf(role, from);
      wire.sendOrdered(r);
    }
  }
}

// Returns false without touching the world when the message is not a friend request. The load here
// covers a request that arrives before any login has loaded the seed.
bool answerFriend(const trans::AnyMessage& m, FriendWorld& world, const std::string& dataDir,
                  std::uint32_t role, trans::SUserData& user, FightBook& fights,
                  testing_support::StandInGameServer& wire, StandInTables& tables,
                  std::uint32_t now, const Say& say) {
  if (!isFriendRequest(m)) return false;
  if (!world.loaded) loadFriends(world, dataDir, now, say);
  return Answers(world, role, user, fights, wire, tables, now, say).answer(m);
}

}  // namespace standin
