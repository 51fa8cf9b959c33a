#pragma once
// EventDispatcher: hands touches and keys to listeners.
//
// Order: fixed-priority listeners below 0 (lowest first), then listeners bound to nodes
// from the topmost drawn node down (the reverse of the draw order; two listeners of one
// node in the order they were added), then fixed-priority listeners above 0. A node's
// touch listener hears touches only while the node would be drawn (in the running scene,
// visible with all its ancestors) and is not paused; a node's key listener while the
// node is running. Listeners of destroyed nodes are forgotten. Every handler runs under
// a protected call.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/EventListener.h"
#include "platform/engine/Node.h"

namespace engine {

class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Registering a listener that is registered already is a programming error.
  void addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener,
                                              const NodePtr& node);
  // Priority 0 belongs to node-bound listeners and is refused.
  void addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener,
                                         int priority);
  void removeEventListener(const std::shared_ptr<EventListener>& listener);
  void removeEventListenersForTarget(const Node& node);
  void removeAllEventListeners();
  std::size_t getListenerCount() const { return regs_.size(); }
  bool hasListenersForTarget(const Node& node) const;

  // The director's input pass; scene is the running scene (or none).
  void dispatchTouchBegan(Touch& touch, const NodePtr& scene);
  void dispatchTouchMoved(Touch& touch);
  void dispatchTouchEnded(Touch& touch);
  void dispatchTouchCancelled(Touch& touch);
  void dispatchKey(KeyCode key, bool pressed, const NodePtr& scene);

 private:
  struct Registration {
    std::shared_ptr<EventListener> listener;
    std::weak_ptr<Node> node;
    bool sceneGraph = false;
    int priority = 0;
    std::uint64_t arrival = 0;
    bool removed = false;
  };
  using RegPtr = std::shared_ptr<Registration>;

  void add(const std::shared_ptr<EventListener>& listener, RegPtr reg);
  void drop(const RegPtr& reg);
  std::vector<RegPtr> ordered(EventListener::Type type, const NodePtr& scene, bool drawnOnly);
  enum class Phase { kMoved, kEnded, kCancelled };
  void dispatchClaimed(Touch& touch, Phase phase);

  std::vector<RegPtr> regs_;
  std::map<int, std::vector<RegPtr>> claims_;  // touch id -> the listeners that took it
  std::uint64_t nextArrival_ = 0;
};

}  // namespace engine
