#pragma once
// Director: the headless engine's one context. It owns the frame scheduler (or drives
// one it is given), the action manager, the event dispatcher, the texture, sprite-frame
// and shader caches and the audio engine, holds the running scene, and advances the
// world one frame per tick(dt), in this fixed order:
//   1. input: queued touches and keys, in the order they were injected;
//   2. scheduler: the frame scheduler's timers, then the timers bound to nodes (nodes in
//      the order their first timer was registered);
//   3. actions;
//   4. next-frame calls (those asked for before this frame began) and finished
//      background texture loads;
//   5. drawing: the running scene's visible nodes, in draw order, into a DrawPass.
// While paused, steps 2 and 3 are skipped.
//
// The composition root owns the one Director; director() reaches it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/ActionManager.h"
#include "platform/engine/AudioEngine.h"
#include "platform/engine/DrawPass.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/GLProgramCache.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"

namespace engine {

class Scene;
class PassDrawer;

// How the design size is fitted to the frame (the device screen):
// - kNoBorder (default): scaled by the larger ratio so the frame is covered; the design
//   size stays the world size and the visible rectangle is the part of it on screen,
//   centred (its origin is positive when a side is cut).
// - kShowAll: scaled by the smaller ratio so the whole design shows, with bars.
// - kFixedHeight / kFixedWidth: the design height (width) is kept and the other side
//   follows the frame's aspect; all of it is visible.
enum class ResolutionPolicy { kNoBorder, kShowAll, kFixedHeight, kFixedWidth };

class Director {
 public:
  static constexpr Size kDesignSize{1136, 640};

  // With an external scheduler the director ticks that one (the composition root keeps
  // it); otherwise it owns its own.
  explicit Director(FrameScheduler* externalScheduler = nullptr);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // The current root's director, or none.
  static Director* current();

  // --- sizes --------------------------------------------------------------------------
  void setDesignResolutionSize(Size design, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return design_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  void setFrameSize(Size frame);
  Size getFrameSize() const { return frame_; }
  // The world size the scenes are laid out in.
  Size getWinSize() const { return winSize_; }
  Size getVisibleSize() const { return visibleSize_; }
  Vec2 getVisibleOrigin() const { return visibleOrigin_; }
  // Frame pixels per world unit.
  double getScaleX() const { return scaleX_; }
  double getScaleY() const { return scaleY_; }

  // --- frame rate ---------------------------------------------------------------------
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return interval_; }
  double getFrameRate() const { return 1.0 / interval_; }

  // --- scenes -------------------------------------------------------------------------
  // The first scene; running one while another runs is a programming error.
  void runWithScene(const std::shared_ptr<Scene>& scene);
  // At once: the old scene exits and is cleaned up, the new one enters.
  void replaceScene(const std::shared_ptr<Scene>& scene);
  const std::shared_ptr<Scene>& getRunningScene() const { return running_; }

  // --- frames -------------------------------------------------------------------------
  void tick(double dt);
  // n frames of the animation interval.
  void tickFrames(int n);
  // Frames of the animation interval until at least the given seconds have passed.
  void advance(double seconds);
  std::uint64_t getTotalFrames() const { return frames_; }
  double getTotalTime() const { return totalTime_; }
  double getDeltaTime() const { return dt_; }
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // The application asked to end.
  void end() { ended_ = true; }
  bool isEnded() const { return ended_; }
  // Runs fn in the next frame's next-frame pass.
  void runNextFrame(std::function<void()> fn);
  // Drops unused textures and sprite frames.
  void purgeCachedData();

  // --- parts --------------------------------------------------------------------------
  FrameScheduler& getScheduler() { return *scheduler_; }
  ActionManager& getActionManager() { return actions_; }
  EventDispatcher& getEventDispatcher() { return events_; }
  TextureCache& getTextureCache() { return textures_; }
  SpriteFrameCache& getSpriteFrameCache() { return spriteFrames_; }
  GLProgramCache& getGLProgramCache() { return programs_; }
  AudioEngine& getAudioEngine() { return audio_; }

  // --- the drawing back end (none: headless) -------------------------------------------
  // Draws render textures for real; it must outlive its use here or be set back to none.
  void setPassDrawer(PassDrawer* drawer) { passDrawer_ = drawer; }
  PassDrawer* getPassDrawer() const { return passDrawer_; }

  // --- what the last frame drew -------------------------------------------------------
  const DrawPass& getLastDrawPass() const { return lastPass_; }
  std::size_t getDrawnNodeCount() const { return lastPass_.count(); }

  // --- input (the test and platform side) ----------------------------------------------
  // Locations in world space. Events wait for the next frame's input step. A began for a
  // touch id that is down, or a phase for one that is not, is dropped with an "error"
  // line.
  void injectTouchBegan(int id, Vec2 at);
  void injectTouchMoved(int id, Vec2 at);
  void injectTouchEnded(int id, Vec2 at);
  void injectTouchCancelled(int id, Vec2 at);
  // Began and ended at one point in the same frame.
  void injectTap(Vec2 at, int id = 0);
  void injectKeyPressed(KeyCode key);
  void injectKeyReleased(KeyCode key);
  // Press and release of the back key.
  void injectBackKey();

  // --- for nodes ----------------------------------------------------------------------
  // The frame whose timer pass runs now, or 0 outside it.
  std::uint64_t timerPassFrame() const { return timerPass_; }
  const std::shared_ptr<void>& timerToken() const { return timerToken_; }
  void registerTimerNode(const NodePtr& node);

 private:
  struct Input {
    enum class Kind { kBegan, kMoved, kEnded, kCancelled, kKeyDown, kKeyUp } kind;
    int id = 0;
    Vec2 at;
    KeyCode key = KeyCode::kNone;
  };
  void updateResolution();
  void processInput();
  void tickNodeTimers(double dt);
  void drawScene();

  std::unique_ptr<FrameScheduler> ownScheduler_;
  FrameScheduler* scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
  TextureCache textures_;
  SpriteFrameCache spriteFrames_{textures_};
  GLProgramCache programs_;
  AudioEngine audio_;

  Size design_ = kDesignSize;
  Size frame_ = kDesignSize;
  ResolutionPolicy policy_ = ResolutionPolicy::kNoBorder;
  Size winSize_ = kDesignSize;
  Size visibleSize_ = kDesignSize;
  Vec2 visibleOrigin_;
  double scaleX_ = 1, scaleY_ = 1;

  double interval_ = 1.0 / 60;
  std::uint64_t frames_ = 0;
  double totalTime_ = 0;
  double dt_ = 0;
  bool paused_ = false;
  bool ended_ = false;
  std::uint64_t timerPass_ = 0;

  std::vector<std::function<void()>> nextFrame_, dueNow_;
  std::vector<Input> input_;
  std::map<int, Touch> touches_;
  std::shared_ptr<void> timerToken_ = std::make_shared<int>(0);
  std::vector<std::weak_ptr<Node>> timerNodes_;
  DrawPass lastPass_;
  PassDrawer* passDrawer_ = nullptr;
  std::shared_ptr<Scene> running_;  // last: the scene goes before the parts it used
};

// The root's director (a programming error when none is loaded).
Director& director();
ActionManager& actionManager();
EventDispatcher& eventDispatcher();

}  // namespace engine
