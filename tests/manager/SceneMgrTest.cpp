/*
 * Drives the scene manager inside a ManagerWorld and checks what each scene switch does to the
 * name stack, the layers, music, windows, touches and the frame rate. Probe scenes stand in for
 * real ones and record their onShow arguments and onClose calls, while listeners on the global
 * event manager record the order of the close and show events. Most cases enter a few scenes,
 * clear the records, make one more switch and compare what was recorded. Time moves only when a
 * test runs or ticks the world, so delays are checked on both sides of their limit.
 */
#include "manager/SceneMgr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Assert.h"
#include "core/EventMgr.h"
#include "display/UIMgr.h"
#include "manager/ActionMgr.h"
#include "manager/ManagerWorld.h"
#include "manager/SceneMgrEffectLayer.h"
#include "manager/ScenePoint.h"
#include "platform/engine/Sprite.h"

namespace {

using manager::GameScene;
using manager::LoadMgr;
using manager::SceneMgr;
using Args = core::Command::Args;

// A scene that records what happens to it.
struct Probe {
  // The callbacks set in the constructor capture this, so a Probe must stay at one address. The
  // fixture's std::map allows that: its nodes do not move when further names are added.
  std::shared_ptr<GameScene> scene = GameScene::create();
  std::vector<Args> shows;
  int closes = 0;
  Probe() {
    scene->onShow = [this](const Args& a) { shows.push_back(a); };
    scene->onClose = [this] { ++closes; };
  }
};

// Each TEST_F gets a new fixture, so stack, probes and events start empty. The references point to
// managers owned by the root inside w, so w has to be declared first: members are built in order
// and destroyed in reverse.
struct SceneMgrTest : ::testing::Test {
  manager_test::ManagerWorld w;
  LoadMgr& pools = w.t.root.emplace<LoadMgr>();
  manager::SoundMgr& sound = w.t.root.emplace<manager::SoundMgr>();
  SceneMgr& scenes = w.t.root.emplace<SceneMgr>();
  // Filled through operator[], which builds each Probe in place in the map. A Probe copied in from
  // elsewhere would carry callbacks that still point at the source object.
  std::map<std::string, Probe> probes;
  std::vector<std::string> events;  // "close x", "show x", "shows x" in order
  core::EventMgr::EventList listeners;

  SceneMgrTest() {
    // These five names get probes. "common" and "test" come from registerBuiltinScenes, which
    // together makes the seven names that sceneNames lists in the removal test.
    for (const char* name : {"opening", "main", "copyUI", "copy", "fight"}) {
      scenes.insertScene(name, probes[name].scene);
    }
    scenes.registerBuiltinScenes();
    // Turns an event into one text, tag and scene name, so that a whole switch can be compared as
    // a list such as "close fight", "show main". The tag is kept as a pointer, which is fine for
    // string literals.
    auto record = [this](const char* tag) {
      return core::EventMgr::handler([this, tag](const core::Value& d, const core::EventName&) {
        events.push_back(std::string(tag) + " " + d.toText());
      });
    };
    listeners = {{core::EventType::SceneClose, record("close")},
                 {core::EventType::SceneShow, record("show")},
                 {core::EventType::SceneShows, record("shows")}};
    core::eventMgr().addList(listeners);
  }
  // The handlers capture this and are registered outside the fixture, so they are taken off before
  // events and the other members are destroyed. Left in place, a later event would call into a
  // dead object.
  ~SceneMgrTest() override { core::eventMgr().removeList(listeners); }

  double fps() const { return w.director.getFrameRate(); }
};

TEST_F(SceneMgrTest, BaseSceneHasTwelveRootLayersWithZAndTagOfTheirIndex) {
  scenes.enterScene("opening");
  auto base = scenes.getBaseScene();
  ASSERT_TRUE(base);
  EXPECT_EQ(w.director.getRunningScene(), base);
  ASSERT_EQ(base->getChildrenCount(), 12u);
  for (int i = SceneMgr::LAYER_SCENE; i <= SceneMgr::LAYER_DEBUG; ++i) {
    auto layer = scenes.getLayer(i);
    EXPECT_EQ(layer->getParent(), base);
    EXPECT_EQ(layer->getLocalZOrder(), i);
    EXPECT_EQ(layer->getTag(), i);
    EXPECT_EQ(layer->getContentSize(), w.director.getVisibleSize());
    // Layer indexes run one ahead of positions in the child list: the layer with index 1 is child
    // 0 and the one with index 12 is child 11.
    EXPECT_EQ(base->getChildren()[i - 1], layer);  // drawn in index order
  }
  // The window manager must be handed the scene manager's own layers, because the window tests
  // below count children on them.
  EXPECT_EQ(w.windows().winLayer(), scenes.getLayer(SceneMgr::LAYER_WINDOW));
  EXPECT_EQ(w.windows().upLayer(), scenes.getLayer(SceneMgr::LAYER_UP_WINDOW));
  auto back = scenes.getLayer(SceneMgr::LAYER_BACK)->getChildByName("BackButton");
  EXPECT_TRUE(back);
  EXPECT_EQ(probes["opening"].scene->getParent(), scenes.getLayer(SceneMgr::LAYER_SCENE));
  // With twelve layers, 13 is the first index past the end. It has to fail loudly instead of
  // returning an empty layer.
  EXPECT_THROW(scenes.getLayer(13), core::AssertionFailure);
}

TEST_F(SceneMgrTest, TheToolkitsEffectLayerIsTheSceneEffectLayer) {
  scenes.enterScene("opening");
  manager::SceneMgrEffectLayer effects;
  ASSERT_TRUE(effects.getLayer());
  EXPECT_EQ(effects.getLayer(), scenes.getLayer(SceneMgr::LAYER_EFFECT));
}

// A point of a node's parent space in the current scene's space: a window layer's child
// and a scene that stands moved and scaled.
TEST_F(SceneMgrTest, ToScenePointTakesAParentsPointIntoTheCurrentScenesSpace) {
  auto loose = engine::Node::create();
  // With no current scene there is no space to convert into, so the point comes back unchanged.
  EXPECT_EQ(manager::toScenePoint(*loose, {12, 34}), (engine::Vec2{12, 34}));  // no scene yet
  scenes.enterScene("main");
  auto& scene = *probes["main"].scene;
  scene.setPosition(100, 50);
  // Moving and scaling the scene makes the test meaningful: with an identity transform, a
  // conversion that ignored the scene would give the same numbers.
  scene.setScale(2);
  auto panel = engine::Node::create();
  panel->setPosition(300, 200);
  scenes.getLayer(SceneMgr::LAYER_WINDOW)->addChild(panel);
  auto button = engine::Node::create();
  panel->addChild(button);
  // (10, 20) in the panel is world (310, 220); the scene, moved by (100, 50), scales about
  // its centre (568, 320): (310 - 100 - 568) / 2 + 568 and (220 - 50 - 320) / 2 + 320.
  const engine::Vec2 p = manager::toScenePoint(*button, {10, 20});
  EXPECT_DOUBLE_EQ(p.x, 389);
  EXPECT_DOUBLE_EQ(p.y, 245);
  // A node without a parent has its point read as a world point. (310, 220) is where the panel's
  // (10, 20) lies in the world, so both calls must agree.
  EXPECT_EQ(manager::toScenePoint(*loose, {310, 220}), p);  // no parent: a world point
}

TEST_F(SceneMgrTest, EnteringTheCurrentSceneChangesNothing) {
  scenes.enterScene("main");
  events.clear();
  w.audio().clearCalls();
  // The new argument is dropped as well: the scene is not shown again with {1}, and the name is
  // not put on the stack a second time.
  scenes.enterScene("main", {1});
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(w.audio().getCalls().empty());
  EXPECT_EQ(probes["main"].shows.size(), 1u);
  EXPECT_EQ(scenes.queue().size(), 1u);
}

TEST_F(SceneMgrTest, FightFromMainAndBackShowsMainWithTheLeaveArguments) {
  w.setRandom({0.7});  // the second fight track
  scenes.enterScene("main", {"a"});
  EXPECT_EQ(w.audio().getCurrentMusic(), "sound/scene/Menumusic.mp3");
  scenes.enterScene("fight", {42});
  EXPECT_EQ(w.audio().getCurrentMusic(), "sound/scene/Battlemusic2.mp3");
  EXPECT_EQ(probes["main"].closes, 1);
  EXPECT_EQ(probes["main"].scene->getParent(), nullptr);
  EXPECT_EQ(scenes.prev_scene_name(), "main");

  events.clear();
  // The arguments of leaveScene go to the onShow of the scene that is returned to, not to the one
  // being left. That is why main's second show holds them and fight's only show still holds {42}.
  scenes.leaveScene({"back", 7});
  ASSERT_EQ(probes["main"].shows.size(), 2u);
  EXPECT_EQ(probes["main"].shows[1], (Args{"back", 7}));
  EXPECT_EQ(probes["fight"].shows[0], (Args{42}));
  // The previous scene is the one just left, even though its name is no longer on the stack.
  EXPECT_EQ(scenes.prev_scene_name(), "fight");
  EXPECT_TRUE(scenes.isSceneName("main"));
  EXPECT_EQ(scenes.queue(), (std::vector<std::string>{"main"}));
  EXPECT_EQ(w.audio().getCurrentMusic(), "sound/scene/Menumusic.mp3");
  // The higher-priority hook dispatches SceneShows before the normal SceneShow listeners.
  EXPECT_EQ(events, (std::vector<std::string>{"close fight", "shows main", "show main"}));
}

TEST_F(SceneMgrTest, TheLastSceneIsNeverLeft) {
  scenes.enterScene("main");
  events.clear();
  // With one name on the stack there is nothing to return to, so the call does nothing: no close
  // event, and main stays current.
  scenes.leaveScene();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(scenes.isSceneName("main"));
}

TEST_F(SceneMgrTest, ASceneEnteredAgainIsAppendedAgain) {
  scenes.enterScene("main");
  scenes.enterScene("copyUI");
  scenes.enterScene("main");
  // The stack is a history, not a set. Entering main a second time does not go back to its first
  // entry, so leaving now would lead to copyUI.
  EXPECT_EQ(scenes.queue(), (std::vector<std::string>{"main", "copyUI", "main"}));
  EXPECT_TRUE(scenes.hasScene("copyUI"));
  EXPECT_FALSE(scenes.hasScene("fight"));
}

TEST_F(SceneMgrTest, OnlyASceneOffTheStackCanBeRemoved) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(scenes.sceneNames(), (Names{"common", "copy", "copyUI", "fight", "main", "opening", "test"}));
  scenes.enterScene("main");
  scenes.enterScene("copyUI");
  // main is on the stack but not current, copyUI is current; both are refused. Removing either
  // would leave a name on the stack that leaveScene could not show.
  EXPECT_THROW(scenes.removeScene("main"), core::AssertionFailure);
  EXPECT_THROW(scenes.removeScene("copyUI"), core::AssertionFailure);
  // The refused call must also have left the registration untouched.
  EXPECT_EQ(scenes.registeredScene("main"), probes["main"].scene);
  scenes.removeScene("fight");
  EXPECT_FALSE(scenes.registeredScene("fight"));
  EXPECT_EQ(scenes.sceneNames(), (Names{"common", "copy", "copyUI", "main", "opening", "test"}));
  EXPECT_THROW(scenes.enterScene("fight"), core::AssertionFailure);
}

TEST_F(SceneMgrTest, TheNameStackStaysBoundedAndKeepsItsFirstScene) {
  scenes.enterScene("opening");
  // Together with "opening" this enters 101 scenes. The last value of i is 99, which is odd, so
  // copyUI ends on top with main, from i = 98, below it.
  for (int i = 0; i < 100; ++i) scenes.enterScene(i % 2 ? "copyUI" : "main");
  ASSERT_EQ(scenes.queue().size(), SceneMgr::kMaxSceneStack);
  // When the stack is full, names from the middle go, not the first one. The logout walk needs
  // "opening" at the bottom to have a place to stop.
  EXPECT_EQ(scenes.queue().front(), "opening");
  EXPECT_EQ(scenes.queue().back(), "copyUI");
  EXPECT_EQ(scenes.queue()[scenes.queue().size() - 2], "main");  // recent way back kept

  // A logout still walks down to the first scene, one switch per name.
  probes["opening"].shows.clear();
  EXPECT_TRUE(scenes.leaveSceneTo("opening"));
  EXPECT_EQ(scenes.queue(), (std::vector<std::string>{"opening"}));
  EXPECT_EQ(probes["opening"].shows.size(), 1u);
}

TEST_F(SceneMgrTest, ProgrammingErrorsStopTheSwitch) {
  try {
    scenes.enterScene("nowhere");
    // Reached only if nothing was thrown. Without it, a switch that wrongly succeeded would pass,
    // because the checks sit in the catch block.
    FAIL();
  } catch (const core::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "enterScene: nowhere not found");
  }
  auto mute = GameScene::create();  // no onShow
  // Registration accepts a scene without onShow; the check comes when the scene is entered.
  scenes.insertScene("mute", mute);
  try {
    scenes.enterScene("mute");
    FAIL();
  } catch (const core::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "scene must include onShow method!");
  }
}

TEST_F(SceneMgrTest, FailingSceneCallbacksAreLoggedAndTheSwitchCompletes) {
  // Replaces the probe's own recorders, so this test looks at layers, events and the log, not at
  // shows or closes.
  probes["main"].scene->onClose = [] { throw std::runtime_error("close broke"); };
  probes["fight"].scene->onShow = [](const Args&) { throw std::runtime_error("show broke"); };
  scenes.enterScene("main");
  scenes.enterScene("fight");
  EXPECT_TRUE(scenes.isSceneName("fight"));
  EXPECT_EQ(probes["fight"].scene->getParent(), scenes.getLayer(SceneMgr::LAYER_SCENE));
  EXPECT_EQ(probes["main"].scene->getParent(), nullptr);
  // The show event is sent even though onShow threw, so listeners still learn of the new scene.
  EXPECT_EQ(events.back(), "show fight");
  auto errors = w.t.printedOn("error");
  auto has = [&](const std::string& part) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("SceneMgr onClose main"));
  EXPECT_TRUE(has("close broke"));
  EXPECT_TRUE(has("SceneMgr onShow fight"));
  EXPECT_TRUE(has("show broke"));
}

TEST_F(SceneMgrTest, ASwitchClosesAllButTheKeptWindowsAndEmptiesTheEffectLayer) {
  scenes.enterScene("main");
  for (const char* name : {"BagUI", "GutUI", "TeamUpgradeUI", "MsgBoxUI"}) {
    ASSERT_TRUE(w.windows().open(name, engine::Node::create()));
  }
  scenes.getLayer(SceneMgr::LAYER_EFFECT)->addChild(engine::Node::create());
  scenes.enterScene("copyUI");
  // One call for each of the two switches, the first into main included.
  EXPECT_EQ(w.windows().removeAllCalls, 2);
  EXPECT_TRUE(w.windows().isOpen("GutUI"));
  EXPECT_TRUE(w.windows().isOpen("TeamUpgradeUI"));
  EXPECT_FALSE(w.windows().isOpen("BagUI"));
  EXPECT_FALSE(w.windows().isOpen("MsgBoxUI"));
  // Only the two kept windows are still attached. They carry over into copyUI, and each of them is
  // reported as one error, in the order they were opened.
  EXPECT_EQ(scenes.getLayer(SceneMgr::LAYER_WINDOW)->getChildrenCount(), 2u);
  EXPECT_EQ(scenes.getLayer(SceneMgr::LAYER_EFFECT)->getChildrenCount(), 0u);
  auto errors = w.t.printedOn("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("切换场景的时候，没有被关闭的窗口"), std::string::npos);
  EXPECT_NE(errors[0].find("GutUI"), std::string::npos);
  EXPECT_NE(errors[1].find("TeamUpgradeUI"), std::string::npos);
}

TEST_F(SceneMgrTest, CommonKeepsTheMusicOfTheSceneBeforeIt) {
  scenes.enterScene("main");
  // Clearing the calls after main's music has started makes the empty list below prove that
  // neither entering nor leaving "common" touched the audio.
  w.audio().clearCalls();
  scenes.enterScene("common", {""});
  scenes.leaveCommon();
  EXPECT_TRUE(scenes.isSceneName("main"));
  EXPECT_TRUE(w.audio().getCalls().empty());
  EXPECT_EQ(w.audio().getCurrentMusic(), "sound/scene/Menumusic.mp3");
}

TEST_F(SceneMgrTest, PushedScenePlaysItsMusicAndShowsLater) {
  scenes.enterScene("opening");
  // A push makes the scene current by name and starts its music, but neither attaches nor shows
  // it. The {1} given here never reaches onShow in this test; the arguments of showCurrentScene
  // do.
  scenes.pushScene("main", {1});
  EXPECT_TRUE(scenes.isSceneName("main"));
  EXPECT_TRUE(probes["main"].shows.empty());
  EXPECT_EQ(probes["main"].scene->getParent(), nullptr);
  EXPECT_EQ(w.audio().getCurrentMusic(), "sound/scene/Menumusic.mp3");
  scenes.showCurrentScene({"now"});
  ASSERT_EQ(probes["main"].shows.size(), 1u);
  EXPECT_EQ(probes["main"].shows[0], (Args{"now"}));
  EXPECT_EQ(probes["main"].scene->getParent(), scenes.getLayer(SceneMgr::LAYER_SCENE));
}

TEST_F(SceneMgrTest, StoryAndTutorialHooksOnSceneShow) {
  scenes.enterScene("opening");
  // Showing "opening" does not start the tutorial; the first of the later scenes does.
  EXPECT_EQ(w.story().tutorialStarts, 0);
  scenes.enterScene("main");  // copy 1071 not cleared yet
  EXPECT_TRUE(w.story().storyScenes.empty());
  EXPECT_EQ(w.story().tutorialStarts, 1);
  EXPECT_TRUE(scenes.isInduct());

  w.copies().setMaxCopyId(1071);
  scenes.enterScene("copyUI");
  scenes.enterScene("fight");
  scenes.enterScene("main");
  // With copy 1071 cleared, the shows of copyUI and main reach the story hook, while the fight
  // between them does not.
  EXPECT_EQ(w.story().storyScenes, (std::vector<std::string>{"copyUI", "main"}));
  EXPECT_EQ(w.story().tutorialStarts, 1);  // once per login

  // A logout leaves down to "opening", then dispatches UserLogout.
  scenes.leaveSceneTo("opening");
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_FALSE(scenes.isInduct());
  EXPECT_EQ(w.story().tutorialStarts, 1);
  scenes.enterScene("opening");  // current: nothing
  scenes.enterScene("copy");
  // After the reset, the first scene beyond "opening" starts the tutorial again, which takes the
  // count from 1 to 2.
  EXPECT_EQ(w.story().tutorialStarts, 2);
}

TEST_F(SceneMgrTest, TutorialStartIsLoggedOnTheLoginChannel) {
  w.t.log->open("login");
  scenes.enterScene("main");
  auto lines = w.t.printedOn("login");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[login] 引导数据初始化"), std::string::npos);
}

TEST_F(SceneMgrTest, CopyRateAfterThreeSecondsIdleAfterThreeMinutesTouchRestores) {
  scenes.enterScene("main");
  w.run(3);
  EXPECT_DOUBLE_EQ(fps(), 24);
  scenes.enterScene("copy");
  // 2.5 s plus the 0.5 s below reach the three-second delay exactly. Until then the rate of the
  // scene before stays in force.
  w.run(2.5);
  EXPECT_DOUBLE_EQ(fps(), 24);  // still the old rate
  w.run(0.5);
  EXPECT_DOUBLE_EQ(fps(), 20);
  EXPECT_EQ(scenes.currentFPSName(), "copy");

  // 2.5 + 0.5 + 177 = 180 s is still not idle; the rate drops somewhere in the next two seconds.
  // Once idle, the check is off until a touch turns it on again.
  w.run(177);  // 180 s since the show
  EXPECT_DOUBLE_EQ(fps(), 20);
  w.run(2);
  EXPECT_DOUBLE_EQ(fps(), 10);
  EXPECT_EQ(scenes.currentFPSName(), "idle");
  EXPECT_FALSE(scenes.isIdleCheckOn());

  // The start of a touch is enough. The rate of "copy" is back after a single tick of 0.01 s,
  // without the three-second delay of a scene switch.
  w.director.injectTouchBegan(1, {500, 300});
  w.director.tick(0.01);
  EXPECT_DOUBLE_EQ(fps(), 20);
  EXPECT_EQ(scenes.currentFPSName(), "copy");
  EXPECT_TRUE(scenes.isIdleCheckOn());
}

TEST_F(SceneMgrTest, TouchesKeepTheRateFromGoingIdle) {
  scenes.enterScene("main");
  // 400 s pass in all, far beyond the 180 s limit, but no gap between touches is longer than 100 s
  // because every tap restarts the count.
  for (int i = 0; i < 4; ++i) {
    w.run(100);
    w.director.injectTap({100, 100});
  }
  w.run(1);
  EXPECT_DOUBLE_EQ(fps(), 24);
  EXPECT_EQ(scenes.currentFPSName(), "main");
}

TEST_F(SceneMgrTest, TheIdleRuleDoesNotApplyInFight) {
  scenes.enterScene("fight");
  // More than twice the idle limit without a touch.
  w.run(400, 1);
  EXPECT_DOUBLE_EQ(fps(), 24);
  EXPECT_EQ(scenes.currentFPSName(), "fight");
  EXPECT_FALSE(scenes.isIdleCheckOn());
}

TEST_F(SceneMgrTest, BackgroundPausesMusicAndLowersTheRateForegroundRestores) {
  scenes.enterScene("copyUI");
  // Four seconds are past the three-second delay, so the rate of copyUI is already in force when
  // the background event arrives.
  w.run(4);
  core::eventMgr().dispatch(core::EventType::EnterBackground);
  EXPECT_DOUBLE_EQ(fps(), 10);
  EXPECT_TRUE(w.audio().isMusicPaused());
  EXPECT_FALSE(scenes.isIdleCheckOn());
  core::eventMgr().dispatch(core::EventType::EnterForeground);
  EXPECT_DOUBLE_EQ(fps(), 20);  // at once
  EXPECT_FALSE(w.audio().isMusicPaused());
  EXPECT_EQ(w.audio().getCurrentMusic(), "sound/scene/Menumusic.mp3");
}

TEST_F(SceneMgrTest, TheTouchWatcherLetsTouchesThroughAndCancelsTipsOnADrag) {
  scenes.enterScene("main");
  // A swallowing node in the scene, under the watcher's layer.
  auto button = engine::Sprite::create();
  button->setContentSize({200, 200});
  button->setAnchorPoint({0, 0});
  probes["main"].scene->addChild(button);
  int taps = 0;
  display::UIMgr::addTouchEnded(button, [&](const display::TouchArgs&) { ++taps; });

  w.director.injectTap({50, 50});
  w.director.tick(0.01);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(w.tips().calls, 0);

  w.director.injectTouchBegan(2, {50, 50});
  // From (50, 50) this is 10 on each axis, about 14 in a straight line, yet no drag. The next
  // point, 11 on x and 0 on y, is one. So the axes are measured separately from where the touch
  // began, and one of them must exceed 10.
  w.director.injectTouchMoved(2, {60, 60});  // 10 units: not a drag
  w.director.tick(0.01);
  EXPECT_EQ(w.tips().calls, 0);
  w.director.injectTouchMoved(2, {61, 50});
  w.director.injectTouchEnded(2, {61, 50});
  w.director.tick(0.01);
  EXPECT_EQ(w.tips().calls, 1);
  // The drag cancels the tip but not the touch itself: it ended on the button, which counts it as
  // a second tap.
  EXPECT_EQ(taps, 2);
}

TEST_F(SceneMgrTest, CommonSceneShowsTheDefaultImageOrNothing) {
  scenes.enterScene("main");
  auto common = std::static_pointer_cast<manager::CommonScene>(scenes.registeredScene("common"));
  scenes.enterScene("common");
  ASSERT_TRUE(common->img_bg);
  auto* sprite = dynamic_cast<engine::Sprite*>(common->img_bg.get());
  ASSERT_TRUE(sprite);
  // The middle of the 1136 x 640 screen.
  EXPECT_EQ(sprite->getPosition(), (engine::Vec2{568, 320}));
  // The pool holds the image under the manual owner "common", and that name is what leaving the
  // scene has to release.
  EXPECT_EQ(pools.holdersOf(LoadMgr::IMAGE, "image/map/0.png", LoadMgr::MANUAL),
            (std::set<std::string>{"common"}));
  scenes.leaveScene();
  EXPECT_FALSE(common->img_bg);
  // The manual owner "common" goes with the scene: its image is no longer held.
  EXPECT_FALSE(pools.hasPool(LoadMgr::IMAGE, "image/map/0.png"));

  scenes.enterScene("common", {""});
  EXPECT_FALSE(common->img_bg);
  EXPECT_EQ(common->getChildrenCount(), 0u);
}

TEST_F(SceneMgrTest, LeaveCommonDropsItFromTheStackWhenNotCurrent) {
  scenes.enterScene("main");
  scenes.enterScene("common");
  scenes.enterScene("fight");
  // "common" is closed but still on the stack, so its image stays held. It is released only when
  // the name leaves the stack.
  EXPECT_TRUE(pools.hasPool(LoadMgr::IMAGE, "image/map/0.png"));
  scenes.leaveCommon();
  // The name is taken out of the middle of the stack. The scenes around it keep their order, and
  // fight stays current.
  EXPECT_EQ(scenes.queue(), (std::vector<std::string>{"main", "fight"}));
  EXPECT_TRUE(scenes.isSceneName("fight"));
  EXPECT_FALSE(pools.hasPool(LoadMgr::IMAGE, "image/map/0.png"));
  scenes.leaveCommon();  // none left: nothing
  EXPECT_EQ(scenes.queue().size(), 2u);
}

TEST_F(SceneMgrTest, ATouchOnTheTestSceneLeavesIt) {
  scenes.enterScene("main");
  scenes.enterScene("test");
  w.director.injectTap({300, 300});
  w.director.tick(0.01);
  EXPECT_TRUE(scenes.isSceneName("main"));
  scenes.enterScene("test");  // shown again, it listens again
  w.director.injectTap({300, 300});
  w.director.tick(0.01);
  EXPECT_TRUE(scenes.isSceneName("main"));
}

TEST_F(SceneMgrTest, LogoutWalksDownToOpeningClosingWindowsOnEachSwitch) {
  scenes.enterScene("opening");
  // Pushed scenes have not been shown yet, so the counts of 1 below come from the walk: copyUI and
  // main are each shown once on the way down.
  scenes.pushScene("main");
  scenes.pushScene("copyUI");
  scenes.enterScene("fight");
  w.windows().open("BagUI", engine::Node::create());
  EXPECT_TRUE(scenes.leaveSceneTo("opening"));
  EXPECT_EQ(scenes.queue(), (std::vector<std::string>{"opening"}));
  EXPECT_EQ(probes["copyUI"].shows.size(), 1u);
  EXPECT_EQ(probes["main"].shows.size(), 1u);
  EXPECT_FALSE(w.windows().isOpen("BagUI"));
  EXPECT_EQ(w.audio().getCurrentMusic(), "sound/scene/Battlemusic2.mp3");
  // Being there already counts as success, so a caller can use the result without checking the
  // current scene first.
  EXPECT_TRUE(scenes.leaveSceneTo("opening"));  // already there
}

TEST_F(SceneMgrTest, SceneTouchLockSwallowsEveryTouchUntilLifted) {
  scenes.enterScene("main");
  auto button = engine::Sprite::create();
  button->setContentSize({200, 200});
  button->setAnchorPoint({0, 0});
  probes["main"].scene->addChild(button);
  int taps = 0;
  display::UIMgr::addTouchEnded(button, [&](const display::TouchArgs&) { ++taps; });

  // Locking twice must not stack two swallowing layers, since a single unlock has to be enough.
  scenes.setSceneTouch(false);
  scenes.setSceneTouch(false);  // the one layer, made once
  EXPECT_EQ(scenes.getLayer(SceneMgr::LAYER_LOCK)->getChildrenCount(), 1u);
  w.director.injectTap({50, 50});
  w.director.tick(0.01);
  EXPECT_EQ(taps, 0);
  scenes.setSceneTouch(true);
  w.director.injectTap({50, 50});
  w.director.tick(0.01);
  EXPECT_EQ(taps, 1);
  // A lock after an unlock works again: the tap below leaves the count at 1.
  scenes.setSceneTouch(false);
  w.director.injectTap({50, 50});
  w.director.tick(0.01);
  EXPECT_EQ(taps, 1);
}

TEST_F(SceneMgrTest, CommandsEnterAndLeave) {
  core::command().run("scene enter", {"main"});
  // The first argument names the scene and the rest go to onShow, so {"fight", 3, "x"} shows fight
  // with {3, "x"}. "scene leave" has no name to take off and passes all its arguments on.
  core::command().run("scene enter", {"fight", 3, "x"});
  ASSERT_EQ(probes["fight"].shows.size(), 1u);
  EXPECT_EQ(probes["fight"].shows[0], (Args{3, "x"}));
  core::command().run("scene leave", {9});
  EXPECT_TRUE(scenes.isSceneName("main"));
  EXPECT_EQ(probes["main"].shows.back(), (Args{9}));
}

// Refuses to send and knows no user or team level, so the trail can be read from the local queue.
struct NoUplink final : manager::TrailUplink {
  bool hasSendMsg() const override { return false; }
  bool send_msg(const trans::AnyMessage&) override { return false; }
  bool hasUserSimple() const override { return false; }
  std::optional<std::uint32_t> teamLevel() const override { return std::nullopt; }
};

TEST(SceneMgrTrailTest, SwitchesLeaveBreadcrumbs) {
  // Declared before w, so it outlives the ActionMgr that is built with it and lives in w's root.
  NoUplink uplink;
  manager_test::ManagerWorld w;
  auto& trail = w.t.root.emplace<manager::ActionMgr>(uplink);
  w.t.root.emplace<LoadMgr>();
  w.t.root.emplace<manager::SoundMgr>();
  auto& scenes = w.t.root.emplace<SceneMgr>();
  scenes.registerBuiltinScenes();
  scenes.enterScene("common", {""});
  scenes.enterScene("test");
  // The close of the old scene comes before the show of the new one. "test" is still current, so
  // it has no close entry.
  std::deque<std::string> want{"scene: show common", "scene: close common", "scene: show test"};
  EXPECT_EQ(trail.data().queue, want);
}

}  // namespace
