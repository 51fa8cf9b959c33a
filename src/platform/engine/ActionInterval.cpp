/*
 * Turns elapsed time into progress and applies it to a node. ActionInterval::step adds up dt and
 * calls update with a value that ends at exactly 1; the moves, scales, turns, fades and progress
 * bars compute their state from values captured at start, so startWithTarget must come before
 * update. Sequence, Spawn and Repeat drive their parts through update with progress scaled to each
 * part, and start and stop those parts themselves. RepeatForever has no duration and steps its
 * inner action directly.
 */
#include "platform/engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "platform/engine/ProgressTimer.h"

namespace engine {

namespace {

// A jump's height over the straight path at progress t.
double hop(double t, double height, int jumps) {
  // The fraction is the position within the current jump, and 4f(1 - f) is a parabola that is 0 at
  // both ends and 1 in the middle. With 2 jumps of height 100, t = 0.25 gives fraction 0.5 and the
  // full 100; at t = 1 the fraction is 0, so the node lands.
  double frac = std::fmod(t * jumps, 1.0);
  return height * 4 * frac * (1 - frac);
}

std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, double t) {
  double v = from + (static_cast<double>(to) - from) * t;
  // Eased progress can pass 1, and converting an out-of-range double to a byte is undefined, so it
  // is clamped: 200 to 255 at t = 1.1 gives 260.5, stored as 255. Fractions are cut off, not
  // rounded.
  return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace

// --- ActionInterval --------------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // Resetting the clock lets Repeat and RepeatForever run the same object again.
  elapsed_ = 0;
}

void ActionInterval::step(double dt) {
  elapsed_ += dt;
  double t = 1;
  // The same test as isDone, so the step that finishes the action also applies t = 1. A duration
  // of 0 goes straight there. elapsed_ keeps any overrun, which RepeatForever reads.
  if (duration_ > 0 && elapsed_ + kActionTimeEpsilon < duration_) {
    t = std::clamp(elapsed_ / duration_, 0.0, 1.0);
  }
  update(t);
}

bool ActionInterval::isDone() const {
  // With a duration of 0 this is true even before the first step.
  return elapsed_ + kActionTimeEpsilon >= duration_;
}

// --- moves -----------------------------------------------------------------------------

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
  if (!target_) return;
  // The outside shift is added to the start, so several relative moves can share a node. Moving by
  // 100 from 0, the node is put at 50 for t = 0.5; if something pushes it to 60, the start becomes
  // 10 and t = 0.6 gives 70.
  start_ += target_->getPosition() - previous_;  // someone else moved the node meanwhile
  Vec2 p = start_ + delta_ * t;
  target_->setPosition(p);
  previous_ = p;
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveTo::update(double t) {
  if (!target_) return;
  // Positions are absolute here, so a move made by someone else is overwritten. The end value is
  // set directly, which keeps rounding out of the final position.
  target_->setPosition(t == 1 ? end_ : start_ + (end_ - start_) * t);
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = previous_ = target->getPosition();
}

void JumpBy::update(double t) {
  if (!target_) return;
  start_ += target_->getPosition() - previous_;
  // The hop is added only to y, on top of the straight path.
  Vec2 p = start_ + Vec2{delta_.x * t, delta_.y * t + hop(t, height_, jumps_)};
  target_->setPosition(p);
  previous_ = p;
}

void JumpTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void JumpTo::update(double t) {
  if (!target_) return;
  // Sets the stored end itself, so neither the path nor the hop can leave a rounding error.
  if (t == 1) {
    target_->setPosition(end_);
    return;
  }
  Vec2 d = end_ - start_;
  target_->setPosition(start_ + Vec2{d.x * t, d.y * t + hop(t, height_, jumps_)});
}

// --- scales and turns ------------------------------------------------------------------

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
  if (!target_) return;
  if (t == 1) {
    target_->setScale(endX_, endY_);
  } else {
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
  }
}

void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  // The end depends on the scale found at this start, so the base call must come first. Scale 2 by
  // 1.5 ends at 3, and a second run goes from 3 to 4.5.
  endX_ = startX_ * byX_;
  endY_ = startY_ * byY_;
}

ActionPtr ScaleBy::reverse() const {
  // The reverse divides by both factors.
  core::gcAssert(byX_ != 0 && byY_ != 0, "ScaleBy by 0 has no reverse");
  return create(duration_, 1 / byX_, 1 / byY_);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Whole turns are dropped, then the difference is moved by one turn at most to take the shorter
  // way. From 350 to 10 the difference of -340 becomes 20, so the node ends at 370, which looks
  // the same as 10.
  start_ = std::fmod(target->getRotation(), 360.0);
  diff_ = dst_ - start_;
  if (diff_ > 180) diff_ -= 360;
  if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(double t) {
  if (target_) target_->setRotation(start_ + diff_ * t);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(double t) {
  // Computed from the angle at start, so unlike MoveBy it does not take in turns made by others
  // meanwhile.
  if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- fades and tints -------------------------------------------------------------------

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(double t) {
  if (target_) target_->setOpacity(t == 1 ? to_ : lerpByte(from_, to_, t));
}

ActionPtr FadeIn::reverse() const {
  return FadeOut::create(duration_);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintTo::update(double t) {
  if (!target_) return;
  if (t == 1) {
    target_->setColor(to_);
  } else {
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
  }
}

// --- progress bars and cameras ---------------------------------------------------------

void ProgressFromTo::update(double t) {
  // The cast gives null for a null target or another kind of node, and then nothing happens.
  if (auto* bar = dynamic_cast<ProgressTimer*>(target_)) {
    bar->setPercentage(t == 1 ? to_ : from_ + (to_ - from_) * t);
  }
}

void ProgressTo::startWithTarget(Node* target) {
  ProgressFromTo::startWithTarget(target);
  auto* bar = dynamic_cast<ProgressTimer*>(target);
  // The start value is read from the bar at each start, replacing whatever from_ held.
  from_ = bar ? bar->getPercentage() : 0;
}

void OrbitCamera::update(double t) {
  if (target_)
    target_->setCameraOrbit(
        {radius_ + dRadius_ * t, angleZ_ + dAngleZ_ * t, angleX_ + dAngleX_ * t});
}

// --- Sequence --------------------------------------------------------------------------

namespace {
double sumOf(const std::vector<FiniteActionPtr>& actions) {
  double d = 0;
  for (const auto& a : actions) d += a->getDuration();
  return d;
}
double maxOf(const std::vector<FiniteActionPtr>& actions) {
  double d = 0;
  for (const auto& a : actions) d = std::max(d, a->getDuration());
  return d;
}
// Called in a comma expression ahead of sumOf or maxOf, which would otherwise dereference a null
// part.
void checkParts(const std::vector<FiniteActionPtr>& actions, const char* what) {
  for (const auto& a : actions) core::gcAssert(a != nullptr, what);
}
}  // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> actions) {
  return std::make_shared<Sequence>(std::move(actions));
}

// The base is built first, so the durations are summed before the list is moved into actions_.
Sequence::Sequence(std::vector<FiniteActionPtr> actions)
    : ActionInterval((checkParts(actions, "Sequence: null action"), sumOf(actions))),
      actions_(std::move(actions)) {
  double end = 0;
  // Running end times in seconds: durations 1, 0 and 2 give 1, 1 and 3.
  for (const auto& a : actions_) ends_.push_back(end += a->getDuration());
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No part is started yet. Each starts when it is reached, so a relative action reads the state
  // that the parts before it left.
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Only the part in progress needs stopping: update has already stopped the earlier ones, and the
  // later ones were not started.
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

// Forward only: a curve that swings below 0 or above 1 holds the sequence at its ends.
void Sequence::update(double t) {
  Node* target = target_;
  double time = t * duration_;
  while (target && current_ < actions_.size()) {
    const FiniteActionPtr& a = actions_[current_];
    if (!currentStarted_) {
      a->startWithTarget(target);
      currentStarted_ = true;
    }
    double start = current_ == 0 ? 0 : ends_[current_ - 1];
    // One update can finish several parts. With durations 1, 0 and 2 and time 1.2, the first gets
    // its final update, the second runs whole, and the third starts at (1.2 - 1) / 2 = 0.1.
    // Testing t as well finishes every part at the end, whatever the rounding of the sums.
    if (t >= 1 || time + kActionTimeEpsilon >= ends_[current_]) {
      a->update(1);
      a->stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    double d = a->getDuration();
    a->update(d > 0 ? std::clamp((time - start) / d, 0.0, 1.0) : 1);
    break;
  }
}

ActionPtr Sequence::clone() const {
  std::vector<FiniteActionPtr> copy;
  // Parts hold state of their run, so a copy needs its own parts.
  for (const auto& a : actions_) copy.push_back(a->cloneFinite());
  return create(std::move(copy));
}

ActionPtr Sequence::reverse() const {
  std::vector<FiniteActionPtr> rev;
  // Both the order and each part are reversed. A part without a reverse, such as Place, makes the
  // whole call throw.
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it)
    rev.push_back((*it)->reverseFinite());
  return create(std::move(rev));
}

// --- Spawn -----------------------------------------------------------------------------

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteActionPtr> actions) {
  return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<FiniteActionPtr> actions)
    : ActionInterval((checkParts(actions, "Spawn: null action"), maxOf(actions))),
      actions_(std::move(actions)) {}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  finished_.assign(actions_.size(), false);
  // All parts start at once and so see the same initial node, unlike those of a Sequence.
  for (const auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    // Finished parts were already stopped by update. The size test covers a stop before any start
    // has sized the list.
    if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
  }
  // Marking everything finished keeps a second stop from stopping the parts again.
  finished_.assign(actions_.size(), true);
  ActionInterval::stop();
}

void Spawn::update(double t) {
  // Seconds, so that each part runs at its own pace. With durations 1 and 4, t = 0.5 is 2 s: the
  // first part finishes and the second is at 0.5.
  double time = t * duration_;
  // target_ is tested on each pass because a part's callback may stop this action.
  for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    const FiniteActionPtr& a = actions_[i];
    double d = a->getDuration();
    if (t >= 1 || time + kActionTimeEpsilon >= d) {
      a->update(1);
      a->stop();
      finished_[i] = true;
    } else {
      a->update(std::clamp(time / d, 0.0, 1.0));
    }
  }
}

ActionPtr Spawn::clone() const {
  std::vector<FiniteActionPtr> copy;
  for (const auto& a : actions_) copy.push_back(a->cloneFinite());
  return create(std::move(copy));
}

ActionPtr Spawn::reverse() const {
  std::vector<FiniteActionPtr> rev;
  for (const auto& a : actions_) rev.push_back(a->reverseFinite());
  return create(std::move(rev));
}

// --- Repeat ----------------------------------------------------------------------------

Repeat::Repeat(FiniteActionPtr action, unsigned times)
    : ActionInterval((core::gcAssert(action != nullptr, "Repeat: null action"),
                      action->getDuration() * times)),
      inner_(std::move(action)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  done_ = 0;
  innerRunning_ = false;
}

void Repeat::stop() {
  if (innerRunning_) inner_->stop();
  innerRunning_ = false;
  ActionInterval::stop();
}

void Repeat::update(double t) {
  Node* target = target_;
  // Counts in turns of the inner action: 3 times at t = 0.5 is 1.5, so one turn is completed and
  // the second is at 0.5.
  double loops = t * times_;
  while (target && done_ < times_) {
    if (!innerRunning_) {
      // Starting again for each turn makes a relative action continue from where the last turn
      // ended.
      inner_->startWithTarget(target);
      innerRunning_ = true;
    }
    if (t >= 1 || loops + kActionTimeEpsilon >= done_ + 1.0) {
      inner_->update(1);
      inner_->stop();
      innerRunning_ = false;
      ++done_;
      continue;
    }
    inner_->update(std::clamp(loops - done_, 0.0, 1.0));
    break;
  }
}

// --- RepeatForever ---------------------------------------------------------------------

namespace {
// Bounds the catch-up after a long frame with a very short inner action. Time still left over
// stays in the inner action's clock for the next step.
constexpr int kMaxCyclesPerFrame = 10000;
}

RepeatForever::RepeatForever(IntervalPtr action) : inner_(std::move(action)) {
  core::gcAssert(inner_ != nullptr, "RepeatForever: null action");
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

void RepeatForever::step(double dt) {
  Node* target = target_;
  if (!target) return;
  inner_->step(dt);
  // The inner step may run a callback that stops this action, which clears target_ and must end
  // the loop.
  for (int cycle = 0; cycle < kMaxCyclesPerFrame && target_ && inner_->isDone(); ++cycle) {
    // Read before the restart, which sets the clock to 0. A 1 s action at 0.9 stepped by 0.3 is
    // 0.2 over, and the new cycle begins with that 0.2, so no time is lost between cycles.
    double over = inner_->getElapsed() - inner_->getDuration();
    inner_->startWithTarget(target);
    // An inner action of 0 s is done at once after a restart, so it runs one cycle per frame. With
    // nothing left over, the new cycle waits for the next frame.
    if (inner_->getDuration() <= 0 || over <= kActionTimeEpsilon) break;
    inner_->step(over);
  }
}

}  // namespace engine
