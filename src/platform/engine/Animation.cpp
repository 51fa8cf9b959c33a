/*
 * Plays a list of sprite frames on a Sprite as a timed action. Each frame has a length in delay
 * units, which Animate turns into start times between 0 and 1 within one loop. As time advances,
 * update() shows the frames that have come due, and stop() can put back what the sprite showed at
 * the start.
 */
#include "platform/engine/Animation.h"

#include <cmath>

#include "core/Assert.h"
#include "platform/engine/Sprite.h"

namespace engine {

std::shared_ptr<Animation> Animation::create(const std::vector<SpriteFramePtr>& frames,
                                             double delayPerUnit, unsigned loops) {
  std::vector<AnimationFrame> list;
  for (const auto& f : frames) list.push_back({f, 1});
  return create(std::move(list), delayPerUnit, loops);
}

std::shared_ptr<Animation> Animation::create(std::vector<AnimationFrame> frames,
                                             double delayPerUnit, unsigned loops) {
  auto a = std::make_shared<Animation>();
  for (auto& f : frames) core::gcAssert(f.frame != nullptr, "Animation: null sprite frame");
  a->frames_ = std::move(frames);
  a->setDelayPerUnit(delayPerUnit);
  a->setLoops(loops);
  return a;
}

void Animation::addSpriteFrame(SpriteFramePtr frame, double delayUnits) {
  core::gcAssert(frame != nullptr, "Animation: null sprite frame");
  frames_.push_back({std::move(frame), delayUnits});
}

double Animation::getTotalDelayUnits() const {
  double units = 0;
  for (const auto& f : frames_) units += f.delayUnits;
  return units;
}

std::shared_ptr<Animate> Animate::create(AnimationPtr animation) {
  return std::make_shared<Animate>(std::move(animation));
}

// The comma operator runs the null check before animation is read for the duration; the pointer is
// moved into the member only after the base is built.
Animate::Animate(AnimationPtr animation)
    : ActionInterval((core::gcAssert(animation != nullptr, "Animate: null animation"),
                      animation->getDuration() * animation->getLoops())),
      animation_(std::move(animation)) {
  double total = animation_->getTotalDelayUnits();
  double units = 0;
  for (const auto& f : animation_->getFrames()) {
    // A split is the share of the loop that passes before the frame: units 1, 2, 1 give 0, 0.25,
    // 0.75. With no units at all every split is 0, so the first update runs through to the last
    // frame.
    splits_.push_back(total > 0 ? units / total : 0);
    units += f.delayUnits;
  }
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  auto* sprite = dynamic_cast<Sprite*>(target);
  original_ = sprite ? sprite->getSpriteFrame() : nullptr;
  originalTexture_ = sprite ? sprite->getTexture() : nullptr;
  originalRect_ = sprite ? sprite->getTextureRect() : Rect{};
  next_ = 0;
  executedLoops_ = 0;
  current_ = -1;
}

void Animate::stop() {
  if (auto* sprite = dynamic_cast<Sprite*>(target_);
      sprite && animation_->getRestoreOriginalFrame()) {
    if (original_) {
      sprite->setSpriteFrame(original_);
    } else {
      sprite->setTexture(originalTexture_);  // none: back to the empty sprite
      if (originalTexture_) sprite->setTextureRect(originalRect_);
    }
  }
  ActionInterval::stop();
}

void Animate::update(double t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (!sprite) return;
  if (t < 1) {
    // With 3 loops, t = 0.5 becomes 1.5: loop 1, halfway through. At t = 1 this is skipped, as the
    // remainder would be 0 and the last frames would not be reached.
    t *= animation_->getLoops();
    auto loop = static_cast<unsigned>(t);
    // A new loop starts again from the first frame; frames still due in the old one are dropped.
    if (loop > executedLoops_) {
      next_ = 0;
      executedLoops_ = loop;
    }
    t = std::fmod(t, 1.0);
  }
  const auto& frames = animation_->getFrames();
  for (std::size_t i = next_; i < frames.size(); ++i) {
    if (splits_[i] > t + kActionTimeEpsilon) break;  // a frame due now is not missed by rounding
    sprite->setSpriteFrame(frames[i].frame);
    current_ = static_cast<int>(i);
    next_ = i + 1;
  }
}

// Each frame keeps its own units, so splits are worked out afresh: units 1, 3 start at 0 and 0.25,
// reversed at 0 and 0.75.
ActionPtr Animate::reverse() const {
  std::vector<AnimationFrame> frames(animation_->getFrames().rbegin(),
                                     animation_->getFrames().rend());
  auto a =
      Animation::create(std::move(frames), animation_->getDelayPerUnit(), animation_->getLoops());
  // create() takes no restore flag, so it is copied separately.
  a->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return create(a);
}

}  // namespace engine
