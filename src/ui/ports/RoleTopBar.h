#pragma once
// RoleTopBar (port): the HUD's top resource bar as a window holds it while the bar is
// lifted over the window (UIWindow::top). The HUD provides it; the window manager lifts
// and drops it.
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace ui {

class RoleTopBar {
 public:
  virtual ~RoleTopBar() = default;
  virtual engine::NodePtr node() = 0;
  // `_targetPos`: where the bar rests; `_sub_action_tag`: its slide-in action.
  virtual engine::Vec2 targetPos() const = 0;
  virtual int subActionTag() const = 0;
  virtual void resetShow() = 0;
  virtual void showLastStatus() = 0;
};

}  // namespace ui
