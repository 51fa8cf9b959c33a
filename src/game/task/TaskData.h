#pragma once
// TaskData: the mirror of the player's quests (held, finished, done today, claimed boxes)
// with the client's own rules over it: automatic acceptance, finishability, hand-in modes,
// the display lists and their order, texts, rewards and the jump to a task's screen.
//
// Two waits the server might never end are bounded here: a main-line hand-in blocks the
// screen under the key "task" until the next main-line task arrives, or until a task
// refusal or the overlay's time-out; and a hand-in in flight is not sent again until its
// answer (or a refusal) arrives.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/session/RequestsInFlight.h"
#include "game/session/WaitedRequests.h"
#include "server/tables/TaskTables.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

// One entry of a display list: a held task, or a daily row not held (a placeholder).
struct TaskEntry {
  bool isNoTask = false;
  std::uint32_t task_id = 0;
  trans::SUserTask task;  // the held record (placeholders: only task_id)
};

class TaskData {
 public:
  static constexpr const char* kAccept = "task accept";
  static constexpr const char* kLog = "task log";
  static constexpr const char* kFinish = "task finish";
  static constexpr const char* kAutoFinish = "task auto finish";
  static constexpr const char* kSet = "task set";
  static constexpr const char* kDayValReward = "task dayval reward";
  static constexpr const char* kWaitKey = "task";
  static constexpr std::uint32_t kDayTaskCopy = 3071;   // dailies count once it is cleared
  static constexpr std::uint32_t kBranchFilterFrom = 20020;
  static constexpr std::uint32_t kShareTask = 30018;
  static constexpr std::uint32_t kMainWaitUpTo = 10030;
  static constexpr const char* kNoWeChat = "[font=ZH_3]  未安装微信[btn=one]";
  static constexpr const char* kShareAsk = "[font=ZH_3]  需跳转至微信分享页面，是否继续";
  static constexpr const char* kRefused = "任务提交失败";
  // Used when the settings name no share line.
  static constexpr const char* kShareLine = "只有20%的顶级玩家能认出全部英雄，我就是其中之一！";

  // What a task request asked for; a refusal key tells which kinds it can answer.
  enum class Ask { Accept, HandIn, Set };
  struct Asked {
    Ask kind;
    std::uint32_t id;
    WaitedRequests::Id wait = 0;  // its place on the session's ledger
  };
  // Sent by the commands: the request goes on the session's ledger of waited requests,
  // which ends it by its answer, a refusal of its kind or its own time-out (after
  // kAnswerWait seconds, when it is forgotten and a hand-in may go again).
  void noteAsked(Ask kind, std::uint32_t id);
  static constexpr double kAnswerWait = 10;

  explicit TaskData(ReplyTable& call);
  ~TaskData();
  TaskData(const TaskData&) = delete;
  TaskData& operator=(const TaskData&) = delete;

  // --- queries ------------------------------------------------------------------------
  const trans::SUserTask* getTask(std::uint32_t id) const;
  bool hasTask(std::uint32_t id) const { return getTask(id) != nullptr; }
  bool hasLogTask(std::uint32_t id) const { return logMap_.count(id) != 0; }
  bool hasOrOnceTask(std::uint32_t id) const { return hasTask(id) || hasLogTask(id); }
  std::string getTaskName(std::uint32_t id) const;
  server::TaskPtr getMainTask() const;
  bool checkTaskCanFinsh(std::uint32_t id) const;
  bool checkHaveCanFinsh() const;
  bool checkHaveDayCanFinsh() const;
  bool checkHaveOtherCanFinsh() const;
  bool checkFinshDayTask(std::uint32_t id) const { return hasDayTask(id); }
  const trans::SUserTaskDay* getDayTask(std::uint32_t id) const;
  bool hasDayTask(std::uint32_t id) const { return getDayTask(id) != nullptr; }
  std::map<std::uint32_t, trans::SUserTaskDay>& getTaskDayMap() const;
  std::vector<TaskEntry> getTaskDataForType(std::uint32_t type) const;
  static std::string getTaskDesc(const server::TaskRecord& row);
  static std::vector<trans::S3UInt32> getTaskCoins(const server::TaskRecord& row);
  static std::uint32_t getTaskCoinVal(const server::TaskRecord& row);
  std::string getNoTaskDesc(const server::TaskRecord& row) const;
  static bool taskHasXp(const server::TaskRecord& row);
  static std::string taskRewardIcon(const trans::S3UInt32& coin);
  static bool haveWeChatTask();
  bool haveTaskGut(std::uint32_t taskId, std::uint32_t gutId) const;
  static std::string getTypeName(std::uint32_t type);
  const std::map<std::uint32_t, trans::SUserTaskLog>& getTaskLogMap() const { return logMap_; }
  std::map<std::uint32_t, trans::SUserTask>& taskData() const;
  // The task order: true when a comes before b.
  bool before(const server::TaskRecord& a, const server::TaskRecord& b) const;
  // Whether a hand-in of the task is on its way.
  bool submitting(std::uint32_t id) const { return inFlight_.count(id) != 0; }
  bool waitingMain() const { return waitingMain_; }

  // --- changes ------------------------------------------------------------------------
  void setTaskLogMap(const std::map<std::uint32_t, trans::SUserTaskLog>& map);
  void initLeveTask();
  void searchAcceptTask();
  void onTaskList();
  void onTaskUpdate(std::uint32_t id);
  // `byHand`: the player's own tap, which goes again while an earlier hand-in of the task
  // is still unanswered (the server refuses a duplicate); a reward window still open for
  // it, and the automatic check, keep one on its way.
  void goSubmit(std::uint32_t id, bool byHand = false);
  void goToFinsh(const server::TaskRecord* row);
  void showWeChatTask(std::function<void()> done, const server::TaskRecord& row);
  void updateTask(const trans::SUserTask& task);
  void deleteTask(const trans::SUserTask& task);
  void RmoveAcceptTask(std::uint32_t id);
  void addLogTask(const trans::SUserTaskLog& log);
  void setDayTaskList(const std::map<std::uint32_t, trans::SUserTaskDay>& map);
  void updateDayTask(const trans::SUserTaskDay& day);
  void clear();

  int openDayLevel = 10;
  bool showNewBranch = false;
  int showComBranchIndex = 0;
  // The task window's class-wide flags: a branch hand-in's slide runs (its panels wait),
  // and a new window fills the points bar at once.
  bool uiIsAction = false;
  bool uiShowProgress = false;
  // The acceptance buckets by minimum team level, and the ids asked for since login.
  std::map<std::uint32_t, std::vector<server::TaskPtr>> buckets;
  std::set<std::uint32_t> requested;

 private:
  bool canFinishRow(const server::TaskRecord& row, const trans::SUserTask& held) const;
  bool shownByFilter(const server::TaskRecord& row, const trans::SUserTask& held,
                     const std::vector<TaskEntry>& listed) const;
  void afterSubmit(std::uint32_t id, const server::TaskRecord& row);
  void releaseWait(bool refused);
  void onRefused(const Asked& refused, const std::string& key);
  // A task change that may answer a waited request.
  void answered(const trans::PRTaskSet& r);
  void bindCommands();
  void bindReplies(ReplyTable& call);

  std::map<std::uint32_t, trans::SUserTaskLog> logMap_;
  std::set<std::uint32_t> inFlight_;
  // The tasks a hand-in of which was answered this login: any other hand-in of them still
  // out is a duplicate, which the server refuses.
  std::set<std::uint32_t> wentIn_;
  // The tasks whose last hand-in was given up unanswered (its answer may still come).
  std::set<std::uint32_t> ranOut_;
  // What the task requests on the ledger asked; the ledger alone decides which one an
  // answer or a refusal ends, and each leaves this list at its end.
  RequestsInFlight<Asked> asked_;
  std::optional<Asked> ended(WaitedRequests::Id ticket);
  void expire(const Asked& gone);
  bool handInOut(std::uint32_t id) const;
  // A hand-in ended: the task is off its way once no other hand-in of it is out.
  void handInEnded(std::uint32_t id);
  void stopWait(const Asked& a);
  std::uint32_t waitingTask_ = 0;  // the main-line hand-in the overlay waits on
  bool waitingMain_ = false;
  core::EventMgr::Handler onLogout_, onScene_, onAdd_, onUpdate_, onLevelUp_, onOverTime_;
  core::EventMgr::EventList refusals_;
};

TaskData& taskData();

// The server hour (0-23) the time tasks read.
int serverHour();

}  // namespace game
