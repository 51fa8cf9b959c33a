// Quests: the task model with its rules, the task commands and replies, the task window
// and the main-scene tracker; it serves the player state's view of the quests.
#include <memory>

#include "game/FeatureContext.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/ports/Neighbours.h"
#include "game/task/TaskData.h"
#include "game/task/view/TaskTrackUI.h"
#include "game/task/view/TaskUI.h"
#include "game/session/WaitedRequests.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

namespace {

class TaskOfTaskData final : public ports::TaskPort {
 public:
  void setTaskLogMap(const std::map<std::uint32_t, trans::SUserTaskLog>& map) override {
    taskData().setTaskLogMap(map);
  }
  void initLeveTask() override { taskData().initLeveTask(); }
  void searchAcceptTask() override { taskData().searchAcceptTask(); }
  void onTaskList() override { taskData().onTaskList(); }
  bool getTask(std::uint32_t id) const override { return taskData().hasTask(id); }
  bool hasLogTask(std::uint32_t id) const override { return taskData().hasLogTask(id); }
  std::string getTaskName(std::uint32_t id) const override { return taskData().getTaskName(id); }
  // The reward window of a hand-in closed: the task window shows what comes next.
  void taskWindowAfterReward(std::uint32_t path) override {
    if (path == trans::consts::kPathMainTaskFinished) TaskUI::ShowNewMain();
    if (path == trans::consts::kPathBranchTaskFinished) TaskUI::showComBranch(std::nullopt);
  }
};

// The tracker the heads-up display shows until the player gets the task button.
class HudTracker final : public hud::ports::TaskTracker {
 public:
  engine::NodePtr node() override { return ui_; }
  void onShow() override { ui_->onShow(); }
  void onClose() override { ui_->onClose(); }
  void updateData() override { ui_->updateData(); }

 private:
  std::shared_ptr<TaskTrackUI> ui_ = TaskTrackUI::create();
};

// The heads-up display's view of the quests: the task button's red point and the tracker.
class HudTasks final : public hud::ports::HudTaskPort {
 public:
  bool checkHaveCanFinsh() const override { return taskData().checkHaveCanFinsh(); }
  bool hasTask(std::uint32_t id) const override { return taskData().hasTask(id); }
  std::unique_ptr<hud::ports::TaskTracker> newTracker() override {
    return std::make_unique<HudTracker>();
  }
};

struct TaskWindows {
  TaskWindows() { registerTaskWindows(); }
};

}  // namespace

// After the campaign (120) and the city (130) whose progress and scenes it reads.
extern const int taskFeatureRank = 150;

void registerTaskInduct();

void registerTaskFeature(FeatureContext& ctx) {
  // A box claim says which box it answers, whether it was given or not.
  describePlain("task", {
      {"PQTaskDayValReward",
       {"PRTaskDayValReward"},
       {"kErrTaskDayRewardNotExist", "kErrTaskDayRewardNotEnough", "kErrTaskDayRewardAlreadyGot"},
       false,
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQTaskDayValReward>();
         const auto* r = m.as<trans::PRTaskDayValReward>();
         return q && r && q->id == r->id;
       }},
  });
  // The quests wait for the task's change that answers each (TaskData::noteAsked).
  describeWaited("task", {
      {"PQTaskAccept",
       {"PRTaskSet"},
       {"kErrTaskLevelLimit", "kErrTaskExist", "kErrTaskFrontLog", "kErrTaskFrontCopy", "kErrTaskLogExist",
        "kErrTaskDayRepeatMax", "kErrTaskActivityClose"}},
      {"PQTaskFinish",
       {"PRTaskSet"},
       {"kErrTaskLogExist", "kErrTaskNotExist", "kErrTaskCondUnfinished", "kErrTaskCondReject",
        "kErrTaskActivityClose"}},
      {"PQTaskAutoFinish",
       {"PRTaskSet"},
       {"kErrTaskLogExist", "kErrTaskNotExist", "kErrTaskCondUnfinished", "kErrTaskCondReject",
        "kErrTaskActivityClose"}},
      {"PQTaskSet", {"PRTaskSet"}, {"kErrTaskNotExist", "kErrTaskCondReject"}},
  });
  describeUnrefused("task", {{"PQTaskLogList", "the log of tasks handed in: answered whatever the state"}});
  ctx.emplace<TaskData>(ctx.replies());
  ctx.root().provide<ports::TaskPort>(std::make_unique<TaskOfTaskData>());
  ctx.root().provide<hud::ports::HudTaskPort>(std::make_unique<HudTasks>());
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<TaskWindows>();
  registerTaskInduct();
}

}  // namespace game
