#pragma once
// Actions that take time: moves, jumps, scales, turns, fades, tints, progress bars and
// camera orbits, the delay, and the compositions (sequence, spawn, repeat, repeat
// forever). Each captures its start values when it starts on a node.
//
// "By" actions (MoveBy, JumpBy) stack: when something else moves the node while they
// run, they carry on from where it was put, so two moves at once add up. "To" actions
// end exactly on their target.
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/engine/Action.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(double dt) override;
  bool isDone() const override;
  double getElapsed() const { return elapsed_; }
  std::shared_ptr<ActionInterval> cloneInterval() const {
    return std::static_pointer_cast<ActionInterval>(clone());
  }
  std::shared_ptr<ActionInterval> reverseInterval() const {
    return std::static_pointer_cast<ActionInterval>(reverse());
  }

 protected:
  explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
  double elapsed_ = 0;
};

using IntervalPtr = std::shared_ptr<ActionInterval>;

class DelayTime : public ActionInterval {
 public:
  static std::shared_ptr<DelayTime> create(double d) { return std::make_shared<DelayTime>(d); }
  explicit DelayTime(double d) : ActionInterval(d) {}
  ActionPtr clone() const override { return create(duration_); }
  ActionPtr reverse() const override { return create(duration_); }
};

class MoveBy : public ActionInterval {
 public:
  static std::shared_ptr<MoveBy> create(double d, Vec2 delta) {
    return std::make_shared<MoveBy>(d, delta);
  }
  MoveBy(double d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, delta_); }
  ActionPtr reverse() const override { return create(duration_, -delta_); }

 private:
  Vec2 delta_, start_, previous_;
};

class MoveTo : public ActionInterval {
 public:
  static std::shared_ptr<MoveTo> create(double d, Vec2 to) {
    return std::make_shared<MoveTo>(d, to);
  }
  MoveTo(double d, Vec2 to) : ActionInterval(d), end_(to) {}
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, end_); }

 private:
  Vec2 end_, start_;
};

// n hops of the given height; the height is added to the straight path by a parabola
// per hop.
class JumpBy : public ActionInterval {
 public:
  static std::shared_ptr<JumpBy> create(double d, Vec2 delta, double height, int jumps) {
    return std::make_shared<JumpBy>(d, delta, height, jumps);
  }
  JumpBy(double d, Vec2 delta, double height, int jumps)
      : ActionInterval(d), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, delta_, height_, jumps_); }
  ActionPtr reverse() const override { return create(duration_, -delta_, height_, jumps_); }

 private:
  Vec2 delta_, start_, previous_;
  double height_;
  int jumps_;
};

class JumpTo : public ActionInterval {
 public:
  static std::shared_ptr<JumpTo> create(double d, Vec2 to, double height, int jumps) {
    return std::make_shared<JumpTo>(d, to, height, jumps);
  }
  JumpTo(double d, Vec2 to, double height, int jumps)
      : ActionInterval(d), end_(to), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, end_, height_, jumps_); }

 private:
  Vec2 end_, start_;
  double height_;
  int jumps_;
};

class ScaleTo : public ActionInterval {
 public:
  static std::shared_ptr<ScaleTo> create(double d, double s) {
    return std::make_shared<ScaleTo>(d, s, s);
  }
  static std::shared_ptr<ScaleTo> create(double d, double sx, double sy) {
    return std::make_shared<ScaleTo>(d, sx, sy);
  }
  ScaleTo(double d, double sx, double sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, endX_, endY_); }

 protected:
  double endX_, endY_, startX_ = 1, startY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
 public:
  static std::shared_ptr<ScaleBy> create(double d, double s) {
    return std::make_shared<ScaleBy>(d, s, s);
  }
  static std::shared_ptr<ScaleBy> create(double d, double sx, double sy) {
    return std::make_shared<ScaleBy>(d, sx, sy);
  }
  ScaleBy(double d, double sx, double sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
  void startWithTarget(Node* target) override;
  ActionPtr clone() const override { return create(duration_, byX_, byY_); }
  ActionPtr reverse() const override;

 private:
  double byX_, byY_;
};

// Turns the short way round to the angle (the end may differ from it by whole turns).
class RotateTo : public ActionInterval {
 public:
  static std::shared_ptr<RotateTo> create(double d, double angle) {
    return std::make_shared<RotateTo>(d, angle);
  }
  RotateTo(double d, double angle) : ActionInterval(d), dst_(angle) {}
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, dst_); }

 private:
  double dst_, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static std::shared_ptr<RotateBy> create(double d, double delta) {
    return std::make_shared<RotateBy>(d, delta);
  }
  RotateBy(double d, double delta) : ActionInterval(d), delta_(delta) {}
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, delta_); }
  ActionPtr reverse() const override { return create(duration_, -delta_); }

 private:
  double delta_, start_ = 0;
};

// From the opacity the node has when it starts.
class FadeTo : public ActionInterval {
 public:
  static std::shared_ptr<FadeTo> create(double d, std::uint8_t to) {
    return std::make_shared<FadeTo>(d, to);
  }
  FadeTo(double d, std::uint8_t to) : ActionInterval(d), to_(to) {}
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 protected:
  std::uint8_t to_, from_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static std::shared_ptr<FadeIn> create(double d) { return std::make_shared<FadeIn>(d); }
  explicit FadeIn(double d) : FadeTo(d, 255) {}
  ActionPtr clone() const override { return create(duration_); }
  ActionPtr reverse() const override;
};

class FadeOut : public FadeTo {
 public:
  static std::shared_ptr<FadeOut> create(double d) { return std::make_shared<FadeOut>(d); }
  explicit FadeOut(double d) : FadeTo(d, 0) {}
  ActionPtr clone() const override { return create(duration_); }
  ActionPtr reverse() const override { return FadeIn::create(duration_); }
};

class TintTo : public ActionInterval {
 public:
  static std::shared_ptr<TintTo> create(double d, Color3B to) {
    return std::make_shared<TintTo>(d, to);
  }
  TintTo(double d, Color3B to) : ActionInterval(d), to_(to) {}
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 private:
  Color3B to_, from_;
};

// Drives the percentage of a ProgressTimer; on any other node it does nothing.
class ProgressFromTo : public ActionInterval {
 public:
  static std::shared_ptr<ProgressFromTo> create(double d, double from, double to) {
    return std::make_shared<ProgressFromTo>(d, from, to);
  }
  ProgressFromTo(double d, double from, double to) : ActionInterval(d), from_(from), to_(to) {}
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, from_, to_); }
  ActionPtr reverse() const override { return create(duration_, to_, from_); }

 protected:
  double from_, to_;
};

// From the percentage the bar shows when it starts.
class ProgressTo : public ProgressFromTo {
 public:
  static std::shared_ptr<ProgressTo> create(double d, double to) {
    return std::make_shared<ProgressTo>(d, to);
  }
  ProgressTo(double d, double to) : ProgressFromTo(d, 0, to) {}
  void startWithTarget(Node* target) override;
  ActionPtr clone() const override { return create(duration_, to_); }
  ActionPtr reverse() const override { return Action::reverse(); }
};

// A camera circling the node (the card flip): the orbit is kept on the node.
class OrbitCamera : public ActionInterval {
 public:
  static std::shared_ptr<OrbitCamera> create(double d, double radius, double deltaRadius,
                                             double angleZ, double deltaAngleZ, double angleX,
                                             double deltaAngleX) {
    return std::make_shared<OrbitCamera>(d, radius, deltaRadius, angleZ, deltaAngleZ, angleX,
                                         deltaAngleX);
  }
  OrbitCamera(double d, double radius, double deltaRadius, double angleZ, double deltaAngleZ,
              double angleX, double deltaAngleX)
      : ActionInterval(d),
        radius_(radius),
        dRadius_(deltaRadius),
        angleZ_(angleZ),
        dAngleZ_(deltaAngleZ),
        angleX_(angleX),
        dAngleX_(deltaAngleX) {}
  void update(double t) override;
  ActionPtr clone() const override {
    return create(duration_, radius_, dRadius_, angleZ_, dAngleZ_, angleX_, dAngleX_);
  }

 private:
  double radius_, dRadius_, angleZ_, dAngleZ_, angleX_, dAngleX_;
};

// Runs its actions one after another; the whole lasts the sum of their durations. Time
// that one action overshoots in a frame carries into the next.
class Sequence : public ActionInterval {
 public:
  static std::shared_ptr<Sequence> create(std::vector<FiniteActionPtr> actions);
  template <class... A>
  static std::shared_ptr<Sequence> create(std::shared_ptr<A>... actions) {
    return create(
        std::vector<FiniteActionPtr>{std::static_pointer_cast<FiniteTimeAction>(actions)...});
  }
  explicit Sequence(std::vector<FiniteActionPtr> actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override;
  ActionPtr reverse() const override;
  const std::vector<FiniteActionPtr>& getActions() const { return actions_; }

 private:
  std::vector<FiniteActionPtr> actions_;
  std::vector<double> ends_;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

// Runs its actions at the same time; the whole lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static std::shared_ptr<Spawn> create(std::vector<FiniteActionPtr> actions);
  template <class... A>
  static std::shared_ptr<Spawn> create(std::shared_ptr<A>... actions) {
    return create(
        std::vector<FiniteActionPtr>{std::static_pointer_cast<FiniteTimeAction>(actions)...});
  }
  explicit Spawn(std::vector<FiniteActionPtr> actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override;
  ActionPtr reverse() const override;

 private:
  std::vector<FiniteActionPtr> actions_;
  std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
 public:
  static std::shared_ptr<Repeat> create(FiniteActionPtr action, unsigned times) {
    return std::make_shared<Repeat>(std::move(action), times);
  }
  Repeat(FiniteActionPtr action, unsigned times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override { return create(inner_->cloneFinite(), times_); }
  ActionPtr reverse() const override { return create(inner_->reverseFinite(), times_); }

 private:
  FiniteActionPtr inner_;
  unsigned times_;
  unsigned done_ = 0;
  bool innerRunning_ = false;
};

// Never ends. Whole cycles that fit into one long frame all run, so the calls inside
// them all happen; an inner action of no duration runs once per frame.
class RepeatForever : public Action {
 public:
  static std::shared_ptr<RepeatForever> create(IntervalPtr action) {
    return std::make_shared<RepeatForever>(std::move(action));
  }
  explicit RepeatForever(IntervalPtr action);
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(double dt) override;
  bool isDone() const override { return false; }
  ActionPtr clone() const override { return create(inner_->cloneInterval()); }
  ActionPtr reverse() const override { return create(inner_->reverseInterval()); }
  const IntervalPtr& getInnerAction() const { return inner_; }

 private:
  IntervalPtr inner_;
};

}  // namespace engine
