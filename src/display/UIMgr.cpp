/*
 * Routes touches to handlers kept on the nodes themselves. add() stores the handler under its
 * phase's field and then splits: a widget gets one dispatcher that looks the field up at touch
 * time, any other node a touch listener. On that listener the began step hit-tests the node and
 * reads its handler from the field, while moved, ended and cancelled are set as callbacks
 * directly. The listener is itself a field of the node, so later calls for other phases find and
 * extend the same one.
 */
#include "display/UIMgr.h"

#include <string_view>

#include "platform/engine/Director.h"

namespace display {

namespace {

using Listener = engine::EventListenerTouchOneByOne;
using Phase = UIMgr::Phase;

constexpr std::string_view kListener = "__listener";
constexpr std::string_view kDispatcher = "__touchHandler";

std::string_view fieldOf(Phase phase) {
  switch (phase) {
    case Phase::kBegan:
      return "__touchBegin";
    case Phase::kMoved:
      return "__touchMoved";
    case Phase::kEnded:
      return "__touchEnded";
    case Phase::kCanceled:
      return "__touchCancel";
  }
  return "__touchBegin";
}

UIMgr::Handler* storedHandler(engine::Node& node, Phase phase) {
  return node.getExtra<UIMgr::Handler>(fieldOf(phase));
}

std::function<void(engine::Touch&, engine::Event&)> phaseCall(Phase phase, UIMgr::Handler handler) {
  return [phase, handler = std::move(handler)](engine::Touch& touch, engine::Event& event) {
    // An empty std::function throws when called, so an empty handler is skipped here; sender and
    // point stay unset for these phases.
    if (handler) handler(TouchArgs{phase, nullptr, &touch, &event, std::nullopt});
  };
}

void setPhase(Listener& listener, Phase phase, UIMgr::Handler handler) {
  switch (phase) {
    case Phase::kMoved:
      listener.onTouchMoved = phaseCall(phase, std::move(handler));
      break;
    case Phase::kEnded:
      listener.onTouchEnded = phaseCall(phase, std::move(handler));
      break;
    case Phase::kCanceled:
      listener.onTouchCancelled = phaseCall(phase, std::move(handler));
      break;
    case Phase::kBegan:
      break;  // began always runs through the hit test
  }
}

bool isArmatureClass(const engine::Node& node) {
  std::string_view kind = node.typeName();
  return kind == "Armature" || kind == "ArmatureSprite";
}

}  // namespace

void UIMgr::addTouchBegin(const engine::NodePtr& node, Handler handler) {
  add(node, Phase::kBegan, std::move(handler));
}
void UIMgr::addTouchEnded(const engine::NodePtr& node, Handler handler) {
  add(node, Phase::kEnded, std::move(handler));
}
void UIMgr::addTouchMoved(const engine::NodePtr& node, Handler handler) {
  add(node, Phase::kMoved, std::move(handler));
}
void UIMgr::addTouchCancel(const engine::NodePtr& node, Handler handler) {
  add(node, Phase::kCanceled, std::move(handler));
}

void UIMgr::add(const engine::NodePtr& node, Phase phase, Handler handler) {
  if (!node) return;
  // Stored as a copy because the handler is still needed for setPhase below. A widget's dispatcher
  // reads this field for its four phases; on a plain node only the began field is read back.
  node->setExtra(std::string(fieldOf(phase)), handler);
  if (auto* widget = dynamic_cast<engine::ui::Widget*>(node.get())) {
    installDispatcher(*widget);
    return;
  }
  auto listener = ensureListener(node, true);
  setPhase(*listener, phase, std::move(handler));
}

void UIMgr::registerScriptHandler(const engine::NodePtr& node, Handler handler, Phase phase,
                                  bool noSwallow) {
  if (!node) return;
  // Only began goes through a field here, because setPhase ignores that phase and onTouchBegan
  // looks the handler up itself.
  if (phase == Phase::kBegan) node->setExtra(std::string(fieldOf(phase)), handler);
  auto listener = ensureListener(node, !noSwallow);
  setPhase(*listener, phase, std::move(handler));
}

void UIMgr::removeScriptHandler(const engine::NodePtr& node) {
  if (!node) return;
  if (auto listener = listenerOf(*node)) {
    if (listener->isRegistered()) engine::eventDispatcher().removeEventListener(listener);
  }
  // Forgetting the listener makes the next ensureListener build a new one, which is when a
  // different swallow choice can take effect.
  node->removeExtra(kListener);
}

std::shared_ptr<Listener> UIMgr::listenerOf(engine::Node& node) {
  auto* stored = node.getExtra<std::shared_ptr<Listener>>(kListener);
  return stored ? *stored : nullptr;
}

std::shared_ptr<Listener> UIMgr::ensureListener(const engine::NodePtr& node, bool swallow) {
  // An existing listener keeps the swallow setting it was created with; the swallow argument is
  // not looked at on this path.
  if (auto listener = listenerOf(*node)) {
    // A clean-up (leaving the tree with it) drops the node's listeners; the node keeps
    // its touches when it is given handlers again.
    if (!listener->isRegistered()) {
      engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    }
    return listener;
  }
  auto listener = Listener::create();
  listener->setSwallowTouches(swallow);
  engine::Node* raw = node.get();  // the dispatcher forgets the listener with its node
  listener->onTouchBegan = [raw](engine::Touch& touch, engine::Event& event) {
    engine::Vec2 point;
    // A miss returns false, so the touch is not claimed and this node gets no later phases for it.
    if (!hitTest(*raw, touch.getLocation(), &point)) return false;
    if (auto* began = storedHandler(*raw, Phase::kBegan)) {
      Handler call = *began;  // the handler may replace itself
      if (call) call(TouchArgs{Phase::kBegan, nullptr, &touch, &event, point});
    }
    // The touch is claimed even without a began handler; otherwise a node with only an ended
    // handler would never receive it.
    return true;
  };
  node->setExtra(std::string(kListener), listener);
  engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
  return listener;
}

void UIMgr::installDispatcher(engine::ui::Widget& widget) {
  // The field's presence is the mark, whatever its value. A second dispatcher would run the
  // handler twice per touch.
  if (widget.getExtra<bool>(kDispatcher)) return;
  widget.setExtra(std::string(kDispatcher), true);
  widget.addTouchEventListener([](engine::ui::Widget* sender, Phase phase) {
    if (!sender) return;
    if (auto* handler = storedHandler(*sender, phase)) {
      // A copy, so a handler that sets a new one for its phase does not destroy the function that
      // is running.
      Handler call = *handler;
      if (call) call(TouchArgs{phase, sender, nullptr, nullptr, std::nullopt});
    }
  });
}

bool UIMgr::hitTest(engine::Node& node, engine::Vec2 world, engine::Vec2* nodePoint) {
  engine::Vec2 point = node.convertToNodeSpace(world);
  engine::Rect rect{{0, 0}, node.getContentSize()};
  if (isArmatureClass(node)) {
    if (auto* box = dynamic_cast<const SkeletalTouchBox*>(&node)) {
      if (box->isRenderDouble()) {
        rect = box->currentBoundingBox();
      } else if (auto height = box->boundingBoxHeight()) {
        // With a height of 80, a touch at y = -30 is tested as y = 50 against the content
        // rectangle. The raised point is also what the began handler receives.
        point.y += *height;
      }
    }
  }
  // Filled in on a miss too, so the return value alone tells whether the point was hit.
  if (nodePoint) *nodePoint = point;
  // Points on the edge miss: in a 100 by 50 box, x = 100 is outside and x = 99 is inside.
  return rect.containsPointStrict(point);
}

}  // namespace display
