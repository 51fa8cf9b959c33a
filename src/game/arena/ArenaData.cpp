/*
 * Keeps the client's copy of the single arena: the player's own row, the opponents, the rank
 * board, fight records, the last result and preload lists. Commands send requests through the
 * session, the constructor's reply handlers hand the answers to the setters, and the setters here
 * signal a window only while it is shown. Two exchanges hide behind a waiting overlay, the preload
 * lists and a real opponent's panel, and each ends by reply, refusal or timeout. Both lean on
 * realrole, which counts real players after a new opponent list and is overwritten as a marker
 * while a panel is awaited.
 */
#include "game/arena/ArenaData.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/arena/ports/ArenaPorts.h"
#include "game/formation/FormationData.h"
#include "game/player/GameData.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/FloatingTips.h"
#include "manager/LocalDataMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/TipsMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "utils/DateTools.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

// The arena's refusals; refusing a request nobody waits for (a refresh, a clear, a
// purchase, a challenge) they are only noted.
const char* const kErrorKeys[] = {"kErrSingleArenaNotExist", "kErrSingleArenaCD", "kErrSingleArenaTimes",
                                  "kErrSingleArenaGold", "kErrSingleArenaNoLoad"};
// A real opponent's panel is refused when the player is gone or the arena cannot be read;
// a cooldown, a spent day or too few diamonds refuse a refresh, a clear or a challenge,
// never the panel, so they leave its wait alone.
const char* const kPanelRefusals[] = {"kErrSingleArenaNotExist", "kErrSingleArenaNoLoad"};
// The preload lists are refused only when the arena cannot be read at all.
const char* const kPreRefusals[] = {"kErrSingleArenaNoLoad"};

// With the window closed the event is dropped, not queued, so a window that opens later has to
// read the stores itself.
void dispatchIf(const char* window, const core::EventName& name, const core::Value& data = {}) {
  if (arenaWindowShows(window)) core::eventMgr().dispatch(name, data);
}

// Binds a command whose request carries no fields: the arguments are ignored and a default Q is
// sent.
template <class Q>
void bindSend(const char* name) {
  core::command().bind(name, [](const core::Command::Args&) {
    session().send_msg(Q{});
    return core::Value();
  });
}

// Reads argument i as an unsigned 32-bit number. A missing, non-numeric, negative or too large
// value gives 0, and a fraction is cut, so 7.9 becomes 7.
std::uint32_t whole(const core::Command::Args& a, std::size_t i) {
  if (i >= a.size() || !a[i].isNumber()) return 0;
  const double n = a[i].asNumber();
  // Written as a negated comparison so that NaN, which fails every comparison, is turned away too;
  // casting it or an out-of-range double would be undefined.
  if (!(n >= 0) || n > 4294967295.0) return 0;
  return static_cast<std::uint32_t>(n);
}

// A missing row or empty cell gives nullopt silently, while text that does not parse is logged
// first. Callers choose their own fallback with value_or.
std::optional<std::int64_t> globalNumber(std::string_view name) {
  auto row = server::findGlobal(name);
  if (!row || !row->data) return std::nullopt;
  auto n = arena::parseWhole(*row->data);
  if (!n) core::logMgr().error("Global " + std::string(name) + " is no number: " + *row->data);
  return n;
}

}  // namespace

// Also false when no PopMgr is registered, so the setters can run before or without any user
// interface.
bool arenaWindowShows(const char* name) {
  auto* pop = core::Services::current().find<manager::PopMgr>();
  return pop && pop->getIsShow(name);
}

ArenaData& arenaData() { return core::use<ArenaData>(); }

ArenaData::ArenaData(ReplyTable& call) {
  clear();
  bindCommands();
  // One info reply feeds both stores: the own row first, then the opponents, so the opponent event
  // finds the player's row already current.
  call.on<trans::PRSingleArenaInfo>([this](const trans::PRSingleArenaInfo& r) {
    setRolelist(&r.info);
    setEmenylist(&r.info.opponent_list);
  });
  call.on<trans::PRSingleArenaRefresh>(
      [this](const trans::PRSingleArenaRefresh& r) { setEmenylist(&r.opponent_list); });
  call.on<trans::PRSingleArenaClearCD>([this](const trans::PRSingleArenaClearCD& r) { setCdTime(r.time_cd); });
  call.on<trans::PRSingleArenaAddTimes>([this](const trans::PRSingleArenaAddTimes& r) { setTime(r); });
  call.on<trans::PRSingleArenaLog>([this](const trans::PRSingleArenaLog& r) { setRecordList(&r.fightlog_list); });
  // The rank route port gets the first look at a board. If it takes the reply, ranks_ stays as it
  // was and no event goes out from here.
  call.on<trans::PRSingleArenaRank>([this](const trans::PRSingleArenaRank& r) {
    if (arena::ports::rankRoutePort().takeArenaRank(r)) return;
    setRanklist(r.list);
    core::eventMgr().dispatch(ET::ResFightRank, core::Value::opaque(r));
  });
  // severrank changes only when the port leaves the reply alone; isRedPoint later compares it with
  // the last-seen rank.
  call.on<trans::PRSingleArenaMyRank>([this](const trans::PRSingleArenaMyRank& r) {
    if (!arena::ports::rankRoutePort().takeArenaMyRank(r)) severrank = r.rank;
  });
  call.on<trans::PRSingleBattleReply>([this](const trans::PRSingleBattleReply& r) { setWinFlag(r); });
  call.on<trans::PRUserSingleArenaPanel>([this](const trans::PRUserSingleArenaPanel& r) {
    // Stored before the waiting request is answered, so whatever the answer sets off can already
    // find this panel under its target id.
    UserPanels[r.target_id] = r.data;
    // Only the panel a challenge waits for opens its line-up: a late or unasked one is kept.
    answerWaited(trans::AnyMessage(r));
    core::command().run("formation update arena", {trans::recordToValue(r)});
  });
  call.on<trans::PRSingleArenaBattleed>([this](const trans::PRSingleArenaBattleed&) { redPoint = true; });
  call.on<trans::PRSingleArenaReplyCD>([this](const trans::PRSingleArenaReplyCD& r) { setMainCdTime(r.time_cd); });
  // While sendRealRole is waiting, its own onReply stores the lists and lifts the overlay. Without
  // a taker the lists are stored directly, so either way they are stored once.
  call.on<trans::PRUserSingleArenaPre>([this](const trans::PRUserSingleArenaPre& r) {
    if (!takenByWaited(trans::AnyMessage(r))) setRealRoleList(r);
  });
  call.on<trans::PRSingleArenaBattleEnd>([this](const trans::PRSingleArenaBattleEnd& r) {
    // Replaces the previous fight's coins and keeps at most kRecordCap of them; taking the smaller
    // of size and cap keeps the end iterator inside the vector.
    endCoins_.assign(r.coins.begin(), r.coins.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                             r.coins.size(), kRecordCap)));
  });
  call.on<trans::PRSingleArenaCheck>([](const trans::PRSingleArenaCheck&) {
    // Confirming asks for new opponents from any scene, but leaves the scene only if the player is
    // still in the fight when the button is pressed.
    manager::messageBoxes().showMsgBox("[image=alert.png][font=ZH_10]对手数据不一致，请重新选择对手！[btn=one]confirm.png",
                                       [] {
                                         core::command().run("arenarefresh", {});
                                         auto* scenes = core::Services::current().find<manager::SceneMgr>();
                                         if (scenes && scenes->isSceneName("fight")) core::command().run("scene leave", {});
                                       });
  });

  // A logout resets the flags and the data alike, while the constructor calls only clear() because
  // the stores start out empty.
  auto onLogout = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    clear();
    clearStores();
  });
  auto noted = core::EventMgr::handler([](const core::Value&, const core::EventName& key) {
    core::logMgr().log("arena", "refused: " + key.text());
  });
  // The name and handler pairs are kept in events_ because the destructor removes the listeners
  // with that same list.
  events_.emplace_back(core::EventName(ET::UserLogout), onLogout);
  for (const char* key : kErrorKeys) events_.emplace_back(core::EventName(key), noted);
  core::eventMgr().addList(events_);
}

// Looks services up with find and tolerates a missing root, since at shutdown the event manager or
// the command table may already be gone.
ArenaData::~ArenaData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
  if (auto* cmd = root->find<core::Command>()) {
    // These names must match those bound in bindCommands; a command added there needs its name
    // here as well.
    for (const char* name : {"arenainfo", "arenarefresh", "arenaclear", "arenaaddtimes", "arenalog", "arenarank",
                             "arenauserpanel", "arenamyrank", "arenarealrole", "arenacdtime",
                             "arena get first reward"})
      cmd->unbind(name);
  }
}

// The handlers capture nothing and only send. Answers come back separately through the reply
// handlers set up in the constructor, so a command's return value says nothing about the outcome.
void ArenaData::bindCommands() {
  bindSend<trans::PQSingleArenaInfo>("arenainfo");
  bindSend<trans::PQSingleArenaRefresh>("arenarefresh");
  bindSend<trans::PQSingleArenaClearCD>("arenaclear");
  bindSend<trans::PQSingleArenaAddTimes>("arenaaddtimes");
  bindSend<trans::PQSingleArenaLog>("arenalog");
  bindSend<trans::PQSingleArenaMyRank>("arenamyrank");
  bindSend<trans::PQUserSingleArenaPre>("arenarealrole");
  bindSend<trans::PQSingleArenaReplyCD>("arenacdtime");
  bindSend<trans::PQSingleArenaGetFirstReward>("arena get first reward");
  auto& cmd = core::command();
  cmd.bind("arenarank", [](const core::Command::Args& a) {
    trans::PQSingleArenaRank q;
    // Missing or unusable arguments become 0, and the request is still sent.
    q.index = whole(a, 0);
    q.count = whole(a, 1);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("arenauserpanel", [](const core::Command::Args& a) {
    trans::PQUserSingleArenaPanel q;
    q.target_id = whole(a, 0);
    session().send_msg(q);
    return core::Value();
  });
}

// Resets flags and ranks but leaves the stored lists to clearStores. Both ranks go to -1, which
// differs from the 0 that loadRank uses for "nothing saved". With realrole at 0, onPanel ignores a
// panel that arrives afterwards.
void ArenaData::clear() {
  isIntoScene = false;
  UserPanels.clear();
  lishiflag = false;
  realrole = 0;
  localrank = -1;
  severrank = -1;
  redPoint = false;
  isWarRecord = false;
  isArenaServerRand = false;
  isCdTime = false;
  outShowFlag = false;
  panelTarget_ = 0;
}

// The stores the next account must not see (the design kept them across a logout).
void ArenaData::clearStores() {
  own_.clear();
  opponents_.clear();
  ranks_.clear();
  records_.clear();
  result_.reset();
  endCoins_.clear();
  tMap_.clear();
  sMap_.clear();
  mainCd_ = 0;
}

// --- last-seen rank --------------------------------------------------------------------

void ArenaData::loadRank() {
  // Set before the lookups so that every early exit leaves 0. A saved "12" gives 12; missing text,
  // text that does not parse, zero or a negative number gives 0.
  localrank = 0;
  auto* local = core::Services::current().find<manager::LocalDataMgr>();
  if (!local) return;
  // The value is saved per player id, so gameData() must already hold the right id when this runs.
  if (auto text = local->load_string(gameData().id, kLocalRank)) {
    auto n = arena::parseWhole(*text);
    localrank = n && *n > 0 ? *n : 0;
  }
}

// The rank in memory is updated even when there is no local store to write to; it then lasts only
// until the next clear().
void ArenaData::saveRank(std::int64_t rank) {
  if (auto* local = core::Services::current().find<manager::LocalDataMgr>())
    local->save_string(gameData().id, kLocalRank, std::to_string(rank));
  localrank = rank;
}

// The flag is sticky: a fallen rank or a PRSingleArenaBattled reply raises it, and this check
// never lowers it, even if the ranks later agree again.
bool ArenaData::isRedPoint() {
  if (arena::rankFell(localrank, severrank)) redPoint = true;
  return redPoint;
}

// Asks for the cooldown only once the player's data is loaded and holds an arena building, and
// returns at the first match so that one request goes out.
void ArenaData::sendCdTime() {
  const auto& store = gameData();
  if (!store.loaded()) return;
  for (const auto& b : store.user.building_list) {
    if (b.building_type == c::kBuildingTypeSingleArena) {
      core::command().run("arenacdtime", {});
      return;
    }
  }
}

// --- counts ------------------------------------------------------------------------------

std::int64_t ArenaData::getActivityTime() const {
  // Outside the activity the bonus is 0 whatever the table says, so the challenge counts fall back
  // to their normal size.
  if (!arena::ports::activityPort().checkIsInActivity(kActivity)) return 0;
  return globalNumber("activity_singlearena_times_i").value_or(0);
}
std::int64_t ArenaData::freeTimes() const { return globalNumber("singlearena_challenge_times").value_or(0); }
std::int64_t ArenaData::addTimesBase() const { return globalNumber("singlearena_add_times_base").value_or(0); }
std::int64_t ArenaData::clearPrice() const {
  return globalNumber("singlearena_clear_time_coin").value_or(arena::kDefaultClearPrice);
}

// Updates the single own row. With info, the server's figures replace the row; with null they are
// kept, and only avatar, power and reward time are renewed. If there is no row yet, null creates
// an unfilled one.
void ArenaData::setRolelist(const trans::SSingleArenaInfo* info) {
  std::string calcul;
  if (auto row = server::findGlobal("singlearena_rank_reward_time"); row && row->data)
    calcul = arena::rewardTimeText(*row->data);
  const auto& store = gameData();
  const std::uint32_t avatar = store.loaded() ? store.user.simple.avatar : 0;
  std::uint32_t power = 0;
  // The power is that of the defence line-up and stays 0 when FormationData is not registered.
  if (auto* lineups = core::Services::current().find<FormationData>())
    power = lineups->getFightValueByType(c::kFormationTypeSingleArenaDef);
  if (info) {
    OwnRow row;
    const auto counts =
        arena::challengeCounts(info->add_times, info->cur_times, freeTimes(), addTimesBase(), getActivityTime());
    row.left = counts.left;
    row.all = counts.all;
    row.rank = info->cur_rank;
    row.historytop = info->max_rank;
    row.cd = info->time_cd;
    // Marks a row that holds server figures. setTime and the placeholder made below depend on the
    // difference, because counts must not be written into a row the server never filled.
    row.filled = true;
    // Assigning one element keeps own_ at a single row however often the info arrives.
    own_.assign(1, row);
  } else if (own_.empty()) {
    own_.emplace_back();
  }
  auto& row = own_.front();
  // The row's id holds the avatar number, not the player id.
  row.id = avatar;
  row.power = power;
  row.calcul = calcul;
  if (arenaWindowShows("ArenaUI")) {
    core::eventMgr().dispatch(ET::ArenaRole);
    core::eventMgr().dispatch(ET::UpdateArenaResultData);
  }
}

// Null changes nothing and only signals the window. An empty list empties the opponents but leaves
// realrole and UserPanels alone; a filled one rebuilds all three.
void ArenaData::setEmenylist(const std::vector<trans::SSingleArenaOpponent>* list) {
  if (list) {
    opponents_.clear();
    if (!list->empty()) {
      // The count and the cached panels belong to the previous opponents, so both start afresh
      // before the new ones are read.
      realrole = 0;
      UserPanels.clear();
      if (list->size() > kOpponentCap)
        core::logMgr().info("arena opponents: " + std::to_string(list->size()) + " kept " +
                            std::to_string(kOpponentCap));
      for (const auto& o : *list) {
        if (opponents_.size() >= kOpponentCap) break;
        Opponent e;
        e.data = o;
        e.avatar = o.avatar;
        e.name = o.name;
        e.power = o.fight_value;
        e.id = o.target_id;
        e.rank = o.rank;
        e.level = o.team_level;
        e.formationlist = o.formation_list;
        // Only kept opponents count. If two of three are real players, realrole ends at 2 and
        // sendRealRole will ask for their lists; at 0 it returns at once.
        if (isRealMan(o.target_id)) ++realrole;
        opponents_.push_back(std::move(e));
      }
    }
  }
  dispatchIf("ArenaUI", ET::ArenaOpponent);
}

// Replaces the whole board, so an empty reply leaves an empty one, and entries past kRankCap are
// dropped.
void ArenaData::setRanklist(const std::vector<trans::SSingleArenaOpponent>& list) {
  ranks_.clear();
  for (const auto& o : list) {
    if (ranks_.size() >= kRankCap) break;
    ranks_.push_back({o.rank, o.avatar, o.team_level, o.fight_value, o.name});
  }
  dispatchIf("ArenaRanking", ET::ArenaRanking);
}

// A null or empty list keeps the earlier records and just signals the window.
void ArenaData::setRecordList(const std::vector<trans::SSingleArenaLog>* list) {
  if (list && !list->empty()) {
    records_.clear();
    const std::int64_t now = gameData().getServerTime();
    const std::uint32_t me = gameData().id;
    for (const auto& log : *list) {
      // The cap counts stored records, so a skipped log uses up no place. Once it is reached the
      // rest of the server's list is ignored.
      if (records_.size() >= kRecordCap) break;
      // Inserting at the front reverses the server's order: logs A, B, C are stored as C, B, A.
      if (auto r = arena::recordFromLog(log, me, now)) records_.insert(records_.begin(), std::move(*r));
      else core::logMgr().error("arena record " + std::to_string(log.fight_id) + " has no winner; skipped");
    }
  }
  dispatchIf("ArenaWarRecord", ET::ArenaWarRecord);
}

void ArenaData::setTime(const trans::PRSingleArenaAddTimes& reply) {
  // A bought attempt can only update a row the server has filled; before the first info reply the
  // answer is ignored.
  if (own_.empty() || !own_.front().filled) return;
  auto& row = own_.front();
  const auto counts =
      arena::challengeCounts(reply.add_times, reply.cur_times, freeTimes(), addTimesBase(), getActivityTime());
  row.left = counts.left;
  row.all = counts.all;
  dispatchIf("ArenaUI", ET::ArenaAddnum, core::Value::object({{"max", row.all}, {"cur", row.left}}));
}

// Writes the cooldown to both the own row and mainCd_, so the two agree after a clear. Without a
// row neither is touched.
void ArenaData::setCdTime(std::uint32_t timeCd) {
  if (own_.empty()) return;
  own_.front().cd = timeCd;
  mainCd_ = timeCd;
  dispatchIf("ArenaUI", ET::ArenaCdtime, core::Value::object({{"time", std::int64_t{timeCd}}}));
}

// Announces the stored cooldown again, followed by the war report event. A cooldown of 0 sends
// nothing.
void ArenaData::updatecd() {
  if (own_.empty() || own_.front().cd == 0) return;
  setCdTime(static_cast<std::uint32_t>(own_.front().cd));
  dispatchIf("ArenaUI", ET::ArenaWarReport);
}

// The old result goes first, so a reply that makes none cannot leave the previous fight's result
// showing. kFightLeft always makes one, kFightRight only while historytop is 0, and any other flag
// none.
void ArenaData::setWinFlag(const trans::PRSingleBattleReply& reply) {
  result_.reset();
  lishiflag = false;
  const OwnRow* row = ownRow();
  if (!row) return;
  auto make = [&] {
    result_ = Result{reply.cur_rank, reply.win_flag, reply.add_rank, reply.coin};
    lishiflag = true;
  };
  if (reply.win_flag == c::kFightLeft) {
    make();
    if (arenaWindowShows("ArenaUI")) {
      if (resultStep) resultStep();
      // resultStep runs first with the result already in place; the fresh info is requested a
      // frame later, so its reply cannot change the row in the middle of that step.
      core::timerMgr().runNextFrame([] { core::command().run("arenainfo", {}); });
    }
  } else if (reply.win_flag == c::kFightRight) {
    if (row->historytop == 0) make();
  }
}

// Replaces both preload maps. The ids are read in ascending order, so past the limit of four times
// kOpponentCap the highest are left out, and each id keeps at most its first kPreloadCap pairs.
void ArenaData::setRealRoleList(const trans::PRUserSingleArenaPre& reply) {
  auto copy = [](const std::map<std::uint32_t, std::vector<trans::S2UInt32>>& in,
                 std::map<std::uint32_t, std::vector<trans::S2UInt32>>& out) {
    out.clear();
    for (const auto& [id, pairs] : in) {
      if (out.size() >= kOpponentCap * 4) break;
      auto& list = out[id];
      list.assign(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(std::min(pairs.size(), kPreloadCap)));
    }
  };
  copy(reply.t_map, tMap_);
  copy(reply.s_map, sMap_);
}

// --- preload ---------------------------------------------------------------------------

std::vector<manager::LoadMgr::FightUnit> ArenaData::loadChallege(std::uint32_t id) const {
  if (id == 0) return {};
  return isRealMan(id) ? loadRealRoleById(id) : loadJiaRoleById(id);
}

// Totems come before soldiers. An id missing from a map adds nothing, so the result may be empty
// if no preload reply was stored.
std::vector<manager::LoadMgr::FightUnit> ArenaData::loadRealRoleById(std::uint32_t id) const {
  std::vector<manager::LoadMgr::FightUnit> out;
  if (auto it = tMap_.find(id); it != tMap_.end())
    for (const auto& p : it->second) out.push_back({c::kAttrTotem, p.first, p.second});
  if (auto it = sMap_.find(id); it != sMap_.end())
    for (const auto& p : it->second) out.push_back({c::kAttrSoldier, p.first, p.second});
  return out;
}

std::vector<manager::LoadMgr::FightUnit> ArenaData::loadJiaRoleById(std::uint32_t id) const {
  std::vector<manager::LoadMgr::FightUnit> out;
  auto* lineups = core::Services::current().find<FormationData>();
  if (!lineups) return out;
  for (const auto& o : opponents_) {
    if (o.id != id) continue;
    FormationExData ex;
    // The target id goes along with the lookup because the guids belong to this opponent's
    // line-up.
    ex.targetId = id;
    for (const auto& e : o.formationlist) {
      // An entry with no attribute or no place in the formation is an empty slot and has nothing
      // to load.
      if (e.attr == 0 || e.formation_type == 0) continue;
      auto unit = lineups->getJsonByGuid(c::kFormationTypeSingleArenaAct, e.guid, e.attr, false, ex, true);
      std::uint32_t rowId = 0;
      if (unit.soldier) rowId = static_cast<std::uint32_t>(unit.soldier->id);
      else if (unit.totem) rowId = static_cast<std::uint32_t>(unit.totem->id);
      // A guid that resolves to neither a soldier nor a totem leaves rowId at 0 and is skipped.
      if (rowId) out.push_back({e.attr, rowId, 1});
    }
    break;
  }
  return out;
}

// Fetches the preload lists behind an overlay, and only if the current opponents include a real
// player. Reply, refusal and timeout each hide the overlay, so every new way out must do so too.
void ArenaData::sendRealRole() {
  if (realrole <= 0) return;
  core::command().run("loading wait show", {std::string(kWaitKey)});
  core::command().run("arenarealrole", {});
  WaitedRequests::Request r;
  r.feature = "arena";
  r.replies = {"PRUserSingleArenaPre"};
  r.refusals.assign(std::begin(kPreRefusals), std::end(kPreRefusals));
  // The overlay's over-time (the default) is the request's own.
  r.onReply = [this](WaitedRequests::Id, const trans::AnyMessage& m) {
    core::command().run("loading wait hide", {std::string(kWaitKey)});
    if (const auto* pre = m.as<trans::PRUserSingleArenaPre>()) setRealRoleList(*pre);
  };
  r.onRefused = [this](WaitedRequests::Id, const std::string&) { preLost(); };
  r.onTimeout = [this](WaitedRequests::Id) { preLost(); };
  preWait_.wait(std::move(r));
}

// No preload lists come: the overlay goes, and the window asks for its opponents again.
void ArenaData::preLost() {
  core::command().run("loading wait hide", {std::string(kWaitKey)});
  // The overlay is hidden in any case, but the tip and the new request make sense only while the
  // arena window is still shown.
  if (!arenaWindowShows("ArenaUI")) return;
  manager::floatingTips().showError("请求超时重新刷新");
  core::command().run("arenarefresh", {});
}

// Works once per raised flag: isWarRecord is lowered before the log is requested, so a second call
// sends nothing.
void ArenaData::ShowWarRecord() {
  if (!isWarRecord) return;
  isWarRecord = false;
  core::command().run("arenalog", {});
}

// --- real-player panel -----------------------------------------------------------------

void ArenaData::waitPanel(std::uint32_t targetId) {
  // Overwrites the count of real players, which is not available again until the next filled
  // opponent list. A nonzero value is also what lets onPanel accept the reply.
  realrole = kPanelMark;
  panelTarget_ = targetId;
  core::command().run("loading wait show", {std::string(kPanelWaitKey)});
  core::command().run("arenauserpanel", {std::int64_t{targetId}});
  WaitedRequests::Request r;
  r.feature = "arena";
  r.replies = {"PRUserSingleArenaPanel"};
  r.refusals.assign(std::begin(kPanelRefusals), std::end(kPanelRefusals));
  // Panels are matched by target id, so one for another opponent, say 12 while 15 is awaited, does
  // not end this wait; the constructor still stores it in UserPanels.
  r.takes = [targetId](const trans::AnyMessage& m) {
    const auto* p = m.as<trans::PRUserSingleArenaPanel>();
    return p && p->target_id == targetId;
  };
  // The overlay's over-time (the default) is the request's own.
  r.onReply = [this](WaitedRequests::Id, const trans::AnyMessage& m) {
    if (const auto* p = m.as<trans::PRUserSingleArenaPanel>()) onPanel(*p);
  };
  r.onRefused = [this](WaitedRequests::Id, const std::string&) { endPanelWait(true); };
  r.onTimeout = [this](WaitedRequests::Id) { endPanelWait(true); };
  panelWait_.wait(std::move(r));
}

// Passes the awaited line-up on through the arenauerimformation command, which must have been
// bound before the panel arrives.
void ArenaData::onPanel(const trans::PRUserSingleArenaPanel& r) {
  if (realrole == 0 || panelTarget_ != r.target_id) return;
  // Cleared before the command runs, so a repeat of the same panel no longer matches and cannot
  // open the line-up twice.
  panelTarget_ = 0;
  core::command().run("loading wait hide", {std::string(kPanelWaitKey)});
  FormationList list;
  for (const auto& f : r.data.formation_map) list.emplace_back(f);
  core::command().run("arenauerimformation", {core::Value::opaque(std::move(list))});
  realrole = 0;
}

// Drops the challenge: markers and scene flags are reset, and both the overlay and the loading
// screen are closed. A refusal passes true as well, so it shows the same tip as a timeout.
void ArenaData::endPanelWait(bool timedOut) {
  panelTarget_ = 0;
  realrole = 0;
  isIntoScene = false;
  outShowFlag = false;
  core::command().run("loading wait hide", {std::string(kPanelWaitKey)});
  core::command().run("loading close", {});
  // Removes the handler meant for this panel, so it cannot act on a line-up delivered for a later
  // challenge.
  core::command().unbind("arenauerimformation");
  if (timedOut) manager::floatingTips().showError("请求超时");
}

// --- rules -----------------------------------------------------------------------------

std::vector<std::string> ArenaData::ruleLines() const {
  std::vector<std::string> lines;
  // The activity line comes first and appears only when the activity is known and has a start
  // time.
  if (auto info = arena::ports::activityPort().findActionInfo(kActivity); info && info->start_time) {
    // Read straight from the table, since getActivityTime gives 0 whenever the activity is not
    // running.
    const auto bonus = globalNumber("activity_singlearena_times_i").value_or(0);
    lines.push_back("[font=JJ_7]" + core::DateTools::toDateString(info->start_time) + "-" +
                    core::DateTools::toDateString(info->end_time) + "每日竞技场挑战次数增加" +
                    std::to_string(bonus) + "次");
  }
  lines.emplace_back("[font=JJ_1]1、竞技场次数:");
  lines.emplace_back("[font=JJ_2]每位玩家每天有5次免费挑战机会，每天6:00重置；VIP等级越高，可购买的挑战次数越多。");
  lines.emplace_back("[font=JJ_1]2、竞技场每日累计奖励与挑战对手奖励:");
  lines.emplace_back("[font=JJ_2]每天22:00按当前排名发放竞技场奖励，排名越高奖励越丰厚。");
  return lines;
}

void ArenaData::setRuleList() {
  // RULE is refreshed even when no TipsMgr is there to show the text.
  RULE = ruleLines();
  core::Array texts;
  for (const auto& l : RULE) texts.emplace_back(l);
  if (auto* tips = core::Services::current().find<manager::TipsMgr>())
    tips->showRules(core::Value(std::move(texts)), RULEIMGE, true, true, 20);
}

}  // namespace game
