/*
 * Keeps the player's own tree record, the panel of the tree being visited and the view mode, and
 * turns taps into requests and replies into change events. Commands pack loosely typed arguments
 * into messages; the reply handlers copy the answers into treeInfo or curTreePanel, cap their
 * lists and announce the change. An empty curTreePanel means the player's own tree is on show.
 * Looting a camp and looking at a protector's line-up also wait for one particular reply: waits_
 * holds the overlay's mark and asked_ the request's id, and a reply, a refusal, a timeout and a
 * logout must each leave both consistent.
 */
#include "game/tree/ResFightData.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/arena/ArenaData.h"
#include "game/formation/FormationData.h"
#include "game/friend/FriendData.h"
#include "game/guild/GuildData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/UserData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/soldier/SoldierData.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/RichText.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

// The refusals the server sends instead of the panels the two waits ask for (a looting's
// preparation and camp, a protector's line-up); each ends the request it answers.
const char* const kTreeErrors[] = {
    "kErrTreeNotInit",   "kErrTreeAlreadyHarried", "kErrTreeDiffHarryTarget",
    "kErrTreeHarryCD",   "kErrTreeHarryTime",      "kErrTreeNoData",
    "kErrTreeNoDefence", "kErrTreeWrongParams",    "kErrTreeWrongFormation",
    "kErrTreeNoTarget",  "kErrTreeHarryWrongRank", "kErrTreeHarryProtect"};

// The destructor unbinds by this list, so a name bound in bindCommands must stand here too,
// spelled the same, or its command outlives the object.
const char* const kCommands[] = {"tree info",
                                 "tree panel",
                                 "tree simple",
                                 "tree bless",
                                 "tree harry",
                                 "tree andharrytime",
                                 "tree inviteprotect",
                                 "tree protect",
                                 "tree cancelprotect",
                                 "tree proectlist",
                                 "tree defencelist",
                                 "tree eventlist",
                                 "tree eventoperate",
                                 "tree producelist",
                                 "tree loglist",
                                 "tree harrylist",
                                 "tree treetimes",
                                 "tree treedellog",
                                 "tree usertreepanel",
                                 "tree usertreefrdpanel",
                                 "tree treeharryprepare"};

// Reads argument i as a 32-bit number. A missing, non-numeric, negative or too large argument
// becomes 0, which the caller cannot tell from a real 0; a fraction is cut, so 2.9 gives 2.
std::uint32_t whole(const core::Command::Args& a, std::size_t i) {
  if (i >= a.size() || !a[i].isNumber()) return 0;
  const double n = a[i].asNumber();
  // Written as a negated comparison so that NaN is refused as well; casting it to an integer would
  // be undefined.
  if (!(n >= 0) || n > 4294967295.0) return 0;
  return static_cast<std::uint32_t>(n);
}
// Caps instead of wrapping: 300 becomes 255, where a bare cast would give 44.
std::uint8_t small(const core::Command::Args& a, std::size_t i) {
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(whole(a, i), 255));
}

// Takes either a ready vector wrapped as an opaque value, copied whole, or a plain array. From an
// array the entries that are no valid 32-bit number are skipped and reading stops at kListCap.
std::vector<std::uint32_t> idList(const core::Command::Args& a, std::size_t i) {
  if (i >= a.size()) return {};
  if (const auto* l = a[i].opaqueAs<std::vector<std::uint32_t>>()) return *l;
  std::vector<std::uint32_t> out;
  if (!a[i].isArray()) return out;
  for (const auto& v : a[i].asArray()) {
    if (out.size() >= tree::kListCap) break;
    if (v.isNumber() && v.asNumber() >= 0 && v.asNumber() <= 4294967295.0)
      out.push_back(static_cast<std::uint32_t>(v.asNumber()));
  }
  return out;
}

// For requests that go out with their default fields; whatever arguments the caller gives are
// ignored.
template <class Q>
void bindSend(const char* name) {
  core::command().bind(name, [](const core::Command::Args&) {
    session().send_msg(Q{});
    return core::Value();
  });
}

// Keeps the first kListCap entries in their order and drops the tail.
template <class T>
void capList(std::vector<T>& list) {
  if (list.size() > tree::kListCap) list.resize(tree::kListCap);
}

// The full record brings all these lists at once; the replies that replace a single list cap it
// themselves.
void capInfo(trans::STreeInfo& info) {
  capList(info.produce);
  capList(info.protect);
  capList(info.event);
  capList(info.log);
  capList(info.defence);
  capList(info.harry_cache);
  capList(info.harried);
}

void dispatch(core::EventName name) {
  core::eventMgr().dispatch(name, {});
}
void error(const std::string& text) {
  manager::floatingTips().showError(text);
}
void success(const std::string& text) {
  ports::effectsPort().showSuccess(text);
}

// Turns a table's coin triples, held as floating point, into the unsigned form the messages use.
// Bad entries are left out, so the result can be shorter than the list.
std::vector<trans::S3UInt32> coinsOf(const server::TripleList& list) {
  std::vector<trans::S3UInt32> out;
  for (const auto& t : list) {
    // A negative number or a NaN in any of the three fields drops the entry, because neither
    // converts to an unsigned value properly.
    if (!(t.cate >= 0 && t.objid >= 0 && t.val >= 0)) continue;
    trans::S3UInt32 s;
    s.cate = static_cast<std::uint32_t>(t.cate);
    s.objid = static_cast<std::uint32_t>(t.objid);
    s.val = static_cast<std::uint32_t>(std::min(t.val, 4294967295.0));
    out.push_back(s);
  }
  return out;
}

// This and the two lookups below are handed to the reward rules as functions. A level or id
// without a table row yields no coins rather than an error.
std::vector<trans::S3UInt32> hourlyCoins(std::uint32_t level) {
  auto row = server::findTreeBase(level);
  return row ? coinsOf(row->rewards) : std::vector<trans::S3UInt32>{};
}
std::vector<trans::S3UInt32> protectCoins(std::uint32_t level) {
  auto row = server::findTreeBase(level);
  return row ? coinsOf(row->protect_rewards) : std::vector<trans::S3UInt32>{};
}
std::vector<trans::S3UInt32> rewardCoins(std::uint32_t id) {
  auto row = server::findReward(id);
  return row ? coinsOf(row->coins) : std::vector<trans::S3UInt32>{};
}

// May be null, so the callers test it before they ask for a name.
UserData* users() {
  return core::Services::current().find<UserData>();
}

}  // namespace

ResFightData& resFightData() {
  return core::use<ResFightData>();
}

ResFightData::ResFightData(ReplyTable& call) {
  bindCommands();
  bindReplies(call);
  auto onLogout =
      core::EventMgr::handler([this](const core::Value&, const core::EventName&) { reset(); });
  // Refusing a request nobody waits for (a looting fight, a protection) they are noted.
  auto noted = core::EventMgr::handler([](const core::Value&, const core::EventName& key) {
    core::logMgr().log("tree", "refused: " + key.text());
  });
  // The handlers are kept in events_ so that the destructor can take the same ones off again; the
  // logout handler holds this and must not outlive it.
  events_.emplace_back(core::EventName(ET::UserLogout), onLogout);
  for (const char* key : kTreeErrors) events_.emplace_back(core::EventName(key), noted);
  core::eventMgr().addList(events_);
}

// The services may be partly or wholly gone by now, so each one is looked up and skipped when
// absent. Waiting requests are forgotten because their callbacks hold this.
ResFightData::~ResFightData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* ledger = root->find<WaitedRequests>())
    for (const auto& [key, id] : asked_) ledger->forget(id);
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
  if (auto* cmd = root->find<core::Command>())
    for (const char* name : kCommands) cmd->unbind(name);
}

// --- commands --------------------------------------------------------------------------

void ResFightData::bindCommands() {
  // These requests carry no arguments. The commands below fill their fields by argument position,
  // and a number left out is sent as 0.
  bindSend<trans::PQTreeInfo>("tree info");
  bindSend<trans::PQTreeSimple>("tree simple");
  bindSend<trans::PQTreeProtectList>("tree proectlist");
  bindSend<trans::PQTreeDefenceList>("tree defencelist");
  bindSend<trans::PQTreeEventList>("tree eventlist");
  bindSend<trans::PQTreeProduceList>("tree producelist");
  bindSend<trans::PQTreeLogList>("tree loglist");
  bindSend<trans::PQTreeHarriedList>("tree harrylist");
  auto& cmd = core::command();
  cmd.bind("tree panel", [](const core::Command::Args& a) {
    trans::PQTreePanel q;
    q.target_id = whole(a, 0);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree bless", [](const core::Command::Args& a) {
    trans::PQTreeBless q;
    q.type = small(a, 0);
    q.target_id = whole(a, 1);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree harry", [](const core::Command::Args& a) {
    trans::PQTreeHarry q;
    q.set_type = small(a, 0);
    q.target_id = whole(a, 1);
    q.pos = small(a, 2);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree andharrytime", [](const core::Command::Args& a) {
    trans::PQTreeAddHarryTime q;
    q.times = small(a, 0);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree inviteprotect", [](const core::Command::Args& a) {
    trans::PQTreeInviteProtect q;
    q.target_id = whole(a, 0);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree protect", [](const core::Command::Args& a) {
    trans::PQTreeProtect q;
    q.target_id = whole(a, 0);
    if (a.size() > 1) {
      // The line-up is taken only as an opaque vector of this exact type; with anything else the
      // request goes out with an empty list.
      if (const auto* l = a[1].opaqueAs<std::vector<trans::SUserFormation>>())
        q.formation_list = *l;
    }
    capList(q.formation_list);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree cancelprotect", [](const core::Command::Args& a) {
    trans::PQTreeCancelProtect q;
    // Any non-zero first argument counts as the player's own side and is sent as 1.
    q.self = whole(a, 0) ? 1 : 0;
    q.target_id = whole(a, 1);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree eventoperate", [](const core::Command::Args& a) {
    trans::PQTreeEventOperate q;
    q.guid = small(a, 0);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree treetimes", [](const core::Command::Args& a) {
    trans::PQTreeTimes q;
    q.data_type = whole(a, 0);
    q.id_list = idList(a, 1);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree treedellog", [](const core::Command::Args& a) {
    trans::PQTreeDelLog q;
    q.type = small(a, 0);
    q.target_id = whole(a, 1);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree usertreepanel", [](const core::Command::Args& a) {
    trans::PQUserTreePanel q;
    q.pos = whole(a, 0);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree usertreefrdpanel", [](const core::Command::Args& a) {
    trans::PQUserTreeFrdPanel q;
    q.target_id = whole(a, 0);
    q.num = small(a, 1);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("tree treeharryprepare", [](const core::Command::Args& a) {
    trans::PQTreeHarryPrepare q;
    q.target_id = whole(a, 0);
    session().send_msg(q);
    return core::Value();
  });
}

// --- replies ---------------------------------------------------------------------------

void ResFightData::bindReplies(ReplyTable& call) {
  call.on<trans::PRTreeInfo>([this](const trans::PRTreeInfo& r) {
    // Replaces the whole record. Until the first one arrives own() is null and the getters fall
    // back to empty or default answers.
    treeInfo = r;
    capInfo(treeInfo->info);
    changed();
  });
  call.on<trans::PRTreePanel>([this](const trans::PRTreePanel& r) {
    curTreePanel = r;
    capList(curTreePanel->defence);
    // When the panel is the player's own tree, the own record takes over its summary too, so the
    // two do not drift apart.
    if (r.target_id == me() && own()) own()->simple = r.simple;
    changed();
  });
  call.on<trans::PRTreeSimple>([this](const trans::PRTreeSimple& r) {
    // The same summary may belong to the own tree, to the visited one or to both, hence two
    // separate tests.
    if (own() && r.simple.guid == me()) own()->simple = r.simple;
    if (curTreePanel && r.simple.guid == curTreePanel->target_id) curTreePanel->simple = r.simple;
    dispatch(ET::ResFightLootUiUpadate);
    changed();
  });
  call.on<trans::PRTreeReset>([](const trans::PRTreeReset&) {
    // Nothing is cleared here: the old record stays on show until the answers to these two
    // requests replace it.
    core::command().run("tree info", {});
    core::command().run("tree harrylist", {});
  });
  call.on<trans::PRTreeBless>([this](const trans::PRTreeBless& r) { onBless(r); });
  call.on<trans::PRTreeHarry>([this](const trans::PRTreeHarry& r) { onHarry(r); });
  call.on<trans::PRTreeAddHarryTime>([](const trans::PRTreeAddHarryTime&) {});
  call.on<trans::PRTreeInviteProtect>([this](const trans::PRTreeInviteProtect& r) {
    if (r.err > 0) {
      error("申请失效");
    } else {
      // Only a successful invitation is remembered, so qProtect refuses a second one to the same
      // player, while a failed one can be repeated.
      protectCache(r.target_id);
      success("申请成功");
    }
    dispatch(ET::ResFightLootUiUpadate);
  });
  call.on<trans::PRTreeProtect>([](const trans::PRTreeProtect& r) {
    if (r.err > 0) {
      error("协防失败" + std::to_string(r.err));
      return;
    }
    // The id stands in for the name when no user record is at hand, so the message is still
    // complete.
    std::string name = std::to_string(r.target_id);
    if (auto* u = users())
      if (auto s = u->loadSimple(r.target_id)) name = s->name;
    success(tree::fill("你成功协防了%s", {name}));
  });
  call.on<trans::PRTreeEventSet>([this](const trans::PRTreeEventSet& r) {
    if (auto* o = own()) {
      // The matching event is overwritten in place, which keeps the order of the list. A guid that
      // is not held changes nothing, though the change is still announced.
      for (auto& e : o->event) {
        if (e.guid != r.event.guid) continue;
        e = r.event;
        if (e.type == c::kTreeEventMoney && e.finish == 1) success("祈祷成功");
      }
    }
    changed();
  });
  call.on<trans::PRTreeProtectList>([this](const trans::PRTreeProtectList& r) {
    if (auto* o = own()) {
      o->protect = r.list;
      capList(o->protect);
    }
    if (curTreePanel) {
      // This has to follow the update of the own list, which isSelfProctect reads. If the player
      // does not protect the visited tree, the view goes home; goHome announces the change itself,
      // so the return skips a second event.
      if (!isSelfProctect(curTreePanel->target_id)) {
        goHome();
        return;
      }
      // The visited tree is still protected by the player, so its panel is asked for again to
      // refresh its camps.
      core::command().run("tree panel", {std::int64_t{curTreePanel->target_id}});
    }
    changed();
  });
  call.on<trans::PRTreeDefence>([this](const trans::PRTreeDefence& r) {
    // A list that comes before the first full record has no place to go and is dropped. The list
    // replies below work the same way.
    if (auto* o = own()) {
      o->defence = r.list;
      capList(o->defence);
    }
    changed();
  });
  call.on<trans::PRTreeEvent>([this](const trans::PRTreeEvent& r) {
    if (auto* o = own()) {
      o->event = r.list;
      capList(o->event);
    }
    changed();
  });
  call.on<trans::PRTreeProduce>([this](const trans::PRTreeProduce& r) {
    if (auto* o = own()) {
      o->produce = r.list;
      capList(o->produce);
    }
    changed();
  });
  call.on<trans::PRTreeLogList>([this](const trans::PRTreeLogList& r) {
    if (auto* o = own()) {
      o->log = r.list;
      capList(o->log);
    }
    changed();
  });
  call.on<trans::PRTreeHarryCache>([this](const trans::PRTreeHarryCache& r) {
    if (auto* o = own()) {
      o->harry_cache = r.list;
      capList(o->harry_cache);
    }
    changed();
  });
  call.on<trans::PRTreeHarried>([this](const trans::PRTreeHarried& r) {
    if (auto* o = own()) {
      o->harried = r.list;
      capList(o->harried);
      // Must run after the new list is stored: if the tree on show is now among the looted ones,
      // the view leaves it.
      checkHarriedGoHome();
    }
    changed();
  });
  call.on<trans::PRTreeTimes>([this](const trans::PRTreeTimes& r) {
    // Friends' protection counts and looting counts share one message. Any type other than
    // kTreeProtectTimes lands in lootTims, and the reference lets the lines below cap whichever
    // slot was picked.
    auto& slot = r.data_type == c::kTreeProtectTimes ? frdTimes : lootTims;
    slot = r;
    capList(slot->list);
    capList(slot->not_open_list);
    changed();
  });
  call.on<trans::PRUserTreePanel>([this](const trans::PRUserTreePanel& r) {
    // A late one (its wait ended) is kept for the board, and opens nothing.
    curHarryFormate = r;
    answerWaited(trans::AnyMessage(r));
  });
  call.on<trans::PRTreeLog>([this](const trans::PRTreeLog& r) { updateTreeLog(r); });
  // Only the panel asked for opens the line-up; a late one (its wait ended) is dropped.
  call.on<trans::PRUserTreeFrdPanel>([](const trans::PRUserTreeFrdPanel& r) { answerWaited(trans::AnyMessage(r)); });
  // A late preparation (its wait ended) asks for no camp.
  call.on<trans::PRTreeHarryPrepare>([](const trans::PRTreeHarryPrepare& r) { answerWaited(trans::AnyMessage(r)); });
}

void ResFightData::onBless(const trans::PRTreeBless& r) {
  if (r.err > 0) {
    error("祝福次数用完");
    return;
  }
  // Target 0 means the player's own tree, so no name is needed.
  if (r.target_id == 0) {
    success("祝福成功");
    return;
  }
  auto* u = users();
  if (!u) return;
  // Set before the lookup, since the callback compares against it and may run during the call.
  // Blessing another friend before the name arrives moves the mark, and the earlier name then
  // shows no message.
  blessNameFor_ = r.target_id;
  const std::uint32_t target = r.target_id;
  auto cached =
      u->loadSimple(target, [this, target](const trans::SUserSimple& s, std::uint32_t roleId) {
        // Shown once, and only for the friend still waiting for it.
        if (roleId != target || blessNameFor_ != target) return;
        blessNameFor_ = 0;
        success(tree::fill("为%s祝福成功", {s.name}));
      });
  // The record may already be at hand. Clearing the mark here stops a later callback from showing
  // the message again, and the test stops this branch when the callback came first.
  if (cached && blessNameFor_ == target) {
    blessNameFor_ = 0;
    success(tree::fill("为%s祝福成功", {cached->name}));
  }
}

void ResFightData::onHarry(const trans::PRTreeHarry& r) {
  // kObjectDel is the type this class sends when it loots, so this branch handles the outcome of a
  // looting; other types report a failure as one of protection.
  if (r.set_type == c::kObjectDel) {
    if (r.err > 0) {
      error("掠夺失效" + std::to_string(r.err));
      return;
    }
    auto state = tree::campState(r.defeat_flag);
    if (!state) {
      core::logMgr().error("PRTreeHarry: defeat flag " + std::to_string(r.defeat_flag) +
                           " out of range");
      return;
    }
    // Both halves of the decoded flag are set, so the view leaves the tree. That empties
    // curTreePanel, and the update of its flag further down is then skipped.
    if (state->first && state->second) goHome();
  } else if (r.err > 0) {
    error("协防失效");
    return;
  }
  // The branch for other types has not checked the flag yet; one out of range stops here and is
  // not stored.
  if (!tree::campState(r.defeat_flag)) return;
  if (curTreePanel && curTreePanel->target_id == r.target_id)
    curTreePanel->simple.defeat_flag = r.defeat_flag;
  if (own() && r.target_id == me()) own()->simple.defeat_flag = r.defeat_flag;
  changed();
}

// --- state -----------------------------------------------------------------------------

void ResFightData::changed() const {
  dispatch(ET::ResFightTreeInfo);
}

// Null before the first full record and after a reset. The pointer leads into treeInfo, so it must
// not be kept across a reset.
trans::STreeInfo* ResFightData::own() {
  return treeInfo ? &treeInfo->info : nullptr;
}
const trans::STreeInfo* ResFightData::own() const {
  return treeInfo ? &treeInfo->info : nullptr;
}
std::uint32_t ResFightData::me() const {
  return gameData().id;
}
std::int64_t ResFightData::now() const {
  return gameData().getServerTime();
}

// Drops only the invitation marks and the protector's line-up; the tree records, the view mode and
// the running waits stay, unlike in reset.
void ResFightData::clear() {
  protectMap.clear();
  protectFormate.reset();
}

// Runs on logout, so that nothing of one player's session is left for the next. The waits end
// first, which hides their overlays and forgets their requests before the data those callbacks use
// is dropped.
void ResFightData::reset() {
  endWaits();
  treeInfo.reset();
  curTreePanel.reset();
  showMainType = TYPE_MAIN;
  showStore = true;
  frdTimes.reset();
  lootTims.reset();
  protectMap.clear();
  curHarryFormate.reset();
  protectFormate.reset();
  cacheDefence.reset();
  qProectType = 0;
  blessNameFor_ = 0;
}

// The own tree counts as shown both without a panel and with a panel that carries the player's own
// id.
bool ResFightData::checkSelf() const {
  return !curTreePanel || curTreePanel->target_id == me();
}

// Needs the own record even when another tree is on show, so there is no answer before the first
// PRTreeInfo.
const trans::STreeSimple* ResFightData::shownSimple() const {
  if (!own()) return nullptr;
  return curTreePanel ? &curTreePanel->simple : &own()->simple;
}

// Time left until the tree on show can be blessed again. An end at 1000 read at 940 gives 60; zero
// or less means ready, and so does the -1 given without a record.
std::int64_t ResFightData::getTreeCd() const {
  const auto* s = shownSimple();
  return s ? static_cast<std::int64_t>(s->bless_cd) - now() : -1;
}

// Reads the own record whatever tree is on show, because the looting cooldown belongs to the
// player and not to the target.
std::int64_t ResFightData::getLootCd() const {
  return own() ? static_cast<std::int64_t>(own()->simple.harry_cd) - now() : -1;
}

bool ResFightData::isFrieldProtectSelf(std::uint32_t id) const {
  if (!own()) return false;
  return std::any_of(own()->defence.begin(), own()->defence.end(),
                     [id](const auto& d) { return d.user_id == id; });
}

// The player's own line-up may stand in the defence list too, so only an entry with another id
// counts as a protector.
bool ResFightData::isProtect() const {
  if (!own()) return false;
  const auto m = me();
  return std::any_of(own()->defence.begin(), own()->defence.end(),
                     [m](const auto& d) { return d.user_id != m; });
}

void ResFightData::protectCache(std::uint32_t id) {
  protectMap[std::to_string(id)] = id;
}
bool ResFightData::isProtectCache(std::uint32_t id) const {
  return protectMap.count(std::to_string(id)) > 0;
}

// Entries with level 0 count as protections still running, the same test as in getProtectingList;
// entries with another level stay in the list but are passed over here.
bool ResFightData::isSelfProctect(std::uint32_t id) const {
  if (!own()) return false;
  return std::any_of(own()->protect.begin(), own()->protect.end(),
                     [id](const auto& p) { return p.level == 0 && p.target_id == id; });
}

std::vector<trans::STreeProtect> ResFightData::getProtectingList() const {
  std::vector<trans::STreeProtect> out;
  if (!own()) return out;
  for (const auto& p : own()->protect)
    if (p.level == 0) out.push_back(p);
  return out;
}

// Without a record the answer is 1, not the 0 that the empty list would suggest.
std::size_t ResFightData::getProtectFormatNum() const {
  return own() ? getProtectingList().size() : 1;
}

// Answers only for the protect types and only while a protector's line-up is loaded. No value
// therefore differs from an empty line-up.
std::optional<std::vector<trans::SUserFormation>> ResFightData::getFrdFormatData(
    std::uint32_t type) const {
  if (!tree::isProtectType(type) || !protectFormate) return std::nullopt;
  return protectFormate->data.formation_map;
}

bool ResFightData::isHarried(std::uint32_t id) const {
  if (!own()) return false;
  return std::find(own()->harried.begin(), own()->harried.end(), id) != own()->harried.end();
}

bool ResFightData::isGetCacheHarry() const {
  if (!curTreePanel || !own()) return false;
  const auto target = curTreePanel->target_id;
  return std::any_of(own()->harry_cache.begin(), own()->harry_cache.end(),
                     [target](const auto& d) { return d.pos == 1 && d.user_id == target; });
}

namespace {
// An id the server did not list and an answer that has not come yet both read as 0.
std::uint32_t countIn(const std::optional<trans::PRTreeTimes>& r, std::uint32_t id) {
  if (!r) return 0;
  for (const auto& e : r->list)
    if (e.first == id) return e.second;
  return 0;
}
// Before the answer comes everyone counts as open, so the lists are not empty while it is on its
// way; afterwards the ids named as not open drop out.
bool openIn(const std::optional<trans::PRTreeTimes>& r, std::uint32_t id) {
  if (!r) return true;
  return std::find(r->not_open_list.begin(), r->not_open_list.end(), id) == r->not_open_list.end();
}
}  // namespace

std::uint32_t ResFightData::getProtectCount(std::uint32_t id) const {
  return countIn(frdTimes, id);
}
std::uint32_t ResFightData::getLootedCount(std::uint32_t id) const {
  return countIn(lootTims, id);
}
bool ResFightData::isOpen(std::uint32_t id) const {
  return openIn(frdTimes, id);
}
bool ResFightData::isOpenForLoot(std::uint32_t id) const {
  return openIn(lootTims, id);
}

namespace {
// Works on a copy, so capping it leaves the friend data as it is.
std::vector<trans::SUserFriend> friendGroup() {
  auto* friends = core::Services::current().find<FriendData>();
  if (!friends) return {};
  auto list = friends->getCurrentDataList(FriendData::TYPE_FRIEND);
  capList(list);
  return list;
}
}  // namespace

std::vector<trans::SUserFriend> ResFightData::getRightFrields() const {
  std::vector<trans::SUserFriend> out;
  for (const auto& f : friendGroup())
    if (isOpen(f.friend_id)) out.push_back(f);
  return out;
}

// Sorts the stored log in place, which is why this getter is not const, and hands out a copy.
// Without a record the list is empty.
std::vector<trans::STreeLog> ResFightData::getInterractList() {
  if (!own()) return {};
  own()->log = tree::sortedLog(std::move(own()->log));
  return own()->log;
}

std::vector<trans::STreeEvent> ResFightData::getRandomList() const {
  return own() ? own()->event : std::vector<trans::STreeEvent>{};
}

std::optional<trans::STreeLog> ResFightData::getNewProtectEvent() const {
  return own() ? tree::newestAccept(own()->log) : std::nullopt;
}

// Returns the record at hand, or none. The callback raises the looting window's event once the
// record arrives, so that the name can be asked for again then. getOtherSimpleForCamp does the
// same with the tree event.
std::optional<trans::SUserSimple> ResFightData::getOtherSimple(std::uint32_t roleId) const {
  auto* u = users();
  if (!u || roleId == 0) return std::nullopt;
  return u->loadSimple(roleId, [](const trans::SUserSimple&, std::uint32_t) {
    dispatch(ET::ResFightLootUiUpadate);
  });
}

std::optional<trans::SUserSimple> ResFightData::getOtherSimpleForCamp(std::uint32_t roleId) const {
  auto* u = users();
  if (!u || roleId == 0) return std::nullopt;
  return u->loadSimple(
      roleId, [](const trans::SUserSimple&, std::uint32_t) { dispatch(ET::ResFightTreeInfo); });
}

// Guild 0 gives the fixed text for a player without a guild, whereas no value means that the name
// is not known here.
std::optional<std::string> ResFightData::getGuidName(std::uint32_t guildId) const {
  if (guildId == 0) return std::string("暂无公会");
  auto* guilds = core::Services::current().find<GuildData>();
  if (!guilds) return std::nullopt;
  auto it = guilds->simpleList.find(guildId);
  if (it == guilds->simpleList.end()) return std::nullopt;
  return it->second.name;
}

// More than a test: when the tree is already on show it also displays the message, so call it only
// in answer to a tap.
bool ResFightData::isIn(std::uint32_t id, const std::string& name) const {
  if (!curTreePanel || curTreePanel->target_id != id) return false;
  error(tree::fill("你已经在%s的领地", {name}));
  return true;
}

// Leaves out the heroes that already stand in one of the other protect line-ups. For
// kFormationTypeTreeProtect2 the first and the third are searched. Other types, or missing line-up
// data, return the list unchanged.
std::vector<std::uint32_t> ResFightData::filterList(std::uint32_t type, std::uint32_t attr,
                                                    std::vector<std::uint32_t> guids) const {
  if (!tree::isProtectType(type)) return guids;
  auto* lineups = core::Services::current().find<FormationData>();
  if (!lineups) return guids;
  std::vector<std::uint32_t> out;
  for (std::uint32_t g : guids) {
    bool standing = false;
    for (std::uint32_t other : {c::kFormationTypeTreeProtect1, c::kFormationTypeTreeProtect2,
                                c::kFormationTypeTreeProtect3}) {
      // The line-up being edited is not searched, so its own heroes can still be chosen for it.
      if (other == type) continue;
      // The attribute is compared along with the guid, so an entry of another kind with the same
      // guid does not rule a hero out.
      for (const auto& e : lineups->getTypeData(other))
        if (e.guid == g && e.attr == attr) standing = true;
    }
    if (!standing) out.push_back(g);
  }
  return out;
}

// The three reward getters hand the record and a table lookup to the shared rules and give an
// empty list without a record. The protection reward also takes the own tree's level and the
// current server time.
std::vector<trans::S3UInt32> ResFightData::getTreeReward() const {
  return own() ? tree::treeReward(own()->produce, hourlyCoins) : std::vector<trans::S3UInt32>{};
}
std::vector<trans::S3UInt32> ResFightData::getRandomReward() const {
  return own() ? tree::randomReward(own()->event, rewardCoins) : std::vector<trans::S3UInt32>{};
}
std::vector<trans::S3UInt32> ResFightData::getProtectReward() const {
  return own() ? tree::protectReward(own()->protect, own()->simple.level, now(), protectCoins)
               : std::vector<trans::S3UInt32>{};
}

// --- waits -----------------------------------------------------------------------------

bool ResFightData::waiting(const char* key) const {
  return std::find(waits_.begin(), waits_.end(), key) != waits_.end();
}

// The mark is added once per key, so one waitOff clears it, but the overlay is told to show on
// each call. The looting keeps one mark across its two requests.
void ResFightData::waitOn(const char* key) {
  if (!waiting(key)) waits_.emplace_back(key);
  core::command().run("loading wait show", {std::string(key)});
}

void ResFightData::waitOff(const char* key) {
  waits_.erase(std::remove(waits_.begin(), waits_.end(), key), waits_.end());
  core::command().run("loading wait hide", {std::string(key)});
}

// Registers one expected reply under a wait key. takes decides whether a message is the one meant,
// and onReply then gets it; a refusal from kTreeErrors or a timeout ends in waitFailed. Showing
// the overlay and sending the request are left to the caller.
void ResFightData::asked(const char* key, const char* reply, std::function<bool(const trans::AnyMessage&)> takes,
                         std::function<void(const trans::AnyMessage&)> onReply) {
  auto* ledger = findWaitedRequests();
  if (!ledger) return;
  const std::string wait = key;
  WaitedRequests::Request r;
  r.feature = "tree";
  r.replies = {reply};
  r.refusals.assign(std::begin(kTreeErrors), std::end(kTreeErrors));
  r.takes = std::move(takes);
  // The overlay's over-time (the default) is the request's own.
  r.onReply = [this, wait, onReply = std::move(onReply)](WaitedRequests::Id id, const trans::AnyMessage& m) {
    // Erased before onReply runs, because the handler may ask again under the same key, as
    // harryPrepareBack does; erasing afterwards could remove the new request. The id test protects
    // a newer entry in the same way.
    if (auto it = asked_.find(wait); it != asked_.end() && it->second == id) asked_.erase(it);
    onReply(m);
  };
  auto failed = [this, wait](WaitedRequests::Id id) {
    auto it = asked_.find(wait);
    // A request that was replaced or already answered no longer owns the key, so its failure must
    // not end the wait of its successor.
    if (it == asked_.end() || it->second != id) return;
    asked_.erase(it);
    waitFailed(wait);
  };
  r.onRefused = [failed](WaitedRequests::Id id, const std::string&) { failed(id); };
  r.onTimeout = failed;
  // One request per key: the earlier one is forgotten first, so its late reply cannot call back
  // into a flow that has started over.
  if (auto it = asked_.find(wait); it != asked_.end()) ledger->forget(it->second);
  asked_[wait] = ledger->wait(std::move(r));
}

// Shared end for refusals and timeouts. It does nothing if the wait is already over; otherwise it
// hides the overlay and drops what was stored for that wait, so a later step finds no leftover
// camp or line-up.
void ResFightData::waitFailed(const std::string& key) {
  if (!waiting(key.c_str())) return;
  waitOff(key.c_str());
  if (key == kFightCampKey) cacheDefence.reset();
  if (key == kProtectSelfCampKey) protectFormate.reset();
  error("请求超时");
}

// A logout: every wait goes with its marks, its requests forgotten.
void ResFightData::endWaits() {
  // The requests are forgotten before the marks go, so none of them can report a failure during
  // the clean-up.
  if (auto* ledger = findWaitedRequests())
    for (const auto& [key, id] : asked_) ledger->forget(id);
  asked_.clear();
  // A copy is needed, since waitOff erases from waits_ and would break a loop over it.
  const auto keys = waits_;
  for (const auto& k : keys) waitOff(k.c_str());
  cacheDefence.reset();
  protectFormate.reset();
}

// --- view ------------------------------------------------------------------------------

void ResFightData::viewTree(std::uint32_t targetId, int mode, bool blink) {
  // Only the mode changes here. curTreePanel keeps the previous tree until PRTreePanel is handled,
  // so changed() announces the new mode with the old panel still in place.
  if (blink) dispatch(ET::ResFightPlayBackBg);
  core::command().run("tree panel", {std::int64_t{targetId}});
  showMainType = mode;
  showStore = false;
  changed();
}

void ResFightData::goHome() {
  // Must be tested before the reset below: the background effect plays only when another panel is
  // being left.
  if (curTreePanel) dispatch(ET::ResFightPlayBackBg);
  curTreePanel.reset();
  showMainType = TYPE_MAIN;
  showStore = true;
  changed();
}

void ResFightData::goHomeByClickBg() {
  // Acts only on the main view without a visited panel and with the store hidden, where going home
  // brings the store back.
  if (showMainType == TYPE_MAIN && !showStore && !curTreePanel) goHome();
}

void ResFightData::toggleStore() {
  if (!checkSelf() || showMainType != TYPE_MAIN) return;
  showStore = !showStore;
  changed();
}

// Shows the player's own camps, so the visited panel is dropped instead of a new one being
// requested.
void ResFightData::protectSelf() {
  if (curTreePanel) dispatch(ET::ResFightPlayBackBg);
  curTreePanel.reset();
  showMainType = TYPE_CAMP_SF;
  showStore = false;
  changed();
}

void ResFightData::toFriedBless(std::uint32_t friendId) {
  // The limit can be checked only once the own record is there; without it the friend's tree
  // simply opens.
  if (own() && own()->simple.frd_bless_times <= 0) {
    error("无祝福好友次数");
    return;
  }
  // A second tap on the tree already on show neither asks for the panel again nor replays the
  // effect.
  if (curTreePanel && curTreePanel->target_id == friendId && showMainType == TYPE_MAIN) return;
  viewTree(friendId, TYPE_MAIN, true);
}

void ResFightData::protectToOther(std::uint32_t targetId) {
  // The background effect plays only if a panel was already open.
  viewTree(targetId, TYPE_CAMP_SF, curTreePanel.has_value());
}

void ResFightData::lootToOther(std::uint32_t targetId) {
  // Tested before the limits, so tapping the camp view that is already open stays silent instead
  // of showing a cooldown error.
  if (curTreePanel && curTreePanel->target_id == targetId && showMainType == TYPE_CAMP_A) return;
  if (getLootCd() > 0) {
    error("掠夺冷却中");
    return;
  }
  // The count comes from the last PRTreeTimes. Before one arrives it is 0 and this refusal cannot
  // trigger.
  if (getLootedCount(targetId) >= tree::kLootedFull) {
    error("该玩家被掠夺次数已满");
    return;
  }
  viewTree(targetId, TYPE_CAMP_A, true);
}

void ResFightData::checkHarriedGoHome() {
  if (curTreePanel && isHarried(curTreePanel->target_id)) goHome();
}

// --- blessing --------------------------------------------------------------------------

void ResFightData::bress(const server::TreeBlessPtr& row, std::uint32_t targetId) {
  // Target 0 is the own tree, which here only changes the wording: the cooldown is that of the
  // tree on show.
  if (getTreeCd() > 0) {
    error(targetId == 0 ? "祝福冷却中" : "好友祝福冷却中");
    return;
  }
  if (targetId == 0 && own() && own()->simple.self_bless_times <= 0) {
    error("今日祝福次数已满");
    return;
  }
  // No table row fits the level, so there is neither a type nor a price to send, and the call ends
  // quietly.
  if (!row) return;
  // A blessing without a cost, or with a coin kind of 0 or less, is free and skips the purse
  // check.
  if (row->cost && row->cost->cate > 0) {
    trans::S3UInt32 cost;
    cost.cate = static_cast<std::uint32_t>(row->cost->cate);
    // Negative table values are raised to 0 first, as converting them to unsigned would not give a
    // usable amount.
    cost.objid = static_cast<std::uint32_t>(std::max(0.0, row->cost->objid));
    cost.val = static_cast<std::uint32_t>(std::max(0.0, row->cost->val));
    if (auto* coins = core::Services::current().find<CoinData>();
        coins && coins->checkLackCoinX(&cost))
      return;
  }
  core::command().run("tree bless",
                      {static_cast<std::int64_t>(row->bless_type), std::int64_t{targetId}});
}

// Two limits apply, the blessings the player has left for friends and those the friend can still
// receive. The table row is looked up by the friend's tree level, not by the player's own.
void ResFightData::blessFrield(std::uint32_t targetId) {
  if (!own() || !curTreePanel) return;
  if (own()->simple.frd_bless_times <= 0) {
    error("今日祝福好友次数已满");
    return;
  }
  if (curTreePanel->simple.frd_be_bless_times <= 0) {
    error("今日好友被祝福次数已满");
    return;
  }
  bress(server::findTreeBless(curTreePanel->simple.level, 1), targetId);
}

void ResFightData::blessToOther() {
  if (curTreePanel) blessFrield(curTreePanel->target_id);
}

// --- protection ------------------------------------------------------------------------

void ResFightData::qProtect(std::uint32_t friendId) {
  // One protector at a time: this reads the defence list, while the next test reads the
  // invitations already accepted by the server but possibly not yet answered.
  if (isProtect()) {
    error("最多只能受一个人保护");
    return;
  }
  if (isProtectCache(friendId)) {
    error("请不要重复申请");
    return;
  }
  core::command().run("tree inviteprotect", {std::int64_t{friendId}});
}

void ResFightData::askProtect(bool accept, std::uint32_t inviterId) {
  // Accepting sends nothing yet; it opens the inviter's camps, where a line-up is then chosen.
  // Declining removes the invitation from the log.
  if (accept)
    protectToOther(inviterId);
  else
    delTreeLogQ(c::kTreeLogProtectInvite, inviterId);
}

// Without a camp a new protection is set up for the tree on show; with the player's own camp its
// line-up is edited. A camp held by someone else is refused.
void ResFightData::toProtectOtherFormat(const trans::STreeDefence* camp) {
  if (camp && camp->user_id != me()) {
    error("此阵营已有协防者");
    return;
  }
  std::uint32_t type = 0;
  const bool edit = camp != nullptr;
  if (edit) {
    type = camp->num;
  } else {
    // The list holds only running protections, so ended ones do not use up a slot.
    const auto list = getProtectingList();
    if (list.size() >= tree::kProtectSlots) {
      error("你当前协防名额已满");
      return;
    }
    auto next = tree::nextFormateType(list);
    if (!next) {
      error("你当前协防名额已满");
      return;
    }
    type = *next;
    // Checked before the board opens: if every hero already stands in the other protect line-ups,
    // there would be no one to place.
    std::vector<std::uint32_t> heroes;
    for (const auto* h : SoldierData::getSortedSoldierList()) heroes.push_back(h->guid);
    if (filterList(type, c::kAttrSoldier, heroes).empty()) {
      error("没有英雄可以参加协防");
      return;
    }
  }
  qProectType = type;
  std::function<void()> ok;
  if (!edit) {
    // The target is fixed now, because the visited panel may change while the board is open. The
    // line-up itself is read only on confirming, so that it holds what the player placed.
    const std::uint32_t target = curTreePanel ? curTreePanel->target_id : 0;
    ok = [this, target] {
      std::vector<trans::SUserFormation> entries;
      if (auto* lineups = core::Services::current().find<FormationData>())
        entries = lineups->getTypeData(qProectType);
      core::command().run("tree protect",
                          {std::int64_t{target}, core::Value::opaque(std::move(entries))});
    };
  } else {
    // Editing sends no protect request from here. The callback still has to be a real function,
    // since calling an empty std::function throws.
    ok = [] {};
  }
  core::command().run("formation show tree",
                      {std::int64_t{type}, core::Value::opaque(std::move(ok)),
                       core::Value::opaque(std::function<void()>([] {}))});
}

void ResFightData::toStand() {
  core::command().run("formation show tree", {std::int64_t{c::kFormationTypeTreeDefence},
                                              core::Value::opaque(std::function<void()>([] {})),
                                              core::Value::opaque(std::function<void()>([] {}))});
}

void ResFightData::lookFrdFormat(const trans::STreeDefence* camp) {
  // An empty camp has no line-up to look at, so the looting window opens on its protection page
  // instead, if a window has registered itself.
  if (!camp) {
    if (openLootWindow) openLootWindow(kLootProtectPage);
    return;
  }
  // An earlier line-up must not stay visible to getFrdFormatData while the new one is on its way.
  protectFormate.reset();
  waitOn(kProtectSelfCampKey);
  core::command().run("tree usertreefrdpanel",
                      {std::int64_t{camp->user_id}, std::int64_t{camp->num}});
  // Copied out, because the camp pointer may no longer be valid when the reply arrives.
  const std::uint32_t target = camp->user_id;
  const std::uint8_t num = camp->num;
  asked(
      kProtectSelfCampKey, "PRUserTreeFrdPanel",
      [target, num](const trans::AnyMessage& m) {
        const auto* r = m.as<trans::PRUserTreeFrdPanel>();
        // One player can have several camps, so both the id and the camp number must match before
        // the reply is accepted.
        return r && r->target_id == target && r->num == num;
      },
      [this](const trans::AnyMessage& m) {
        if (const auto* r = m.as<trans::PRUserTreeFrdPanel>()) backFrdFormat(*r);
      });
}

void ResFightData::backFrdFormat(const trans::PRUserTreeFrdPanel& reply) {
  if (!waiting(kProtectSelfCampKey)) return;
  if (auto* lineups = core::Services::current().find<FormationData>())
    lineups->otherFormatData = reply.data;
  protectFormate = reply;
  waitOff(kProtectSelfCampKey);
  // Both ways of closing the board use this, so the line-up is available to getFrdFormatData only
  // as long as the board is open.
  auto drop = std::function<void()>([this] { protectFormate.reset(); });
  core::command().run("formation show tree",
                      {std::int64_t{reply.num}, core::Value::opaque(drop),
                       core::Value::opaque(drop), core::Value::opaque(FormationList{})});
}

// --- looting ---------------------------------------------------------------------------

void ResFightData::fightCamp(const trans::STreeDefence* camp) {
  // Checks the looting limits, then starts a chain: prepare, fetch the camp's line-up, open the
  // board. One wait key covers both requests, so the overlay stays up in between.
  if (!curTreePanel) return;
  if (isHarried(curTreePanel->target_id)) {
    error("每日只能入侵相同玩家一次");
    return;
  }
  if (getLootCd() > 0) {
    error("掠夺冷却中");
    return;
  }
  if (own() && own()->simple.harry_times <= 0) {
    error("今日掠夺次数已满");
    return;
  }
  if (curTreePanel->simple.victim_times >= tree::kVictimFull) {
    error("对方被掠夺次数已满");
    return;
  }
  // Tested after the limits, so the player learns of a reached limit even when no camp was passed.
  if (!camp) return;
  waitOn(kFightCampKey);
  // A copy, since harryPrepareBack needs the camp's position after the caller's pointer may be
  // gone.
  cacheDefence = *camp;
  const std::uint32_t target = curTreePanel->target_id;
  core::command().run("tree treeharryprepare", {std::int64_t{target}});
  asked(
      kFightCampKey, "PRTreeHarryPrepare",
      [target](const trans::AnyMessage& m) {
        const auto* r = m.as<trans::PRTreeHarryPrepare>();
        return r && r->target_id == target;
      },
      [this](const trans::AnyMessage& m) {
        if (const auto* r = m.as<trans::PRTreeHarryPrepare>()) harryPrepareBack(*r);
      });
}

void ResFightData::harryPrepareBack(const trans::PRTreeHarryPrepare& reply) {
  // A missing cached camp is treated like a refusal, because without its position the line-up
  // cannot be asked for.
  if (reply.err > 0 || !cacheDefence) {
    waitOff(kFightCampKey);
    error("掠夺失败" + std::to_string(reply.err));
    return;
  }
  // The same wait goes on for the camp's line-up.
  const std::uint32_t pos = cacheDefence->pos;
  core::command().run("tree usertreepanel", {std::int64_t{pos}});
  asked(
      kFightCampKey, "PRUserTreePanel",
      [pos](const trans::AnyMessage& m) {
        const auto* r = m.as<trans::PRUserTreePanel>();
        return r && r->pos == pos;
      },
      [this](const trans::AnyMessage& m) {
        if (const auto* r = m.as<trans::PRUserTreePanel>()) qHarryFormateBack(*r);
      });
}

void ResFightData::qHarryFormateBack(const trans::PRUserTreePanel& reply) {
  // Stored even if the wait has ended; only the opening of the board depends on the wait.
  curHarryFormate = reply;
  if (!waiting(kFightCampKey)) return;
  waitOff(kFightCampKey);
  FormationList opp;
  for (const auto& f : reply.data.formation_map) {
    if (opp.size() >= tree::kListCap) break;
    FormationEntry e;
    // Copies just the part that a board entry shares with the message; the entry's further fields
    // keep their defaults.
    static_cast<trans::SUserFormation&>(e) = f;
    opp.push_back(e);
  }
  // Runs when the player confirms the attack, possibly long after the reply, so the line-up and
  // the visited panel are both checked again instead of being assumed.
  auto ok = std::function<void()>([this] {
    if (!curHarryFormate) {
      error("没有敌方布阵信息");
      return;
    }
    const std::uint32_t target = curTreePanel ? curTreePanel->target_id : 0;
    core::command().run("tree harry", {std::int64_t{c::kObjectDel}, std::int64_t{target},
                                       std::int64_t{curHarryFormate->pos}});
  });
  // The extra data is an empty table: with it the board reads the looted panel.
  core::command().run("formation show tree",
                      {std::int64_t{c::kFormationTypeTreeAttack}, core::Value::opaque(ok),
                       core::Value::opaque(std::function<void()>([] {})),
                       core::Value::opaque(std::move(opp)), core::Value::object()});
}

void ResFightData::buyLootTimes() {
  if (!own()) return;
  // Stays 0 when the table entry is missing or is no number, and the test below then refuses the
  // purchase. With a limit of 5, four bought times still allow one more and five do not.
  std::int64_t limit = 0;
  if (auto row = server::findGlobal("tree_buy_harry_time_i"); row && row->data) {
    auto n = tree::parseCount(*row->data);
    if (!n) core::logMgr().error("Global tree_buy_harry_time_i is no number: " + *row->data);
    limit = n.value_or(0);
  }
  if (limit <= own()->simple.add_harry_times) {
    error("今日购买次数已满");
    return;
  }
  std::optional<trans::S3UInt32> cost;
  if (auto row = server::findGlobal("tree_buy_harry_cost_c"); row && row->data) {
    cost = tree::parseCost(*row->data);
    if (!cost) core::logMgr().error("Global tree_buy_harry_cost_c is no price: " + *row->data);
  }
  // Without a readable price nothing is offered, rather than offering the time for free.
  if (!cost) return;
  auto* coins = core::Services::current().find<CoinData>();
  if (coins && coins->checkLackCoinX(&*cost)) return;
  const std::string name =
      coins ? coins->getCoinName(cost->cate, cost->objid).value_or("") : std::string();
  // The request is sent only from the confirm callback. The coin's name is escaped because the
  // text is rich text, where a bracket in the name would be read as a tag.
  manager::messageBoxes().showMsgBox(
      tree::fill("[font=ZH_5]是否消耗[font=ZH_3]%s[font=ZH_5]%s购买1次次数？",
                 {std::to_string(cost->val), ui::RichTextUtil::escape(name)}),
      [] { core::command().run("tree andharrytime", {std::int64_t{1}}); });
}

// --- candidates and friends ------------------------------------------------------------

void ResFightData::qNotOpenList() {
  // Asks how often each friend is protected and who is not open. The answer fills frdTimes, which
  // getRightFrields and getProtectCount read. With no friend but the player left, no request is
  // sent.
  const auto friends = friendGroup();
  if (friends.empty()) return;
  std::vector<std::uint32_t> ids;
  for (const auto& f : friends)
    if (f.friend_id != me()) ids.push_back(f.friend_id);
  if (ids.empty()) return;
  core::command().run("tree treetimes",
                      {std::int64_t{c::kTreeProtectTimes}, core::Value::opaque(std::move(ids))});
}

void ResFightData::qRank() {
  // Stays at -1 when there is no arena data; lootRankAsk then decides whether a slice of the
  // ranking can be asked for at all.
  std::int64_t rank = -1;
  if (auto* arena = core::Services::current().find<ArenaData>()) rank = arena->severrank;
  core::logMgr().debug("我的排行：：：" + std::to_string(rank));
  auto ask = tree::lootRankAsk(rank);
  if (!ask) return;
  core::command().run("arenarank", {std::int64_t{ask->index}, std::int64_t{ask->count}});
}

// Picks the opponents worth asking about and requests their looting counts. The list returned is
// not yet filtered by those counts, since the answer comes later; getRank applies it from
// lootTims.
std::vector<trans::SSingleArenaOpponent> ResFightData::qNotOpenListForLoot(
    const std::vector<trans::SSingleArenaOpponent>& list) {
  std::vector<trans::SSingleArenaOpponent> kept;
  std::vector<std::uint32_t> ids;
  for (const auto& o : list) {
    if (kept.size() >= tree::kListCap) break;
    // The player and ids below kRealPlayerId are left out before the cap counts them, so they take
    // no place in the list.
    if (o.target_id == me() || o.target_id < tree::kRealPlayerId) continue;
    kept.push_back(o);
    ids.push_back(o.target_id);
  }
  if (!ids.empty())
    core::command().run("tree treetimes",
                        {std::int64_t{c::kTreeVictimTimes}, core::Value::opaque(std::move(ids))});
  return kept;
}

// Builds the final looting list from what is known now. Players under the player's own protection
// are left out, so a friend being defended is not offered as a target.
std::vector<trans::SSingleArenaOpponent> ResFightData::getRank(
    const std::vector<trans::SSingleArenaOpponent>& list) const {
  std::vector<trans::SSingleArenaOpponent> out;
  for (const auto& o : list) {
    if (o.target_id == me() || o.target_id < tree::kRealPlayerId) continue;
    if (isSelfProctect(o.target_id)) continue;
    if (lootTims && !isOpenForLoot(o.target_id)) continue;
    out.push_back(o);
  }
  return out;
}

// --- log -------------------------------------------------------------------------------

void ResFightData::updateTreeLog(const trans::PRTreeLog& reply) {
  // Without a record there is no log to change, and no event is sent either.
  if (!own()) return;
  tree::applyTreeLog(own()->log, reply.set_type, reply.log);
  changed();
}

// Asks the server to delete only an entry the local log holds, so declining an invitation that is
// already gone sends nothing. The local log is not touched here.
void ResFightData::delTreeLogQ(std::uint32_t type, std::uint32_t targetId) {
  if (!own()) return;
  const bool held = std::any_of(own()->log.begin(), own()->log.end(), [&](const auto& l) {
    return l.type == type && l.target_id == targetId;
  });
  if (held) core::command().run("tree treedellog", {std::int64_t{type}, std::int64_t{targetId}});
}

}  // namespace game
