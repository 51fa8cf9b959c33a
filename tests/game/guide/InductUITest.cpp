// The forced tutorial's touch layer and the guide pointer over a small screen: taps inside
// the target complete the step and run its completion actions, taps outside are refused
// (the next touch lets the player through), a moving target counts no touch, the layer
// swallows every touch, and the guide pointer rides on its widget.
#include <gtest/gtest.h>

#include "game/guide/InductMgr.h"
#include "game/guide/view/InductUI.h"
#include "game/player/GameData.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Scene.h"
#include "support/TestRoot.h"
#include "ui/FieldOf.h"
#include "ui/UIClass.h"

namespace {

using namespace game::guide;
using engine::Vec2;

constexpr const char* kTutorials = R"({"format": "tutorials 1", "tutorials": [
 {"id": 6, "note": "a guide", "start": {"events": ["ShowWinName"], "flags": ["optional", "notRecord"]},
  "steps": [{"type": "window", "ui": "TeamUpgradeUI", "module": "item.btn_confirm", "offPoint": {"x": 85, "y": 25},
             "next": [{"event": "TeamUpgradeHide"}]}]},
 {"id": 11, "note": "tap then swipe", "steps": [
   {"type": "window", "ui": "TeamUpgradeUI", "module": "item.btn_confirm",
    "handle": [{"do": "closeWindow", "window": "TaskUI"}, {"do": "dispatchEvent", "event": "ArenaDefine"}]},
   {"type": "no", "response": "slide", "bg": "yd-tx-01", "offPoint": {"x": 500, "y": 300}}]}
]})";

struct Host : InductHost {
  std::vector<std::string> actions;
  void runAction(const Action& a) override { actions.push_back(a.kind + " " + (a.window.empty() ? a.name : a.window)); }
};

struct Screen : GuideScreen {
  engine::NodePtr window, layer;
  std::optional<Row> row;
  bool poping = false;
  int closes = 0;
  engine::NodePtr targetRoot(const Step& step) override { return step.ui == "TeamUpgradeUI" ? window : nullptr; }
  engine::NodePtr tutorialLayer() override { return layer; }
  std::optional<Row> stepRow(std::uint32_t, int) const override { return row; }
  void setIsPoping(bool on) override { poping = on; }
  void layerClosed() override { ++closes; }
  double renderText(const std::string&, const engine::NodePtr&, double) override { return 40; }
};

class InductUITest : public ::testing::Test {
 protected:
  InductUITest() {
    t.root.emplace<game::GameData>();
    scene = engine::Scene::create();
    director.runWithScene(scene);
    screen.layer = engine::Node::create();
    scene->addChild(screen.layer, 10);
    // The level-up popup: its confirm button at (200, 100), 100 by 50, centred anchor.
    screen.window = engine::Node::create();
    auto item = engine::Node::create();
    item->setName("item");
    button = engine::Node::create();
    button->setName("btn_confirm");
    button->setContentSize({100, 50});
    button->setAnchorPoint({0.5, 0.5});
    button->setPosition(200, 100);
    item->addChild(button);
    screen.window->addChild(item);
    scene->addChild(screen.window, 1);
    data.load(kTutorials);
    mgr.setLayers(&ui, &guide);
  }
  void touch(Vec2 from, Vec2 to) {
    engine::Touch tc(1, from);
    engine::eventDispatcher().dispatchTouchBegan(tc, scene);
    tc.moveTo(to);
    engine::eventDispatcher().dispatchTouchEnded(tc);
  }
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  engine::Director& director = t.root.emplace<engine::Director>(&sched);
  std::shared_ptr<engine::Scene> scene;
  engine::NodePtr button;
  InductData data;
  Host host;
  Screen screen;
  InductMgr mgr{data, &host};
  InductUI ui{mgr, screen};
  GuideUI guide{mgr, screen};
};

TEST_F(InductUITest, TapsInsideCompleteTheStepAndTapsOutsideAreRefusedUntilTheNextTouch) {
  // A button under the layer that would see any touch let through.
  int beneath = 0;
  auto under = engine::EventListenerTouchOneByOne::create();
  under->onTouchBegan = [&](engine::Touch&, engine::Event&) { return ++beneath, true; };
  engine::eventDispatcher().addEventListenerWithSceneGraphPriority(under, screen.window);

  mgr.Run(11, 1, false);
  EXPECT_TRUE(ui.created());
  EXPECT_TRUE(screen.poping);
  ui.updateData();
  ASSERT_TRUE(ui.clickable());
  EXPECT_EQ(ui.targetPoint(), (Vec2{200, 100}));
  EXPECT_TRUE(ui.showNode()->isVisible());
  EXPECT_EQ(ui.showNode()->getPosition(), (Vec2{200, 100}));
  EXPECT_FALSE(ui.bubble()->isVisible());  // no row: the pointer alone
  EXPECT_TRUE(ui.hand()->isVisible());     // the tap pointer shows the hand

  touch({400, 100}, {200, 100});  // began 200 away: refused
  EXPECT_EQ(mgr.index(), 1);
  EXPECT_EQ(ui.endCount(), 1);
  EXPECT_TRUE(host.actions.empty());
  EXPECT_EQ(beneath, 0);  // swallowed

  touch({200, 240}, {200, 240});  // the second counted touch lets the player through
  EXPECT_EQ(mgr.index(), 2);
  EXPECT_EQ(host.actions, (std::vector<std::string>{"closeWindow TaskUI", "dispatchEvent ArenaDefine"}));
  EXPECT_EQ(ui.endCount(), 0);
  EXPECT_FALSE(ui.showNode()->isVisible());  // hidden until the next frame's update

  // The swipe step: 10 pixels is not enough, 11 is, wherever it begins.
  ui.updateData();
  EXPECT_EQ(ui.pointer()->getName(), "yd-tx-01");
  EXPECT_FALSE(ui.hand()->isVisible());
  ui.TouchBegan({0, 0});
  ui.TouchEnd({10, 0});
  EXPECT_EQ(mgr.index(), 2);
  mgr.runInductNext(false);  // the runner ends it
  EXPECT_FALSE(mgr.checkRun());
  EXPECT_FALSE(ui.created());
  EXPECT_FALSE(screen.poping);
  EXPECT_EQ(screen.closes, 1);
  touch({0, 0}, {0, 0});
  EXPECT_EQ(beneath, 1);  // the layer is gone: touches reach the game again
}

// A window read from a layout file keeps its controls as fields of the layout, below a
// child named after the file: a path such as "left_panel.btn" starts there.
TEST_F(InductUITest, AWindowsPathStartsAtTheFieldsOfItsLayout) {
  struct LaidOut : ui::UIWindow {};
  auto window = engine::makeNode<LaidOut>();
  window->layout = engine::Node::create();
  window->layout->setName("SkillBookMergeUI");
  window->addChild(window->layout);
  auto panel = engine::Node::create();
  panel->setName("left_panel");
  window->layout->addChild(panel);
  ui::setFieldOf(*window->layout, "left_panel", panel);
  auto btn = engine::Node::create();
  btn->setName("btn");
  panel->addChild(btn);
  Step step;
  step.type = kTypeWindow;
  step.module = "left_panel.btn";
  auto [ready, last] = checkInit(window, step);
  EXPECT_TRUE(ready);
  EXPECT_EQ(last, btn);
  step.module = "right_panel.btn";
  EXPECT_FALSE(checkInit(window, step).first);
}

TEST_F(InductUITest, ASwipeOfElevenPixelsCompletesAndATapInsideCompletesAtOnce) {
  mgr.Run(11, 1, false);
  ui.updateData();
  touch({150, 60}, {250, 140});  // within 150 of (200, 100) at both ends
  EXPECT_EQ(mgr.index(), 2);
  ui.updateData();
  ASSERT_TRUE(ui.clickable());
  EXPECT_EQ(ui.targetPoint(), (Vec2{500, 300}));
  touch({900, 600}, {911, 600});
  EXPECT_FALSE(mgr.checkRun());
}

TEST_F(InductUITest, AMovingOrAbsentTargetCountsNoTouch) {
  mgr.Run(11, 1, false);
  button->runAction(engine::DelayTime::create(5));
  ui.updateData();
  EXPECT_FALSE(ui.clickable());
  touch({200, 100}, {200, 100});
  touch({200, 100}, {200, 100});
  EXPECT_EQ(mgr.index(), 1);
  EXPECT_EQ(ui.endCount(), 0);
  button->stopAllActions();
  button->removeFromParent();
  ui.updateData();
  EXPECT_FALSE(ui.clickable());
  screen.window->getChildByName("item")->addChild(button);
  ui.updateData();
  EXPECT_TRUE(ui.clickable());
}

TEST_F(InductUITest, TheBubbleTakesTheSideWithMoreRoom) {
  screen.row = GuideScreen::Row{"点这里", 0};
  mgr.Run(11, 1, false);
  ui.updateData();
  ASSERT_TRUE(ui.bubble()->isVisible());
  EXPECT_EQ(ui.bubble()->getPosition(), (Vec2{350, 20}));  // 200 < 1136 / 2 - 50
  button->setPosition(700, 100);
  ui.updateData();
  EXPECT_EQ(ui.bubble()->getPosition(), (Vec2{-350, 20}));
}

TEST_F(InductUITest, TheGuidePointerRidesOnItsWidgetAndLeavesTouchesToTheGame) {
  mgr.Run(6, 1, true);
  ASSERT_TRUE(guide.pointer());
  EXPECT_EQ(guide.pointer()->getParent(), button);
  EXPECT_EQ(guide.pointer()->getPosition(), (Vec2{85, 25}));
  EXPECT_EQ(guide.hand()->getPosition(), (Vec2{125, -5}));
  EXPECT_FALSE(guide.pending());
  EXPECT_FALSE(ui.created());  // no touch layer for a guide
  mgr.runInductNext(true);
  EXPECT_FALSE(mgr.guideRuns());
  EXPECT_FALSE(guide.pointer());
  EXPECT_TRUE(button->getChildren().empty());
}

}  // namespace
