/*
 * Feeds made-up touches and key presses into the director and checks which listeners hear them and
 * in what order. Input is injected first and a tick follows before the log is read; the ticks have
 * zero length, so no time passes. Listeners made by the fixture write to one shared log, including
 * when they refuse a touch, so a test can see who was asked as well as who took it. A listener
 * that returns true from its begin callback gets the rest of that touch.
 */
#include "platform/engine/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTestRoot.h"

using namespace engine;

namespace {

struct Touches : ::testing::Test {
  engine_test::EngineRoot e;
  std::vector<std::string> log;

  // A 100 x 100 node at (x, y) whose listener takes touches inside it.
  NodePtr box(const std::string& name, double x, double y, int z, bool swallow,
              const NodePtr& parent = nullptr) {
    auto n = Node::create();
    n->setName(name);
    n->setContentSize({100, 100});
    n->setPosition(x, y);
    (parent ? parent : NodePtr(e.scene))->addChild(n, z);
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // A raw pointer keeps the callbacks from owning the node. A shared one would keep it alive
    // through its own listener, and the test that destroys a node by dropping its last reference
    // would no longer do so.
    Node* raw = n.get();
    l->onTouchBegan = [this, raw](Touch& t, Event&) {
      bool in = raw->hitTest(t.getLocation());
      log.push_back(raw->getName() + (in ? " began" : " missed"));
      // The result decides everything after it: true claims the touch and its later phases, false
      // lets it pass to the next listener.
      return in;
    };
    l->onTouchMoved = [this, raw](Touch&, Event&) { log.push_back(raw->getName() + " moved"); };
    l->onTouchEnded = [this, raw](Touch&, Event&) { log.push_back(raw->getName() + " ended"); };
    l->onTouchCancelled = [this, raw](Touch&, Event&) {
      log.push_back(raw->getName() + " cancelled");
    };
    e.director.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
    return n;
  }
  void tap(Vec2 at) {
    e.director.injectTap(at);
    e.director.tick(0);
  }
};

TEST_F(Touches, TopmostDrawnNodeFirstAndSwallowingStopsTheRest) {
  auto low = box("low", 0, 0, 0, true);
  auto high = box("high", 50, 50, 1, true);
  tap({75, 75});  // both cover it: the one drawn last is on top
  EXPECT_EQ(log, (std::vector<std::string>{"high began", "high ended"}));
  log.clear();
  tap({25, 25});  // only low covers it; high is asked first and lets it pass
  // Although high swallows touches, it refused this one, and swallowing takes effect only for a
  // touch that was taken.
  EXPECT_EQ(log, (std::vector<std::string>{"high missed", "low began", "low ended"}));
}

TEST_F(Touches, NonSwallowingTakersShareTheTouchInDrawOrder) {
  auto low = box("low", 0, 0, 0, true);
  auto high = box("high", 0, 0, 1, false);
  e.director.injectTouchBegan(1, {10, 10});
  e.director.injectTouchMoved(1, {20, 20});
  e.director.injectTouchCancelled(1, {20, 20});
  // All three phases are injected before this one tick, and each must still be delivered
  // separately and in order.
  e.director.tick(0);
  EXPECT_EQ(log, (std::vector<std::string>{"high began", "low began", "high moved", "low moved",
                                           "high cancelled", "low cancelled"}));
}

TEST_F(Touches, DrawOrderFollowsTheTreeNotTheLocalZAlone) {
  auto parentA = Node::create();
  auto parentB = Node::create();
  e.scene->addChild(parentA, 0);
  e.scene->addChild(parentB, 1);
  box("deepA", 0, 0, 100, true, parentA);  // z 100, but under parentB's subtree
  box("b", 0, 0, -5, true, parentB);
  tap({50, 50});
  // The comparison is made between the parents, z 1 over z 0, so b comes first despite its own -5.
  // It swallows the touch, and deepA is not even asked, or "deepA missed" would be in the log.
  EXPECT_EQ(log, (std::vector<std::string>{"b began", "b ended"}));
}

TEST_F(Touches, EdgesHiddenNodesAndRefusedBeginsGetNothing) {
  auto n = box("n", 0, 0, 0, true);
  tap({100, 50});  // on the right edge
  // A tap is a press and a release, but a refused press brings no "ended".
  EXPECT_EQ(log, (std::vector<std::string>{"n missed"}));
  log.clear();
  auto holder = Node::create();
  e.scene->addChild(holder, 5);
  // Its parent has z 5 and it swallows, so if it were still listening it would come before n and
  // take the tap.
  auto hidden = box("hidden", 0, 0, 0, true, holder);
  holder->setVisible(false);  // a hidden ancestor hides the listener too
  tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"n began", "n ended"}));
}

TEST_F(Touches, ATakenTouchFinishesEvenIfTheNodeHidesMeanwhile) {
  auto n = box("n", 0, 0, 0, true);
  e.director.injectTouchBegan(3, {50, 50});
  // The press has to be delivered while the node is still visible, so it needs its own tick.
  // Visibility matters when a touch begins, not for the later phases of one already taken.
  e.director.tick(0);
  n->setVisible(false);
  e.director.injectTouchEnded(3, {50, 50});
  e.director.tick(0);
  EXPECT_EQ(log, (std::vector<std::string>{"n began", "n ended"}));
}

TEST_F(Touches, ListenersGoWithTheirNodes) {
  auto n = box("n", 0, 0, 0, true);
  EXPECT_TRUE(e.director.getEventDispatcher().hasListenersForTarget(*n));
  n->removeFromParent();  // clean-up removes the listener
  EXPECT_FALSE(e.director.getEventDispatcher().hasListenersForTarget(*n));
  auto m = box("m", 0, 0, 0, true);
  // Without clean-up the listener stays registered, which leaves the node's destruction as the
  // only reason for it to go.
  m->removeFromParent(false);
  m.reset();  // destroyed: forgotten at the next dispatch
  tap({50, 50});
  EXPECT_TRUE(log.empty());
  // Counted after the tap, because the dead node's entry is dropped during a dispatch.
  EXPECT_EQ(e.director.getEventDispatcher().getListenerCount(), 0u);
}

TEST_F(Touches, FixedPriorityBelowZeroComesFirstAndTheBackKeyReachesKeyListeners) {
  box("n", 0, 0, 0, false);
  auto watcher = EventListenerTouchOneByOne::create();
  watcher->onTouchBegan = [this](Touch&, Event&) {
    log.push_back("watcher");
    // Refusing lets the watcher see the press without keeping it from n, and spares it the later
    // phases.
    return false;
  };
  e.director.getEventDispatcher().addEventListenerWithFixedPriority(watcher, -1);
  tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"watcher", "n began", "n ended"}));

  std::vector<int> released;
  auto keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [&](KeyCode k, Event&) { released.push_back(static_cast<int>(k)); };
  e.director.getEventDispatcher().addEventListenerWithFixedPriority(keys, -1);
  e.director.injectBackKey();
  e.director.tick(0);
  // Exactly one release is expected for one press of the back key.
  EXPECT_EQ(released, (std::vector<int>{6}));
}

TEST_F(Touches, UnknownTouchPhasesAreDroppedWithAnError) {
  e.director.injectTouchEnded(9, {1, 1});
  e.director.tick(0);
  // One stray phase gives exactly one error, and the assertion also guards the read of element 0
  // below.
  ASSERT_EQ(e.t.printedOn("error").size(), 1u);
  EXPECT_NE(e.t.printedOn("error")[0].find("not down"), std::string::npos);
}

}  // namespace
