// Quests: the task model with its rules, the task commands and replies, the task window
// and the main-scene tracker; it serves the player state's view of the quests.
#include <memory>

#include "game/FeatureContext.h"
#include "game/player/ports/Neighbours.h"
#include "game/task/TaskData.h"
#include "game/task/view/TaskUI.h"
#include "trans/gen/Constants.h"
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

struct TaskWindows {
  TaskWindows() { registerTaskWindows(); }
};

}  // namespace

// After the campaign (120) and the city (130) whose progress and scenes it reads.
extern const int taskFeatureRank = 150;

void registerTaskFeature(FeatureContext& ctx) {
  ctx.emplace<TaskData>(ctx.replies());
  ctx.root().provide<ports::TaskPort>(std::make_unique<TaskOfTaskData>());
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<TaskWindows>();
}

}  // namespace game
