#pragma once
// The task window "TaskUI": the main tab (the main-line task and up to three branch
// tasks) and the daily tab (the points bar with its four boxes and the daily rows). All
// rules are the task model's; the window shows them and refills on UserTaskUpdate.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/task/TaskData.h"
#include "platform/engine/Node.h"
#include "ui/UIClass.h"

namespace game {

// One reward icon of a daily row.
class TaskRewardItem {
 public:
  static constexpr const char* kLayout = "image/ui/TaskUI/RewardItem.ExportJson";
  static std::shared_ptr<TaskRewardItem> create();
  void setData(const trans::S3UInt32& coin);
  engine::NodePtr node;
  std::optional<trans::S3UInt32> coin;
  int loads = 0;  // how often the icon was reloaded
};

// One daily row.
class TaskRender {
 public:
  static constexpr const char* kLayout = "image/ui/TaskUI/TaskRender.ExportJson";
  static std::shared_ptr<TaskRender> create();
  void setData(const TaskEntry& entry);
  void onGet();
  void onGo();
  engine::NodePtr node;
  engine::NodePtr btn_get, btn_go, sub_info, txt_task_type, txt_detail, txt_times, icon, xp, rewards, glow;
  std::vector<std::shared_ptr<TaskRewardItem>> items;
  TaskEntry entry;
};

class TaskUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TaskUI";
  static constexpr const char* kFolder = "image/ui/TaskUI/";
  static constexpr const char* kLayout = "image/ui/TaskUI/TaskUI.ExportJson";
  static constexpr const char* kTip = "完成下面任务，还可获得丰厚奖励哦！";
  static constexpr const char* kArmature = "image/armature/ui/TaskUI/";

  // The class-wide flags `isAction` and `showProgress` live in the model (TaskData).

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  // The tutorial's entries.
  void setAchieveSelect(int tab);
  engine::NodePtr getMainView() const { return mainView; }
  void onMainViewBtnGo();
  void onMainViewBtnGet();
  void onBranchViewBtn(const engine::NodePtr& button);
  // After the reward window of a main-line or branch hand-in closed (open window only).
  static void ShowNewMain();
  static void showComBranch(std::optional<int> slot);
  void playNewMain();
  void slideBranch(int slot);
  void updateData();
  // A press on a tab button; false when it is refused.
  bool selectTab(int tab);
  void pressBox(int box);

  int tab = 1;
  server::TaskPtr mainTask;
  std::vector<TaskEntry> branchList, dayList;
  std::vector<std::shared_ptr<TaskRender>> rows;
  engine::NodePtr btn_1, btn_2, txt_tips, list, icon_player, pointView, mainView;
  engine::NodePtr branchView[3];
  engine::NodePtr boxes[4];
  engine::NodePtr flash, progress, text_point_value, text_point_value_1;
  double barTarget = 0;

 private:
  void fillPoints();
  void fillMain();
  void fillBranches();
  void newBranchStep();
  void update(double dt) override;
  core::EventMgr::Handler onUpdate_;
  double lastGetPress_ = -10;
};

std::shared_ptr<TaskUI> openTaskUI();
void registerTaskWindows();

// The tip of a reward under an icon: an item's tip, else its name and amount.
void showRewardTip(const trans::S3UInt32& coin, const engine::NodePtr& icon);

}  // namespace game
