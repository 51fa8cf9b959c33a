#pragma once
// PopWayMgr: the way a window comes onto the screen and leaves it. A window's show hands
// it to showUiPanel (onShow, the show animation of its style, the end of its show phase);
// its close hands it to hideUiPanel (the hide animation, then the window manager's
// detach). The animations themselves are in WindowShowStyles.
#include <string>

#include "platform/engine/Geometry.h"
#include "ui/UIClass.h"

namespace manager {

class PopWayMgr {
 public:
  static constexpr int NONE = ui::kPopNone;
  static constexpr int UPTOBOTTOM = ui::kPopUpToBottom;
  static constexpr int SMALLTOBIG = ui::kPopSmallToBig;

  void showUiPanel(ui::UIWindow& window, const std::string& endEvent);
  void hideUiPanel(ui::UIWindow& window, bool noAnimation);
  void cancelUiPanel(ui::UIWindow& window);
  // Adds to the centre offset of the next animated pop-in.
  void setSTBSkew(double dx, double dy) { skew_ = skew_ + engine::Vec2{dx, dy}; }
  engine::Vec2 skew() const { return skew_; }
  // The end of the show phase.
  void callOnShowLater(ui::UIWindow& window);

  // The pop-in centre: the visible screen's centre plus the offset, which resets.
  engine::Vec2 takePopInCentre();

 private:
  engine::Vec2 skew_;
};

PopWayMgr& popWayMgr();

}  // namespace manager
