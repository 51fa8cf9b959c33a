#pragma once
// AnimateSprite: a sprite that steps through a list of sprite frames on a timer (chat
// emoticons, battle backdrop loops). It stops by itself when its node leaves the scene or
// starts its exit transition, and its timer never outlives it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TimerMgr.h"
#include "display/Node.h"

namespace display {

class AnimateSprite : public Sprite {
 public:
  static constexpr double kDefaultDelay = 1.0 / 12;

  // frames: sprite-frame names, shown from startFrame (from 1); an absent loop flag loops.
  static std::shared_ptr<AnimateSprite> create(std::vector<std::string> frames,
                                               bool autoplay = false, int startFrame = 1,
                                               double delay = kDefaultDelay,
                                               std::optional<bool> loop = std::nullopt) {
    return createNode<AnimateSprite>(std::move(frames), autoplay, startFrame, delay, loop);
  }
  void ctor(std::vector<std::string> frames, bool autoplay = false, int startFrame = 1,
            double delay = kDefaultDelay, std::optional<bool> loop = std::nullopt);
  ~AnimateSprite() override;
  const char* typeName() const override { return "AnimateSprite"; }

  void play();
  void stop();
  void gotoAndPlay(int frame);
  void gotoAndStop(int frame);
  // Stops and leaves the parent.
  void remove();
  // Shows frame index (from 1); an index outside the list shows nothing new.
  void showFrame(int index);
  int getCurrentFrame() const { return currentFrame; }
  int getTotalFrames() const { return totalFrames; }

  std::vector<std::string> frames;
  bool isPlay = false;
  std::optional<bool> isLoop;
  int currentFrame = 1;  // the next frame to show
  int totalFrames = 0;
  double delay = kDefaultDelay;
  core::TimerId schedulerID = 0;

 protected:
  AnimateSprite() = default;

 private:
  void step();
};

// pattern % i for i = start .. start + count - 1, or from the last down when reversed.
std::vector<std::string> createSpriteFrames(const std::string& pattern, int start, int count,
                                            bool reversed = false);

}  // namespace display
