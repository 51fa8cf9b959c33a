#pragma once
// UIMgr: the touch helpers. One call per phase gives any node a handler for that phase
// (began, moved, ended, cancelled). A UI widget gets them through its own touch event (a
// dispatcher installed once); a plain node (sprite, layer, skeletal view) through a
// one-by-one touch listener of its own, bound to the node, whose began handler hit-tests
// the node's box. Windows, masks, buttons, list cells and the scene manager's touch
// watcher attach their touches this way. The module keeps no state: everything lives on
// the node as the fields __touchBegin, __touchEnded, __touchMoved, __touchCancel,
// __touchHandler (widgets) and __listener (plain nodes).
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/EventListener.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/Widget.h"

namespace display {

// What a handler receives. On a widget: sender and phase for all four phases. On a plain
// node: touch and event, and for began also the point in the node's space.
struct TouchArgs {
  engine::ui::TouchEventType phase = engine::ui::TouchEventType::kBegan;
  engine::ui::Widget* sender = nullptr;
  engine::Touch* touch = nullptr;
  engine::Event* event = nullptr;
  std::optional<engine::Vec2> point;
};

// What a skeletal view ("Armature", "ArmatureSprite") tells the hit test when its drawing
// does not stand on its content rectangle. A view without it is tested on (0, 0, content
// size), which is where the engine's armature draws.
class SkeletalTouchBox {
 public:
  virtual ~SkeletalTouchBox() = default;
  // Drawn at double size: the current bounding box (node space) is the touch rectangle.
  virtual bool isRenderDouble() const = 0;
  virtual engine::Rect currentBoundingBox() const = 0;
  // The height of the box the view draws below its origin, when it has one: the touch
  // point is raised by it before the content rectangle is tested.
  virtual std::optional<double> boundingBoxHeight() const { return std::nullopt; }
};

class UIMgr {
 public:
  using Handler = std::function<void(const TouchArgs&)>;
  using Phase = engine::ui::TouchEventType;

  // Store the handler for the phase (a later call replaces the earlier handler).
  static void addTouchBegin(const engine::NodePtr& node, Handler handler);
  static void addTouchEnded(const engine::NodePtr& node, Handler handler);
  static void addTouchMoved(const engine::NodePtr& node, Handler handler);
  static void addTouchCancel(const engine::NodePtr& node, Handler handler);

  // For the began phase the handler becomes __touchBegin and runs behind the hit test;
  // for the others it goes on the listener for that phase. The listener is made when
  // missing, swallowing unless noSwallow is true (the flag counts only then).
  static void registerScriptHandler(const engine::NodePtr& node, Handler handler, Phase phase,
                                    bool noSwallow = false);
  // Removes the node's listener from the dispatcher and forgets it.
  static void removeScriptHandler(const engine::NodePtr& node);

  // The node's listener, or none (plain nodes).
  static std::shared_ptr<engine::EventListenerTouchOneByOne> listenerOf(engine::Node& node);
  // Whether a world point hits the plain node's touch rectangle (strictly inside).
  static bool hitTest(engine::Node& node, engine::Vec2 world, engine::Vec2* nodePoint = nullptr);

 private:
  static void add(const engine::NodePtr& node, Phase phase, Handler handler);
  static std::shared_ptr<engine::EventListenerTouchOneByOne> ensureListener(
      const engine::NodePtr& node, bool swallow);
  static void installDispatcher(engine::ui::Widget& widget);
};

}  // namespace display
