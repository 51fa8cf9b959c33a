/*
 * Turns building records into fill times, bubble levels, stored amounts and speed-up prices, and
 * carries building requests and replies between the game and the server. The commands bound in the
 * constructor fill a message and send it. List and set replies change the list held in gameData
 * first and dispatch their events afterwards, so listeners read the new state. The static methods
 * work from that list, the server time and the design tables on each call. The gold mine alone
 * keeps a copy of its figures, in getMineData, which Update refreshes before using it and a logout
 * resets.
 */
#include "game/production/BuildingData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/Value.h"
#include "game/player/GameData.h"
#include "game/player/Patch.h"
#include "game/player/VarData.h"
#include "game/player/ports/Neighbours.h"
#include "game/production/SpeedUpRequests.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "server/tables/BuildingTables.h"
#include "server/tables/ItemTables.h"
#include "trans/AnyMessage.h"
#include "trans/Record.h"

namespace game {

namespace {

namespace c = trans::consts;

// The strings are keys into the VarData map read by obtainSpeedTimes, so a change of spelling
// would read a different entry. Every type other than the gold mine gets the second key.
const char* speedVariable(std::uint32_t type) {
  return type == kBuildingTypeGoldField ? "building_goldfiel_speed_time" : "building_waterfactory_speed_time";
}

// The price of speed-up n (from 1): the table's price after n - 1 bought.
std::int64_t priceOf(std::uint32_t type, std::int64_t n) {
  // The table is asked with the count already bought: the fourth speed-up (n = 4) looks up 3. A
  // missing price counts as 0.
  auto cost = server::buildingSpeedUpPrice(type, static_cast<double>(n - 1));
  return cost ? static_cast<std::int64_t>(cost->val) : 0;
}

// Clamps to the 32-bit range before the cast, so -5 becomes 0 instead of wrapping to a huge id.
std::uint32_t whole(const core::Value& v) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v.intOr(0), 0, 4294967295LL));
}
// A missing argument reads as 0, so a command called with too few arguments still sends its
// message.
std::uint32_t arg(const core::Command::Args& args, std::size_t i) { return i < args.size() ? whole(args[i]) : 0; }

// (first, second) from a position argument: an object or a two-number array.
trans::S2UInt32 position(const core::Command::Args& args, std::size_t i) {
  trans::S2UInt32 p;
  if (i >= args.size()) return p;
  const core::Value& v = args[i];
  if (v.isArray() && v.asArray().size() >= 2) {
    p.first = whole(v.asArray()[0]);
    p.second = whole(v.asArray()[1]);
  } else {
    p.first = whole(v.get("first"));
    p.second = whole(v.get("second"));
  }
  return p;
}

// Fill is measured against the server's clock, and the callers treat the difference to a record's
// time_point as seconds.
std::int64_t now() { return gameData().getServerTime(); }

}  // namespace

// The negated test also sends NaN to 0. Minutes 10 up to just under 58 give 1, 58 gives floor(48 /
// 48) + 1 = 2, and from 442 on the result stays at 10.
int chargeBubbleLevel(double minutes) {
  if (!(minutes >= 10)) return 0;
  return std::min(static_cast<int>(std::floor((minutes - 10) / 48)) + 1, kBuildingMaxLevel);
}

// The cap applies to the sum, so production already above it is cut as well. With production 100,
// 90 seconds and speed 10 the amount is 100 + floor(15) = 115, under a cap of 4800. A speed of 0
// makes the cap, and so the result, 0 for whatever is stored.
std::int64_t storedAmount(std::int64_t production, std::int64_t elapsedSeconds, double speed) {
  double elapsed = static_cast<double>(std::max<std::int64_t>(elapsedSeconds, 0));
  double amount = static_cast<double>(production) + std::floor(elapsed / 60 * speed);
  double cap = speed * 8 * 60;
  return static_cast<std::int64_t>(std::min(amount, cap));
}

// --- MineData ------------------------------------------------------------------------

void MineData::getBuildingData() {
  if (const auto* mine = BuildingData::getDataByType(kBuildingTypeGoldField)) {
    oldtime = mine->ext.time_point;
    buildingLevel = mine->data.info_level;
    curMineCount = mine->ext.production;
    // A speed row without a gold column makes nothing: the poll hides the bubble and says so.
    if (server::findBuildingSpeed(mine->data.info_level))
      prodSpeed = server::buildingSpeedPerMinute(kBuildingTypeGoldField, mine->data.info_level).value_or(0);
    return;
  }
  buildingLevel = 1;
  prodSpeed = 1;
  curMineCount = 1;
  oldtime = 0;
}

void MineData::Update() {
  getBuildingData();
  auto& events = core::eventMgr();
  // No gold mine is no store at all, not a full one.
  if (!BuildingData::getDataByType(kBuildingTypeGoldField)) {
    events.dispatch(core::EventType::HideMine);
    return;
  }
  // Must come before the fill below, which divides by prodSpeed.
  if (prodSpeed <= 0) {
    core::logMgr().error("gold mine: no output at level", buildingLevel);
    events.dispatch(core::EventType::HideMine);
    return;
  }
  // What is already stored is turned back into the time it took to produce and added to the time
  // since oldtime. With speed 20, 200 stored and 300 seconds gone: 200 / 20 * 60 = 600, plus 300
  // is 900 seconds, or 15 minutes, which is level 1.
  double elapsed = static_cast<double>(std::max<std::int64_t>(now() - oldtime, 0));
  double minutes = (elapsed + static_cast<double>(curMineCount) / prodSpeed * 60) / 60;
  int level = chargeBubbleLevel(minutes);
  if (level >= 1 && level <= kBuildingMaxLevel) {
    // While isget is set a filled mine dispatches neither event, so the bubble is left as it
    // stands.
    if (!isget) events.dispatch(core::EventType::MineBubbleShow, core::Value(static_cast<std::int64_t>(level)));
  } else {
    events.dispatch(core::EventType::HideMine);
  }
}

// --- BuildingData ----------------------------------------------------------------------

BuildingData::BuildingData(ReplyTable& call) {
  // The command and reply handlers capture nothing and go through static methods and global
  // services; the logout handler further down is the one that holds `this`.
  auto& cmd = core::command();
  cmd.bind("building list", [](const core::Command::Args& a) {
    trans::PQBuildingList q;
    q.target_id = arg(a, 0);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("building add", [](const core::Command::Args& a) {
    trans::PQBuildingAdd q;
    // The message field is 8 bits wide. Without the bound, type 258 would wrap to 2 and name the
    // gold mine.
    q.building_type = static_cast<std::uint8_t>(std::min<std::uint32_t>(arg(a, 0), 255));
    q.building_position = position(a, 1);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("building upgrade", [](const core::Command::Args& a) {
    trans::PQBuildingUpgrade q;
    q.building_type = static_cast<std::uint8_t>(std::min<std::uint32_t>(arg(a, 0), 255));
    q.building_id = arg(a, 1);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("building query", [](const core::Command::Args& a) {
    trans::PQBuildingQuery q;
    q.target_id = arg(a, 0);
    q.building_type = static_cast<std::uint8_t>(std::min<std::uint32_t>(arg(a, 1), 255));
    q.building_id = arg(a, 2);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("building output", [](const core::Command::Args& a) {
    trans::PQBuildingSpeedOutput q;
    q.building_type = arg(a, 0);
    q.times = arg(a, 1);
    session().send_msg(q);
    // Whoever sends it, a speed-up waits on the ledger: its refusal is its own.
    return core::Value(static_cast<std::int64_t>(SpeedUpRequests::wait(q.building_type)));
  });
  cmd.bind("building getoutput", [](const core::Command::Args& a) {
    trans::PQBuildingGetOutput q;
    q.building_type = arg(a, 0);
    session().send_msg(q);
    return core::Value();
  });

  call.on<trans::PRBuildingList>([](const trans::PRBuildingList& r) {
    // Replaces the whole list, so a record pointer obtained earlier from getDataByType must not be
    // used past this point.
    getList() = r.list;
    core::logMgr().log(kChannel, "建筑返回数据：", trans::wire::toVal(r.list).toText());
    core::eventMgr().dispatch(core::EventType::UserBuildingUpdate, core::Value::object({}));
  });
  call.on<trans::PRBuildingSet>([](const trans::PRBuildingSet& r) {
    // Has to be read before addBuilding changes the list. It also covers the opening conditions,
    // so a record already held whose conditions are unmet counts as not existing, and
    // UserBuildingAdd follows UserBuildingUpdate for it too.
    bool existed = checkBuildingExist(r.building.building_type);
    addBuilding(r);
    if (!existed) core::eventMgr().dispatch(core::EventType::UserBuildingAdd, core::Value::opaque(r));
  });
  call.on<trans::PRBuildingSpeedOutput>([](const trans::PRBuildingSpeedOutput& r) {
    // The speed-up asked ends on the ledger; a result after its wait ran out is the
    // server's word all the same, shown by a speed-up window still open.
    if (!answerWaited(trans::AnyMessage(r)))
      core::logMgr().log("net", "PRBuildingSpeedOutput: no speed-up waited for it");
    core::eventMgr().dispatch(core::EventType::BuildingCritUpdate, core::Value::opaque(r));
  });

  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    getMineData = MineData{};
  });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
}

BuildingData::~BuildingData() {
  // The service root, or either service in it, may already be gone when this runs, so each is
  // looked up without assuming it is there.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::UserLogout, onLogout_);
  if (auto* cmd = root->find<core::Command>()) {
    // These names must match the ones bound in the constructor; a command added there needs its
    // name here too.
    for (const char* name : {"building list", "building add", "building upgrade", "building query",
                             "building output", "building getoutput"}) {
      cmd->unbind(name);
    }
  }
}

std::vector<trans::SUserBuilding>& BuildingData::getList() { return gameData().user.building_list; }

void BuildingData::addBuilding(const trans::PRBuildingSet& reply) {
  // The change named by set_type is applied to the record with the same building_type. The event
  // below carries that building as "data", whereas the one for a full list carries an empty
  // object, so a listener has to handle both.
  changeArray(getList(), &trans::SUserBuilding::building_type, reply.set_type, reply.building);
  core::logMgr().log(kChannel, trans::toValue(reply).toText());
  core::eventMgr().dispatch(core::EventType::UserBuildingUpdate,
                            core::Value::object({{"data", core::Value::opaque(reply.building)}}));
}

// Returns null when the player has no record of the type. The pointer leads into the live list, so
// use it at once and don't keep it across a reply.
const trans::SUserBuilding* BuildingData::getDataByType(std::uint32_t type) {
  return findArrayData(getList(), &trans::SUserBuilding::building_type, type);
}

// A result of 0 stands both for no record and for a record at level 0; callers that must tell them
// apart use getDataByType.
std::uint32_t BuildingData::getBuildingLevel(std::uint32_t type) {
  const auto* b = getDataByType(type);
  if (!b) {
    core::logMgr().debug("建筑不存在");
    return 0;
  }
  return b->data.info_level;
}

// Stricter than owning a record: the team level, the copy and the task named by the row must all
// be satisfied. An empty or 0 cell sets no condition. With common_open 12, team level 11 fails and
// 12 passes.
bool BuildingData::checkBuildingExist(std::uint32_t type) {
  if (!getDataByType(type)) return false;
  auto row = server::findBuilding(type);
  if (!row) return false;  // a granted building without a row has no known conditions
  auto& store = gameData();
  double level = store.getSimpleDataByKey("team_level").value_or(0);
  if (row->common_open.value_or(0) > level) return false;
  auto copy = static_cast<std::uint32_t>(row->copy_open.value_or(0));
  if (copy != 0 && !ports::copyPort().checkClearance(copy)) return false;
  auto task = static_cast<std::uint32_t>(row->task_open.value_or(0));
  // Either port call finding the task is enough: getTask or hasLogTask.
  if (task != 0 && !ports::taskPort().getTask(task) && !ports::taskPort().hasLogTask(task)) return false;
  return true;
}

bool BuildingData::checkBuildingOpen(std::uint32_t type) {
  auto row = server::findBuilding(type);
  if (!row || !server::buildingPresentsOpening(*row)) return false;
  return checkBuildingExist(type);
}

namespace {

// The city entry a building row names. A design cell is any number: one that no int holds
// names no entry of the wheel (said on "error" when `report`).
std::optional<int> entryOf(std::uint32_t type, bool report) {
  auto row = server::findBuilding(type);
  // An empty or 0 icon is an ordinary "no entry" and is not logged, unlike the out-of-range values
  // below.
  if (!row || row->icon.value_or(0) == 0) return std::nullopt;
  const double icon = *row->icon;
  // Checked before the cast, since converting a double that int can't hold is undefined. The
  // negated form also catches NaN. A fraction in range is cut: 3.7 names entry 3.
  if (!(icon >= 1 && icon <= std::numeric_limits<int>::max())) {
    if (report)
      core::logMgr().error("building", type, ": icon", core::numberText(icon),
                           "names no city entry");
    return std::nullopt;
  }
  return static_cast<int>(icon);
}

}  // namespace

std::optional<int> BuildingData::getEntryById(std::uint32_t type) {
  return entryOf(type, true);
}

int BuildingData::getPageById(std::uint32_t type) {
  auto row = server::findBuilding(type);
  if (!row || row->icon.value_or(0) == 0) return 0;
  // Bounded as the unlock presenter bounds it: past 32 bits, the last page a whole icon
  // number can name; below 0, page 0.
  constexpr double kLastPage = 0xFFFFFFFFu / 1000;
  const double page = server::buildingWheelPage(*row);
  if (page > kLastPage) return static_cast<int>(kLastPage);
  // A NaN page fails both comparisons and ends as page 0.
  return page >= 0 ? static_cast<int>(page) : 0;
}

bool BuildingData::isEntryOpen(int entryId) {
  // Asked for every entry the wheel draws: a bad cell is said where its building changes.
  for (const auto& b : getList()) {
    // An empty optional equals no int, so a building without an entry never matches. Owning the
    // record is enough here; the conditions of checkBuildingExist are not consulted.
    if (entryOf(b.building_type, false) == entryId) return true;
  }
  return false;
}

// Without a level the building's current one is used. A level with no output figure gives 0, which
// callers must check before dividing.
double BuildingData::getBuildingProdSpeed(std::uint32_t type, std::optional<std::uint32_t> level) {
  std::uint32_t lv = level ? *level : getBuildingLevel(type);
  return server::buildingSpeedPerMinute(type, lv).value_or(0);
}

std::pair<double, double> BuildingData::timeInterval(std::uint32_t type) {
  const auto* b = getDataByType(type);
  if (!b) return {0, 0};
  double speed = getBuildingProdSpeed(type, b->data.info_level);
  // No output means no fill: the store would divide by nothing.
  if (speed <= 0) {
    core::logMgr().error("building", type, ": no output at level", b->data.info_level);
    return {0, 0};
  }
  // Same reckoning as in MineData::Update. With speed 30, production 60 and 480 seconds gone: 480
  // + 60 / 30 * 60 = 600 seconds, returned as {10, 600}. Unlike storedAmount this is not capped,
  // so it keeps growing once the store is full.
  double seconds = static_cast<double>(std::max<std::int64_t>(now() - b->ext.time_point, 0)) +
                   b->ext.production / speed * 60;
  return {seconds / 60, seconds};
}

void BuildingData::judgeBubbleByTime() {
  // Without a record or output the fill is 0, which gives level 0, so the event still goes out and
  // tells the bubble to hide.
  int level = chargeBubbleLevel(timeInterval(kBuildingTypeWaterFactory).first);
  bool show = level >= 1 && level <= kBuildingMaxLevel;
  core::eventMgr().dispatch(core::EventType::BuildingBubbleShow,
                            core::Value::object({{"isShow", show}, {"level", show ? level : 0}}));
}

std::int64_t BuildingData::getCurrProdCount(std::uint32_t type) {
  const auto* b = getDataByType(type);
  if (!b) return 0;
  // A record at level 0 is reckoned as level 1, and one above the maximum as level 10, so the
  // speed looked up here can differ from the one timeInterval uses.
  std::uint32_t level = std::min<std::uint32_t>(b->data.info_level == 0 ? 1 : b->data.info_level, kBuildingMaxLevel);
  double speed = getBuildingProdSpeed(type, level);
  return storedAmount(b->ext.production, now() - b->ext.time_point, speed);
}

std::int64_t BuildingData::obtainSpeedTimes(std::uint32_t type) {
  auto& vars = VarData::getVarData();
  // Reading may insert: a variable not yet present gets a default entry, while an existing one is
  // left untouched.
  auto [it, added] = vars.try_emplace(speedVariable(type));
  return it->second.value;
}

std::int64_t BuildingData::getMaxSpeedTimes(std::uint32_t type) {
  // VIP levels above kBuildingMaxVip use the row of that maximum. A missing row and an empty cell
  // both end as 0 allowed.
  int vip = static_cast<int>(std::min<std::uint32_t>(gameData().getSimpleDataByKey("vip_level").value_or(0),
                                                     kBuildingMaxVip));
  auto row = server::findLevel(vip);
  server::Number allowed;
  if (row) allowed = type == kBuildingTypeGoldField ? row->building_gold_times : row->building_water_times;
  if (!allowed) {
    core::logMgr().debug("Vip等级对应的建筑加速不存在");
    return 0;
  }
  return static_cast<std::int64_t>(*allowed);
}

std::int64_t BuildingData::obtainCoinCount(std::uint32_t type) {
  auto row = server::findBuildingCoin(type);
  if (!row) {
    core::logMgr().error("type 错误");
    return 0;
  }
  // The record is tested first so that a missing building gives 0 without the log line of
  // getBuildingLevel.
  std::uint32_t level = std::min<std::uint32_t>(getDataByType(type) ? getBuildingLevel(type) : 0, kBuildingMaxLevel);
  // Levels start at 1 and the list at 0, so level 10 reads value[9]. A list shorter than the level
  // gives 0 instead of reading past its end.
  if (level == 0 || level > row->value.size()) return 0;
  return static_cast<std::int64_t>(row->value[level - 1].val);
}

std::int64_t BuildingData::consumeDiamond(std::uint32_t type) {
  return priceOf(type, obtainSpeedTimes(type) + 1);
}

std::int64_t BuildingData::tenConsumeDiamond(std::uint32_t type) {
  std::int64_t bought = obtainSpeedTimes(type);
  std::int64_t sum = 0;
  // Adds the prices of the next ten: with 3 bought, numbers 4 to 13. Near the table's maximum
  // fewer are added, and once the maximum is bought the sum is 0.
  for (std::int64_t n = bought + 1; n <= bought + 10 && n <= server::kBuildingSpeedUpTimesMax; ++n) {
    core::logMgr().debug("ten speed-ups, row", n);
    sum += priceOf(type, n);
  }
  return sum;
}

BuildingData& buildingData() { return core::use<BuildingData>(); }

}  // namespace game
