/*
 * Builds the show and hide animations of windows as action sequences on the window, with fades on
 * its widget renderers. Each action starts through one helper that gives it the shared tag, so
 * stopAll can cancel them and leave actions with other tags running. The callback is the last step
 * of each sequence, so an animation stopped early does not call it.
 */
#include "manager/WindowShowStyles.h"

#include <algorithm>

#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Widget.h"

namespace manager::styles {

namespace {
void runTagged(engine::Node& n, engine::ActionPtr a) {
  a->setTag(kStyleActionTag);
  n.runAction(std::move(a));
}
}  // namespace

double heightOf(const engine::Node& n) {
  return n.getContentSize().height;
}

namespace {
// A widget's renderer, then its children; a plain node is left out with all under it.
void walkWidgets(engine::Node& n, const std::function<void(engine::Node&)>& fn) {
  auto* w = dynamic_cast<engine::ui::Widget*>(&n);
  if (!w) return;
  if (engine::Node* r = w->getVirtualRenderer()) fn(*r);
  for (const auto& c : n.getChildren()) walkWidgets(*c, fn);
}
}  // namespace

void forEachRenderer(engine::Node& root, const std::function<void(engine::Node&)>& fn) {
  // The window stands for its layout, so its own children are walked as a widget's.
  if (!dynamic_cast<ui::UIWindow*>(&root)) {
    walkWidgets(root, fn);
    return;
  }
  for (const auto& c : root.getChildren()) walkWidgets(*c, fn);
}

void dropIn(ui::UIWindow& w, std::function<void()> done) {
  using namespace engine;
  const double H = director().getVisibleSize().height;
  const double h = heightOf(w);
  const double x = w.getPositionX();
  w.setPositionY(w.getPositionY() + H + h);
  // With a visible height of 640 and a window of 400, t is 240: the window drops to 280, falls 50
  // to 230 and rises 20 to rest at 250. The floor takes over once the window is more than 10
  // taller than the screen.
  const double t = std::max(H - h, kDropFloor);
  runTagged(
      w, Sequence::create(
             ActionEase::create(EaseCurve::kSineIn,
                                MoveTo::create(kDropTime, {x, t + kDropOvershoot})),
             ActionEase::create(EaseCurve::kSineOut,
                                MoveBy::create(kBounceDownTime, {0, kBounceDown})),
             ActionEase::create(EaseCurve::kSineIn, MoveBy::create(kBounceUpTime, {0, kBounceUp})),
             CallFunc::create(std::move(done))));
}

void popIn(ui::UIWindow& w, engine::Vec2 centre, std::function<void()> done) {
  using namespace engine;
  if (!w.isCascadeOpacityEnabled()) w.setCascadeOpacityEnabled(true);
  // The fade starts from the current opacity, so this has to come before the FadeTo below.
  forEachRenderer(w, [](Node& r) { r.setOpacity(kPopStartOpacity); });
  // Scaling works around the anchor point, so a middle anchor placed at the centre makes the
  // window grow evenly on all sides.
  w.setAnchorPoint({0.5, 0.5});
  w.setPosition(centre);
  forEachRenderer(w, [](Node& r) { runTagged(r, FadeTo::create(kPopFadeTime, 255)); });
  // The two scale steps last 0.1 + 0.08 s, the same 0.18 s as the fade, so both end together.
  runTagged(
      w, Sequence::create(ScaleTo::create(kPopUpTime, kPopScale),
                          ScaleTo::create(kPopBackTime, 1.0), CallFunc::create(std::move(done))));
}

void slideUp(ui::UIWindow& w, std::function<void()> done) {
  using namespace engine;
  const double y = director().getWinSize().height + w.getContentSize().height;
  runTagged(w, Sequence::create(MoveTo::create(kSlideUpTime, {w.getPositionX(), y}),
                                CallFunc::create(std::move(done))));
}

void stopAll(ui::UIWindow& w) {
  w.stopAllActionsByTag(kStyleActionTag);
  // The pop-in fades run on the renderers, not on the window, so stopping the window's actions
  // alone would leave them running.
  forEachRenderer(w, [](engine::Node& r) { r.stopAllActionsByTag(kStyleActionTag); });
}

}  // namespace manager::styles
