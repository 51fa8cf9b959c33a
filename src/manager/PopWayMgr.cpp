/*
 * Runs the show and hide phases of a window and keeps PopMgr's flags in step with them.
 * showUiPanel marks the window as appearing, and callOnShowLater ends that phase, directly or
 * after a delay for cached windows; hideUiPanel ends in removePopBg.
 */
#include "manager/PopWayMgr.h"

#include <memory>

#include "core/EventMgr.h"
#include "core/Services.h"
#include "core/Value.h"
#include "manager/PopMgr.h"
#include "manager/WindowShowStyles.h"
#include "platform/engine/Director.h"

namespace manager {

namespace {
void playSound(const std::string& path) {
  EngineWindowSound fallback;
  portOr<WindowSoundPort>(fallback).playEffect(path);
}

void dispatchEnd(const std::string& endEvent) {
  core::eventMgr().dispatch(endEvent, core::Value::object({{"isVisible", true}}));
}

// Ends an animated show: the window may have been released by its end event's listeners.
std::function<void()> endOfShow(ui::UIWindow& w, std::string endEvent) {
  std::weak_ptr<engine::Node> weak = w.shared_from_this();
  return [weak, endEvent = std::move(endEvent)] {
    auto node = weak.lock();
    if (!node) return;
    auto& win = static_cast<ui::UIWindow&>(*node);
    // Cleared before the end event, so its listeners see the animation as finished.
    popMgr().setUiAminal(false);
    popWayMgr().callOnShowLater(win);
    dispatchEnd(endEvent);
  };
}
}  // namespace

PopWayMgr& popWayMgr() {
  return core::use<PopWayMgr>();
}

engine::Vec2 PopWayMgr::takePopInCentre() {
  engine::Size v = engine::director().getVisibleSize();
  engine::Vec2 c{v.width / 2 + skew_.x, v.height / 2 + skew_.y};
  // The offset serves one pop-in: on a 1000x600 screen a skew of (20, 0) gives (520, 300), then
  // (500, 300).
  skew_ = {};
  return c;
}

void PopWayMgr::showUiPanel(ui::UIWindow& w, const std::string& endEvent) {
  PopMgr& pm = popMgr();
  pm.setUiAminal(true);
  pm.setIsPoping(w.winName, true);
  // An uncached window gets onShow before its animation, a cached one from callOnShowLater
  // afterwards.
  if (!w.isNeedCache) {
    w.hasCallOnShow = true;
    w.guarded("onShow", [&] { w.onShow(); });
  }
  if (w.popType == NONE || !w.isNeedAnimate) {
    // popIn is skipped here, so the window is centred directly.
    if (!w.isNeedAnimate && w.popType == SMALLTOBIG) {
      engine::Size v = engine::director().getVisibleSize();
      w.setAnchorPoint({0.5, 0.5});
      w.setPosition(v.width / 2, v.height / 2);
      w.isNeedAnimate = true;
    }
    // No animation will call endOfShow, so the flags are settled here.
    pm.setUiAminal(false);
    if (w.isNeedCache) {
      callOnShowLater(w);
    } else {
      pm.setIsPoping(w.winName, false);
    }
    dispatchEnd(endEvent);
    return;
  }
  if (w.popType == UPTOBOTTOM) {
    styles::dropIn(w, endOfShow(w, endEvent));
  } else {
    styles::popIn(w, takePopInCentre(), endOfShow(w, endEvent));
  }
  playSound(styles::kSlideOnSound);
}

void PopWayMgr::callOnShowLater(ui::UIWindow& w) {
  PopMgr& pm = popMgr();
  if (!w.isNeedCache) {
    pm.setIsPoping(w.winName, false);
    return;
  }
  auto self = std::static_pointer_cast<ui::UIWindow>(w.shared_from_this());
  // Caching may release the oldest cached window.
  pm.addWinCache(self);
  std::weak_ptr<ui::UIWindow> weak = self;
  // The window counts as appearing until this delayed onShow has run.
  w.performWithDelay(
      [weak] {
        auto win = weak.lock();
        if (!win) return;
        win->hasCallOnShow = true;
        win->guarded("onShow", [&] { win->onShow(); });
        popMgr().setIsPoping(win->winName, false);
      },
      0);
}

void PopWayMgr::hideUiPanel(ui::UIWindow& w, bool noAnimation) {
  PopMgr& pm = popMgr();
  const int style = noAnimation ? NONE : w.popType;
  if (pm.getRemoveOnce() || style == NONE) {
    pm.removePopBg(w);
    return;
  }
  if (style == UPTOBOTTOM) {
    std::weak_ptr<engine::Node> weak = w.shared_from_this();
    styles::slideUp(w, [weak] {
      // The window may be gone when the slide ends, hence the weak reference.
      if (auto node = weak.lock()) popMgr().removePopBg(static_cast<ui::UIWindow&>(*node));
    });
  } else {
    // SMALLTOBIG has no hide animation and is detached at once.
    pm.removePopBg(w);
  }
  playSound(styles::kSlideOffSound);
}

void PopWayMgr::cancelUiPanel(ui::UIWindow& w) {
  styles::stopAll(w);
}

}  // namespace manager
