#pragma once
// Easing: an action that runs another over the same time along a curve. The curves are
// the standard ones (polynomial with a rate, sine, exponential, back, elastic, bounce);
// every curve is exactly 0 at the start and exactly 1 at the end, so an eased "To"
// action still lands on its target.
#include <memory>

#include "platform/engine/ActionInterval.h"

namespace engine {

enum class EaseCurve {
  kIn,  // t^rate
  kOut,
  kInOut,
  kSineIn,
  kSineOut,
  kSineInOut,
  kExponentialIn,
  kExponentialOut,
  kExponentialInOut,
  kBackIn,  // overshoot 1.70158
  kBackOut,
  kBackInOut,
  kElasticIn,  // param: period (0.3 when 0)
  kElasticOut,
  kElasticInOut,  // param: period (0.45 when 0)
  kBounceIn,
  kBounceOut,
  kBounceInOut,
};

// The curve at time t in [0, 1]; param is the rate of the polynomial curves and the
// period of the elastic ones.
double easeValue(EaseCurve curve, double t, double param = 0);

class ActionEase : public ActionInterval {
 public:
  static std::shared_ptr<ActionEase> create(EaseCurve curve, IntervalPtr inner, double param = 0) {
    return std::make_shared<ActionEase>(curve, std::move(inner), param);
  }
  ActionEase(EaseCurve curve, IntervalPtr inner, double param);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override { return create(curve_, inner_->cloneInterval(), param_); }
  // In and out curves swap; in-out curves keep themselves; a rate becomes its inverse.
  ActionPtr reverse() const override;
  EaseCurve getCurve() const { return curve_; }
  double getParam() const { return param_; }
  const IntervalPtr& getInnerAction() const { return inner_; }

 private:
  EaseCurve curve_;
  IntervalPtr inner_;
  double param_;
};

// The named easings, as the client's helpers call them.
struct EaseIn {
  static std::shared_ptr<ActionEase> create(IntervalPtr a, double rate) {
    return ActionEase::create(EaseCurve::kIn, std::move(a), rate);
  }
};
struct EaseOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a, double rate) {
    return ActionEase::create(EaseCurve::kOut, std::move(a), rate);
  }
};
struct EaseInOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a, double rate) {
    return ActionEase::create(EaseCurve::kInOut, std::move(a), rate);
  }
};
struct EaseSineIn {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kSineIn, std::move(a));
  }
};
struct EaseSineOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kSineOut, std::move(a));
  }
};
struct EaseSineInOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kSineInOut, std::move(a));
  }
};
struct EaseExponentialIn {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kExponentialIn, std::move(a));
  }
};
struct EaseExponentialOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kExponentialOut, std::move(a));
  }
};
struct EaseExponentialInOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kExponentialInOut, std::move(a));
  }
};
struct EaseBackIn {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kBackIn, std::move(a));
  }
};
struct EaseBackOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kBackOut, std::move(a));
  }
};
struct EaseBackInOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kBackInOut, std::move(a));
  }
};
struct EaseElasticIn {
  static std::shared_ptr<ActionEase> create(IntervalPtr a, double period = 0.3) {
    return ActionEase::create(EaseCurve::kElasticIn, std::move(a), period);
  }
};
struct EaseElasticOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a, double period = 0.3) {
    return ActionEase::create(EaseCurve::kElasticOut, std::move(a), period);
  }
};
struct EaseElasticInOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a, double period = 0.3) {
    return ActionEase::create(EaseCurve::kElasticInOut, std::move(a), period);
  }
};
struct EaseBounceIn {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kBounceIn, std::move(a));
  }
};
struct EaseBounceOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kBounceOut, std::move(a));
  }
};
struct EaseBounceInOut {
  static std::shared_ptr<ActionEase> create(IntervalPtr a) {
    return ActionEase::create(EaseCurve::kBounceInOut, std::move(a));
  }
};

}  // namespace engine
