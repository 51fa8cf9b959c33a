/*
 * Turns touches on a widget into handler calls and a pressed look. initBtn hangs one listener on
 * the widget or the effect layer, and that listener forwards each phase to the button. touchBegan
 * sets pressed_; the later phases do nothing without it, and an end or a cancel clears it before
 * running a handler. The widget and the listener's callbacks hold the button weakly, so whoever
 * called initBtn must keep the result: when the last holder lets go, the destructor takes the
 * listener away.
 */
#include "game/chat/view/PressButton.h"

#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"

namespace game {

namespace {

constexpr const char* kExtra = "pressButton";
constexpr double kPressScale = 1.1;

// The copy keeps the function object alive even if the handler calls clearHandlers or sets a new
// one. An unset phase is an empty function and is skipped.
void run(PressButton::Fn fn) {  // a copy: the handler may end its button
  if (fn) fn();
}

}  // namespace

std::shared_ptr<PressButton> PressButton::initBtn(const engine::NodePtr& widget, bool scale, bool onEffectLayer) {
  if (!widget) return nullptr;
  // The entry is a weak pointer, so it may outlive its button; when lock fails, a new button is
  // built and overwrites it.
  if (auto* held = widget->getExtra<std::weak_ptr<PressButton>>(kExtra)) {
    if (auto b = held->lock()) {
      b->clearHandlers();
      b->scale_ = scale;
      return b;
    }
  }
  auto b = std::make_shared<PressButton>();
  b->widget_ = widget;
  b->scale_ = scale;
  widget->setExtra(kExtra, std::weak_ptr<PressButton>(b));
  b->listener_ = engine::EventListenerTouchOneByOne::create();
  b->listener_->setSwallowTouches(true);
  // A strong capture would make a ring of button, listener, callback and button, and the
  // destructor would never run.
  std::weak_ptr<PressButton> weak = b;
  b->listener_->onTouchBegan = [weak](engine::Touch& t, engine::Event&) {
    auto self = weak.lock();
    return self && self->touchBegan(t.getLocation());
  };
  b->listener_->onTouchMoved = [weak](engine::Touch& t, engine::Event&) {
    if (auto self = weak.lock()) self->touchMoved(t.getLocation());
  };
  b->listener_->onTouchEnded = [weak](engine::Touch& t, engine::Event&) {
    if (auto self = weak.lock()) self->touchEnded(t.getLocation());
  };
  b->listener_->onTouchCancelled = [weak](engine::Touch&, engine::Event&) {
    if (auto self = weak.lock()) self->touchCancelled();
  };
  engine::NodePtr owner = widget;
  // Without a scene manager or an effect layer the widget itself stays the owner.
  if (onEffectLayer) {
    if (auto* scenes = core::Services::current().find<manager::SceneMgr>()) {
      if (auto layer = scenes->getLayer(manager::SceneMgr::LAYER_SCENE_EFFECT)) owner = layer;
    }
  }
  engine::eventDispatcher().addEventListenerWithSceneGraphPriority(b->listener_, owner);
  return b;
}

PressButton::~PressButton() { close(); }

void PressButton::clearHandlers() {
  began_ = movedIn_ = movedOut_ = ended_ = cancel_ = nullptr;
}

// Resetting listener_ makes a second call do nothing, so an explicit close followed by the
// destructor is fine. Removing the extra lets a later initBtn on this widget build a fresh button
// with a new listener.
void PressButton::close() {
  if (!listener_) return;
  // Also at teardown, when the director may be gone already.
  if (auto* d = engine::Director::current()) d->getEventDispatcher().removeEventListener(listener_);
  listener_.reset();
  if (auto w = widget_.lock()) w->removeExtra(kExtra);
}

bool PressButton::isPress(engine::Vec2 point, const engine::Node& widget) {
  if (!widget.getParent()) return false;
  // A node's own flag does not tell whether a parent is hidden, so the whole chain is walked up to
  // the root.
  for (const engine::Node* n = &widget; n; n = n->getParent().get()) {
    if (!n->isVisible()) return false;
  }
  const engine::Size s = widget.getContentSize();
  const engine::Vec2 a = widget.convertToWorldSpace({0, 0});
  const engine::Vec2 b = widget.convertToWorldSpace({s.width, s.height});
  // A mirrored widget can swap its corners, hence the min and max: world corners (100, 50) and
  // (40, 90) give x from 40 to 100 and y from 50 to 90. The edges count as inside.
  const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1;
}

void PressButton::look(bool down) {
  auto w = widget_.lock();
  if (!w) return;
  // Release sets the scale to 1, not to a remembered value, so scaling suits widgets that rest at
  // 1.
  if (scale_) w->setScale(down ? kPressScale : 1);
  if (auto* programs = core::Services::current().find<display::ProgramMgr>()) {
    if (down) {
      programs->setLight(w.get(), display::ProgramMgr::kPressLight);
    } else {
      programs->setNormal(w.get());
    }
  }
}

// Returning false declines the touch, so it can go on to other listeners and no later phase comes
// here for it.
bool PressButton::touchBegan(engine::Vec2 point) {
  auto w = widget_.lock();
  if (!w || !isPress(point, *w)) return false;
  pressed_ = true;
  run(began_);
  look(true);
  return true;
}

void PressButton::touchMoved(engine::Vec2 point) {
  auto w = widget_.lock();
  if (!pressed_ || !w) return;
  // Runs on every move, not only when the edge is crossed, so these handlers must bear being
  // called repeatedly.
  run(isPress(point, *w) ? movedIn_ : movedOut_);
}

void PressButton::touchEnded(engine::Vec2 point) {
  auto w = widget_.lock();
  if (!pressed_) return;
  pressed_ = false;
  look(false);
  // A widget destroyed during the hold counts as a release off it, so the cancel handler runs.
  run(w && isPress(point, *w) ? ended_ : cancel_);
}

void PressButton::touchCancelled() {
  if (!pressed_) return;
  pressed_ = false;
  look(false);
  run(cancel_);
}

}  // namespace game
