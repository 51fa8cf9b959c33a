/*
 * Runs the world frame by frame and fits the design size to the screen. tick() is the centre:
 * injected events and next-frame calls wait in queues until it takes them, and each queue is
 * swapped or moved out before its handlers run, so work they add waits for a later frame. Scene
 * switches happen at once, even in the middle of a tick. Changing the frame or design size goes
 * through updateResolution(), which derives the scales and visible area again.
 */
#include "platform/engine/Director.h"

#include <algorithm>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "platform/engine/Scene.h"

namespace engine {

namespace {
// Without a root or a log manager the message is dropped silently, so input handling also works
// with no logging set up.
void logError(std::string_view text, int id) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(text, id);
}
}  // namespace

// The second initialiser reads the pointer made by the first, so ownScheduler_ must stay declared
// before scheduler_ in the class.
Director::Director(FrameScheduler* external)
    : ownScheduler_(external ? nullptr : std::make_unique<FrameScheduler>()),
      scheduler_(external ? external : ownScheduler_.get()) {
  updateResolution();
}

Director::~Director() {
  // The services the scene's handlers would reach are going or gone: the scene is only
  // marked stopped, without exit notices.
  if (running_) running_->markStopped();
}

Director* Director::current() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<Director>() : nullptr;
}

// --- sizes -----------------------------------------------------------------------------

void Director::setDesignResolutionSize(Size design, ResolutionPolicy policy) {
  core::gcAssert(design.width > 0 && design.height > 0,
                 "Director: the design size must not be empty");
  design_ = design;
  policy_ = policy;
  updateResolution();
}

void Director::setFrameSize(Size frame) {
  core::gcAssert(frame.width > 0 && frame.height > 0, "Director: the frame size must not be empty");
  frame_ = frame;
  updateResolution();
}

// Example: a 1024x768 frame with the 1136x640 design gives sx of about 0.901 and sy of 1.2.
// kNoBorder scales by 1.2, so about 853x640 is visible with its origin near (141, 0). kShowAll
// scales by 0.901 and shows the whole design. kFixedHeight makes the world about 853x640, and
// kFixedWidth makes it 1136x852. Both sizes must be above 0, which the setters assert, since they
// are divided by here.
void Director::updateResolution() {
  double sx = frame_.width / design_.width, sy = frame_.height / design_.height;
  visibleOrigin_ = {};
  switch (policy_) {
    case ResolutionPolicy::kNoBorder: {
      double s = std::max(sx, sy);
      scaleX_ = scaleY_ = s;
      winSize_ = design_;
      visibleSize_ = {frame_.width / s, frame_.height / s};
      visibleOrigin_ = {(design_.width - visibleSize_.width) / 2,
                        (design_.height - visibleSize_.height) / 2};
      break;
    }
    case ResolutionPolicy::kShowAll: {
      double s = std::min(sx, sy);
      scaleX_ = scaleY_ = s;
      winSize_ = visibleSize_ = design_;
      break;
    }
    case ResolutionPolicy::kFixedHeight:
      scaleX_ = scaleY_ = sy;
      winSize_ = visibleSize_ = {frame_.width / sy, design_.height};
      break;
    case ResolutionPolicy::kFixedWidth:
      scaleX_ = scaleY_ = sx;
      winSize_ = visibleSize_ = {design_.width, frame_.height / sx};
      break;
  }
}

void Director::setAnimationInterval(double seconds) {
  core::gcAssert(seconds > 0, "Director: the animation interval must be above 0");
  interval_ = seconds;
}

// --- scenes ----------------------------------------------------------------------------

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
  core::gcAssert(scene != nullptr, "Director::runWithScene: null scene");
  core::gcAssert(!running_, "Director::runWithScene: a scene runs already (replaceScene switches)");
  core::gcAssert(scene->getParent() == nullptr, "Director::runWithScene: a scene has no parent");
  // Set before the enter calls, so that code run by them already finds this scene through
  // getRunningScene().
  running_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene) {
  core::gcAssert(scene != nullptr, "Director::replaceScene: null scene");
  if (!running_) {
    runWithScene(scene);
    return;
  }
  if (scene == running_) return;
  core::gcAssert(scene->getParent() == nullptr, "Director::replaceScene: a scene has no parent");
  // The local pointer keeps the old scene alive through its exit and cleanup calls once running_
  // points to the new one. During those calls getRunningScene() already returns the new scene.
  std::shared_ptr<Scene> old = running_;
  running_ = scene;
  old->onExitTransitionDidStart();
  old->onExit();
  old->cleanup();
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

// --- frames ----------------------------------------------------------------------------

void Director::runNextFrame(std::function<void()> fn) {
  core::gcAssert(static_cast<bool>(fn), "Director::runNextFrame: empty callback");
  nextFrame_.push_back(std::move(fn));
}

void Director::tick(double dt) {
  if (dt < 0) dt = 0;
  ++frames_;
  dt_ = dt;
  // Taken before input, timers and actions run: a runNextFrame() call made by any of them lands in
  // nextFrame_ and waits for the next tick.
  dueNow_.insert(dueNow_.end(), std::make_move_iterator(nextFrame_.begin()),
                 std::make_move_iterator(nextFrame_.end()));
  nextFrame_.clear();
  textures_.beginFrame();

  processInput();
  if (!paused_) {
    timerPass_ = frames_;  // node timers made from here on start with the next frame
    scheduler_->tick(dt);
    tickNodeTimers(dt);
    timerPass_ = 0;
    actions_.update(dt);
  }
  std::vector<std::function<void()>> due;
  due.swap(dueNow_);
  for (auto& fn : due) core::protectedCall("next frame", fn);
  textures_.completeDue();
  drawScene();
  // Time also adds up while paused, so advance() still comes to its end then. Code run during the
  // frame sees the total without this frame's dt.
  totalTime_ += dt;
}

void Director::tickFrames(int n) {
  for (int i = 0; i < n; ++i) tick(interval_);
}

void Director::advance(double seconds) {
  // The epsilon absorbs rounding in the summed intervals: a total that falls short of the end by
  // less than it does not cost one more frame.
  double end = totalTime_ + seconds;
  while (totalTime_ + kActionTimeEpsilon < end) tick(interval_);
}

void Director::registerTimerNode(const NodePtr& node) {
  timerNodes_.push_back(node);
}

void Director::tickNodeTimers(double dt) {
  // A timer may register further nodes, which grows the vector. The fixed count leaves those for
  // the next frame, and indexing stays valid when the storage moves. The locked pointer keeps each
  // node alive while its timers run.
  std::size_t n = timerNodes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    NodePtr node = timerNodes_[i].lock();
    if (!node || !node->isRunning() || node->isPaused() || node->timers_.empty()) continue;
    node->tickTimers(dt, frames_);
  }
  // Pruning waits until the loop is done, so no index shifts under it. Dead nodes and nodes
  // without timers go; paused or stopped nodes that still have timers stay listed.
  std::erase_if(timerNodes_, [](const std::weak_ptr<Node>& w) {
    NodePtr node = w.lock();
    if (!node) return true;
    if (!node->timers_.empty()) return false;
    node->timerHome_.reset();  // it registers again with its next timer
    return true;
  });
}

void Director::drawScene() {
  // Reset even when no scene runs, so that the drawn node count is then 0 and not left over from
  // an earlier frame.
  lastPass_ = DrawPass();
  if (!running_) return;
  running_->walkDrawOrder(AffineTransform::identity(),
                          [this](Node& n, const AffineTransform& world) {
                            lastPass_.addNode(n, world);
                            n.draw(lastPass_, world);
                          },
                          lastPass_);
}

void Director::purgeCachedData() {
  spriteFrames_.removeUnusedSpriteFrames();
  textures_.removeUnusedTextures();
}

// --- input -----------------------------------------------------------------------------

void Director::injectTouchBegan(int id, Vec2 at) {
  input_.push_back({Input::Kind::kBegan, id, at});
}
void Director::injectTouchMoved(int id, Vec2 at) {
  input_.push_back({Input::Kind::kMoved, id, at});
}
void Director::injectTouchEnded(int id, Vec2 at) {
  input_.push_back({Input::Kind::kEnded, id, at});
}
void Director::injectTouchCancelled(int id, Vec2 at) {
  input_.push_back({Input::Kind::kCancelled, id, at});
}

void Director::injectTap(Vec2 at, int id) {
  injectTouchBegan(id, at);
  injectTouchEnded(id, at);
}

void Director::injectKeyPressed(KeyCode key) {
  input_.push_back({Input::Kind::kKeyDown, 0, {}, key});
}
void Director::injectKeyReleased(KeyCode key) {
  input_.push_back({Input::Kind::kKeyUp, 0, {}, key});
}

void Director::injectBackKey() {
  injectKeyPressed(KeyCode::kBack);
  injectKeyReleased(KeyCode::kBack);
}

void Director::processInput() {
  std::vector<Input> events;
  // Events injected by a handler go into the emptied queue and wait for the next frame. The scene
  // is held for the whole batch: if a handler replaces it, the remaining events are still
  // dispatched with the old one.
  events.swap(input_);
  NodePtr scene = running_;
  for (const Input& e : events) {
    switch (e.kind) {
      case Input::Kind::kBegan: {
        // An id stays in touches_ from its began to its ended or cancelled, so a second began with
        // id 0 is dropped until the first touch is over.
        if (touches_.count(e.id)) {
          logError("Director: touch began while it is down, dropped:", e.id);
          break;
        }
        Touch& t = touches_.emplace(e.id, Touch(e.id, e.at)).first->second;
        events_.dispatchTouchBegan(t, scene);
        break;
      }
      case Input::Kind::kMoved:
      case Input::Kind::kEnded:
      case Input::Kind::kCancelled: {
        auto it = touches_.find(e.id);
        if (it == touches_.end()) {
          logError("Director: touch phase for a touch that is not down, dropped:", e.id);
          break;
        }
        it->second.moveTo(e.at);
        if (e.kind == Input::Kind::kMoved) {
          events_.dispatchTouchMoved(it->second);
        } else {
          // The touch is copied and its id freed before dispatch, so handlers get a valid object
          // that no longer depends on the map entry.
          Touch t = it->second;
          touches_.erase(it);
          if (e.kind == Input::Kind::kEnded) {
            events_.dispatchTouchEnded(t);
          } else {
            events_.dispatchTouchCancelled(t);
          }
        }
        break;
      }
      case Input::Kind::kKeyDown:
        events_.dispatchKey(e.key, true, scene);
        break;
      case Input::Kind::kKeyUp:
        events_.dispatchKey(e.key, false, scene);
        break;
    }
  }
}

Director& director() {
  return core::use<Director>();
}
ActionManager& actionManager() {
  return director().getActionManager();
}
EventDispatcher& eventDispatcher() {
  return director().getEventDispatcher();
}

}  // namespace engine
