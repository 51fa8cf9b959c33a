/*
 * Keeps one entry per node, listed in run order and indexed by a map on weak pointers, and steps
 * the live actions of each. Removal only marks an action dead; compact() later erases the marked
 * ones, at once when no update is running and otherwise when the update ends. That lets an action
 * add or remove actions from inside its own step without shifting the indices the update loop is
 * using.
 */
#include "platform/engine/ActionManager.h"

#include <algorithm>

#include "core/Assert.h"
#include "core/Protected.h"

namespace engine {

ActionManager::Entry* ActionManager::find(const Node& target) const {
  // Keys compare by ownership, not address, so a new node can never be taken for a destroyed one
  // whose entry is still waiting to be dropped.
  auto it = byTarget_.find(target.weak_from_this());
  return it == byTarget_.end() ? nullptr : it->second.get();
}

void ActionManager::kill(Running& r) {
  // Clearing managed_ lets the action be run again before its dead slot is erased. A second kill
  // of that slot must then do nothing, or it would clear the flag of the new run.
  if (r.dead) return;
  r.dead = true;
  r.action->managed_ = false;
}

void ActionManager::addAction(const ActionPtr& action, const NodePtr& target) {
  core::gcAssert(action != nullptr && target != nullptr,
                 "ActionManager::addAction: null action or target");
  core::gcAssert(!action->managed_, "ActionManager::addAction: the action already runs");
  std::weak_ptr<const Node> key = target;
  EntryPtr& e = byTarget_[key];
  if (!e) {
    e = std::make_shared<Entry>();
    e->target = key;
    order_.push_back(e);
  }
  action->managed_ = true;
  action->startWithTarget(target.get());
  // An action added during an update is fresh and waits for the next one; added between updates,
  // it steps in the very next update.
  e->actions.push_back(Running{action, false, updating_});
}

void ActionManager::removeAllActions() {
  for (auto& e : order_) {
    for (auto& r : e->actions) kill(r);
  }
  if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node& target) {
  if (Entry* e = find(target)) {
    for (auto& r : e->actions) kill(r);
    if (!updating_) compact();
  }
}

void ActionManager::removeAction(const ActionPtr& action) {
  if (!action || !action->managed_) return;
  for (auto& e : order_) {
    for (auto& r : e->actions) {
      if (r.action == action) kill(r);
    }
  }
  if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node& target) {
  if (Entry* e = find(target)) {
    for (auto& r : e->actions) {
      // Without the dead check, an already removed action with this tag could be matched and the
      // live one left running.
      if (!r.dead && r.action->getTag() == tag) {
        kill(r);
        break;
      }
    }
    if (!updating_) compact();
  }
}

void ActionManager::removeAllActionsByTag(int tag, const Node& target) {
  if (Entry* e = find(target)) {
    for (auto& r : e->actions) {
      if (r.action->getTag() == tag) kill(r);
    }
    if (!updating_) compact();
  }
}

ActionPtr ActionManager::getActionByTag(int tag, const Node& target) const {
  if (Entry* e = find(target)) {
    for (auto& r : e->actions) {
      if (!r.dead && r.action->getTag() == tag) return r.action;
    }
  }
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node& target) const {
  Entry* e = find(target);
  if (!e) return 0;
  return static_cast<std::size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                                [](const Running& r) { return !r.dead; }));
}

std::size_t ActionManager::getNumberOfEndingActionsInTarget(const Node& target) const {
  Entry* e = find(target);
  if (!e) return 0;
  return static_cast<std::size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](const Running& r) {
    return !r.dead && dynamic_cast<const FiniteTimeAction*>(r.action.get()) != nullptr;
  }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
  std::size_t n = 0;
  for (const auto& e : order_) {
    // Actions of a destroyed node stay listed until the next compact(), but no longer count.
    if (e->target.expired()) continue;
    for (const auto& r : e->actions) n += r.dead ? 0 : 1;
  }
  return n;
}

void ActionManager::update(double dt) {
  updating_ = true;
  // The copy keeps the loop valid when a step gives a new node its first action and order_ grows.
  std::vector<EntryPtr> entries = order_;
  for (const EntryPtr& e : entries) {
    std::shared_ptr<const Node> target = e->target.lock();
    if (!target) {
      for (auto& r : e->actions) kill(r);
      continue;
    }
    // Actions only change the target; the manager holds it alive while they step.
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
      // Tested before each action, since the previous one may have paused the node or taken it off
      // the scene; the rest then wait with their state kept.
      if (!target->isRunning() || target->isPaused()) break;
      if (e->actions[i].dead || e->actions[i].fresh) continue;
      ActionPtr a = e->actions[i].action;
      bool ok = core::protectedCall("action", [&] { a->step(dt); });
      Running& r = e->actions[i];  // the vector may have grown during the step
      // The step removed its own action, so stop() is not called.
      if (r.dead) continue;
      if (!ok) {
        kill(r);
      } else if (a->isDone()) {
        // The slot is marked before stop(), which may add actions and so invalidate r.
        kill(r);
        a->stop();
      }
    }
  }
  updating_ = false;
  compact();
}

void ActionManager::compact() {
  for (auto& e : order_) {
    std::erase_if(e->actions, [](const Running& r) { return r.dead; });
    for (auto& r : e->actions) r.fresh = false;
  }
  std::erase_if(order_, [this](const EntryPtr& e) {
    if (!e->actions.empty() && !e->target.expired()) return false;
    // Ownership order survives expiry, so the key of a destroyed node is still found.
    auto it = byTarget_.find(e->target);
    if (it != byTarget_.end() && it->second == e) byTarget_.erase(it);
    return true;
  });
}

}  // namespace engine
