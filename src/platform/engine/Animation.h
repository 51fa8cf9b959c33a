#pragma once
// Frame animation: a list of sprite frames, each shown for its delay units times the
// delay per unit, played a number of loops. Animate runs one on a Sprite (on any other
// node it does nothing); with restore-original-frame set, the sprite gets back the frame
// it had when the action stops after finishing.
#include <memory>
#include <vector>

#include "platform/engine/ActionInterval.h"
#include "platform/engine/SpriteFrameCache.h"

namespace engine {

struct AnimationFrame {
  SpriteFramePtr frame;
  double delayUnits = 1;
};

class Animation {
 public:
  static std::shared_ptr<Animation> create(const std::vector<SpriteFramePtr>& frames,
                                           double delayPerUnit, unsigned loops = 1);
  static std::shared_ptr<Animation> create(std::vector<AnimationFrame> frames, double delayPerUnit,
                                           unsigned loops = 1);

  void addSpriteFrame(SpriteFramePtr frame, double delayUnits = 1);
  const std::vector<AnimationFrame>& getFrames() const { return frames_; }
  void setDelayPerUnit(double d) { delay_ = d < 0 ? 0 : d; }
  double getDelayPerUnit() const { return delay_; }
  void setLoops(unsigned n) { loops_ = n == 0 ? 1 : n; }
  unsigned getLoops() const { return loops_; }
  void setRestoreOriginalFrame(bool on) { restore_ = on; }
  bool getRestoreOriginalFrame() const { return restore_; }
  double getTotalDelayUnits() const;
  // One loop's length.
  double getDuration() const { return getTotalDelayUnits() * delay_; }

 private:
  std::vector<AnimationFrame> frames_;
  double delay_ = 0;
  unsigned loops_ = 1;
  bool restore_ = false;
};

using AnimationPtr = std::shared_ptr<Animation>;

class Animate : public ActionInterval {
 public:
  static std::shared_ptr<Animate> create(AnimationPtr animation);
  explicit Animate(AnimationPtr animation);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override { return create(animation_); }
  // The frames in the opposite order.
  ActionPtr reverse() const override;
  const AnimationPtr& getAnimation() const { return animation_; }
  // The index of the frame shown last, or -1 before the first.
  int getCurrentFrameIndex() const { return current_; }

 private:
  AnimationPtr animation_;
  std::vector<double> splits_;  // the start of each frame within one loop, 0 to 1
  SpriteFramePtr original_;
  TexturePtr originalTexture_;
  Rect originalRect_;
  std::size_t next_ = 0;
  unsigned executedLoops_ = 0;
  int current_ = -1;
};

}  // namespace engine
