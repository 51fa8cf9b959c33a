/*
 * Switches named game scenes on one lasting engine scene, keeps a stack of names as the way back,
 * and fits the frame rate to the scene and to touch activity. Entering, pushing and leaving share
 * their steps: look up the music, close the old scene, make the top of the stack current, then
 * start its music. Between closing and that step current_scene_ is null, which makeTopCurrent
 * asserts. Showing a scene dispatches SceneShow, which the manager also hears itself to start
 * story and tutorial before it dispatches SceneShows.
 */
#include "manager/SceneMgr.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/Debug.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "manager/ActionMgr.h"
#include "manager/LoadMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/CopyInfo.h"
#include "manager/ports/SceneUi.h"
#include "manager/ports/StoryTutorial.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"

namespace manager {

namespace {

void trail(std::string_view text) {
  if (auto* trailMgr = core::Services::current().find<ActionMgr>()) trailMgr->save("scene", text);
}

// Events of a switch are dispatched under a protected call: a failing listener must not
// leave the switch half done.
void dispatch(std::string_view event, const std::string& name) {
  core::protectedCall(std::string("SceneMgr dispatch ") + std::string(event) + " " + name,
                      [&] { core::eventMgr().dispatch(event, core::Value(name)); });
}

// A missing argument reads as empty text, so "scene enter" without a name looks up the empty name
// in switchTo.
std::string argText(const core::Command::Args& args, std::size_t i) {
  return i < args.size() ? args[i].toText() : std::string();
}

// Drops the scene name and leaves the arguments for onShow. The empty test keeps begin() + 1 from
// running past the end.
core::Command::Args tailArgs(const core::Command::Args& args) {
  return args.empty() ? core::Command::Args{} : core::Command::Args(args.begin() + 1, args.end());
}

}  // namespace

SceneMgr& sceneMgr() {
  return core::use<SceneMgr>();
}

// ---- the scenes of this module -----------------------------------------------------------

void CommonScene::ctor() {
  // Capturing the bare this is enough, as the scene owns the function; a shared pointer would make
  // the scene own itself.
  onShow = [this](const Args& args) {
    bool useDefault = args.empty() || args[0].isNil();
    std::string path;
    if (useDefault) {
      char buf[64];
      std::snprintf(buf, sizeof buf, kDefaultImage, 0);
      path = buf;
      if (auto* pools = core::Services::current().find<LoadMgr>()) {
        // The owner name must equal the scene name, since releaseIfGone releases by scene name
        // once "common" has left the stack.
        pools->loadImage(path, LoadMgr::MANUAL, "common");
      }
    } else {
      path = args[0].toText();
    }
    if (path.empty()) return;
    auto sprite = engine::Sprite::create(path);
    auto& director = engine::director();
    engine::Vec2 origin = director.getVisibleOrigin();
    engine::Size size = director.getVisibleSize();
    // The middle of the visible area, whose origin need not be zero: origin (0, 60) with size 640
    // by 960 gives (320, 540).
    sprite->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    addChild(sprite);
    img_bg = sprite;
  };
  onClose = [this] {
    // img_bg is null when the scene was shown with an empty path.
    if (img_bg) img_bg->removeFromParent();
    img_bg.reset();
  };
}

void TestScene::ctor() {
  onShow = [this](const Args&) {
    display::UIMgr::addTouchBegin(
        shared_from_this(), [](const display::TouchArgs&) { core::command().run("scene leave"); });
  };
}

// ---- construction ----------------------------------------------------------------------

const std::map<std::string, int, std::less<>>& SceneMgr::FRAME_MAP() {
  // "default" must stay in the table, as doSetFrameRate reads it with at() for names that have no
  // entry. std::less<> allows lookups by string_view without building a string.
  static const std::map<std::string, int, std::less<>> rates{
      {"back", 10},  {"copy", 20}, {"copyUI", 20}, {"default", 24},
      {"fight", 24}, {"idle", 10}, {"main", 24},
  };
  return rates;
}

SceneMgr::SceneMgr() {
  auto& cmd = core::command();
  cmd.bind("scene enter", [this](const Args& a) {
    enterScene(argText(a, 0), tailArgs(a));
    return core::Value();
  });
  cmd.bind("scene leave", [this](const Args& a) {
    leaveScene(a);
    return core::Value();
  });
  // Kept as a member because the destructor must hand the same handler back to remove it.
  onSceneShow_ = core::EventMgr::handler(
      [this](const core::Value& data, const core::EventName&) { onSceneShow(data.toText()); });
  core::eventMgr().addListener(core::EventType::SceneShow, onSceneShow_, std::nullopt,
                               core::EventMgr::HIGHER);
  // After a logout the next scene shown other than "opening" starts the tutorial data again.
  events_ = {{core::EventType::UserLogout,
              core::EventMgr::handler(
                  [this](const core::Value&, const core::EventName&) { isInduct_ = false; })}};
  core::eventMgr().addList(events_);
}

// The commands, listeners and timers registered here capture this, so they must go before the
// object does. Each service is looked up with find and skipped when it is no longer there.
SceneMgr::~SceneMgr() {
  auto& root = core::Services::current();
  if (auto* cmd = root.find<core::Command>()) {
    cmd->unbind("scene enter");
    cmd->unbind("scene leave");
  }
  if (auto* events = root.find<core::EventMgr>()) {
    events->removeListener(core::EventType::SceneShow, onSceneShow_);
    events->removeList(events_);
    events->removeList(appEvents_);
  }
  if (auto* timers = root.find<core::TimerMgr>()) {
    timers->killTimer(fps_timer_);
    timers->removeTimeFun(this);
  }
}

void SceneMgr::registerBuiltinScenes() {
  insertScene("common", CommonScene::create());
  insertScene("test", TestScene::create());
}

void SceneMgr::insertScene(const std::string& name, std::shared_ptr<GameScene> scene) {
  core::gcAssert(scene != nullptr, "insertScene: no scene");
  // Claimed before anything is stored, so a refused second registration leaves the first scene in
  // place.
  owners_.claim(name);
  scene->name = name;
  data_[name] = std::move(scene);
}

void SceneMgr::removeScene(std::string_view name) {
  // A scene on the stack is the way back of a later leave: it must stay.
  core::gcAssert(!hasScene(name), "removeScene: the scene is on the stack");
  if (auto it = data_.find(name); it != data_.end()) data_.erase(it);
  owners_.release(name);
}

std::shared_ptr<GameScene> SceneMgr::registeredScene(std::string_view name) const {
  auto it = data_.find(name);
  return it == data_.end() ? nullptr : it->second;
}

std::vector<std::string> SceneMgr::sceneNames() const {
  std::vector<std::string> names;
  names.reserve(data_.size());
  for (const auto& [name, scene] : data_) names.push_back(name);
  return names;
}

// ---- layers and the base scene ---------------------------------------------------------

engine::NodePtr SceneMgr::getLayer(int index) {
  core::gcAssert(index >= LAYER_SCENE && index <= LAYER_MAX, "SceneMgr.getLayer: no such layer");
  auto& layer = layers_[index];
  if (!layer) {
    layer = engine::Node::create();
    layer->setContentSize(engine::director().getVisibleSize());
    layer->setTag(index);
    layer->setLocalZOrder(index);
  }
  // A layer asked for before the base scene exists is made without a parent; the next call after
  // set-up attaches it.
  if (baseScene_ && !layer->getParent()) baseScene_->addChild(layer, index, index);
  return layer;
}

void SceneMgr::setUpBaseScene() {
  auto& director = engine::director();
  baseScene_ = engine::Scene::create();
  // runWithScene is meant for the very first scene, so a director that already runs one gets a
  // replacement instead.
  if (director.getRunningScene()) {
    director.replaceScene(baseScene_);
  } else {
    director.runWithScene(baseScene_);
  }
  // Makes the remaining layers and attaches those made earlier, before the window code below is
  // given its two.
  for (int i = LAYER_SCENE; i <= LAYER_MAX; ++i) getLayer(i);

  auto& windows = ports::sceneWindows();
  windows.setWinLayer(getLayer(LAYER_WINDOW));
  windows.setUpLayer(getLayer(LAYER_UP_WINDOW));

  auto back = ports::backButtonHost().init();
  if (back && !back->getParent()) getLayer(LAYER_BACK)->addChild(back);

  watchTouches(getLayer(LAYER_BACK));

  // Bound here and not in the constructor, so until the base scene is built these two events
  // change neither music nor frame rate through this manager.
  appEvents_ = {
      {core::EventType::EnterBackground,
       core::EventMgr::handler(
           [this](const core::Value&, const core::EventName&) { onEnterBackground(); })},
      {core::EventType::EnterForeground,
       core::EventMgr::handler(
           [this](const core::Value&, const core::EventName&) { onEnterForeground(); })},
  };
  core::eventMgr().addList(appEvents_);
}

// The touch watcher: it never swallows, so windows and scenes under it still get every
// touch.
void SceneMgr::watchTouches(const engine::NodePtr& layer) {
  layer->setContentSize(engine::director().getVisibleSize());
  display::UIMgr::registerScriptHandler(
      layer,
      [this](const display::TouchArgs& t) {
        if (t.touch) touchBegan_ = t.touch->getLocation();
        resetIdle();
      },
      display::UIMgr::Phase::kBegan, true);
  display::UIMgr::registerScriptHandler(
      layer,
      [this](const display::TouchArgs& t) {
        if (!t.touch) return;
        engine::Vec2 at = t.touch->getLocation();
        // Measured from where the touch began, for each axis alone, so a slow drag adds up while a
        // shaky tap does not count. Were FUZZY_VAR 10, a touch begun at (100, 100) would keep the
        // tips at (109, 109) and hide them at (111, 100).
        if (std::abs(at.x - touchBegan_.x) > core::Config::FUZZY_VAR ||
            std::abs(at.y - touchBegan_.y) > core::Config::FUZZY_VAR) {
          core::protectedCall("SceneMgr hideTips", [] { ports::tipsHider().hideTips(); });
        }
      },
      display::UIMgr::Phase::kMoved);
  // Moves do not reset the idle time, so a finger held past the threshold lets the idle rate set
  // in; lifting it brings the scene's rate back.
  auto reset = [this](const display::TouchArgs&) { resetIdle(); };
  display::UIMgr::registerScriptHandler(layer, reset, display::UIMgr::Phase::kEnded);
  display::UIMgr::registerScriptHandler(layer, reset, display::UIMgr::Phase::kCanceled);
}

void SceneMgr::setSceneTouch(bool flag) {
  if (!flag) {
    if (!lockLayer_) {
      lockLayer_ = engine::Layer::create();
      lockLayer_->setContentSize(engine::director().getVisibleSize());
    }
    if (!lockLayer_->getParent()) getLayer(LAYER_LOCK)->addChild(lockLayer_);
    // Takes and swallows every touch on it (listening again after a removal).
    display::UIMgr::addTouchBegin(lockLayer_, {});
    return;
  }
  // Only taken off its parent: lockLayer_ keeps the layer for the next lock. Unlocking when
  // nothing is locked does nothing.
  if (lockLayer_ && lockLayer_->getParent()) lockLayer_->removeFromParent();
}

// ---- switching -------------------------------------------------------------------------

std::optional<std::string> SceneMgr::sceneMusic(std::string_view name) {
  return soundMgr().getSceneMusic(name);
}

void SceneMgr::closeCurrentScene() {
  if (!current_scene_) return;
  auto scene = current_scene_;
  const std::string name = scene->name;
  prev_scene_name_ = name;
  // Cleared before the handlers below run, so a leaveScene called from one of them returns at
  // once. The local pointer keeps the scene at hand for the rest of the close.
  current_scene_.reset();

  auto& windows = ports::sceneWindows();
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass closes what the first one's onClose handlers opened.
    core::protectedCall("SceneMgr removeAllWindow", [&] { windows.removeAllWindow(); });
  }
  // Windows still open after both passes are only logged; the switch goes on.
  for (const auto& node : getLayer(LAYER_WINDOW)->getChildren()) {
    core::logMgr().error("切换场景的时候，没有被关闭的窗口", windows.winNameOf(*node));
  }
  getLayer(LAYER_EFFECT)->removeAllChildren();

  // A scene that was pushed but never shown has no parent, so its onClose is skipped; SceneClose
  // is dispatched for it all the same.
  if (scene->getParent()) {
    if (scene->onClose) core::protectedCall("SceneMgr onClose " + name, scene->onClose);
    scene->removeFromParent();
  }
  trail("close " + name);
  dispatch(core::EventType::SceneClose, name);
}

void SceneMgr::makeTopCurrent(bool show, const Args& args) {
  core::gcAssert(current_scene_ == nullptr, "上一个场景没有退出");
  if (queue_.empty()) return;
  // Found for names on the stack, because switchTo pushes registered names only and removeScene
  // refuses a name that is on the stack.
  current_scene_ = registeredScene(queue_.back());
  // Without show the scene is current but not yet on the scene layer, and its onShow waits for a
  // call of showCurrentScene.
  if (show) showCurrentScene(args);
}

void SceneMgr::showCurrentScene(const Args& args) {
  if (!current_scene_) return;
  core::gcAssert(static_cast<bool>(current_scene_->onShow), "scene must include onShow method!");
  // onShow may itself switch scenes and change current_scene_, so the rest works on this copy and
  // its name.
  auto scene = current_scene_;
  const std::string name = scene->name;
  trail("show " + name);
  // Showing a scene again runs its onShow once more but does not add it a second time.
  if (!scene->getParent()) getLayer(LAYER_SCENE)->addChild(scene);

  auto* dbg = core::Services::current().find<core::Debug>();
  const std::string mark = "SceneMgr show " + name;
  if (dbg) {
    dbg->clearTime();
    dbg->resetTime(mark);
  }
  core::protectedCall("SceneMgr onShow " + name, [&] { scene->onShow(args); });
  if (dbg) dbg->showTime(mark);

  // Comes after onShow, so listeners find the scene already set up; it is sent even when onShow
  // failed.
  dispatch(core::EventType::SceneShow, name);
  setFrameRate(name, true);
}

void SceneMgr::pushName(const std::string& name) {
  queue_.push_back(name);
  // The seventeenth name makes the stack too long; the one at index 1 goes and sixteen remain.
  if (queue_.size() <= kMaxSceneStack) return;
  // Keep the first scene: it is the way back for a logout.
  std::string dropped = queue_[1];
  queue_.erase(queue_.begin() + 1);
  core::logMgr().log("scene", "scene stack full, dropped ", dropped);
  // Must follow the erase, since releaseIfGone searches the stack for the name.
  releaseIfGone(dropped);
}

// A name can stand on the stack more than once. With opening, main, copy, main, leaving the last
// main releases nothing, because main is still at index 1.
void SceneMgr::releaseIfGone(const std::string& name) {
  if (std::find(queue_.begin(), queue_.end(), name) != queue_.end()) return;
  if (auto* pools = core::Services::current().find<LoadMgr>()) pools->releaseManual(name);
}

void SceneMgr::switchTo(const std::string& name, const Args& args, bool show) {
  if (!baseScene_) setUpBaseScene();
  // Checked before anything is closed or pushed, so an unknown name leaves the current scene and
  // the stack as they were.
  if (!data_.count(name)) throw core::AssertionFailure("enterScene: " + name + " not found");
  // Entering the scene that is already current does nothing, and its new arguments are dropped.
  if (current_scene_ && current_scene_->name == name) return;

  // Read before the close, which clears current_scene_.
  auto current = current_scene_ ? sceneMusic(current_scene_->name) : std::nullopt;
  auto next = sceneMusic(name);
  // A scene without music of its own takes over the current one: from "a" to none, next becomes
  // "a", the two are equal and nothing is released.
  if (!next) next = current;

  closeCurrentScene();
  pushName(name);
  if (current != next) soundMgr().release();
  makeTopCurrent(show, args);
  // Uses the name of current_scene_ and not the parameter, because onShow may have moved on to
  // another scene.
  if (next && current_scene_) soundMgr().playSceneMusic(current_scene_->name);
}

void SceneMgr::enterScene(const std::string& name, const Args& args) {
  switchTo(name, args, true);
}

void SceneMgr::pushScene(const std::string& name, const Args& args) {
  switchTo(name, args, false);
}

void SceneMgr::leaveScene(const Args& args) {
  // The last name on the stack is never popped, so there is always a scene to go back to.
  if (!current_scene_ || queue_.size() <= 1) return;
  std::string left = queue_.back();
  queue_.pop_back();
  auto current = sceneMusic(current_scene_->name);
  auto next = sceneMusic(queue_.back());
  if (!next) next = current;

  closeCurrentScene();
  if (current != next) soundMgr().release();
  makeTopCurrent(true, args);
  if (next && current_scene_) soundMgr().playSceneMusic(current_scene_->name);
  // Done last, when the scene has been closed. If the onShow of the scene below entered the left
  // one again, its name is back on the stack and its resources stay.
  releaseIfGone(left);
}

void SceneMgr::leaveCommon() {
  if (isSceneName("common")) {
    leaveScene();
    return;
  }
  // "common" lies below the current scene or is not on the stack, so only its topmost name is
  // taken out and no scene is switched.
  auto it = std::find(queue_.rbegin(), queue_.rend(), "common");
  if (it == queue_.rend()) return;
  // A reverse iterator's base() is one place further on, hence the std::next. In main, common,
  // fight, it.base() is index 2 and std::next(it).base() is index 1, the "common" to erase.
  queue_.erase(std::next(it).base());
  releaseIfGone("common");
}

bool SceneMgr::leaveSceneTo(std::string_view name) {
  // Bounded: a scene whose onShow enters another one cannot keep this going.
  std::size_t guard = queue_.size() + kMaxSceneStack;
  // Scenes in between are really shown and closed on the way, so their callbacks run. A name that
  // is not on the stack ends at the first scene with false. Starting from three names the guard
  // allows at most 19 leaves.
  while (current_scene_ && current_scene_->name != name && queue_.size() > 1 && guard-- > 0) {
    leaveScene();
  }
  return isSceneName(name);
}

std::optional<std::string> SceneMgr::getSceneName() const {
  if (!current_scene_) return std::nullopt;
  return current_scene_->name;
}

bool SceneMgr::isSceneName(std::string_view name) const {
  return current_scene_ && current_scene_->name == name;
}

bool SceneMgr::hasScene(std::string_view name) const {
  return std::find(queue_.begin(), queue_.end(), name) != queue_.end();
}

// ---- scene-show hook -------------------------------------------------------------------

void SceneMgr::onSceneShow(const std::string& name) {
  core::protectedCall("SceneMgr story " + name, [&] {
    // The story is told about "copyUI" on each show, but about "main" only once copy kGutCopy is
    // cleared.
    if ((name == "main" && ports::copyInfo().checkClearance(kGutCopy)) || name == "copyUI") {
      ports::storyTutorial().sceneEnter(name);
    }
  });
  if (!isInduct_ && name != "opening") {
    core::logMgr().log("login", "[login] 引导数据初始化\n");
    // Set before the call, so a failing initStart is not tried again on the next scene and a
    // nested scene show does not start it twice.
    isInduct_ = true;
    core::protectedCall("SceneMgr tutorial", [] { ports::storyTutorial().initStart(); });
  }
  // Sent after the story and tutorial calls, so listeners of SceneShows run once both have been
  // tried.
  dispatch(core::EventType::SceneShows, name);
}

// ---- frame rate ------------------------------------------------------------------------

std::int64_t SceneMgr::now() const {
  return core::use<core::DeviceClock>().timeSec();
}

void SceneMgr::setFrameRate(const std::string& name, bool delayed) {
  currentFPSName_ = name;
  auto& timers = core::timerMgr();
  // These three rates switch the idle check off, so a fight never drops to the idle rate. Other
  // names restart the count from now and switch it on.
  if (name == "back" || name == "fight" || name == "idle") {
    timers.removeTimeFun(this);
    idleCheck_ = false;
  } else {
    lastTouchTime_ = now();
    timers.addTimeFun(this, [this](double) { checkIdle(); });
    idleCheck_ = true;
  }
  // Drops a delayed change still waiting. Otherwise "main" shown just before the game goes to the
  // background would fire there and lift the rate from 10 to 24.
  fps_timer_ = timers.killTimer(fps_timer_);
  if (delayed) {
    fps_timer_ = timers.callLater(
        [this, name] {
          // The timer has fired, so its id is forgotten before a later call could try to kill it.
          fps_timer_ = 0;
          doSetFrameRate(name);
        },
        kFrameRateDelay);
  } else {
    doSetFrameRate(name);
  }
}

void SceneMgr::doSetFrameRate(std::string_view name) {
  const auto& rates = FRAME_MAP();
  auto it = rates.find(name);
  // Names without an entry, such as "common", run at the default 24, an interval of 1/24 second.
  // The 1.0 below keeps the division from being an integer one, which would give 0.
  int fps = it == rates.end() ? rates.at("default") : it->second;
  engine::director().setAnimationInterval(1.0 / fps);
}

void SceneMgr::resetIdle() {
  lastTouchTime_ = now();
  // Only the idle rate is lifted by a touch, and at once; in other cases the touch just moves the
  // time that checkIdle compares with.
  if (currentFPSName_ == "idle") setFrameRate(getSceneName().value_or("default"), false);
}

void SceneMgr::checkIdle() {
  // Strictly greater: with the last touch at 1000 and a threshold of 180, second 1180 keeps the
  // rate and 1181 goes idle. The switch to "idle" also ends this check until a touch sets a scene
  // rate again.
  if (lastTouchTime_ && now() - *lastTouchTime_ > idleThreshold) setFrameRate("idle", false);
}

void SceneMgr::onEnterBackground() {
  soundMgr().pauseAllMusic();
  // Without delay, which also cancels a pending scene rate and stops the idle check while in the
  // background.
  setFrameRate("back", false);
}

void SceneMgr::onEnterForeground() {
  soundMgr().resumeAllMusic();
  // For scenes with an idle check this restarts the count, so time spent in the background does
  // not count as idle.
  setFrameRate(getSceneName().value_or("default"), false);
}

}  // namespace manager
