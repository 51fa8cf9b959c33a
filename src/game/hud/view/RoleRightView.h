#pragma once
// RoleRightView: the right-hand group with the activity, opening-target and task buttons;
// early in the game the task tracker stands in place of the task button, and the level-up
// hint sways beside it while the player holds task 10035.
#include <memory>

#include "core/EventMgr.h"
#include "game/hud/ports/HudPorts.h"
#include "game/hud/view/BarPoll.h"
#include "game/hud/HudRules.h"
#include "game/hud/view/HudLayout.h"

namespace game::hud {

class RoleRightView {
 public:
  static constexpr std::uint32_t kHintTask = 10035;
  static constexpr std::uint32_t kTaskListFunc = 9;
  static constexpr std::uint32_t kTaskTutorial = 31;
  static constexpr const char* kHintImage = "image/ui/TaskUI/task_icon_up_level.png";

  static std::shared_ptr<RoleRightView> create();
  ~RoleRightView();

  void updateOpenTarget();
  void onlyShowTask();
  void resetShow();
  void updateTaskPoint();
  void updateHint();
  void updateTaskSlot();
  void refresh();

  void onActive();
  void onOpenTarget();
  void onTask();

  const engine::NodePtr& node() const { return layout_.root(); }
  engine::NodePtr button(std::string_view name) const;
  const engine::NodePtr& hint() const { return task_up; }
  ports::TaskTracker* tracker() const { return tracker_.get(); }
  const std::vector<std::string>& missedControls() const { return layout_.missed(); }

 private:
  RoleRightView() : layout_("RoleRightView") {}
  void init();

  HudLayout layout_;
  engine::NodePtr btn_active, btn_opentarget, btn_task, task_up;
  std::unique_ptr<ports::TaskTracker> tracker_;
  BarPoll poll_;
  core::EventMgr::Handler onTask_, onHint_, onSlot_, onOpenTime_;
};

}  // namespace game::hud
