/*
 * Keeps one list of registrations and works out afresh, for a began touch or a key, who hears it
 * and in what order. Listeners that take a began touch are stored in claims_ under the touch id,
 * and the later phases go to those claimants without a new ordering. Registrations are shared
 * between the list, the claims and the snapshots being walked, so handlers can add or remove
 * listeners during a dispatch.
 */
#include "platform/engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "core/Assert.h"
#include "core/Protected.h"

namespace engine {

// A listener holds one registration at a time; registered_ guards that and drop() clears it, so a
// removed listener can be added again. It then gets a new arrival number and a new record, and
// does not inherit touches claimed under the old one.
void EventDispatcher::add(const std::shared_ptr<EventListener>& listener, RegPtr reg) {
  core::gcAssert(listener != nullptr, "EventDispatcher: null listener");
  core::gcAssert(!listener->registered_, "EventDispatcher: the listener is registered already");
  listener->registered_ = true;
  reg->listener = listener;
  reg->arrival = nextArrival_++;
  regs_.push_back(std::move(reg));
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(
    const std::shared_ptr<EventListener>& listener, const NodePtr& node) {
  core::gcAssert(node != nullptr, "EventDispatcher: a node-bound listener needs a node");
  auto reg = std::make_shared<Registration>();
  reg->node = node;
  reg->sceneGraph = true;
  add(listener, std::move(reg));
}

void EventDispatcher::addEventListenerWithFixedPriority(
    const std::shared_ptr<EventListener>& listener, int priority) {
  core::gcAssert(priority != 0,
                 "EventDispatcher: fixed priority 0 is reserved for node-bound listeners");
  auto reg = std::make_shared<Registration>();
  reg->priority = priority;
  add(listener, std::move(reg));
}

// Only marks the registration; the caller takes it out of regs_. Claims and running dispatches may
// still hold the same record, and the removed flag is how they learn to pass over it.
void EventDispatcher::drop(const RegPtr& reg) {
  reg->removed = true;
  reg->listener->registered_ = false;
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListener>& listener) {
  if (!listener) return;
  std::erase_if(regs_, [&](const RegPtr& r) {
    if (r->listener != listener) return false;
    drop(r);
    return true;
  });
}

void EventDispatcher::removeEventListenersForTarget(const Node& node) {
  std::erase_if(regs_, [&](const RegPtr& r) {
    if (!r->sceneGraph) return false;
    NodePtr n = r->node.lock();
    // A node whose last owner is gone no longer locks, so a call made from a node's destructor
    // still clears its listeners through the expired case.
    if (n && n.get() != &node) return false;
    drop(r);  // this node's, or one whose node is gone
    return true;
  });
}

void EventDispatcher::removeAllEventListeners() {
  for (const RegPtr& r : regs_) drop(r);
  regs_.clear();
  claims_.clear();
}

bool EventDispatcher::hasListenersForTarget(const Node& node) const {
  return std::any_of(regs_.begin(), regs_.end(),
                     [&](const RegPtr& r) { return r->node.lock().get() == &node; });
}

// Returns a snapshot in calling order. With fixed priorities -5 and 3 and nodes at draw places 2
// and 7, the result is -5, place 7, place 2, then 3.
std::vector<EventDispatcher::RegPtr> EventDispatcher::ordered(EventListener::Type type,
                                                              const NodePtr& scene,
                                                              bool drawnOnly) {
  // Forget listeners whose node is gone.
  std::erase_if(regs_, [&](const RegPtr& r) {
    if (!r->sceneGraph || !r->node.expired()) return false;
    drop(r);
    return true;
  });
  // Raw node pointers serve as keys for this call only. Without a scene the map stays empty, so no
  // node-bound listener gets through the filter below.
  std::unordered_map<const Node*, std::size_t> drawIndex;
  if (scene) {
    std::size_t i = 0;
    scene->walkDrawOrder(
        AffineTransform::identity(), [&](Node& n, const AffineTransform&) { drawIndex[&n] = i++; },
        !drawnOnly);
  }
  std::vector<RegPtr> low, graph, high;
  for (const RegPtr& r : regs_) {
    if (r->listener->getType() != type) continue;
    if (!r->sceneGraph) {
      (r->priority < 0 ? low : high).push_back(r);
      continue;
    }
    NodePtr n = r->node.lock();
    if (n && !n->isPaused() && drawIndex.count(n.get())) graph.push_back(r);
  }
  auto byPriority = [](const RegPtr& a, const RegPtr& b) {
    return a->priority != b->priority ? a->priority < b->priority : a->arrival < b->arrival;
  };
  std::sort(low.begin(), low.end(), byPriority);
  std::sort(high.begin(), high.end(), byPriority);
  // The arrival number is unique, so it settles ties between listeners of one node; std::sort
  // alone would not keep their order.
  std::sort(graph.begin(), graph.end(), [&](const RegPtr& a, const RegPtr& b) {
    std::size_t ia = drawIndex[a->node.lock().get()], ib = drawIndex[b->node.lock().get()];
    return ia != ib ? ia > ib : a->arrival < b->arrival;
  });
  low.insert(low.end(), graph.begin(), graph.end());
  low.insert(low.end(), high.begin(), high.end());
  return low;
}

void EventDispatcher::dispatchTouchBegan(Touch& touch, const NodePtr& scene) {
  // A new began ends whatever an earlier touch with the same id left behind.
  claims_.erase(touch.getId());
  std::vector<RegPtr> takers;
  for (const RegPtr& r : ordered(EventListener::Type::kTouchOneByOne, scene, true)) {
    if (r->removed || !r->listener->isEnabled()) continue;
    auto* l = static_cast<EventListenerTouchOneByOne*>(r->listener.get());
    if (!l->onTouchBegan) continue;
    NodePtr node = r->node.lock();  // held through the call
    Event ev(node.get());
    bool taken = false;
    // The handler is copied so that it outlives its own call even if it replaces or clears
    // onTouchBegan.
    auto handler = l->onTouchBegan;
    // taken is set only when the handler returns, so one that throws does not take the touch.
    core::protectedCall("touch began", [&] { taken = handler(touch, ev); });
    if (taken) {
      takers.push_back(r);
      if (l->isSwallowTouches()) break;
    }
    if (ev.isStopped()) break;
  }
  if (!takers.empty()) claims_[touch.getId()] = std::move(takers);
}

void EventDispatcher::dispatchClaimed(Touch& touch, Phase phase) {
  auto it = claims_.find(touch.getId());
  if (it == claims_.end()) return;
  // Works on a copy, and for a final phase forgets the claim first, because handlers may change
  // claims_ while the loop runs.
  std::vector<RegPtr> takers = it->second;
  if (phase != Phase::kMoved) claims_.erase(it);
  for (const RegPtr& r : takers) {
    if (r->removed || !r->listener->isEnabled()) continue;
    NodePtr node = r->node.lock();
    // The claim was made on an earlier event, so the node is checked again: it may since have been
    // destroyed, paused or taken out of the running scene.
    if (r->sceneGraph && (!node || !node->isRunning() || node->isPaused())) continue;
    auto* l = static_cast<EventListenerTouchOneByOne*>(r->listener.get());
    auto handler = phase == Phase::kMoved   ? l->onTouchMoved
                   : phase == Phase::kEnded ? l->onTouchEnded
                                            : l->onTouchCancelled;
    Event ev(node.get());
    if (handler) core::protectedCall("touch", [&] { handler(touch, ev); });
    if (l->isSwallowTouches() || ev.isStopped()) break;
  }
}

void EventDispatcher::dispatchTouchMoved(Touch& touch) {
  dispatchClaimed(touch, Phase::kMoved);
}
void EventDispatcher::dispatchTouchEnded(Touch& touch) {
  dispatchClaimed(touch, Phase::kEnded);
}
void EventDispatcher::dispatchTouchCancelled(Touch& touch) {
  dispatchClaimed(touch, Phase::kCancelled);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed, const NodePtr& scene) {
  for (const RegPtr& r : ordered(EventListener::Type::kKeyboard, scene, false)) {
    if (r->removed || !r->listener->isEnabled()) continue;
    auto* l = static_cast<EventListenerKeyboard*>(r->listener.get());
    auto handler = pressed ? l->onKeyPressed : l->onKeyReleased;
    if (!handler) continue;
    NodePtr node = r->node.lock();
    Event ev(node.get());
    core::protectedCall("key", [&] { handler(key, ev); });
    if (ev.isStopped()) break;
  }
}

}  // namespace engine
