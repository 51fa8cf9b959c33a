/*
 * Builds press buttons out of the UIMgr touch handlers. One PressState per node is shared by the
 * began, ended and cancel handlers: began records the position and applies the pressed look, and
 * both endings restore from that record. The caller's reaction is kept apart in a field of the
 * node.
 */
#include "display/ports/ScaleButton.h"

#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "display/UIMgr.h"
#include "display/ports/UiSound.h"
#include "platform/engine/ui/Widget.h"

namespace display::ports {

namespace {
constexpr const char* kEnded = "scaleButtonEnded";

struct PressState {
  bool scale = true;
  engine::Size size;
  engine::Vec2 pressPosition;
};

void applyLook(engine::Node* node, bool light) {
  auto* root = core::Services::currentOrNull();
  auto* programs = root ? root->find<ProgramMgr>() : nullptr;
  if (!programs) return;
  if (light) {
    programs->setLight(node, ProgramMgr::kPressLight);
  } else {
    programs->setNormal(node);
  }
}
}  // namespace

ScaleButton& scaleButton() {
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* installed = root->find<ScaleButton>()) return *installed;
    return root->install<ScaleButton>(std::make_unique<DefaultScaleButton>());
  }
  return core::use<ScaleButton>();  // no root: a programming error, reported by use()
}

void DefaultScaleButton::createScaleButton(const engine::NodePtr& node, bool scaleOnPress) {
  if (!node) return;
  auto state = std::make_shared<PressState>();
  state->scale = scaleOnPress;
  if (auto* widget = dynamic_cast<engine::ui::Widget*>(node.get())) widget->setTouchEnabled(true);
  state->size = node->getContentSize();
  const engine::Vec2 anchor = node->getAnchorPoint();
  // Scaling works from the corner, so the anchor moves to (0, 0) and the position is shifted to
  // keep the picture in place. A 100 by 40 node at (200, 100) with anchor (0.5, 0.5) ends up at
  // (150, 80).
  if (scaleOnPress && !(anchor == engine::Vec2{0, 0})) {
    node->setAnchorPoint({0, 0});
    node->setPosition(node->getPosition() -
                      engine::Vec2{state->size.width * anchor.x, state->size.height * anchor.y});
  }
  engine::Node* raw = node.get();  // handlers live on the node and die with it
  UIMgr::addTouchBegin(node, [raw, state](const TouchArgs&) {
    state->pressPosition = raw->getPosition();
    if (state->scale) {
      // Half of the growth goes to each side: k is 0.1, so a 100 by 40 node moves by (-10, -4)
      // while growing to 120 by 48, and its centre stays put.
      const double k = (kPressScale - 1) / 2;
      raw->setScale(kPressScale);
      raw->setPosition(state->pressPosition -
                       engine::Vec2{state->size.width * k, state->size.height * k});
    }
    applyLook(raw, true);
  });
  auto release = [raw, state](bool sound) {
    if (sound) playUiEffect(kClickSound);
    if (state->scale) {
      raw->setScale(1);
      raw->setPosition(state->pressPosition);
    }
    applyLook(raw, false);
  };
  UIMgr::addTouchEnded(node, [raw, release](const TouchArgs&) {
    release(true);
    // Looked up at release, so the reaction can be attached or replaced after the button is made.
    // It runs once the node has its normal scale, position and look back.
    if (auto* fn = raw->getExtra<Callback>(kEnded); fn && *fn) (*fn)(raw);
  });
  UIMgr::addTouchCancel(node, [release](const TouchArgs&) { release(false); });
}

void DefaultScaleButton::addTouchEnded(const engine::NodePtr& node, Callback fn) {
  if (node) node->setExtra(kEnded, std::move(fn));
}

}  // namespace display::ports
