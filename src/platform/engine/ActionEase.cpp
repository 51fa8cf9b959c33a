/*
 * Bends the progress of an inner action along a curve. The ease is stepped like any interval; its
 * update maps linear progress through easeValue and hands the result to the inner action's update,
 * so the inner action's own step and clock are not used. Start and stop are passed on, so both
 * hold the target for the same span.
 */
#include "platform/engine/ActionEase.h"

#include <cmath>
#include <numbers>

#include "core/Assert.h"

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;

// Four parabola pieces that meet at 1, each later one with a higher low point: the second dips to
// 0.75 at t = 1.5 / 2.75.
double bounceTime(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

double curve(EaseCurve c, double t, double p) {
  switch (c) {
    case EaseCurve::kIn:
      return std::pow(t, p);
    case EaseCurve::kOut:
      return std::pow(t, 1 / p);
    case EaseCurve::kInOut:
      // Doubling t gives each half its own curve, joined at 0.5. With rate 2, t = 0.25 gives 0.125
      // and t = 0.75 gives 0.875.
      t *= 2;
      return t < 1 ? 0.5 * std::pow(t, p) : 1.0 - 0.5 * std::pow(2 - t, p);
    case EaseCurve::kSineIn:
      return 1 - std::cos(t * kPi / 2);
    case EaseCurve::kSineOut:
      return std::sin(t * kPi / 2);
    case EaseCurve::kSineInOut:
      return -0.5 * (std::cos(kPi * t) - 1);
    case EaseCurve::kExponentialIn:
      return std::pow(2.0, 10 * (t - 1));
    case EaseCurve::kExponentialOut:
      return 1 - std::pow(2.0, -10 * t);
    case EaseCurve::kExponentialInOut:
      t *= 2;
      return t < 1 ? 0.5 * std::pow(2.0, 10 * (t - 1)) : 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
    case EaseCurve::kBackIn: {
      double s = kBackOvershoot;
      // Negative early on, about -0.088 at t = 0.5, which pulls the node back before it goes
      // forward.
      return t * t * ((s + 1) * t - s);
    }
    case EaseCurve::kBackOut: {
      double s = kBackOvershoot;
      t -= 1;
      return t * t * ((s + 1) * t + s) + 1;
    }
    case EaseCurve::kBackInOut: {
      double s = kBackOvershoot * 1.525;
      t *= 2;
      if (t < 1) return t * t * ((s + 1) * t - s) / 2;
      t -= 2;
      return t * t * ((s + 1) * t + s) / 2 + 1;
    }
    case EaseCurve::kElasticIn: {
      double period = p == 0 ? 0.3 : p;
      // A quarter period of phase puts the sine at an extreme where the original t is 1, so the
      // curve reaches 1 there.
      double s = period / 4;
      t -= 1;
      return -std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    }
    case EaseCurve::kElasticOut: {
      double period = p == 0 ? 0.3 : p;
      double s = period / 4;
      return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
    }
    case EaseCurve::kElasticInOut: {
      double period = p == 0 ? 0.3 * 1.5 : p;
      double s = period / 4;
      t = t * 2 - 1;
      if (t < 0) return -0.5 * std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * kPi / period);
      return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * kPi / period) * 0.5 + 1;
    }
    case EaseCurve::kBounceIn:
      return 1 - bounceTime(1 - t);
    case EaseCurve::kBounceOut:
      return bounceTime(t);
    case EaseCurve::kBounceInOut:
      return t < 0.5 ? (1 - bounceTime(1 - t * 2)) * 0.5 : bounceTime(t * 2 - 1) * 0.5 + 0.5;
  }
  return t;
}

}  // namespace

double easeValue(EaseCurve c, double t, double param) {
  // Some formulas miss the ends slightly (kExponentialIn gives 2^-10 at t = 0), so both ends are
  // fixed here.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return curve(c, t, param);
}

// The comma expression checks the inner action before its duration is read, because the base is
// built ahead of the members and the body.
ActionEase::ActionEase(EaseCurve curve, IntervalPtr inner, double param)
    : ActionInterval((core::gcAssert(inner != nullptr, "ease: null action"), inner->getDuration())),
      curve_(curve),
      inner_(std::move(inner)),
      param_(param) {
  // These three use param in an exponent, and kOut divides by it, so the default of 0 is refused
  // for them.
  bool rated = curve_ == EaseCurve::kIn || curve_ == EaseCurve::kOut || curve_ == EaseCurve::kInOut;
  core::gcAssert(!rated || param_ > 0, "ease: the rate must be above 0");
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

void ActionEase::update(double t) {
  inner_->update(easeValue(curve_, t, param_));
}

ActionPtr ActionEase::reverse() const {
  IntervalPtr rev = inner_->reverseInterval();
  switch (curve_) {
    case EaseCurve::kIn:
      // The rate is inverted and the curve kept: kIn with rate 2 becomes kIn with 0.5, the same
      // shape as kOut with 2.
      return create(EaseCurve::kIn, rev, 1 / param_);
    case EaseCurve::kOut:
      return create(EaseCurve::kOut, rev, 1 / param_);
    case EaseCurve::kSineIn:
      return create(EaseCurve::kSineOut, rev);
    case EaseCurve::kSineOut:
      return create(EaseCurve::kSineIn, rev);
    case EaseCurve::kExponentialIn:
      return create(EaseCurve::kExponentialOut, rev);
    case EaseCurve::kExponentialOut:
      return create(EaseCurve::kExponentialIn, rev);
    case EaseCurve::kBackIn:
      return create(EaseCurve::kBackOut, rev);
    case EaseCurve::kBackOut:
      return create(EaseCurve::kBackIn, rev);
    case EaseCurve::kElasticIn:
      return create(EaseCurve::kElasticOut, rev, param_);
    case EaseCurve::kElasticOut:
      return create(EaseCurve::kElasticIn, rev, param_);
    case EaseCurve::kBounceIn:
      return create(EaseCurve::kBounceOut, rev);
    case EaseCurve::kBounceOut:
      return create(EaseCurve::kBounceIn, rev);
    default:
      // In-out curves pass param on, since the polynomial one needs its rate and the elastic one
      // its period.
      return create(curve_, rev, param_);
  }
}

}  // namespace engine
