#pragma once
// Actions of no duration: calls, showing and hiding, placing, removing the node. Each
// does its work once, on its first step (or when a sequence reaches it).
#include <functional>
#include <memory>

#include "platform/engine/Action.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(double dt) override;
  bool isDone() const override { return done_; }

 protected:
  ActionInstant() : FiniteTimeAction(0) {}
  bool done_ = false;
};

// A call with no arguments; a failing call is logged on "error" and the action goes on.
class CallFunc : public ActionInstant {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
  }
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  void update(double t) override;
  ActionPtr clone() const override { return create(fn_); }
  ActionPtr reverse() const override { return clone(); }

 private:
  std::function<void()> fn_;
};

// A call that receives the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn) {
    return std::make_shared<CallFuncN>(std::move(fn));
  }
  explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  void update(double t) override;
  ActionPtr clone() const override { return create(fn_); }
  ActionPtr reverse() const override { return clone(); }

 private:
  std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
 public:
  static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
  void update(double t) override;
  ActionPtr clone() const override { return create(); }
  ActionPtr reverse() const override;
};

class Hide : public ActionInstant {
 public:
  static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
  void update(double t) override;
  ActionPtr clone() const override { return create(); }
  ActionPtr reverse() const override { return Show::create(); }
};

class ToggleVisibility : public ActionInstant {
 public:
  static std::shared_ptr<ToggleVisibility> create() { return std::make_shared<ToggleVisibility>(); }
  void update(double t) override;
  ActionPtr clone() const override { return create(); }
  ActionPtr reverse() const override { return create(); }
};

class Place : public ActionInstant {
 public:
  static std::shared_ptr<Place> create(Vec2 p) { return std::make_shared<Place>(p); }
  explicit Place(Vec2 p) : pos_(p) {}
  void update(double t) override;
  ActionPtr clone() const override { return create(pos_); }

 private:
  Vec2 pos_;
};

// Takes the node out of its parent, by default with clean-up (which also stops this
// action's own sequence).
class RemoveSelf : public ActionInstant {
 public:
  static std::shared_ptr<RemoveSelf> create(bool cleanup = true) {
    return std::make_shared<RemoveSelf>(cleanup);
  }
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  void update(double t) override;
  ActionPtr clone() const override { return create(cleanup_); }
  ActionPtr reverse() const override { return clone(); }

 private:
  bool cleanup_;
};

}  // namespace engine
