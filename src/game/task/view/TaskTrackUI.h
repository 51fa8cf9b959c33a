#pragma once
// TaskTrackUI: the main-scene node that shows the current main-line task until the HUD
// gives the player the task button. The HUD creates it, calls onShow and updateData, and
// later onClose. A main-line task added during a fight or behind a window waits until the
// player is back on the free main scene; only a main-line task replaces the waiting one.
#include <cstdint>
#include <memory>

#include "core/EventMgr.h"
#include "display/ArmatureSprite.h"
#include "platform/engine/Node.h"

namespace game {

class TaskTrackUI : public engine::Node {
 public:
  static constexpr const char* kBg = "image/ui/TaskUI/task_track_bg.png";
  static constexpr const char* kFolder = "image/armature/ui/TaskUI/";
  static constexpr const char* kIdle = "rwzz-tx-01";
  static constexpr const char* kChange = "rwzz-tx-02";
  static std::shared_ptr<TaskTrackUI> create();
  const char* typeName() const override { return "TaskTrackUI"; }

  void updateData();
  void showChange(std::uint32_t taskId);
  void onShow();
  void onClose();
  void onTouch();

  std::uint32_t pending = 0;
  engine::NodePtr bg, name, desc;
  std::shared_ptr<display::ArmatureSprite> idle, change;
  int changeLoops = 0;

 private:
  void build();
  core::EventMgr::Handler onAdd_, onScene_, onClose_;
};

}  // namespace game
