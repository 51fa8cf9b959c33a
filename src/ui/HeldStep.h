#pragma once
// A held step button of a quantity or percent dialog: a repeating 0.01 s timer calls tick;
// the first repeat comes after 12 ticks, the next after 11, then 10 ... and at last at
// every tick.
namespace ui {

class HeldStep {
 public:
  static constexpr int kFirstThreshold = 12;
  // True when this tick makes a step.
  bool tick() {
    ++count_;
    if (count_ >= threshold_ || threshold_ <= 0) {
      count_ = 1;
      if (threshold_ > 0) --threshold_;
      return true;
    }
    return false;
  }

 private:
  int count_ = 0;
  int threshold_ = kFirstThreshold;
};

}  // namespace ui
