/*
 * Steps a sprite through a list of frame names on a repeating timer. play starts the timer and
 * shows a frame at once; each tick runs step, which shows currentFrame and then advances it, so
 * while playing currentFrame is the next frame and not the visible one. stop, leaving the scene
 * and the destructor all end the timer, and a schedulerID of 0 means that none is running.
 */
#include "display/AnimateSprite.h"

#include <algorithm>

#include "core/Services.h"
#include "display/ArmatureSprite.h"

namespace display {

namespace {

core::TimerMgr* timers() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<core::TimerMgr>() : nullptr;
}

}  // namespace

void AnimateSprite::ctor(std::vector<std::string> list, bool autoplay, int startFrame,
                         double seconds, std::optional<bool> loop) {
  Sprite::ctor();
  frames = std::move(list);
  totalFrames = static_cast<int>(frames.size());
  currentFrame = std::max(1, startFrame);
  // A delay of 0 or less would step every frame of the scheduler; keep the default then.
  delay = seconds > 0 ? seconds : kDefaultDelay;
  isLoop = loop;
  if (autoplay) play();
}

AnimateSprite::~AnimateSprite() {
  if (schedulerID != 0) {
    // The lookup tolerates missing services, as a sprite may be destroyed after them.
    if (auto* t = timers()) t->killTimer(schedulerID);
  }
}

void AnimateSprite::play() {
  isPlay = true;
  if (totalFrames > 1) {
    if (schedulerID == 0) {
      // The timer dies with the sprite (destructor, stop), so it may hold the raw pointer.
      schedulerID = core::timerMgr().startTimer([this](double) { step(); }, delay);
    }
    step();
    setNodeEventHandler([](engine::Node& node, engine::NodeEvent event) {
      if (event == engine::NodeEvent::kExit || event == engine::NodeEvent::kExitTransitionStart)
        static_cast<AnimateSprite&>(node).stop();
    });
  } else if (totalFrames == 1) {
    showFrame(1);
  }
}

void AnimateSprite::step() {
  // There is no frame before the first: a jump below it starts from the first.
  if (currentFrame < 1) currentFrame = 1;
  if (currentFrame > totalFrames) {
    // An absent flag is not equal to false, so it wraps. With 3 frames, showing frame 3 leaves
    // currentFrame at 4; the next tick wraps to 1, or stops when the flag is false.
    if (isLoop == false) {
      stop();
      return;
    }
    currentFrame = 1;
  }
  showFrame(currentFrame);
  ++currentFrame;
}

void AnimateSprite::stop() {
  isPlay = false;
  clearNodeEventHandler();
  if (schedulerID != 0) {
    auto* t = timers();
    schedulerID = t ? t->killTimer(schedulerID) : 0;
  }
}

void AnimateSprite::gotoAndPlay(int frame) {
  currentFrame = frame;
  play();
}

void AnimateSprite::gotoAndStop(int frame) {
  stop();
  // With an empty list this gives 1, which showFrame then ignores.
  currentFrame = std::max(1, std::min(frame, totalFrames));
  showFrame(currentFrame);
}

void AnimateSprite::remove() {
  stop();
  // Leaving the parent may drop the last other reference; this one keeps the object alive until
  // the method returns.
  auto keep = shared_from_this();
  removeFromParent();
}

void AnimateSprite::showFrame(int index) {
  if (index < 1 || index > totalFrames) return;
  setSpriteFrame(frames[static_cast<std::size_t>(index - 1)]);
}

std::vector<std::string> createSpriteFrames(const std::string& pattern, int start, int count,
                                            bool reversed) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    // start 1 and count 3 give 1, 2, 3, or 3, 2, 1 when reversed.
    int n = reversed ? start + count - 1 - i : start + i;
    out.push_back(formatFrameName(pattern, n));
  }
  return out;
}

}  // namespace display
