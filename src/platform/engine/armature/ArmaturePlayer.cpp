/*
 * Runs a clock in seconds over one movement and turns it into a frame index, frame events and
 * movement events. The play functions all end in start, which resets the state; update then moves
 * the clock and fires what it passes. Callbacks may start, stop or jump while update is still
 * running. Each of those raises generation_, and the fire functions return false when it has
 * changed, so that update leaves the new state alone.
 */
#include "platform/engine/armature/ArmaturePlayer.h"

#include <algorithm>
#include <cmath>

#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "platform/engine/armature/Armature.h"

namespace engine::armature {

namespace {

// Seconds times frame rate can land just below a whole frame: 4.99999999 should count as frame 5,
// not 4.
constexpr double kFrameEpsilon = 1e-7;

void logError(std::string_view a, std::string_view b, std::string_view c) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(a, b, c);
}

}  // namespace

const std::string& ArmaturePlayer::getCurrentMovementName() const {
  static const std::string kNone;
  return movement_ ? movement_->name : kNone;
}

int ArmaturePlayer::getMovementCount() const {
  return static_cast<int>(owner_.getArmatureData().movements.size());
}

int ArmaturePlayer::getCurrentFrameIndex() const {
  if (!movement_) return 0;
  double pos = std::floor(time_ * movement_->frameRate + kFrameEpsilon);
  // At the end of a movement the clock stands at its full duration, which for 30 frames gives
  // position 30; the clamp keeps it on the last frame, 29.
  return static_cast<int>(std::clamp(pos, 0.0, static_cast<double>(movement_->frameCount - 1)));
}

bool ArmaturePlayer::play(const std::string& movement, int tweenFrames, int loop) {
  const MovementData* m = owner_.getArmatureData().findMovement(movement);
  if (!m) {
    logError("Armature:", owner_.getArmatureName(), "has no movement named " + movement);
    return false;
  }
  // Here passes of 0 means endless. The loop argument reads the other way round: 0 plays once,
  // kFromData follows the description, and other values repeat without end.
  int passes = loop == kFromData ? (m->loop ? 0 : 1) : (loop == 0 ? 1 : 0);
  return start(m, tweenFrames, passes);
}

bool ArmaturePlayer::playWithIndex(int index, int tweenFrames, int loop) {
  const auto& all = owner_.getArmatureData().movements;
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
    logError("Armature:", owner_.getArmatureName(),
             "has no movement number " + std::to_string(index));
    return false;
  }
  return play(all[static_cast<std::size_t>(index)].name, tweenFrames, loop);
}

bool ArmaturePlayer::playWithLoopCount(const std::string& movement, int passes) {
  const MovementData* m = owner_.getArmatureData().findMovement(movement);
  if (!m) {
    logError("Armature:", owner_.getArmatureName(), "has no movement named " + movement);
    return false;
  }
  // At least 1, because 0 would make start repeat without end.
  return start(m, kFromData, std::max(1, passes));
}

bool ArmaturePlayer::start(const MovementData* m, int tweenFrames, int passes) {
  movement_ = m;
  tween_ = tweenFrames == kFromData ? m->tweenFrames : std::max(0, tweenFrames);
  passes_ = passes;
  passesDone_ = 0;
  time_ = 0;
  // Below frame 0, so that events on the first frame fire too. The start event is not sent from
  // here but from the next update.
  lastFired_ = -1;
  playing_ = true;
  paused_ = false;
  complete_ = false;
  started_ = false;
  ++generation_;
  return true;
}

void ArmaturePlayer::pause() {
  paused_ = true;
}

void ArmaturePlayer::resume() {
  paused_ = false;
}

// Sends no event and keeps the movement and the clock, so the current frame stays readable. A
// resume alone does not continue, because playing_ is off.
void ArmaturePlayer::stop() {
  if (!movement_) return;
  playing_ = false;
  paused_ = false;
  complete_ = true;
  ++generation_;
}

void ArmaturePlayer::jump(int frame, bool pause) {
  if (!movement_) {
    logError("Armature:", owner_.getArmatureName(), "plays no movement to go to a frame of");
    return;
  }
  int f = std::clamp(frame, 0, movement_->frameCount - 1);
  time_ = f / movement_->frameRate;
  // Events up to and including the target count as fired: after a jump to 10, the next ones come
  // from frame 11 on. No start event follows either, since started_ is set below.
  lastFired_ = f;
  playing_ = true;
  paused_ = pause;
  complete_ = false;
  started_ = true;
  ++generation_;
}

void ArmaturePlayer::gotoAndPlay(int frame) {
  jump(frame, false);
}

void ArmaturePlayer::gotoAndStop(int frame) {
  // The movement counts as playing but paused, so resume continues from this frame.
  jump(frame, true);
}

bool ArmaturePlayer::fireMovement(MovementEvent type) {
  if (!movementCb_) return true;
  std::uint64_t g = generation_;
  MovementCallback cb = movementCb_;  // it may replace itself
  std::string name = movement_->name;
  core::protectedCall("armature movement event", [&] { cb(owner_, type, name); });
  // False means the callback changed the playback and the caller must not go on with its old
  // state.
  return generation_ == g;
}

bool ArmaturePlayer::fireFrame(const std::string& event, int frame) {
  if (!frameCb_) return true;
  std::uint64_t g = generation_;
  FrameCallback cb = frameCb_;
  std::string name = event;
  core::protectedCall("armature frame event", [&] { cb(owner_, name, frame); });
  return generation_ == g;
}

void ArmaturePlayer::update(double dt) {
  if (!movement_ || !playing_ || paused_) return;
  if (!started_) {
    started_ = true;
    if (!fireMovement(MovementEvent::kStart)) return;
  }
  time_ += dt * speed_;
  const MovementData& m = *movement_;  // stays alive with the armature's data
  const double frames = m.frameCount;
  // One round per pass touched by this tick. With 10 frames at 10 per second, looping, a step of
  // 1.5 s from the start fires the events of frames 0 to 9, wraps the clock to 0.5 s, then fires
  // those up to frame 5.
  for (int pass = 0; pass < kMaxPassesPerTick; ++pass) {
    double pos = time_ * m.frameRate;
    int current = static_cast<int>(std::clamp(std::floor(pos + kFrameEpsilon), 0.0, frames - 1));
    for (const FrameEventData& e : m.events) {
      if (e.frame <= lastFired_) continue;
      if (e.frame > current) break;
      if (!fireFrame(e.name, e.frame)) return;
    }
    lastFired_ = std::max(lastFired_, current);
    if (pos + kFrameEpsilon < frames) return;
    ++passesDone_;
    if (passes_ == 0 || passesDone_ < passes_) {
      // The end test allows a tiny shortfall, so the difference can fall just below zero. The
      // clock and lastFired_ are reset before the event, so the callback already sees the new
      // pass.
      time_ = std::max(0.0, time_ - m.duration());
      lastFired_ = -1;
      if (!fireMovement(MovementEvent::kLoopComplete)) return;
      continue;
    }
    time_ = m.duration();
    // Set before the event goes out, so the callback finds the movement finished and may start
    // another; nothing is written after it returns.
    playing_ = false;
    complete_ = true;
    fireMovement(MovementEvent::kComplete);
    return;
  }
  time_ = std::fmod(time_, m.duration());  // a tick longer than the cap: the rest is dropped
}

}  // namespace engine::armature
