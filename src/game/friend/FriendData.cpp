/*
 * Keeps one login's friends, blacklist, strangers, friend requests and recommendations, together
 * with the chat counters and the items chosen for a gift. Control runs in a loop: a button name
 * picks a handler, the handler runs a named command, the command sends a request through the
 * session, and the reply handlers set up in the constructor store the answer and dispatch an
 * event. The events sent from here carry no data, so a listener has to read the lists again.
 * Friends, blacklist and strangers share one map by role id and are told apart by the group in
 * each record. The constructor binds the commands and adds the listeners, the destructor takes
 * both away, and a logout empties what belongs to the login.
 */
#include "game/friend/FriendData.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/friend/ports/FriendPorts.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/player/Patch.h"
#include "game/player/UserData.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "manager/MessageBoxes.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"

namespace game {

namespace {

namespace c = trans::consts;
constexpr std::string_view kChannel = "friend";
// Used twice for the same case, as the logged error and as the text given to documentRefusal, so
// that the two cannot drift apart.
constexpr const char* kNoSender = "PRFriendRequest: a request without a sender; dropped";

template <class... A>
void flog(const A&... values) {
  core::logMgr().log(kChannel, values...);
}

// The event goes out without a payload, so callers change the stored state first and announce it
// afterwards; the other way round a listener could read the old lists.
void changed(std::string_view event) {
  core::eventMgr().dispatch(std::string(event));
}

// A whole-number argument from 0 to 2^32-1, or none.
std::optional<std::uint32_t> whole(const core::Command::Args& args, std::size_t i) {
  // An argument that is absent or of another type gives none, which lets bindWithId tell a missing
  // id from the id 0.
  if (i >= args.size() || !args[i].isNumber()) return std::nullopt;
  const double n = args[i].asNumber();
  // The cast to a 64-bit integer and back drops the fraction, so 2.5 becomes 2, differs and is
  // refused. The range tests come first because they short-circuit: a number too large for the
  // cast never reaches it.
  if (n < 0 || n > 4294967295.0 || n != static_cast<double>(static_cast<std::int64_t>(n)))
    return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// Unlike whole(), this bends a bad value instead of refusing it: -5 becomes 0 and 5000000000
// becomes 4294967295. It suits fields where 0 is a usable default, not the role id a command
// depends on.
std::uint32_t wholeOr0(const core::Value& v) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v.intOr(0), 0, 4294967295LL));
}

// Gift lines: the typed list, or an array of {cate, objid, val} objects.
std::vector<trans::S3UInt32> linesArg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size()) return {};
  // btnSend and btnSend2 pass the typed vector as an opaque value; the array form below serves
  // callers that can only build plain values.
  if (const auto* list = args[i].opaqueAs<std::vector<trans::S3UInt32>>()) return *list;
  std::vector<trans::S3UInt32> out;
  if (!args[i].isArray()) return out;
  for (const core::Value& v : args[i].asArray()) {
    // A line with a missing field is kept with 0 in that field; it is not dropped.
    out.push_back({wholeOr0(v.get("cate")), wholeOr0(v.get("objid")), wholeOr0(v.get("val"))});
  }
  return out;
}

// Role ids: the typed list, or an array of numbers.
std::vector<std::uint32_t> idsArg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size()) return {};
  if (const auto* list = args[i].opaqueAs<std::vector<std::uint32_t>>()) return *list;
  std::vector<std::uint32_t> out;
  if (!args[i].isArray()) return out;
  for (const core::Value& v : args[i].asArray()) {
    // Entries that are not numbers are skipped, so the result can be shorter than the array given.
    // Without this test they would turn into role id 0.
    if (v.isNumber()) out.push_back(wholeOr0(v));
  }
  return out;
}

// Binds a command that needs a role id as its first argument.
template <class F>
void bindWithId(const char* name, F make) {
  // The lambda keeps the name as a bare pointer, so it has to outlive the binding; the string
  // literals passed below do.
  core::command().bind(name, [name, make](const core::Command::Args& args) {
    auto id = whole(args, 0);
    if (!id) {
      core::logMgr().error(name, ": no role id; nothing sent");
      return core::Value();
    }
    // The full argument list is handed on with the id still at index 0, so a command's further
    // arguments start at index 1.
    make(*id, args);
    return core::Value();
  });
}

// The destructor unbinds exactly these names, so a command added to bindCommands needs its name
// here too or it stays bound after the object is gone. The spelling "frined" is part of the key:
// the button handlers run the commands under it, and a change has to be made in all places at
// once.
constexpr const char* kCommands[] = {
    "friend list",        "friend limit_list", "friend give",       "frined update_group",
    "frined FriendBlack", "frined make",       "frined make_group", "frined make_name",
    "frined make_all",    "frined accept",     "frined recom",      "frined fightapply"};

// The commands only build and send requests and touch none of the lists, which is why they need no
// pointer to FriendData. What the lists hold changes when a reply arrives, or in the button
// handlers.
void bindCommands() {
  auto& cmd = core::command();
  cmd.bind("friend list", [](const core::Command::Args&) {
    flog("发送协议：", "PQFriendList");
    session().send_msg(trans::PQFriendList{});
    return core::Value();
  });
  cmd.bind("friend limit_list", [](const core::Command::Args&) {
    flog("发送协议：", "PQFriendLimitList");
    session().send_msg(trans::PQFriendLimitList{});
    return core::Value();
  });
  bindWithId("friend give", [](std::uint32_t id, const core::Command::Args& args) {
    trans::PQFriendGive q;
    q.friend_id = id;
    // The field is one byte wide. Capping at 255 before the cast keeps a large value from wrapping
    // round to a valid looking one: 257 would otherwise be sent as 1.
    q.give_type = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(args.size() > 1 ? wholeOr0(args[1]) : 0, 255));
    // Score and items are both optional and default to 0 and an empty list, so one command serves
    // both kinds of gift.
    q.active_score = args.size() > 2 ? wholeOr0(args[2]) : 0;
    q.item_list = linesArg(args, 3);
    flog("发送协议：", "PQFriendGive",
         fmt::format("friend_id={} give_type={} active_score={} items={}", q.friend_id, q.give_type,
                     q.active_score, q.item_list.size()));
    session().send_msg(q);
  });
  bindWithId("frined update_group", [](std::uint32_t id, const core::Command::Args& args) {
    trans::PQFriendUpdate q;
    q.target_id = id;
    q.set_type = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(args.size() > 1 ? wholeOr0(args[1]) : 0, 255));
    // A deletion carries no group: the field keeps its default.
    if (args.size() > 2)
      q.group = static_cast<std::uint8_t>(std::min<std::uint32_t>(wholeOr0(args[2]), 255));
    flog("发送协议：", "PQFriendUpdate",
         fmt::format("target_id={} set_type={} group={}", q.target_id, q.set_type, q.group));
    session().send_msg(q);
  });
  bindWithId("frined FriendBlack", [](std::uint32_t id, const core::Command::Args&) {
    trans::PQFriendBlack q;
    q.target_id = id;
    flog("发送协议：", "PQFriendBlack", fmt::format("target_id={}", id));
    session().send_msg(q);
  });
  bindWithId("frined make", [](std::uint32_t id, const core::Command::Args&) {
    trans::PQFriendRequest q;
    q.target_id = id;
    flog("发送协议：", "PQFriendRequest", fmt::format("target_id={}", id));
    session().send_msg(q);
  });
  bindWithId("frined make_group", [](std::uint32_t id, const core::Command::Args& args) {
    trans::PQFriendMake q;
    q.target_id = id;
    q.group = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(args.size() > 1 ? wholeOr0(args[1]) : 0, 255));
    flog("发送协议：", "PQFriendMake", fmt::format("target_id={} group={}", id, q.group));
    session().send_msg(q);
  });
  cmd.bind("frined make_name", [](const core::Command::Args& args) {
    trans::PQFriendMakeByName q;
    q.target_name = !args.empty() ? args[0].stringOr("") : "";
    // A missing argument and one that is not text both end up as the empty name, so this one test
    // covers them all.
    if (q.target_name.empty()) {
      core::logMgr().error("frined make_name: no name; nothing sent");
      return core::Value();
    }
    flog("发送协议：", "PQFriendMakeByName", q.target_name);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("frined make_all", [](const core::Command::Args& args) {
    trans::PQFriendMakeAll q;
    // An absent argument gives an empty list, and the request is sent all the same; btnAddAll
    // returns early when there is nobody to ask.
    q.target_id_list = idsArg(args, 0);
    flog("发送协议：", "PQFriendMakeAll", fmt::format("count={}", q.target_id_list.size()));
    session().send_msg(q);
    return core::Value();
  });
  bindWithId("frined accept", [](std::uint32_t id, const core::Command::Args&) {
    trans::PQFriendOK q;
    q.target_id = id;
    flog("发送协议：", "PQFriendOK", fmt::format("target_id={}", id));
    session().send_msg(q);
  });
  cmd.bind("frined recom", [](const core::Command::Args&) {
    flog("发送协议：", "PQSFriendRecommend");
    session().send_msg(trans::PQSFriendRecommend{});
    return core::Value();
  });
  bindWithId("frined fightapply", [](std::uint32_t id, const core::Command::Args&) {
    trans::PQFriendFightApply q;
    q.friend_id = id;
    flog("发送协议：", "PQFriendFightApply", fmt::format("friend_id={}", id));
    session().send_msg(q);
  });
}

// Keeps the first `cap` entries of a server list; more is a malformed reply.
template <class T>
void capList(std::vector<T>& list, std::string_view reply) {
  // A list of exactly kListCap entries passes untouched. Beyond that the tail is cut, so the order
  // of the list decides who is lost.
  if (list.size() <= FriendData::kListCap) return;
  core::logMgr().error(std::string(reply), ": more entries than every group holds; kept",
                       static_cast<std::int64_t>(FriendData::kListCap), "of",
                       static_cast<std::int64_t>(list.size()));
  list.resize(FriendData::kListCap);
}

// The group a panel type lists, 0 for none.
std::uint32_t groupOf(int type) {
  // TYPE_ASKED has no group and falls to the default, since requests live in asked_list and not in
  // friend_list.
  switch (type) {
    case FriendData::TYPE_FRIEND:
      return c::kFriendGroupFriend;
    case FriendData::TYPE_BLIACK:
      return c::kFriendGroupBlack;
    case FriendData::TYPE_STRANGER:
      return c::kFriendGroupStranger;
    default:
      return 0;
  }
}

// A missing, unreadable or negative cell is logged and gives none. readGlobals turns that into 0
// and keeps it, so the row is not looked up again and the error is not repeated with each query.
std::optional<double> globalNumber(std::string_view name) {
  auto row = server::findGlobal(name);
  if (!row) {
    core::logMgr().error("Global", std::string(name), "missing; the friend gifts count it 0");
    return std::nullopt;
  }
  auto n = server::cellNumber(row->data.value_or(""));
  if (!n || *n < 0) {
    core::logMgr().error("Global", std::string(name),
                         "is not a number; the friend gifts count it 0");
    return std::nullopt;
  }
  return n;
}

}  // namespace

// --- construction -------------------------------------------------------------------

FriendData::FriendData(ReplyTable& call) {
  // Handlers registered from here on capture this where they store something, so the object has to
  // stay at its address for as long as they can be called.
  bindCommands();

  call.on<trans::PRFriendList>([this](const trans::PRFriendList& r) {
    flog("PRFriendList", static_cast<std::int64_t>(r.friend_list.size()));
    // The reply is const, so it is copied once; the copy can then be cut to size and its records
    // moved into the map.
    auto list = r.friend_list;
    capList(list, "PRFriendList");
    // The reply is a full snapshot: whoever is not in it disappears. If an id comes twice, the
    // later record wins.
    friend_list.clear();
    for (auto& f : list) friend_list[f.friend_id] = std::move(f);
    changed(core::EventType::FriendUpdata);
  });
  call.on<trans::PRFriendRequest>([this](const trans::PRFriendRequest& r) {
    trans::SUserFriend info = r.info;
    // The sender's id may stand in the record or only in target_id. It is settled before anything
    // is stored because asked_list is searched by friend_id, and an entry with id 0 could not be
    // matched to its sender.
    if (info.friend_id == 0) info.friend_id = r.target_id;
    if (info.friend_id == 0) {
      core::logMgr().error(kNoSender);
      return;
    }
    flog("PRFriendRequest", static_cast<std::int64_t>(info.friend_id));
    // A repeated request replaces the earlier one, so each sender has one entry at most. This has
    // to run before the insert, which moves info away and would itself be erased by a later
    // search.
    std::erase_if(asked_list,
                  [&](const trans::SUserFriend& f) { return f.friend_id == info.friend_id; });
    asked_list.insert(asked_list.begin(), std::move(info));
    // New requests enter at the front, so when the list is too long the oldest one at the end
    // drops out.
    capList(asked_list, "PRFriendRequest");
    changed(core::EventType::FriendUpdata);
  });
  call.documentRefusal("PRFriendRequest", kNoSender);
  call.on<trans::PRFriendMake>([](const trans::PRFriendMake& r) {
    flog("PRFriendMake", static_cast<std::int64_t>(r.target_id));
    changed(core::EventType::FriendUpdata);
  });
  call.on<trans::PRFriendUpdate>([this](const trans::PRFriendUpdate& r) {
    flog("PRFriendUpdate", static_cast<std::int64_t>(r.info.friend_id),
         static_cast<std::int64_t>(r.set_type));
    // Set types that store and the one that deletes are handled apart; any other value leaves the
    // lists alone and just announces the update.
    if (isStoreSetType(r.set_type)) {
      // A full map still accepts an id it already holds, because overwriting a record does not
      // make the map grow. Without the count() test a full list could no longer change groups or
      // levels.
      if (friend_list.size() >= kListCap && !friend_list.count(r.info.friend_id)) {
        core::logMgr().error("PRFriendUpdate: every group is full; not stored",
                             static_cast<std::int64_t>(r.info.friend_id));
      } else {
        friend_list[r.info.friend_id] = r.info;
      }
      // Someone who now belongs to a group is no longer a recommendation. The event for that list
      // goes out only if an entry was really removed.
      const auto dropped = std::erase_if(recommend_list, [&](const trans::SUserFriend& f) {
        return f.friend_id == r.info.friend_id;
      });
      if (dropped > 0) changed(core::EventType::FriendRecomChange);
    } else if (r.set_type == c::kObjectDel) {
      friend_list.erase(r.info.friend_id);
    }
    changed(core::EventType::FriendUpdata);
  });
  call.on<trans::PRFriendMsg>([](const trans::PRFriendMsg& r) {
    flog("PRFriendMsg", static_cast<std::int64_t>(r.friend_id), r.msg);
  });
  call.on<trans::PRFriendRecommend>([this](const trans::PRFriendRecommend& r) {
    flog("PRFriendRecommend", static_cast<std::int64_t>(r.friend_list.size()));
    // Each answer replaces the previous recommendations; nothing is merged.
    recommend_list = r.friend_list;
    capList(recommend_list, "PRFriendRecommend");
    changed(core::EventType::FriendRecomChange);
  });
  call.on<trans::PRFriendLimitList>([this](const trans::PRFriendLimitList& r) {
    flog("PRFriendLimitList", static_cast<std::int64_t>(r.limit_list.size()));
    auto list = r.limit_list;
    capList(list, "PRFriendLimitList");
    // Limits are replaced as a whole like the friend list. A friend without an entry afterwards
    // counts as having used none of the allowance.
    friend_limit_list.clear();
    for (auto& l : list) friend_limit_list[l.friend_id] = std::move(l);
    changed(core::EventType::FriendLimitChange);
  });
  call.on<trans::PRFriendLimitUpdate>([this](const trans::PRFriendLimitUpdate& r) {
    flog("PRFriendLimitUpdate", static_cast<std::int64_t>(r.info.friend_id),
         static_cast<std::int64_t>(r.set_type));
    changeMap(friend_limit_list, r.info.friend_id, r.set_type, r.info);
    // Each update announces itself one second later, on its own timer.
    core::timerMgr().callLater([] { changed(core::EventType::FriendLimitChange); }, 1.0);
  });
  call.on<trans::PRFriendGive>([this](const trans::PRFriendGive& r) {
    flog("PRFriendGive", static_cast<std::int64_t>(r.friend_id),
         static_cast<std::int64_t>(r.give_type));
    // The reply clears the item choice for both kinds of gift; only the tip differs. The limits in
    // friend_limit_list are left as they are and change with the limit replies.
    showGreenTip(r.give_type == c::kFriendGiveOne ? kGaveScore : kGave);
    friend_limit_select_list.clear();
    changed(core::EventType::FriendLimitChange);
  });

  // Ties the server's error names to the tip for each. The names are lookup keys and have to match
  // exactly.
  listen({
      {"kErrFriendActiveScoreLimit", redTip("处于CD冷却中")},
      {"kErrFriendActiveScoreMaxNumLimit", redTip("对方接收手工活力已达上限")},
      {"kErrFriendActiveScoreNoEnough", redTip("赠送的手工活力不够")},
      {"kErrFriendBlackMax", redTip("黑名单已达上限")},
      {"kErrFriendExist", redTip("好友已存在")},
      {"kErrFriendFightNoOpenSinglearenaOne", redTip("竞技场未开放，不能挑战")},
      {"kErrFriendFightNoOpenSinglearenaTwo", redTip("对方竞技场未开放，不能挑战")},
      {"kErrFriendFrinedLevelLimit", redTip("对方等级不够，不能被添加好友")},
      {"kErrFriendItemEorror", redTip("物品赠送类型不符")},
      {"kErrFriendItemMaxNumLimit", redTip("对方接受物品数量已达上限")},
      {"kErrFriendItemNoNum", redTip("赠送物品数量为空")},
      {"kErrFriendItemNumNoEnough", redTip("物品不足")},
      {"kErrFriendItemSendNumLimit", redTip("对该好友已达最大发送上限")},
      {"kErrFriendNoExist", redTip("好友数据不存在")},
      {"kErrFriendNoExistMine", redTip("你非对方好友")},
      {"kErrFriendNormalMax", redTip("好友已达上限")},
      {"kErrFriendNotOpen", redTip("对方未开启好友功能")},
      {"kErrFriendNotOpenForSelf", redTip("未开启好友功能")},
      {"kErrFriendOffline", redTip("对方不在线")},
      {"kErrFriendSelf", redTip("不能加自己为好友")},
      {"kErrFriendSelfLevelLimit", redTip("等级不够，不能添加好友")},
      {"kErrFriendUpdateParam", redTip("参数操作错误")},
  });

  auto& events = core::eventMgr();
  // The handler is kept in a member because the destructor has to pass the same one to
  // removeListener.
  onLogout_ =
      core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clearLogin(); });
  events.addListener(core::EventType::UserLogout, onLogout_);
  onFriendChat_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    // The payload is a role id. Anything else is ignored, and the range is tested before the cast
    // so that a negative or oversized number cannot turn into another player's id.
    if (v.isNumber() && v.asNumber() >= 0 && v.asNumber() <= 4294967295.0) {
      onFriendChat(static_cast<std::uint32_t>(v.asInt()));
    }
  });
  events.addListener(core::EventType::FriendChatUpdate, onFriendChat_);
}

FriendData::~FriendData() {
  // During shutdown the service root, or single services in it, may already be gone. Hence the
  // lookups that can return null; with no root there is nothing left to unregister from.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeListener(core::EventType::UserLogout, onLogout_);
    events->removeListener(core::EventType::FriendChatUpdate, onFriendChat_);
  }
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : kCommands) cmd->unbind(name);
  }
}

// Empties what belongs to the account, so the next login does not start with the last one's lists,
// open conversation or counters. The panel type and the two limits read from the Global table
// stay, and no event is sent.
void FriendData::clearLogin() {
  friend_list.clear();
  friend_limit_list.clear();
  friend_limit_select_list.clear();
  recommend_list.clear();
  asked_list.clear();
  isFriendChatId.reset();
  frindChatMap.clear();
  frindChatMapAll.clear();
  friendAccesetList.clear();
  FriendAskMakeFriend.clear();
}

// --- lists and groups ---------------------------------------------------------------

bool FriendData::cheakType(const trans::SUserFriend* record, int type) {
  const std::uint32_t group = groupOf(type);
  // A null record simply does not match, so callers can pass a lookup result straight in. The test
  // for group 0 keeps a record whose own group is 0 from matching a type that has no group.
  return record && group != 0 && record->friend_group == group;
}

std::vector<trans::SUserFriend> FriendData::getCurrentDataList(std::optional<int> type) const {
  const int t = type.value_or(current_type);
  // Requests keep their own order, newest first, and skip the sorting below.
  if (t == TYPE_ASKED) return getAskFriendList();
  std::vector<trans::SUserFriend> out;
  for (const auto& [id, f] : friend_list) {
    if (cheakType(&f, t)) out.push_back(f);
  }
  // Gives the position in the order of acceptance, or none for someone not accepted during this
  // login.
  auto accepted = [this](std::uint32_t id) -> std::optional<std::size_t> {
    auto it = std::find(friendAccesetList.begin(), friendAccesetList.end(), id);
    if (it == friendAccesetList.end()) return std::nullopt;
    return static_cast<std::size_t>(it - friendAccesetList.begin());
  };
  // Accepted friends come first, in the order they were accepted. Then more unread messages win:
  // with 5, 2 and 0 unread the order is 5, 2, 0. Level decides after that, higher first, and the
  // role id last. Ids are unique in the map, so no two records compare equal and the order stays
  // the same from call to call.
  std::sort(out.begin(), out.end(), [&](const trans::SUserFriend& a, const trans::SUserFriend& b) {
    const auto ia = accepted(a.friend_id), ib = accepted(b.friend_id);
    if (ia && ib) {
      if (*ia != *ib) return *ia < *ib;
    } else if (ia || ib) {
      return ia.has_value();
    }
    const auto na = getNewChatById(a.friend_id), nb = getNewChatById(b.friend_id);
    if (na > 0 && nb > 0) {
      if (na != nb) return na > nb;
    } else if (na > 0 || nb > 0) {
      return na > 0;
    } else {
      // The total of messages counts only when neither side has unread ones. Two friends with 3
      // unread each go straight to the level, whatever their totals are.
      const auto ta = getAllChatById(a.friend_id), tb = getAllChatById(b.friend_id);
      if (ta != tb) return ta > tb;
    }
    if (a.friend_level != b.friend_level) return a.friend_level > b.friend_level;
    return a.friend_id < b.friend_id;
  });
  return out;
}

// The pointer leads into friend_list and is valid until that entry is erased, which a new
// PRFriendList does to all of them. Copy the record to keep it longer, as btnGiftChat does.
const trans::SUserFriend* FriendData::getFriendDataByRoleId(std::uint32_t roleId) const {
  auto it = friend_list.find(roleId);
  return it == friend_list.end() ? nullptr : &it->second;
}

// Null means either an unknown id or a known one in a different group.
const trans::SUserFriend* FriendData::getFriendDataByRoleIdType(std::uint32_t roleId,
                                                                int type) const {
  const auto* f = getFriendDataByRoleId(roleId);
  return cheakType(f, type) ? f : nullptr;
}

void FriendData::setCurrentType(int type) {
  // Setting the type that is already current sends no event, so listeners are not made to refresh
  // for nothing.
  if (type == current_type) return;
  current_type = type;
  changed(core::EventType::FriendTypeChange);
}

int FriendData::getIndext() const {
  switch (current_type) {
    case TYPE_FRIEND:
      return 1;
    case TYPE_BLIACK:
      return 2;
    case TYPE_STRANGER:
      return 4;
    // TYPE_ASKED has no case of its own and gets its index 3 here, as does any unknown type.
    default:
      return 3;
  }
}

std::vector<trans::SUserFriend> FriendData::getAskFriendList() const {
  std::vector<trans::SUserFriend> out;
  for (const auto& f : asked_list) {
    // Only senders already in the friend group are left out; one who is a stranger or blacklisted
    // still shows. The request itself stays in asked_list, so it shows again if that friend is
    // later deleted.
    if (!getFriendDataByRoleIdType(f.friend_id, TYPE_FRIEND)) out.push_back(f);
  }
  return out;
}

std::size_t FriendData::AskedAwaitNum() const {
  // Counts the filtered list and not asked_list, so the number agrees with the rows
  // getAskFriendList returns.
  return getAskFriendList().size();
}

void FriendData::delAskeFriend(std::uint32_t roleId) {
  std::erase_if(asked_list, [&](const trans::SUserFriend& f) { return f.friend_id == roleId; });
  // The event goes out even if the id was not in the list.
  changed(core::EventType::FriendUpdata);
}

std::vector<std::uint32_t> FriendData::getRecomIdList() const {
  std::vector<std::uint32_t> out;
  for (const auto& f : recommend_list) out.push_back(f.friend_id);
  return out;
}

// Ids are added once each and keep the order in which they were first asked. The event follows for
// any non-empty input, even when all ids were known.
void FriendData::addAskMakeList(const std::vector<std::uint32_t>& ids) {
  for (std::uint32_t id : ids) {
    if (std::find(FriendAskMakeFriend.begin(), FriendAskMakeFriend.end(), id) ==
        FriendAskMakeFriend.end()) {
      FriendAskMakeFriend.push_back(id);
    }
  }
  if (!ids.empty()) changed(core::EventType::FriendRecomChange);
}

// --- private-message counters -------------------------------------------------------

std::uint32_t FriendData::getNewChatById(std::uint32_t roleId) const {
  auto it = frindChatMap.find(roleId);
  return it == frindChatMap.end() ? 0 : it->second;
}

std::uint32_t FriendData::getAllChatById(std::uint32_t roleId) const {
  auto it = frindChatMapAll.find(roleId);
  return it == frindChatMapAll.end() ? 0 : it->second;
}

std::uint32_t FriendData::getNewFriendChat(std::optional<int> type) const {
  std::uint32_t sum = 0;
  for (const auto& [id, n] : frindChatMap) {
    // Without a type every sender counts, including those missing from friend_list. With a type
    // such a sender has no record, and cheakType turns the null away.
    if (!type || cheakType(getFriendDataByRoleId(id), *type)) sum += n;
  }
  return sum;
}

std::uint32_t FriendData::getAwaitNum() const {
  // Unread messages and open requests add up: 3 messages and 2 requests give 5.
  return getNewFriendChat() + static_cast<std::uint32_t>(AskedAwaitNum());
}

void FriendData::setFrineChatMapByRoId(std::uint32_t roleId) {
  // Only the unread count goes. The total in frindChatMapAll stays, because getCurrentDataList
  // still sorts by it.
  frindChatMap.erase(roleId);
  changed(kChatUpdate);
}

void FriendData::onFriendChat(std::uint32_t roleId) {
  // The total grows before the early return, so messages read in an open conversation still count
  // for the sorting.
  ++frindChatMapAll[roleId];
  // While a private conversation is open nothing counts as unread.
  if (isFriendChatId) return;
  ++frindChatMap[roleId];
  changed(kChatUpdate);
}

std::string FriendData::getLegionName(std::optional<std::uint32_t> guildId,
                                      std::optional<std::string> name) {
  // An id of 0 and an empty name count as absent. The id wins over the name: 7 with a name gives
  // the text with 7, while 0 with a name gives the name alone.
  const bool noId = !guildId || *guildId == 0;
  const bool noName = !name || name->empty();
  if (noId && noName) return "暂无公会";
  if (!noId) return "公会ID：" + std::to_string(*guildId);
  return *name;
}

// --- gifts --------------------------------------------------------------------------

void FriendData::readGlobals() {
  // Read at the first query and kept from then on. The cap is applied while the value is still a
  // double, because converting one beyond the integer's range is undefined; a fraction is cut off,
  // so 2.9 counts as 2.
  if (!friend_give_item_num_limit_) {
    friend_give_item_num_limit_ = static_cast<std::uint32_t>(
        std::min(globalNumber("friend_give_item_num_limit").value_or(0), 4294967295.0));
  }
  if (!friend_give_activescore_time_limit_) {
    friend_give_activescore_time_limit_ = static_cast<std::int64_t>(
        std::min(globalNumber("friend_give_activescore_time_limit").value_or(0), 4294967295.0));
  }
}

std::uint32_t FriendData::getMaxSendTimes() {
  readGlobals();
  // readGlobals fills both optionals, with 0 if need be, so the dereference has a value.
  return *friend_give_item_num_limit_;
}

std::int64_t FriendData::getSednActiBetewTimes() {
  readGlobals();
  return *friend_give_activescore_time_limit_;
}

std::uint32_t FriendData::getCanSendItemCount(std::uint32_t friendId) {
  const std::uint32_t limit = getMaxSendTimes();
  auto it = friend_limit_list.find(friendId);
  if (it == friend_limit_list.end()) return limit;
  const std::int64_t now = gameData().getServerTime();
  // type_limit is the time at which the used count lapses. With a limit of 5, 3 items used and a
  // type_limit of 1000, time 999 leaves 2 and time 1000 leaves 5 again.
  const std::uint32_t used =
      now >= static_cast<std::int64_t>(it->second.type_limit) ? 0 : it->second.num_limit;
  // Both numbers are unsigned, so the comparison has to come before the subtraction: 5 - 6 would
  // wrap round to a huge allowance.
  return used >= limit ? 0 : limit - used;
}

// Returns the seconds still to wait, or none when a gift can go out now. With a cooldown of 3600
// and the last gift at 10000, time 10600 gives 3000 and time 13600 gives none. A start time of 0,
// or one not yet past, also means no wait.
std::optional<std::int64_t> FriendData::getCanSenActivity(std::uint32_t friendId) {
  const std::int64_t cooldown = getSednActiBetewTimes();
  auto it = friend_limit_list.find(friendId);
  if (it == friend_limit_list.end() || it->second.time_limit == 0) return std::nullopt;
  const std::int64_t now = gameData().getServerTime();
  const std::int64_t since = static_cast<std::int64_t>(it->second.time_limit);
  if (since >= now) return std::nullopt;
  const std::int64_t elapsed = now - since;
  if (elapsed < cooldown) return cooldown - elapsed;
  return std::nullopt;
}

// None means the item is not chosen; addLimitSellectData relies on that to tell the first tap from
// later ones.
std::optional<std::uint32_t> FriendData::getSlectItemCount(const trans::SUserItem& item) const {
  auto it = friend_limit_select_list.find(item.guid);
  if (it == friend_limit_select_list.end()) return std::nullopt;
  return it->second;
}

std::uint32_t FriendData::getSelectAllCount() const {
  std::uint32_t sum = 0;
  for (const auto& [guid, n] : friend_limit_select_list) sum += n;
  return sum;
}

// The first tap takes as much of the stack as fits, later taps add one. With an allowance of 5, a
// stack of 3 goes in whole; a stack of 4 then gets min(4, 5, 5 - 3) = 2, and a further tap on it
// shows the tip that the choice is full.
void FriendData::addLimitSellectData(const trans::SUserItem& item,
                                     const trans::SUserFriend& friendRecord) {
  const std::uint32_t allowance = getCanSendItemCount(friendRecord.friend_id);
  if (allowance == 0) {
    showErrorTip(kAllowanceUsed);
    return;
  }
  const std::uint32_t total = getSelectAllCount();
  if (auto chosen = getSlectItemCount(item)) {
    // Tapping an item whose whole stack is already chosen does nothing and shows no tip.
    if (*chosen >= item.count || *chosen >= allowance) return;
    if (total < allowance) {
      friend_limit_select_list[item.guid] = *chosen + 1;
    } else {
      showErrorTip(kChoiceFull);
    }
    return;
  }
  if (total >= allowance) {
    showErrorTip(kChoiceFull);
    return;
  }
  // The return above guarantees that total is below allowance, so the unsigned subtraction cannot
  // wrap.
  const std::uint32_t n = std::min({item.count, allowance, allowance - total});
  // An empty stack gives 0 and is not stored, which keeps entries without a count out of the
  // choice.
  if (n > 0) friend_limit_select_list[item.guid] = n;
}

void FriendData::delLimitSellectData(const trans::SUserItem& item) {
  auto it = friend_limit_select_list.find(item.guid);
  if (it == friend_limit_select_list.end()) return;
  // The last piece removes the entry instead of leaving it at 0, so getSlectItemCount reports the
  // item as not chosen again.
  if (it->second <= 1) {
    friend_limit_select_list.erase(it);
  } else {
    --it->second;
  }
}

void FriendData::updateOrClearLimitSelcetData(std::optional<std::uint32_t> guid,
                                              std::uint32_t count) {
  // Three uses in one: no guid empties the choice, a count of 0 drops that item, any other count
  // is set as given. It is not checked against the allowance, and no event is sent, so callers
  // announce the change themselves.
  if (!guid) {
    friend_limit_select_list.clear();
  } else if (count == 0) {
    friend_limit_select_list.erase(*guid);
  } else {
    friend_limit_select_list[*guid] = count;
  }
}

std::vector<trans::S3UInt32> FriendData::getSendItemlist() const {
  std::vector<trans::S3UInt32> out;
  for (const auto& [guid, n] : friend_limit_select_list) {
    // Each line holds the bag, the item's guid and the number of pieces, in the order cate, objid,
    // val that linesArg also uses.
    if (n > 0) out.push_back({c::kBagFuncCommon, guid, n});
  }
  return out;
}

void FriendData::updateCachetData(std::uint32_t roleId,
                                  std::function<void(const trans::SUserSimple&)> setRoleData) {
  if (!setRoleData) return;
  // A record that is returned is passed on at once, one that comes through the callback whenever
  // that runs. The lambda holds its own copy of setRoleData, as this call may be over by then;
  // whatever the caller captured has to live as long.
  auto cached = userData().loadSimple(
      roleId, [setRoleData](const trans::SUserSimple& s, std::uint32_t) { setRoleData(s); });
  if (cached) setRoleData(*cached);
}

// --- buttons ------------------------------------------------------------------------

const std::map<std::string_view, FriendData::Action, std::less<>>& FriendData::actions() {
  // Built once, at the first call. The keys are views of string literals, so the views that
  // buttonNames returns stay valid as well. Two button names share btnChallenge.
  static const std::map<std::string_view, Action, std::less<>> table = {
      {"btn_main_add", &FriendData::btnMainAdd},
      {"btn_main_invit", &FriendData::btnMainInvit},
      {"btn_review", &FriendData::btnReview},
      {"btn_addall", &FriendData::btnAddAll},
      {"btn_recom_add", &FriendData::btnRecomAdd},
      {"btn_gift_add", &FriendData::btnGiftAdd},
      {"btn_ask_accept", &FriendData::btnAskAccept},
      {"btn_ask_refuse", &FriendData::btnAskRefuse},
      {"btn_ask_black", &FriendData::btnAskBlack},
      {"btn_gift_black", &FriendData::btnGiftBlack},
      {"btn_gift_delect", &FriendData::btnGiftDelect},
      {"btn_black_delect", &FriendData::btnBlackDelect},
      {"btn_gift_chat", &FriendData::btnGiftChat},
      {"btn_gift_challenge", &FriendData::btnChallenge},
      {"btn_black_challenge", &FriendData::btnChallenge},
      {"btn_gift_jubao", &FriendData::btnGiftJubao},
      {"btn_send", &FriendData::btnSend},
      {"btn_send2", &FriendData::btnSend2},
  };
  return table;
}

std::vector<std::string_view> FriendData::buttonNames() {
  std::vector<std::string_view> out;
  for (const auto& [name, action] : actions()) out.push_back(name);
  return out;
}

void FriendData::btnHandler(std::string_view widgetName, const FriendButtonArg& arg) {
  flog("[点击] 目标名字 = ", std::string(widgetName));
  const auto& table = actions();
  auto it = table.find(widgetName);
  // A name without an entry is logged above and otherwise ignored.
  if (it != table.end()) (this->*(it->second))(arg);
}

// Shows the tip itself, so a caller only has to return when the answer is false.
bool FriendData::levelGate() const {
  if (gameData().checkLevel(kAddLevel)) return true;
  showErrorTip(kLevelGate);
  return false;
}

void FriendData::confirmBlack(std::function<void()> then) {
  manager::messageBoxes().showMsgBox(kBlackBox, std::move(then));
}

namespace {
// Widened to 64 bits so that an id above 2147483647 does not turn negative on its way through the
// command arguments, where whole() would refuse it.
core::Value idValue(std::uint32_t id) {
  return static_cast<std::int64_t>(id);
}
}  // namespace

void FriendData::btnMainAdd(const FriendButtonArg& arg) {
  if (arg.showOtherWin) arg.showOtherWin("addui");
}

void FriendData::btnMainInvit(const FriendButtonArg& arg) {
  // The window is asked for first and the list second; the rows follow with the PRFriendRecommend
  // reply and its event.
  if (arg.showOtherWin) arg.showOtherWin("recomui");
  core::command().run("frined recom");
}

void FriendData::btnReview(const FriendButtonArg&) {
  core::command().run("frined recom");
}

void FriendData::btnAddAll(const FriendButtonArg&) {
  // The level is tested first, so a player below it gets the tip even when there are no
  // recommendations.
  if (!levelGate() || recommend_list.empty()) return;
  const auto ids = getRecomIdList();
  // Passed as the typed vector that idsArg looks for first. The ids were copied out of
  // recommend_list beforehand, so the command and the list of asked people work on the same set.
  core::command().run("frined make_all", {core::Value::opaque(ids)});
  showGreenTip(kAsked);
  addAskMakeList(ids);
}

void FriendData::btnRecomAdd(const FriendButtonArg& arg) {
  if (!levelGate()) return;
  core::command().run("frined make_group",
                      {idValue(arg.id()), static_cast<std::int64_t>(c::kFriendGroupFriend)});
  showGreenTip(kAsked);
  // Remembers the person as asked, which also announces a change of the recommendations;
  // btnGiftAdd sends the same request without this step.
  addAskMakeList({arg.id()});
}

void FriendData::btnGiftAdd(const FriendButtonArg& arg) {
  if (!levelGate()) return;
  showGreenTip(kAsked);
  core::command().run("frined make_group",
                      {idValue(arg.id()), static_cast<std::int64_t>(c::kFriendGroupFriend)});
}

void FriendData::btnAskAccept(const FriendButtonArg& arg) {
  // The id is taken out first, because delAskeFriend dispatches an event and arg is not needed
  // after it.
  const std::uint32_t id = arg.id();
  delAskeFriend(id);
  core::command().run("frined accept", {idValue(id)});
  if (std::find(friendAccesetList.begin(), friendAccesetList.end(), id) ==
      friendAccesetList.end()) {
    // The place in this list puts the new friend at the top of getCurrentDataList. The request is
    // already off the list at this point, before any answer from the server.
    friendAccesetList.push_back(id);
  }
}

// The sender is not told.
void FriendData::btnAskRefuse(const FriendButtonArg& arg) {
  delAskeFriend(arg.id());
}

void FriendData::btnAskBlack(const FriendButtonArg& arg) {
  const std::uint32_t id = arg.id();
  // The id is captured by value because the box can be answered after this call has returned, when
  // arg may be gone. The request stays in the list until the player confirms.
  confirmBlack([this, id] {
    delAskeFriend(id);
    core::command().run("frined FriendBlack", {idValue(id)});
    showGreenTip(kBlacked);
  });
}

void FriendData::btnGiftBlack(const FriendButtonArg& arg) {
  const std::uint32_t id = arg.id();
  // There is no request to remove here, so this is not captured. friend_list changes only when the
  // server's update comes in.
  confirmBlack([id] {
    core::command().run("frined FriendBlack", {idValue(id)});
    showGreenTip(kBlacked);
  });
}

void FriendData::btnGiftDelect(const FriendButtonArg& arg) {
  const std::uint32_t id = arg.id();
  // Only two arguments are passed, so the command leaves the group at its default, as a deletion
  // needs.
  core::command().run("frined update_group",
                      {idValue(id), static_cast<std::int64_t>(c::kObjectDel)});
  // Without this a deleted friend who is added again later would still be sorted to the top for
  // the old acceptance.
  std::erase(friendAccesetList, id);
}

void FriendData::btnBlackDelect(const FriendButtonArg& arg) {
  core::command().run("frined update_group",
                      {idValue(arg.id()), static_cast<std::int64_t>(c::kObjectDel)});
}

void FriendData::btnGiftChat(const FriendButtonArg& arg) {
  const std::uint32_t id = arg.id();
  // Set before the chat opens, so a message that arrives meanwhile is not counted as unread; the
  // unread ones from before are erased at the end.
  isFriendChatId = id;
  trans::SUserFriend partner;
  partner.friend_id = id;
  // Someone who is not in friend_list can still be talked to, with a record that carries just the
  // id.
  if (const auto* f = getFriendDataByRoleId(id)) partner = *f;
  ports::friendChatPort().chatWithFriend(partner);
  setFrineChatMapByRoId(id);
}

void FriendData::btnChallenge(const FriendButtonArg& arg) {
  core::command().run("frined fightapply", {idValue(arg.id())});
}

void FriendData::btnGiftJubao(const FriendButtonArg& arg) {
  ports::friendChatPort().sendReportMessage(arg.id());
}

void FriendData::btnSend(const FriendButtonArg& arg) {
  // Collected before the choice is emptied, since the lines are built from it. With nothing chosen
  // a tip is shown and nothing is sent.
  const auto lines = getSendItemlist();
  if (lines.empty()) {
    showErrorTip(kNothingChosen);
    return;
  }
  // Emptied when sending, without waiting for the reply, so a second tap finds no lines and cannot
  // send the same items again.
  updateOrClearLimitSelcetData();
  changed(core::EventType::FriendLimitChange);
  core::command().run("friend give",
                      {idValue(arg.id()), static_cast<std::int64_t>(c::kFriendGiveTwo), 0,
                       core::Value::opaque(lines)});
}

void FriendData::btnSend2(const FriendButtonArg& arg) {
  // This kind of gift carries a fixed score and no items. The empty vector is passed as the typed
  // list, so linesArg finds it at the same place as for btnSend.
  core::command().run("friend give",
                      {idValue(arg.id()), static_cast<std::int64_t>(c::kFriendGiveOne),
                       static_cast<std::int64_t>(kActiveScoreGift),
                       core::Value::opaque(std::vector<trans::S3UInt32>{})});
}

FriendData& friendData() {
  return core::use<FriendData>();
}

}  // namespace game
