/*
 * Turns an existing node into a press button that can enlarge and lighten while touched, plays a
 * sound on release and passes touch phases to replaceable callbacks. createScaleButton comes
 * first: it hangs a shared ScaleButtonState on the node and registers touch handlers that read
 * that state at each touch. The addTouch functions and switchTypeStatus only edit the state, so
 * they register nothing anew, and they assert when it is not there. ToolkitScaleButton offers the
 * same button through a port, while buttonDisable and swiftbutton work on widgets without this
 * state.
 */
#include "ui/ScaleButton.h"

#include "core/Assert.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "display/ports/UiSound.h"

namespace ui {

namespace {
constexpr const char* kStateKey = "scaleButton";
constexpr double kLightFactor = 1.25;

std::shared_ptr<ScaleButtonState> stateOf(engine::Node& node) {
  auto* p = node.getExtra<std::shared_ptr<ScaleButtonState>>(kStateKey);
  return p ? *p : nullptr;
}

// Does nothing when no services are running or no ProgramMgr is found, so a button then still
// works, just without the light look.
void look(engine::Node* node, bool light) {
  auto* root = core::Services::currentOrNull();
  auto* programs = root ? root->find<display::ProgramMgr>() : nullptr;
  if (!programs) return;
  if (light) {
    programs->setLight(node, kLightFactor);
  } else {
    programs->setNormal(node);
  }
}
}  // namespace

ScaleButtonState* scaleButtonState(engine::Node& node) { return stateOf(node).get(); }

engine::NodePtr createScaleButton(const engine::NodePtr& node, ScaleButtonOptions options) {
  if (!node) return node;
  auto state = std::make_shared<ScaleButtonState>();
  if (auto* w = dynamic_cast<engine::ui::Widget*>(node.get())) w->setTouchEnabled(true);
  state->size = node->getContentSize();
  state->type = options.scaleOnPress;
  // Absent (nil) counts as the default, on.
  const core::Value& lighten = options.lighten;
  state->lighten = lighten.isNil() || (lighten.isBool() && lighten.asBool());
  state->pressScale = options.pressScale;
  state->sound = options.sound.value_or(display::ports::kClickSound);
  const engine::Vec2 anchor = node->getAnchorPoint();
  // Press scaling works from the lower left corner, so the anchor moves there and the position
  // shifts to keep the node in place. A 100x40 node with anchor (0.5, 0.5) at (200, 100) ends up
  // with anchor (0, 0) at (150, 80).
  if (state->type && !(anchor == engine::Vec2{0, 0})) {
    node->setAnchorPoint({0, 0});
    node->setPosition(node->getPosition() -
                      engine::Vec2{state->size.width * anchor.x, state->size.height * anchor.y});
  }
  node->setExtra(kStateKey, state);
  engine::Node* raw = node.get();  // the handlers live on the node and die with it
  display::UIMgr::addTouchBegin(node, [raw, state](const display::TouchArgs& a) {
    // Taken at each press, as the node may have been moved since the last one; release goes back
    // to this point.
    state->pressPosition = raw->getPosition();
    if (state->type) {
      // Half the growth goes to each side, which keeps the centre still: at 1.2 k is 0.1, so a
      // 100x40 node grows by 20x8 and moves by (-10, -4).
      const double k = (state->pressScale - 1) / 2;
      raw->setScale(state->pressScale);
      raw->setPosition(state->pressPosition -
                       engine::Vec2{state->size.width * k, state->size.height * k});
    }
    if (state->lighten) look(raw, true);
    if (state->began) state->began(a);
  });
  auto release = [raw, state] {
    if (state->type) {
      raw->setScale(1);
      raw->setPosition(state->pressPosition);
    }
    if (state->lighten) look(raw, false);
  };
  // The look is restored before the callback runs, so the callback does not meet a pressed button.
  // A cancelled touch takes the same path but makes no sound.
  display::UIMgr::addTouchEnded(node, [state, release](const display::TouchArgs& a) {
    display::ports::playUiEffect(state->sound);
    release();
    if (state->ended) state->ended(a);
  });
  display::UIMgr::addTouchCancel(node, [state, release](const display::TouchArgs& a) {
    release();
    if (state->cancel) state->cancel(a);
  });
  display::UIMgr::addTouchMoved(node, [state](const display::TouchArgs& a) {
    if (state->moved) state->moved(a);
  });
  return node;
}

namespace {
ScaleButtonState& requireState(const engine::NodePtr& node) {
  core::gcAssert(node != nullptr, "scale button: no node");
  ScaleButtonState* s = scaleButtonState(*node);
  core::gcAssert(s != nullptr, "scale button: the node is no scale button");
  return *s;
}
}  // namespace

void addTouchBegan(const engine::NodePtr& node, TouchFn fn) { requireState(node).began = std::move(fn); }
void addTouchMoved(const engine::NodePtr& node, TouchFn fn) { requireState(node).moved = std::move(fn); }
void addTouchEnded(const engine::NodePtr& node, TouchFn fn) { requireState(node).ended = std::move(fn); }
void addTouchCancel(const engine::NodePtr& node, TouchFn fn) {
  requireState(node).cancel = std::move(fn);
}
void switchTypeStatus(const engine::NodePtr& node, bool on) { requireState(node).type = on; }

engine::NodePtr createScaleButtonByName(const engine::NodePtr& parent, const std::string& name) {
  if (!parent) return nullptr;
  return createScaleButton(parent->getChildByName(name));
}

void buttonDisable(const engine::NodePtr& widget, std::optional<bool> disabled) {
  auto* w = dynamic_cast<engine::ui::Widget*>(widget.get());
  if (!w) return;
  const bool off = disabled.value_or(false);
  w->setTouchEnabled(!off);
  w->setBright(!off);
}

void swiftbutton(const engine::NodePtr& a, const engine::NodePtr& b, std::function<void()> first,
                 std::function<void()> second) {
  core::gcAssert(a && b, "swiftbutton: both widgets are required");
  core::gcAssert(first && second, "swiftbutton: both callbacks are required");
  for (const auto& n : {a, b}) {
    if (auto* w = dynamic_cast<engine::ui::Widget*>(n.get())) w->setTouchEnabled(true);
  }
  // Raw pointers: each handler lives on one of the two widgets of one window.
  engine::Node* ra = a.get();
  engine::Node* rb = b.get();
  // Visibility alone decides which way to switch, not which widget was touched, and it is flipped
  // first so that the callback sees the new state.
  auto onRelease = [ra, rb, first, second](const display::TouchArgs&) {
    if (ra->isVisible() && !rb->isVisible()) {
      ra->setVisible(false);
      rb->setVisible(true);
      first();
    } else if (!ra->isVisible() && rb->isVisible()) {
      ra->setVisible(true);
      rb->setVisible(false);
      second();
    }
  };
  display::UIMgr::addTouchEnded(a, onRelease);
  display::UIMgr::addTouchEnded(b, onRelease);
}

void ToolkitScaleButton::createScaleButton(const engine::NodePtr& node, bool scaleOnPress) {
  ScaleButtonOptions o;
  o.scaleOnPress = scaleOnPress;
  // The ui:: prefix is needed: inside the class the plain name means this method.
  ui::createScaleButton(node, o);
}

void ToolkitScaleButton::addTouchEnded(const engine::NodePtr& node, Callback fn) {
  if (!node || !scaleButtonState(*node)) return;
  // The callback ends up in state held by the node, so capturing a shared pointer here would make
  // the node keep itself alive.
  engine::Node* raw = node.get();
  ui::addTouchEnded(node, [raw, fn](const display::TouchArgs&) {
    if (fn) fn(raw);
  });
}

}  // namespace ui
