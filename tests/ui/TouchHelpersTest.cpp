/*
 * Feeds synthetic touches to a Director and checks which UIMgr handlers run, in what order and
 * with what arguments. Handlers go on nodes of one running scene, touches are injected, and a tick
 * follows before any result is read. Plain nodes are served through a listener that listenerOf can
 * return, while a widget goes through its own touch event and has no such listener.
 */
#include "display/UIMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Layout.h"
#include "support/TestRoot.h"

namespace {

using display::TouchArgs;
using display::UIMgr;
using Phase = UIMgr::Phase;

// Members are built in the order declared, so the root must stay above the director that is placed
// in it.
struct TouchHelpersTest : ::testing::Test {
  testing_support::TestRoot t;
  engine::Director& director = t.root.emplace<engine::Director>();
  std::shared_ptr<engine::Scene> scene = engine::Scene::create();

  TouchHelpersTest() { director.runWithScene(scene); }

  // A plain node covering (x, y) to (x + 100, y + 100) on screen.
  engine::NodePtr box(double x, double y, int z = 0) {
    auto n = engine::Sprite::create();
    n->setContentSize({100, 100});
    // With the anchor at the lower left corner the position is that corner, which the edge checks
    // count on.
    n->setAnchorPoint({0, 0});
    n->setPosition(x, y);
    scene->addChild(n, z);
    return n;
  }
  void tap(engine::Vec2 at) {
    director.injectTap(at);
    director.tick(0.01);
  }
};

// A node holds one handler for a phase, so the second add leaves no trace of the first.
TEST_F(TouchHelpersTest, ALaterHandlerReplacesTheEarlierOne) {
  auto node = box(0, 0);
  std::vector<std::string> got;
  UIMgr::addTouchEnded(node, [&](const TouchArgs&) { got.push_back("first"); });
  UIMgr::addTouchEnded(node, [&](const TouchArgs&) { got.push_back("second"); });
  tap({50, 50});
  EXPECT_EQ(got, (std::vector<std::string>{"second"}));
}

TEST_F(TouchHelpersTest, EndedAloneTakesAndSwallowsTouchesInsideTheBox) {
  auto below = box(0, 0, 0);
  auto above = box(0, 0, 1);
  int belowTouches = 0, aboveEnded = 0;
  // This box would take the tap at (50, 50) if the upper one let it through. The upper box has z 1
  // and only an ended handler, yet that is enough to claim the touch from its start.
  UIMgr::addTouchBegin(below, [&](const TouchArgs&) { ++belowTouches; });
  UIMgr::addTouchEnded(above, [&](const TouchArgs& a) {
    EXPECT_TRUE(a.touch);
    EXPECT_TRUE(a.event);
    EXPECT_EQ(a.phase, Phase::kEnded);
    ++aboveEnded;
  });
  tap({50, 50});
  EXPECT_EQ(aboveEnded, 1);
  EXPECT_EQ(belowTouches, 0);
  tap({150, 50});  // outside both
  EXPECT_EQ(aboveEnded, 1);
}

TEST_F(TouchHelpersTest, BeganGetsThePointInTheNodesSpaceAndEdgesAreOutside) {
  auto node = box(200, 100);
  std::vector<engine::Vec2> points;
  // The box starts at (200, 100), so a touch at (230, 140) arrives as (30, 40).
  UIMgr::addTouchBegin(node, [&](const TouchArgs& a) {
    // A failed ASSERT inside a lambda leaves only the lambda. The size check after the taps then
    // catches the missing point.
    ASSERT_TRUE(a.point);
    points.push_back(*a.point);
  });
  tap({230, 140});
  // The box spans x 200 to 300 and y 100 to 200. A touch exactly on x = 300 or y = 100 is already
  // outside, so only the first tap is recorded.
  tap({300, 150});  // on the right edge
  tap({250, 100});  // on the bottom edge
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0], (engine::Vec2{30, 40}));
}

TEST_F(TouchHelpersTest, PhasesOfATakenTouchReachTheirHandlers) {
  auto node = box(0, 0);
  std::vector<Phase> phases;
  auto rec = [&](const TouchArgs& a) { phases.push_back(a.phase); };
  UIMgr::addTouchBegin(node, rec);
  UIMgr::addTouchMoved(node, rec);
  UIMgr::addTouchEnded(node, rec);
  UIMgr::addTouchCancel(node, rec);
  director.injectTouchBegan(1, {10, 10});
  director.injectTouchMoved(1, {400, 400});  // moves off the box: still its touch
  director.injectTouchEnded(1, {400, 400});
  // A second touch id keeps the cancelled sequence apart from the one that ended. All five events
  // are injected before the single tick, so the list also proves that their order is kept.
  director.injectTouchBegan(2, {10, 10});
  director.injectTouchCancelled(2, {10, 10});
  director.tick(0.01);
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::kBegan, Phase::kMoved, Phase::kEnded, Phase::kBegan,
                                        Phase::kCanceled}));
}

TEST_F(TouchHelpersTest, ANonSwallowingWatcherSeesTouchesAndLetsThemThrough) {
  auto window = box(0, 0, 0);
  auto watcher = engine::Node::create();
  watcher->setContentSize(director.getVisibleSize());
  // The z-order of 6 puts the watcher above the window, so without the pass-through flag it would
  // stop the window's taps.
  scene->addChild(watcher, 6);
  int seen = 0, ended = 0, windowTaps = 0;
  // The last argument, true, turns swallowing off for the listener made here. The ended handler
  // added next joins the same listener and leaves that setting alone.
  UIMgr::registerScriptHandler(
      watcher, [&](const TouchArgs&) { ++seen; }, Phase::kBegan, true);
  UIMgr::registerScriptHandler(
      watcher, [&](const TouchArgs&) { ++ended; }, Phase::kEnded);
  UIMgr::addTouchEnded(window, [&](const TouchArgs&) { ++windowTaps; });
  tap({50, 50});
  // This point lies in the watcher but outside the 100 by 100 window, which is why the watcher
  // counts two and the window one.
  tap({600, 300});
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(windowTaps, 1);
  EXPECT_FALSE(UIMgr::listenerOf(*watcher)->isSwallowTouches());
  // The flag counts only when the listener is made.
  UIMgr::registerScriptHandler(
      watcher, [&](const TouchArgs&) { ++seen; }, Phase::kBegan, false);
  EXPECT_FALSE(UIMgr::listenerOf(*watcher)->isSwallowTouches());
}

TEST_F(TouchHelpersTest, RemoveScriptHandlerForgetsTheListenerAndALaterAddMakesANewOne) {
  auto node = box(0, 0);
  int taps = 0;
  UIMgr::addTouchEnded(node, [&](const TouchArgs&) { ++taps; });
  auto first = UIMgr::listenerOf(*node);
  UIMgr::removeScriptHandler(node);
  EXPECT_FALSE(UIMgr::listenerOf(*node));
  tap({50, 50});
  EXPECT_EQ(taps, 0);
  UIMgr::addTouchEnded(node, [&](const TouchArgs&) { ++taps; });
  auto second = UIMgr::listenerOf(*node);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  tap({50, 50});
  EXPECT_EQ(taps, 1);
}

TEST_F(TouchHelpersTest, ANodeCleanedUpAndAddedAgainListensAgainOnTheNextAdd) {
  auto node = box(0, 0);
  int taps = 0;
  UIMgr::addTouchEnded(node, [&](const TouchArgs&) { ++taps; });
  node->removeFromParent();  // clean-up drops its listener
  scene->addChild(node);
  UIMgr::addTouchEnded(node, [&](const TouchArgs&) { ++taps; });
  // One tap must give exactly one call: 0 would mean the second add relied on the dropped
  // listener, 2 that both handlers ran.
  tap({50, 50});
  EXPECT_EQ(taps, 1);
}

TEST_F(TouchHelpersTest, WidgetsGetSenderAndPhaseThroughTheirOwnTouchEvent) {
  auto widget = engine::ui::Layout::create();
  widget->setContentSize({100, 100});
  widget->setTouchEnabled(true);
  scene->addChild(widget);
  std::vector<Phase> phases;
  engine::ui::Widget* sender = nullptr;
  UIMgr::addTouchBegin(widget, [&](const TouchArgs& a) {
    phases.push_back(a.phase);
    sender = a.sender;
  });
  UIMgr::addTouchEnded(widget, [&](const TouchArgs& a) { phases.push_back(a.phase); });
  // This handler replaces the ended handler just above, as on a plain node, so kEnded is recorded
  // once.
  UIMgr::addTouchEnded(widget, [&](const TouchArgs& a) {
    // The widget path passes no touch object, so handlers shared with plain nodes must check it
    // before use.
    EXPECT_FALSE(a.touch);
    phases.push_back(a.phase);
  });
  EXPECT_FALSE(UIMgr::listenerOf(*widget));  // no listener of ours on a widget
  tap({50, 50});
  EXPECT_EQ(sender, widget.get());
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::kBegan, Phase::kEnded}));
}

}  // namespace
