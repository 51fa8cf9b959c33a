/*
 * Keeps the player's quests: which are held, which can be accepted or handed in, and how they are
 * listed and described. Level-ups and scene changes lead to searches that send accept and hand-in
 * commands. noteAsked enters a request in the ledger of waited requests, and its reply, refusal or
 * time-out comes back through the callbacks given there. asked_ holds the requests still out,
 * inFlight_ blocks repeated hand-ins, and wentIn_ and ranOut_ remember how earlier ones ended.
 * Handing in an early main-line task also raises a loading overlay until the next main-line task
 * arrives or the wait fails.
 */
#include "game/task/TaskData.h"

#include <algorithm>
#include <utility>
#include <string_view>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "game/task/ports/TaskPorts.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "server/tables/CopyTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;

// Table numbers are doubles that may be absent. Missing, negative, NaN or too large values all
// become 0, which callers read as "not set"; 3.9 becomes 3 and 4294967296 becomes 0.
std::uint32_t whole(const std::optional<double>& n) {
  return n && *n > 0 && *n < 4294967296.0 ? static_cast<std::uint32_t>(*n) : 0;
}
std::uint32_t whole(double n) { return n > 0 && n < 4294967296.0 ? static_cast<std::uint32_t>(n) : 0; }

trans::S3UInt32 coinOf(const server::Triple& t) { return {whole(t.cate), whole(t.objid), whole(t.val)}; }

std::uint32_t teamLevel() { return gameData().teamLevel().value_or(0); }

std::string withArg(std::string pattern, const std::string& arg) {
  // Fills the first %s alone; a pattern without one comes back unchanged.
  const auto at = pattern.find("%s");
  if (at != std::string::npos) pattern.replace(at, 2, arg);
  return pattern;
}

// The box claims' error keys: a claim answers with its own reply, and waits for nothing.
constexpr const char* kBoxRefusalKeys[] = {"kErrTaskDayRewardNotExist", "kErrTaskDayRewardNotEnough",
                                           "kErrTaskDayRewardAlreadyGot"};

// The requests each refusal key can answer.
struct RefusalOf {
  const char* key;
  bool accept, handIn, set;
};
constexpr RefusalOf kRefusals[] = {
    {"kErrTaskLevelLimit", true, false, false},   {"kErrTaskExist", true, false, false},
    {"kErrTaskFrontLog", true, false, false},     {"kErrTaskFrontCopy", true, false, false},
    {"kErrTaskLogExist", true, true, false},      {"kErrTaskDayRepeatMax", true, false, false},
    {"kErrTaskNotExist", false, true, true},      {"kErrTaskCondUnfinished", false, true, false},
    {"kErrTaskCondReject", false, true, true},    {"kErrTaskActivityClose", true, true, false},
};
// Collects the keys whose column for this kind is true. A hand-in gets five of them, a set just
// kErrTaskNotExist and kErrTaskCondReject.
std::vector<std::string> refusalsOf(TaskData::Ask kind) {
  std::vector<std::string> out;
  for (const auto& r : kRefusals) {
    const bool can = kind == TaskData::Ask::Accept ? r.accept : kind == TaskData::Ask::HandIn ? r.handIn : r.set;
    if (can) out.emplace_back(r.key);
  }
  return out;
}

// The change that answers each request: the task's add for an accept, its delete for a
// hand-in (the finished-task log after it is the same answer), its update for a set.
std::uint32_t answerOf(TaskData::Ask kind) {
  switch (kind) {
    case TaskData::Ask::Accept: return c::kObjectAdd;
    case TaskData::Ask::HandIn: return c::kObjectDel;
    case TaskData::Ask::Set: return c::kObjectUpdate;
  }
  return 0;
}

const std::map<std::uint32_t, trans::SUserTaskDay> kNoDays;

void openWindow(const char* name, bool special) {
  if (special) {
    core::command().run("ui show", {std::string(name), std::int64_t{manager::SPECIAL}});
  } else {
    core::command().run("ui show", {std::string(name)});
  }
}

void openCopyMap(std::int64_t kind, std::int64_t copyId) {
  core::command().run("NCopyUI show copy", {kind, copyId});
}

}  // namespace

int serverHour() { return gameData().getServerDate().hour; }

TaskData::TaskData(ReplyTable& call) {
  bindCommands();
  bindReplies(call);
  auto& events = core::eventMgr();
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  // Entering the main scene offers the finished automatic tasks again, which picks up those that
  // could not go in earlier.
  onScene_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) {
    if (d.stringOr("") == "main") onTaskList();
  });
  // Only a new main-line task ends the overlay; branch, daily and activity tasks arriving
  // meanwhile leave it standing.
  onAdd_ = core::EventMgr::handler([](const core::Value& d, const core::EventName&) {
    auto row = server::findTask(static_cast<double>(d.intOr(0)));
    if (!row || whole(row->type) != c::kTaskTypeMain) return;
    auto& self = game::taskData();
    self.waitingMain_ = false;
    core::command().run("loading wait hide", {std::string(kWaitKey)});
  });
  // A payload that is no number is ignored, such as the bare update releaseWait sends to refresh
  // listeners. Numbers are clamped to the 32-bit range before the cast.
  onUpdate_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) {
    if (d.isNumber()) onTaskUpdate(static_cast<std::uint32_t>(std::clamp<std::int64_t>(d.intOr(0), 0, 0xFFFFFFFFLL)));
  });
  onLevelUp_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    showNewBranch = true;
    searchAcceptTask();
  });
  // The overlay's own time-out. The key is compared because other waits may run out through the
  // same event, and without a standing main-line wait there is nothing to end.
  onOverTime_ = core::EventMgr::handler([this](const core::Value& key, const core::EventName&) {
    if (!waitingMain_ || key.stringOr("") != kWaitKey) return;
    const std::uint32_t id = waitingTask_;
    // The hand-in went in and only the next main-line task did not come: nothing failed,
    // and a duplicate of it still out keeps its place for its own refusal.
    if (wentIn_.count(id)) return releaseWait(false);
    // No answer came for the hand-in the overlay waits on: that one ends, and may go again.
    if (auto waited = asked_.take([id](const Asked& a) { return a.kind == Ask::HandIn && a.id == id; })) {
      stopWait(*waited);
      ranOut_.insert(id);
    }
    handInEnded(id);
    releaseWait(true);
  });
  events.addListener(core::EventType::UserLogout, onLogout_);
  events.addListener(core::EventType::SceneShow, onScene_);
  events.addListener(core::EventType::TaskAdd, onAdd_);
  events.addListener(core::EventType::UserTaskUpdate, onUpdate_);
  events.addListener(core::EventType::TeamLevelUp, onLevelUp_);
  events.addListener(core::EventType::LoadOverTime, onOverTime_);
  // The other task refusals end their request on the ledger of waited requests.
  for (const char* key : kBoxRefusalKeys) {
    refusals_.emplace_back(key, core::EventMgr::handler([key](const core::Value&, const core::EventName&) {
                             core::logMgr().info("task box claim refused:", key);
                           }));
  }
  events.addList(refusals_);
  // Also sets the starting values, such as the daily level of 10, so a new object and one after
  // logout begin alike.
  clear();
}

// At shutdown the service root, the event manager or the command table may be gone before this
// object, so each is looked up and skipped when absent.
TaskData::~TaskData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeListener(core::EventType::UserLogout, onLogout_);
    events->removeListener(core::EventType::SceneShow, onScene_);
    events->removeListener(core::EventType::TaskAdd, onAdd_);
    events->removeListener(core::EventType::UserTaskUpdate, onUpdate_);
    events->removeListener(core::EventType::TeamLevelUp, onLevelUp_);
    events->removeListener(core::EventType::LoadOverTime, onOverTime_);
    events->removeList(refusals_);
  }
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : {kAccept, kLog, kFinish, kAutoFinish, kSet, kDayValReward}) cmd->unbind(name);
  }
  // The ledger's callbacks capture this, so requests still out have to be forgotten before the
  // object goes.
  for (const auto& a : asked_) stopWait(a);
}

// --- queries ------------------------------------------------------------------------

std::map<std::uint32_t, trans::SUserTask>& TaskData::taskData() const { return gameData().user.task_map; }

std::map<std::uint32_t, trans::SUserTaskDay>& TaskData::getTaskDayMap() const {
  return gameData().user.task_day_map;
}

// The pointer leads into the live task map: it sees later updates and dangles once the task is
// erased, so it should not be kept.
const trans::SUserTask* TaskData::getTask(std::uint32_t id) const {
  const auto& map = taskData();
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

const trans::SUserTaskDay* TaskData::getDayTask(std::uint32_t id) const {
  const auto& map = getTaskDayMap();
  auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

std::string TaskData::getTaskName(std::uint32_t id) const {
  auto row = server::findTask(id);
  return row ? row->name.value_or("") : std::to_string(id);
}

// Decides whether a held task meets its condition. A time condition reads objid as the first hour
// and val as the hour it ends before: 12 and 14 accept 12 and 13 but not 14. Other conditions
// compare the held progress with val, so a row without a condition needs 0 and is met at once.
// Dailies also need the team level to reach openDayLevel.
bool TaskData::canFinishRow(const server::TaskRecord& row, const trans::SUserTask& held) const {
  if (whole(row.type) == c::kTaskTypeDayRepeat && static_cast<int>(teamLevel()) < openDayLevel) return false;
  const auto cond = row.cond.value_or(server::Triple{});
  if (whole(cond.cate) == c::kTaskCondTime) {
    const int h = serverHour();
    return whole(cond.objid) <= static_cast<std::uint32_t>(h) && static_cast<std::uint32_t>(h) < whole(cond.val);
  }
  return held.cond >= whole(cond.val);
}

bool TaskData::checkTaskCanFinsh(std::uint32_t id) const {
  const auto* held = getTask(id);
  if (!held) return false;
  auto row = server::findTask(id);
  return row && canFinishRow(*row, *held);
}

bool TaskData::checkHaveCanFinsh() const {
  // Dailies count toward this answer only after the kDayTaskCopy clearance. It is asked once
  // before the loop, since it is the same for every task.
  const bool dailies = ports::copyPort().checkClearance(kDayTaskCopy);
  for (const auto& [id, held] : taskData()) {
    auto row = server::findTask(id);
    if (!row || !canFinishRow(*row, held)) continue;
    if (dailies || whole(row->type) != c::kTaskTypeDayRepeat) return true;
  }
  return false;
}

bool TaskData::checkHaveDayCanFinsh() const {
  for (const auto& [id, held] : taskData()) {
    auto row = server::findTask(id);
    if (row && whole(row->type) == c::kTaskTypeDayRepeat && canFinishRow(*row, held)) return true;
  }
  return false;
}

bool TaskData::checkHaveOtherCanFinsh() const {
  for (const auto& [id, held] : taskData()) {
    auto row = server::findTask(id);
    if (row && whole(row->type) != c::kTaskTypeDayRepeat && canFinishRow(*row, held)) return true;
  }
  return false;
}

bool TaskData::taskHasXp(const server::TaskRecord& row) {
  return std::any_of(row.coins.begin(), row.coins.end(),
                     [](const server::Triple& t) { return whole(t.cate) == c::kCoinTeamXp; });
}

// Order of the quest lists: finishable tasks first, then those giving team experience, then the
// higher minimum level, then the lower id. Of two equal unfinished tasks with minimum levels 5 and
// 8, the one with 8 comes first. The final id comparison gives different tasks a fixed order, as
// sorting needs.
bool TaskData::before(const server::TaskRecord& a, const server::TaskRecord& b) const {
  const std::uint32_t ia = whole(a.task_id), ib = whole(b.task_id);
  const bool fa = checkTaskCanFinsh(ia), fb = checkTaskCanFinsh(ib);
  if (fa != fb) return fa;
  const bool xa = taskHasXp(a), xb = taskHasXp(b);
  if (xa != xb) return xa;
  const auto la = whole(a.team_level_min), lb = whole(b.team_level_min);
  if (la != lb) return la > lb;
  return ia < ib;
}

server::TaskPtr TaskData::getMainTask() const {
  server::TaskPtr best;
  for (const auto& [id, held] : taskData()) {
    auto row = server::findTask(id);
    if (!row || whole(row->type) != c::kTaskTypeMain) continue;
    // One pass that keeps the better row, so this is the task a sorted list would put first; null
    // when no main-line task is held.
    if (!best || before(*row, *best)) best = row;
  }
  return best;
}

bool TaskData::shownByFilter(const server::TaskRecord& row, const trans::SUserTask& held,
                             const std::vector<TaskEntry>& listed) const {
  const auto cond = row.cond.value_or(server::Triple{});
  // Among unfinished branch tasks from kBranchFilterFrom up, one is hidden when the list already
  // holds a task with the same condition category. The result therefore depends on listed being
  // the entries gathered so far, in map order: the lowest id stays.
  if (whole(row.type) == c::kTaskTypeBranch && held.task_id >= kBranchFilterFrom && !canFinishRow(row, held)) {
    for (const auto& e : listed) {
      auto other = server::findTask(e.task_id);
      if (other && other->cond && whole(other->cond->cate) == whole(cond.cate)) return false;
    }
  }
  if (whole(cond.cate) == c::kTaskCondTime) {
    const auto h = static_cast<std::uint32_t>(serverHour());
    // A window starting at 12 with val 14 is shown up to 13 o'clock and again from 21. Other
    // windows are shown from 14 through val, so val 20 covers 14 to 20.
    if (whole(cond.objid) == 12) return h < whole(cond.val) || h > 20;
    return 14 <= h && h <= whole(cond.val);
  }
  return true;
}

std::vector<TaskEntry> TaskData::getTaskDataForType(std::uint32_t type) const {
  std::vector<TaskEntry> out;
  for (const auto& [id, held] : taskData()) {
    auto row = server::findTask(id);
    if (!row || whole(row->type) != type) continue;
    if (!shownByFilter(*row, held, out)) continue;
    out.push_back({false, id, held});
  }
  // Both lookups can be dereferenced because the loop above let in only ids that have a row.
  std::stable_sort(out.begin(), out.end(), [this](const TaskEntry& a, const TaskEntry& b) {
    return before(*server::findTask(a.task_id), *server::findTask(b.task_id));
  });
  // The daily list also shows tasks the player does not hold yet. They are added after the sort,
  // so they stay behind the held ones, ordered by minimum level and then by id.
  if (type == c::kTaskTypeDayRepeat) {
    std::set<std::uint32_t> added;
    for (const auto& e : out) added.insert(e.task_id);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rest;  // (minimum level, id)
    const auto maxLevel = static_cast<std::uint32_t>(std::max(0, core::config().MAX_LEVEL));
    for (const auto& [key, row] : *server::GetDataList<server::TaskTable>()) {
      // Skips dailies already listed and those hasDayTask knows. The listed check matters because
      // held tasks would otherwise appear a second time as not held.
      const std::uint32_t id = whole(row->task_id);
      if (id == 0 || whole(row->type) != c::kTaskTypeDayRepeat || added.count(id) || hasDayTask(id)) continue;
      if (whole(row->team_level_min) > maxLevel) continue;
      rest.emplace_back(whole(row->team_level_min), id);
    }
    std::sort(rest.begin(), rest.end());
    for (const auto& [level, id] : rest) {
      TaskEntry e;
      e.isNoTask = true;
      e.task_id = id;
      // The id goes into the inner task as well, so readers of e.task get a matching id although
      // its progress is at the default.
      e.task.task_id = id;
      out.push_back(e);
    }
  }
  if (!haveWeChatTask()) {
    out.erase(std::remove_if(out.begin(), out.end(), [](const TaskEntry& e) { return e.task_id == kShareTask; }),
              out.end());
  }
  return out;
}

std::string TaskData::getTaskDesc(const server::TaskRecord& row) {
  const auto cond = row.cond.value_or(server::Triple{});
  const std::string desc = row.desc.value_or("");
  switch (whole(cond.cate)) {
    case c::kTaskCondTime:
      return std::to_string(whole(cond.objid)) + "点至" + std::to_string(whole(cond.val)) + "点,可领取体力";
    case c::kTaskCondVipLevel:
      return desc + "(VIP" + std::to_string(gameData().getSimpleDataByKey("vip_level").value_or(0)) + ")";
    // Two task ids have texts of their own under this condition; another id gets an empty text,
    // not the table's description.
    case c::kTaskCondMonthCard: {
      const auto id = whole(row.task_id);
      auto& pay = task_ports::taskPayPort();
      if (id == 30002) {
        return pay.cardInForce() ? desc + "(剩余" + std::to_string(pay.getCardRemainDay()) + "天)" : desc + "(未开通)";
      }
      if (id == 300021) return desc + (pay.checkForEverCard() ? "(已开通)" : "(未开通)");
      return "";
    }
    default:
      return desc;
  }
}

std::vector<trans::S3UInt32> TaskData::getTaskCoins(const server::TaskRecord& row) {
  const auto cate = whole(row.cond.value_or(server::Triple{}).cate);
  // These two conditions pay by VIP level: the reward comes from the level row's cell for this
  // task, and the coins in the task's own row are not used. Without a level row or a filled cell
  // the list is empty.
  if (cate == c::kTaskCondVipLevel || cate == c::kTaskCondMonthCard) {
    auto level = server::findLevel(gameData().getSimpleDataByKey("vip_level").value_or(0));
    if (!level) return {};
    server::TripleCell cell;
    const auto id = whole(row.task_id);
    if (cate == c::kTaskCondVipLevel) cell = level->task_30001;
    else if (id == 30002) cell = level->task_30002;
    else if (id == 300021) cell = level->task_300021;
    if (!cell || whole(cell->cate) == 0) return {};
    return {coinOf(*cell)};
  }
  std::vector<trans::S3UInt32> out;
  for (const auto& t : row.coins) {
    if (whole(t.cate) != 0) out.push_back(coinOf(t));
  }
  return out;
}

std::uint32_t TaskData::getTaskCoinVal(const server::TaskRecord& row) {
  const auto cond = row.cond.value_or(server::Triple{});
  // The val of a time condition is an hour, not an amount, so such a task shows a target of 1.
  return whole(cond.cate) == c::kTaskCondTime ? 1 : whole(cond.val);
}

// Names the first thing that keeps a task closed, in the order level, earlier task, copy. At team
// level 8 with a minimum of 12 the text is "12级开启", even if the earlier task is missing too. A
// front task or copy without a table row is passed over.
std::string TaskData::getNoTaskDesc(const server::TaskRecord& row) const {
  const auto min = whole(row.team_level_min);
  if (teamLevel() < min) return withArg("%s级开启", std::to_string(min));
  const auto front = whole(row.front_id);
  if (front != 0 && !hasLogTask(front)) {
    if (auto f = server::findTask(front)) return withArg("完成%s任务开启", f->name.value_or(""));
  }
  const auto copy = whole(row.copy_id);
  if (copy != 0 && !gameData().user.copy_log_map.count(copy)) {
    if (auto cp = server::findCopy(copy)) return withArg("通关%s开启", cp->name.value_or(""));
  }
  return "";
}

std::string TaskData::taskRewardIcon(const trans::S3UInt32& coin) {
  return ui::coinData().getCoinUrl(coin.cate, coin.objid).value_or("");
}

bool TaskData::haveWeChatTask() {
  const core::Value& sw = core::config().login_data.get("weixin");
  // The switch turns the share task off with 1, as a number or as text; any other value, or none,
  // leaves it on.
  const bool off = (sw.isNumber() && sw.intOr(0) == 1) || sw.stringOr("") == "1";
  return !off;
}

bool TaskData::haveTaskGut(std::uint32_t taskId, std::uint32_t gutId) const {
  return hasOrOnceTask(taskId) && task_ports::taskStoryPort().checkGutEndForId(gutId);
}

std::string TaskData::getTypeName(std::uint32_t type) {
  switch (type) {
    case c::kTaskTypeMain: return "主线任务";
    case c::kTaskTypeBranch: return "支线任务";
    case c::kTaskTypeDayRepeat: return "日常任务";
    case c::kTaskTypeActivity: return "活动任务";
    default: return "";
  }
}

// --- changes ------------------------------------------------------------------------

void TaskData::setTaskLogMap(const std::map<std::uint32_t, trans::SUserTaskLog>& map) { logMap_ = map; }

// Sorts the tasks that may still come into buckets by minimum level, so a search need not read the
// whole table. It reads the held tasks and the finished ones, so both should be loaded first. Rows
// whose maximum lies below the team level are left out for good.
void TaskData::initLeveTask() {
  buckets.clear();
  const std::uint32_t level = teamLevel();
  const auto maxLevel = static_cast<std::uint32_t>(std::max(0, core::config().MAX_LEVEL));
  for (const auto& [key, row] : *server::GetDataList<server::TaskTable>()) {
    const std::uint32_t id = whole(row->task_id);
    if (id == 0) continue;
    const auto max = whole(row->team_level_max);
    if (max != 0 && max < level) continue;
    const bool daily = whole(row->type) == c::kTaskTypeDayRepeat;
    // Dailies stay in the buckets even when held or finished, because they can be accepted again.
    if (!daily && (hasTask(id) || hasLogTask(id))) continue;
    const auto min = whole(row->team_level_min);
    if (min >= maxLevel) continue;
    auto filled = server::findTask(id);  // the shared record with its defaults
    if (filled) buckets[min].push_back(filled);
  }
}

// Sends an accept for each bucketed task whose level, earlier task and copy conditions are met and
// which is neither held, done nor already asked for. The command runs while the buckets are being
// walked, so nothing it calls at once may change them.
void TaskData::searchAcceptTask() {
  const std::uint32_t level = teamLevel();
  const auto& copyLog = gameData().user.copy_log_map;
  for (auto& [min, rows] : buckets) {
    // Buckets are walked upward by minimum level, so the first one above the team level ends the
    // search: at level 10 the bucket for 11 and all later ones are skipped.
    if (min > level) break;
    for (const auto& row : rows) {
      const std::uint32_t id = whole(row->task_id);
      const auto max = whole(row->team_level_max);
      if (max != 0 && level > max) continue;
      const auto front = whole(row->front_id);
      if (front != 0 && !hasLogTask(front)) continue;
      const auto copy = whole(row->copy_id);
      if (copy != 0 && !copyLog.count(copy)) continue;
      if (hasTask(id) || requested.count(id)) continue;
      const bool daily = whole(row->type) == c::kTaskTypeDayRepeat;
      // A daily counts as done by its day entry, any other task by the finished log.
      if (daily ? hasDayTask(id) : hasLogTask(id)) continue;
      // Noted before the command goes out, so a further search before the answer does not ask
      // twice.
      requested.insert(id);
      core::command().run(kAccept, {static_cast<std::int64_t>(id)});
    }
  }
}

void TaskData::onTaskList() {
  // The ids are copied first because a hand-in may change the task map while it would still be
  // iterated.
  std::vector<std::uint32_t> ids;
  for (const auto& [id, held] : taskData()) ids.push_back(id);
  for (auto id : ids) onTaskUpdate(id);
}

void TaskData::onTaskUpdate(std::uint32_t id) {
  if (!checkTaskCanFinsh(id)) return;
  auto row = server::findTask(id);
  // Only mode 1 goes in without the player; tasks of other modes wait for a call to goSubmit.
  if (row && whole(row->auto_submit) == 1) goSubmit(id);
}

// Hands a task in by the way its auto_submit mode asks. An id in inFlight_ is not sent again,
// except by hand while a hand-in is recorded in asked_. A second tap while the reward window of
// mode 2 is open, before any request has gone out, is therefore still stopped.
void TaskData::goSubmit(std::uint32_t id, bool byHand) {
  auto row = server::findTask(id);
  if (!row) return;
  if (inFlight_.count(id) && !(byHand && handInOut(id))) {
    core::logMgr().info("task hand-in on its way; not sent again:", id);
    return;
  }
  // Marked before any branch, so the time the reward window stays open is covered as well.
  inFlight_.insert(id);
  const auto mode = whole(row->auto_submit);
  if (mode == 1) {
    core::command().run(kAutoFinish, {static_cast<std::int64_t>(id)});
    afterSubmit(id, *row);
  } else if (mode == 2) {
    std::vector<trans::S3UInt32> coins;
    for (const auto& t : row->coins) {
      if (whole(t.cate) != 0) coins.push_back(coinOf(t));
    }
    // Mode 2 shows the reward first and sends from the window's callback. The row is captured by
    // value, so the shared record lives until then.
    ports::effectsPort().openRewardGetUI(coins, true, "", [this, id, row] {
      core::command().run(kAutoFinish, {static_cast<std::int64_t>(id)});
      afterSubmit(id, *row);
    });
  } else {
    core::command().run(kFinish, {static_cast<std::int64_t>(id)});
    afterSubmit(id, *row);
  }
}

void TaskData::noteAsked(Ask kind, std::uint32_t id) {
  // Without a ledger the request is not tracked: no reply, refusal or time-out is matched to it
  // here.
  auto* ledger = findWaitedRequests();
  if (!ledger) return;
  WaitedRequests::Request r;
  // A hand-in again after one ran out: the first may still be answered, ahead of this one.
  // Its late reply then ends this one (the task went in), and this one's refusal, the
  // duplicate's, comes after it: the ledger keeps a catcher in this one's place for that.
  r.duplicateMayFollow = kind == Ask::HandIn && ranOut_.erase(id) != 0;
  r.feature = "task";
  r.replies = {"PRTaskSet"};
  r.refusals = refusalsOf(kind);
  // Task id and kind of change must both match: an accept of task 501 is answered by the add of
  // 501, not by an update of 501 or the add of another task.
  r.takes = [kind, id](const trans::AnyMessage& m) {
    const auto* set = m.as<trans::PRTaskSet>();
    return set && set->data.task_id == id && set->set_type == answerOf(kind);
  };
  r.timeout = kAnswerWait;
  r.onReply = [this](WaitedRequests::Id ticket, const trans::AnyMessage&) {
    // An empty result means the request was already ended elsewhere, for example by the overlay's
    // time-out, so nothing is done twice. A successful hand-in is noted in wentIn_, which later
    // refusals and time-outs of the same task consult.
    auto done = ended(ticket);
    if (!done || done->kind != Ask::HandIn) return;
    wentIn_.insert(done->id);
    handInEnded(done->id);
  };
  r.onRefused = [this](WaitedRequests::Id ticket, const std::string& key) {
    if (auto refused = ended(ticket)) onRefused(*refused, key);
  };
  r.onTimeout = [this](WaitedRequests::Id ticket) {
    if (auto gone = ended(ticket)) expire(*gone);
  };
  asked_.add({kind, id, ledger->wait(std::move(r))});
}

// Takes the request out of asked_ by its ticket. Reply, refusal and time-out all pass through
// here, so the first to arrive handles the request and a later one finds nothing.
std::optional<TaskData::Asked> TaskData::ended(WaitedRequests::Id ticket) {
  return asked_.take([ticket](const Asked& a) { return a.wait == ticket; });
}

void TaskData::answered(const trans::PRTaskSet& r) {
  answerWaited(trans::AnyMessage(r));
}

// A refused hand-in may go again. The refusal of a duplicate (its task went in by an
// earlier hand-in) shows nothing: the main-line wait stands for the next main-line task.
void TaskData::onRefused(const Asked& refused, const std::string& key) {
  core::logMgr().info("task refused:", key, "task", refused.id);
  if (refused.kind != Ask::HandIn) return;
  handInEnded(refused.id);
  if (wentIn_.count(refused.id)) return;
  // Only the overlay raised for this very task is taken down; a refusal of another hand-in leaves
  // it standing.
  if (waitingMain_ && waitingTask_ == refused.id) releaseWait(true);
}

void TaskData::stopWait(const Asked& a) {
  // A ticket of 0 stands for no wait, so there is nothing to forget.
  if (!a.wait) return;
  if (auto* ledger = findWaitedRequests()) ledger->forget(a.wait);
}

// A request's own time-out: it is forgotten; a hand-in may go again, and an automatic one
// is offered again at once.
void TaskData::expire(const Asked& gone) {
  core::logMgr().info("task request unanswered:", gone.id);
  if (gone.kind != Ask::HandIn) return;
  handInEnded(gone.id);
  if (wentIn_.count(gone.id)) return;  // it went in by another hand-in
  // Remembered so that the next hand-in of this task is noted as one whose duplicate may still be
  // answered; noteAsked uses the mark up.
  ranOut_.insert(gone.id);
  // With the overlay up, the player gets the error and nothing is sent again from here. Otherwise
  // onTaskUpdate checks the task and sends it again if it is still finishable and automatic.
  if (waitingMain_ && waitingTask_ == gone.id) return releaseWait(true);
  onTaskUpdate(gone.id);
}

bool TaskData::handInOut(std::uint32_t id) const {
  return asked_.has([id](const Asked& a) { return a.kind == Ask::HandIn && a.id == id; });
}

void TaskData::handInEnded(std::uint32_t id) {
  // The block is lifted only when no hand-in of this task remains out: with two on their way, the
  // end of the first leaves it in place.
  if (!handInOut(id)) inFlight_.erase(id);
}

// Raises the overlay for main-line tasks up to kMainWaitUpTo. It comes down when a main-line task
// is added, on a refusal of this task or on a time-out.
void TaskData::afterSubmit(std::uint32_t id, const server::TaskRecord& row) {
  if (id > kMainWaitUpTo || whole(row.type) != c::kTaskTypeMain) return;
  waitingMain_ = true;
  waitingTask_ = id;
  core::command().run("loading wait show", {std::string(kWaitKey)});
}

void TaskData::releaseWait(bool refused) {
  // The wait is cleared before the update event goes out, so listeners that look at the state find
  // no wait standing.
  waitingMain_ = false;
  waitingTask_ = 0;
  core::command().run("loading wait hide", {std::string(kWaitKey)});
  if (refused) {
    manager::floatingTips().showError(kRefused);
    core::eventMgr().dispatch(core::EventType::UserTaskUpdate);
  }
}

// Takes the player to the place where the task's condition can be worked on. Conditions without a
// case do nothing.
void TaskData::goToFinsh(const server::TaskRecord* row) {
  if (!row) return;
  const auto cond = row->cond.value_or(server::Triple{});
  const auto objid = whole(cond.objid);
  switch (whole(cond.cate)) {
    case c::kTaskCondMonster:
    case c::kTaskCondCopyGroup:
    case c::kTaskCondBossKillId:
    case c::kTaskCondMonsterTeam: openCopyMap(c::kCopyMopupTypeNormal, 0); break;
    // This case passes the copy's id to the map, while the other map cases pass 0 for no
    // particular copy.
    case c::kTaskCondCopyFinished: openCopyMap(c::kCopyMopupTypeNormal, objid); break;
    case c::kTaskCondBossKillCount:
      // An objid of 2 opens the elite map; any other value opens the normal one.
      openCopyMap(objid == 2 ? c::kCopyMopupTypeElite : c::kCopyMopupTypeNormal, 0);
      break;
    case c::kTaskCondLotteryCard: openWindow("CardUI", false); break;
    case c::kTaskCondMonthCard: openWindow("VipPayUI", true); break;
    case c::kTaskCondSingleArenaBattle: openWindow("ArenaUI", false); break;
    case c::kTaskCondTrialFinished: openWindow("TrialMainUI", false); break;
    case c::kTaskCondItemMerge: openWindow("EquipmentUI", false); break;
    case c::kTaskCondMarketCargoUp: openWindow("AuctionUI", false); break;
    case c::kTaskCondBuildingSpeed:
      core::eventMgr().dispatch(core::EventType::showSpeedStyle, static_cast<std::int64_t>(objid));
      break;
    case c::kTaskCondTotemGlyphMerge: core::command().run("totem show glyph merge"); break;
    case c::kTaskCondSoldierCollect:
    case c::kTaskCondSoldierQuality:
    case c::kTaskCondSoldierLevelUp: openWindow("SoldierUI", true); break;
    case c::kTaskCondTotemLevel:
    case c::kTaskCondTotemSkillLevelUp: openWindow("TotemUI", true); break;
    case c::kTaskCondVendibleBuy:
    case c::kTaskCondTotem: openWindow("Store", true); break;
    case c::kTaskCondTomb: openWindow("TombMainUI", false); break;
    case c::kTaskCondWeiXinShared: showWeChatTask({}, *row); break;
    case c::kTaskCondFriendGiveActiveScoreTimes:
      task_ports::taskChatPort().setIsType("haoyou");
      openWindow("ChatUI", true);
      break;
    default: break;
  }
}

void TaskData::showWeChatTask(std::function<void()> done, const server::TaskRecord& row) {
  auto& share = task_ports::taskSharePort();
  if (!share.havewechat()) {
    manager::messageBoxes().showMsgBox(kNoWeChat);
    return;
  }
  const std::uint32_t id = whole(row.task_id);
  // The client reports the share itself: only for a share task it holds, and only with 1.
  auto report = [id, done] {
    auto& self = game::taskData();
    auto r = server::findTask(id);
    if (!self.hasTask(id) || !r || whole(r->cond.value_or(server::Triple{}).cate) != c::kTaskCondWeiXinShared) {
      core::logMgr().error("task set refused: not a held share task:", id);
      return;
    }
    core::command().run(kSet, {static_cast<std::int64_t>(id), std::int64_t{1}});
    if (done) done();
  };
  manager::messageBoxes().showMsgBox(kShareAsk, [report] {
    auto& device = task_ports::taskSharePort();
    const bool desktop = core::config().platform.get("name").stringOr("") == "desktop";
    if (desktop || !device.hasShare()) {
      report();
      return;
    }
    const core::Value& settings = core::config().data.get("task_share");
    const std::string address = settings.get("url").stringOr("");
    const std::string line = settings.get("text").stringOr(kShareLine);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // an address lacking the prefix ends the share with no report.
    if (address.rfind("https://", 0) != 0) {
      core::logMgr().error("task share: the share address is not https; nothing shared:", address);
      return;
    }
    device.sendwechat(address, line, [report](int code, const std::string& text) {
      core::logMgr().error("task share result:", code, text);
      // Only result code 0 reports the task; any other code is logged and the task stays as it
      // was.
      if (code == 0) report();
    });
  });
}

void TaskData::updateTask(const trans::SUserTask& task) { taskData()[task.task_id] = task; }

void TaskData::deleteTask(const trans::SUserTask& task) {
  taskData().erase(task.task_id);
  // The hand-in mark goes with the task, so a task that returns under the same id, as a daily can,
  // is not blocked.
  inFlight_.erase(task.task_id);
}

void TaskData::RmoveAcceptTask(std::uint32_t id) {
  auto row = server::findTask(id);
  // Dailies keep their place in the buckets, in line with initLeveTask, so they can be accepted
  // again.
  if (!row || whole(row->type) == c::kTaskTypeDayRepeat) return;
  // The bucket key is computed just as in initLeveTask; with a different key the row would not be
  // found.
  auto it = buckets.find(whole(row->team_level_min));
  if (it == buckets.end()) return;
  auto& rows = it->second;
  rows.erase(std::remove_if(rows.begin(), rows.end(), [id](const server::TaskPtr& r) { return whole(r->task_id) == id; }),
             rows.end());
}

void TaskData::addLogTask(const trans::SUserTaskLog& log) {
  logMap_[log.task_id] = log;
  inFlight_.erase(log.task_id);
  // Sent after the log entry is stored, so a listener searching for new tasks already finds this
  // one finished.
  core::eventMgr().dispatch(core::EventType::TaskFinsh, static_cast<std::int64_t>(log.task_id));
}

void TaskData::setDayTaskList(const std::map<std::uint32_t, trans::SUserTaskDay>& map) { getTaskDayMap() = map; }

void TaskData::updateDayTask(const trans::SUserTaskDay& day) {
  auto& map = getTaskDayMap();
  auto it = map.find(day.task_id);
  if (it == map.end()) {
    map[day.task_id] = day;
  } else {
    // For a known day entry only the two times are replaced; its other fields keep their values.
    it->second.create_time = day.create_time;
    it->second.finish_time = day.finish_time;
  }
}

void TaskData::clear() {
  openDayLevel = 10;
  requested.clear();
  buckets.clear();
  inFlight_.clear();
  wentIn_.clear();
  ranOut_.clear();
  // The tickets in asked_ are needed to cancel the waits, so this runs before the list is emptied.
  // Otherwise callbacks from the old session could still arrive.
  for (const auto& a : asked_) stopWait(a);
  asked_.clear();
  waitingMain_ = false;
  waitingTask_ = 0;
  uiIsAction = false;
}

TaskData& taskData() { return core::use<TaskData>(); }

}  // namespace game
