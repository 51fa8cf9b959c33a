#pragma once
// Action: a timed change of a node, stepped once per frame by the action manager.
//
// Timing: an action's clock starts with its first step, and each step adds that frame's
// dt. Progress is elapsed / duration, so the result depends on the time passed and not on
// how it was cut into frames; the step that reaches the duration (within 1e-9 s) lands
// exactly on the end values. An action started during the action pass (from another
// action's callback) takes its first step in the next frame.
#include <memory>

#include "platform/engine/Node.h"

namespace engine {

inline constexpr double kActionTimeEpsilon = 1e-9;

class Action {
 public:
  virtual ~Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  // The target stays alive while the action manager steps it; actions keep a plain
  // pointer that is valid from start to stop.
  virtual void startWithTarget(Node* target) { target_ = target; }
  virtual void stop() { target_ = nullptr; }
  virtual void step(double dt) = 0;
  // Progress from 0 to 1 (eased curves may leave that range for a while).
  virtual void update(double) {}
  virtual bool isDone() const = 0;
  // A fresh copy in its initial state.
  virtual ActionPtr clone() const = 0;
  // The action that undoes this one; kinds without one throw AssertionFailure.
  virtual ActionPtr reverse() const;

  Node* getTarget() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  // Whether an action manager runs it now (one action runs on one node at a time).
  bool isManaged() const { return managed_; }

 protected:
  Action() = default;
  Node* target_ = nullptr;
  int tag_ = kInvalidTag;

 private:
  friend class ActionManager;
  bool managed_ = false;
};

// An action with a known duration (instant ones last 0 s).
class FiniteTimeAction : public Action {
 public:
  double getDuration() const { return duration_; }
  std::shared_ptr<FiniteTimeAction> cloneFinite() const {
    return std::static_pointer_cast<FiniteTimeAction>(clone());
  }
  std::shared_ptr<FiniteTimeAction> reverseFinite() const {
    return std::static_pointer_cast<FiniteTimeAction>(reverse());
  }

 protected:
  explicit FiniteTimeAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
  double duration_;
};

using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

}  // namespace engine
