#pragma once
// ActionManager: the actions running on every node, stepped once per frame by the
// director. Targets are held weakly: a destroyed node's actions are dropped, a node off
// the running scene or paused keeps its actions waiting. Targets step in the order they
// got their first action, each target's actions in the order they were run.
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Action.h"

namespace engine {

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the target; running one action object twice at once is a
  // programming error.
  void addAction(const ActionPtr& action, const NodePtr& target);
  void removeAllActions();
  void removeAllActionsFromTarget(const Node& target);
  void removeAction(const ActionPtr& action);
  void removeActionByTag(int tag, const Node& target);
  void removeAllActionsByTag(int tag, const Node& target);
  ActionPtr getActionByTag(int tag, const Node& target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node& target) const;
  // Those of them that end by themselves (every kind but RepeatForever).
  std::size_t getNumberOfEndingActionsInTarget(const Node& target) const;
  std::size_t getNumberOfRunningActions() const;

  // One frame. A failing action is logged on "error" and dropped.
  void update(double dt);

 private:
  struct Running {
    ActionPtr action;
    bool dead = false;
    bool fresh = false;  // added during this update: steps from the next one
  };
  struct Entry {
    std::weak_ptr<const Node> target;
    std::vector<Running> actions;
  };
  using EntryPtr = std::shared_ptr<Entry>;

  Entry* find(const Node& target) const;
  void kill(Running& r);
  void compact();

  std::vector<EntryPtr> order_;
  std::map<std::weak_ptr<const Node>, EntryPtr, std::owner_less<>> byTarget_;
  bool updating_ = false;
};

}  // namespace engine
