#pragma once
// SceneMgr: the one engine scene of the run and the game's scenes on it. The base scene
// is built on first use with twelve fixed root layers (z order and tag equal to their
// index); the game's scenes ("opening", "main", "copyUI", "copy", "fight", "common",
// "test") are switched by name as children of the first layer. A switch closes every
// window but the kept ones, empties the effect layer, dispatches SceneClose / SceneShow /
// SceneShows, changes the music with the scene and sets the frame rate of the scene (3 s
// later); after 180 s without a touch the idle rate applies until the next touch.
//
// The scene name stack holds at most kMaxSceneStack names: entering past that drops the
// oldest name above the first one (the first scene, "opening", stays the way back for a
// logout). A name that leaves the stack for good releases the manual resource owner of
// that name.
//
// Every callback of a scene (onShow, onClose) and every event dispatched during a switch
// runs under a protected call: a failure is logged on "error" and the switch completes.
//
// A scene name is registered once (insertScene): a second registration throws
// core::DuplicateRegistration naming both owners. Entering or pushing a registered scene
// again at run time is no registration and is never refused.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/Registration.h"
#include "core/TimerMgr.h"
#include "display/Scene.h"
#include "platform/engine/Scene.h"

namespace manager {

// A game scene: a display-kit scene with the callbacks of a switch. onShow is required
// (it receives the arguments of the switch); onClose is optional.
class GameScene : public display::Scene {
 public:
  using Args = core::Command::Args;
  static std::shared_ptr<GameScene> create() { return display::createNode<GameScene>(); }
  void ctor() {}

  std::function<void(const Args&)> onShow;
  std::function<void()> onClose;

 protected:
  GameScene() = default;
};

// Scene "common": a plain background. onShow takes an image path, by default
// "image/map/0.png", which then goes to the manual pool of the owner "common"; the empty
// path shows nothing.
class CommonScene : public GameScene {
 public:
  static constexpr const char* kDefaultImage = "image/map/%d.png";
  static std::shared_ptr<CommonScene> create() { return display::createNode<CommonScene>(); }
  void ctor();
  engine::NodePtr img_bg;

 protected:
  CommonScene() = default;
};

// Scene "test": a touch beginning anywhere on it runs "scene leave".
class TestScene : public GameScene {
 public:
  static std::shared_ptr<TestScene> create() { return display::createNode<TestScene>(); }
  void ctor();

 protected:
  TestScene() = default;
};

class SceneMgr {
 public:
  using Args = core::Command::Args;

  static constexpr int LAYER_SCENE = 1;
  static constexpr int LAYER_SCENE_EFFECT = 2;
  static constexpr int LAYER_WINDOW = 3;
  static constexpr int LAYER_UP_WINDOW = 4;
  static constexpr int LAYER_EFFECT = 5;
  static constexpr int LAYER_BACK = 6;
  static constexpr int LAYER_GUT = 7;
  static constexpr int LAYER_TIPS = 8;
  static constexpr int LAYER_LOCK = 9;
  static constexpr int LAYER_INDUCT = 10;
  static constexpr int LAYER_LOADING = 11;
  static constexpr int LAYER_DEBUG = 12;
  static constexpr int LAYER_MAX = 12;

  static constexpr std::size_t kMaxSceneStack = 16;
  static constexpr double kFrameRateDelay = 3.0;
  static constexpr int kGutCopy = 1071;  // the story offer on "main" waits for this copy

  // Frames per second by rate name.
  static const std::map<std::string, int, std::less<>>& FRAME_MAP();

  // Binds "scene enter" and "scene leave"; listens to SceneShow (HIGHER) and UserLogout.
  SceneMgr();
  ~SceneMgr();
  SceneMgr(const SceneMgr&) = delete;
  SceneMgr& operator=(const SceneMgr&) = delete;

  // Registers "common" and "test", the scenes of this module.
  void registerBuiltinScenes();

  // --- switching --------------------------------------------------------------------
  // Registers the scene under the name for the life of the program.
  void insertScene(const std::string& name, std::shared_ptr<GameScene> scene);
  // Forgets a scene that is not on the stack, so its name can be registered again.
  void removeScene(std::string_view name);
  void enterScene(const std::string& name, const Args& args = {});
  void pushScene(const std::string& name, const Args& args = {});
  void showCurrentScene(const Args& args = {});
  void leaveScene(const Args& args = {});
  void leaveCommon();
  // Leaves scene after scene until the named one is current (a logout goes down to
  // "opening"); true when it is current at the end.
  bool leaveSceneTo(std::string_view name);

  // --- queries ----------------------------------------------------------------------
  // A root layer (1 to 12), made on first use.
  engine::NodePtr getLayer(int index);
  // The root layer when it has been made; none otherwise (nothing is made).
  engine::NodePtr findLayer(int index) const {
    auto it = layers_.find(index);
    return it == layers_.end() ? nullptr : it->second;
  }
  const std::shared_ptr<engine::Scene>& getBaseScene() const { return baseScene_; }
  const std::shared_ptr<GameScene>& getCurrentScene() const { return current_scene_; }
  std::optional<std::string> getSceneName() const;
  bool isSceneName(std::string_view name) const;
  bool hasScene(std::string_view name) const;
  const std::vector<std::string>& queue() const { return queue_; }
  const std::string& prev_scene_name() const { return prev_scene_name_; }
  std::shared_ptr<GameScene> registeredScene(std::string_view name) const;
  // The names of every registered scene, in name order.
  std::vector<std::string> sceneNames() const;

  // False puts a screen-sized layer that takes every touch in the lock layer; true
  // removes it.
  void setSceneTouch(bool flag);

  // --- frame rate -------------------------------------------------------------------
  void setFrameRate(const std::string& name, bool delayed);
  void doSetFrameRate(std::string_view name);
  void resetIdle();
  void checkIdle();
  void onEnterBackground();
  void onEnterForeground();
  const std::string& currentFPSName() const { return currentFPSName_; }
  std::optional<std::int64_t> lastTouchTime() const { return lastTouchTime_; }
  bool isIdleCheckOn() const { return idleCheck_; }
  bool isInduct() const { return isInduct_; }

  int idleThreshold = 180;  // seconds without touch before the idle rate

 private:
  void setUpBaseScene();
  void switchTo(const std::string& name, const Args& args, bool show);
  void closeCurrentScene();
  void makeTopCurrent(bool show, const Args& args);
  void pushName(const std::string& name);
  void releaseIfGone(const std::string& name);
  void onSceneShow(const std::string& name);
  void watchTouches(const engine::NodePtr& layer);
  std::int64_t now() const;
  std::optional<std::string> sceneMusic(std::string_view name);

  std::map<std::string, std::shared_ptr<GameScene>, std::less<>> data_;
  core::NameOwners owners_{"scene"};
  std::vector<std::string> queue_;
  std::shared_ptr<GameScene> current_scene_;
  std::string prev_scene_name_;
  std::shared_ptr<engine::Scene> baseScene_;
  std::map<int, engine::NodePtr> layers_;
  engine::NodePtr lockLayer_;
  engine::Vec2 touchBegan_;

  std::optional<std::int64_t> lastTouchTime_;
  std::string currentFPSName_;
  core::TimerId fps_timer_ = 0;
  bool idleCheck_ = false;
  bool isInduct_ = false;

  core::EventMgr::EventList events_;     // from construction
  core::EventMgr::EventList appEvents_;  // background and foreground, from set-up
  core::EventMgr::Handler onSceneShow_;
};

SceneMgr& sceneMgr();

}  // namespace manager
