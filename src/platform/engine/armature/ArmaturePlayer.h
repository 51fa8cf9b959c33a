#pragma once
// ArmaturePlayer: the playhead of an armature, advanced by the armature's update
// (once per frame of the director while the armature runs and is not paused).
//
// Timing: frame i of a movement of n frames at r frames per second is shown from i / r
// to (i + 1) / r seconds after play (at speed scale 1; the scale multiplies each dt).
// The clock starts with the first tick after play. The tick in which the playhead
// reaches frame f sends the events of frame f (and of every frame passed on the way, in
// order); frame 0's go out in the first tick. A pass ends when n / r seconds have passed
// (within 1e-7 frames): a looping movement sends kLoopComplete and starts over with the
// time left; a movement played once stays on its last frame, stops and sends
// kComplete. kStart goes out in the first tick. A long tick runs every pass it covers
// (at most 10 000).
//
// Loop argument of play: kFromData (-1) takes the movement's own setting, 0 plays
// once, any other value loops until stopped. playWithLoopCount plays a given number of
// passes. Tween frames only smooth the change of pose in a renderer; they do not move the
// timeline.
//
// Jumps (gotoAndPlay, gotoAndStop) land on a frame without sending its events; playing
// on sends the events of the frames after it. pause() holds the playhead, resume() goes
// on; stop() ends the movement where it is (no event). Callbacks run under a protected
// call; one that plays another movement or jumps ends the tick's work on the old one.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/armature/ArmatureData.h"

namespace engine::armature {

class Armature;

class ArmaturePlayer {
 public:
  enum class MovementEvent { kStart, kComplete, kLoopComplete };
  using MovementCallback =
      std::function<void(Armature& armature, MovementEvent type, const std::string& movement)>;
  using FrameCallback =
      std::function<void(Armature& armature, const std::string& event, int frame)>;
  static constexpr int kFromData = -1;
  static constexpr int kMaxPassesPerTick = 10000;

  explicit ArmaturePlayer(Armature& owner) : owner_(owner) {}

  // False (and an "error" line) when the armature has no such movement.
  bool play(const std::string& movement, int tweenFrames = kFromData, int loop = kFromData);
  bool playWithIndex(int index, int tweenFrames = kFromData, int loop = kFromData);
  // passes of at least 1.
  bool playWithLoopCount(const std::string& movement, int passes);
  void pause();
  void resume();
  void stop();
  // Frames are kept within the movement.
  void gotoAndPlay(int frame);
  void gotoAndStop(int frame);
  void setSpeedScale(double scale) { speed_ = scale < 0 ? 0 : scale; }
  double getSpeedScale() const { return speed_; }

  void setMovementCallback(MovementCallback cb) { movementCb_ = std::move(cb); }
  void setFrameEventCallback(FrameCallback cb) { frameCb_ = std::move(cb); }

  // The current movement (none before the first play).
  const MovementData* getCurrentMovement() const { return movement_; }
  const std::string& getCurrentMovementName() const;
  int getCurrentFrameIndex() const;
  // Frames of the current movement (0 without one).
  int getFrameCount() const { return movement_ ? movement_->frameCount : 0; }
  // Frames per second of the current movement (0 without one).
  double getFrameRate() const { return movement_ ? movement_->frameRate : 0; }
  int getTweenFrames() const { return tween_; }
  int getMovementCount() const;
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isComplete() const { return complete_; }
  bool isLooping() const { return passes_ == 0; }
  // Seconds into the current pass (at speed 1).
  double getTime() const { return time_; }

  // One tick of the armature's update.
  void update(double dt);

 private:
  bool start(const MovementData* m, int tweenFrames, int passes);
  void jump(int frame, bool pause);
  bool fireMovement(MovementEvent type);
  bool fireFrame(const std::string& event, int frame);

  Armature& owner_;
  const MovementData* movement_ = nullptr;
  double speed_ = 1;
  double time_ = 0;
  int lastFired_ = -1;  // the last frame of this pass whose events went out
  int passes_ = 1;      // passes to play (0: until stopped)
  int passesDone_ = 0;
  int tween_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool complete_ = false;
  bool started_ = false;
  std::uint64_t generation_ = 0;  // changes on every play and jump
  MovementCallback movementCb_;
  FrameCallback frameCb_;
};

}  // namespace engine::armature
