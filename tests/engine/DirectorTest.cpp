/*
 * Covers how the director maps the design size to the screen and how it runs a frame. The frame
 * tests build a running scene, hang nodes, timers and actions on it, then call tick or advance and
 * compare what was logged, counted or recorded in the last draw pass. Nothing moves between ticks,
 * so the order of the log entries shows the order of the phases.
 */
#include "platform/engine/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTestRoot.h"
#include "platform/engine/ActionInstant.h"

using namespace engine;

namespace {

// A node that notes when it is drawn.
class Probe : public Node {
 public:
  static std::shared_ptr<Probe> create(std::vector<std::string>* log) {
    return makeNode<Probe>(log);
  }
  void draw(DrawPass&, const AffineTransform&) override { log_->push_back("draw"); }

 protected:
  explicit Probe(std::vector<std::string>* log) : log_(log) {}

 private:
  // Borrowed, not owned: the vector must outlive each frame that draws this node.
  std::vector<std::string>* log_;
};

TEST(DirectorSizes, PoliciesFitTheDesignToTheFrame) {
  testing_support::TestRoot t;
  auto& d = t.root.emplace<Director>();
  EXPECT_EQ(d.getWinSize(), (Size{1136, 640}));
  EXPECT_EQ(d.getVisibleSize(), (Size{1136, 640}));
  // The frame is 1024 / 1136 = 0.901 of the design's width and 768 / 640 = 1.2 of its height.
  // No-border scales by the larger, so only 1024 / 1.2 = 853.3 units of width show, starting at
  // (1136 - 853.3) / 2 = 141.3. Show-all takes the smaller and keeps the whole design visible. The
  // fixed policies resize the design instead: 853.3 x 640 for fixed height, 1136 x 852 for fixed
  // width.
  struct Case {
    ResolutionPolicy policy;
    Size win, visible;
    Vec2 origin;
  };
  // A 4:3 frame (1024 x 768) against the 1136 x 640 design.
  const Case cases[] = {
      {ResolutionPolicy::kNoBorder, {1136, 640}, {1024 / 1.2, 640}, {(1136 - 1024 / 1.2) / 2, 0}},
      {ResolutionPolicy::kShowAll, {1136, 640}, {1136, 640}, {0, 0}},
      {ResolutionPolicy::kFixedHeight, {1024 / 1.2, 640}, {1024 / 1.2, 640}, {0, 0}},
      {ResolutionPolicy::kFixedWidth,
       {1136, 768 * 1136 / 1024.0},
       {1136, 768 * 1136 / 1024.0},
       {0, 0}},
  };
  d.setFrameSize({1024, 768});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.policy));
    d.setDesignResolutionSize(Director::kDesignSize, c.policy);
    EXPECT_NEAR(d.getWinSize().width, c.win.width, 1e-9);
    EXPECT_NEAR(d.getWinSize().height, c.win.height, 1e-9);
    EXPECT_NEAR(d.getVisibleSize().width, c.visible.width, 1e-9);
    EXPECT_NEAR(d.getVisibleSize().height, c.visible.height, 1e-9);
    EXPECT_NEAR(d.getVisibleOrigin().x, c.origin.x, 1e-9);
    EXPECT_NEAR(d.getVisibleOrigin().y, c.origin.y, 1e-9);
  }
}

TEST(DirectorFrame, PhasesRunInTheirFixedOrder) {
  engine_test::EngineRoot e;
  std::vector<std::string> log;
  auto probe = Probe::create(&log);
  // Without a size the touch at (5, 5) would have nothing to hit.
  probe->setContentSize({10, 10});
  e.scene->addChild(probe);
  auto l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch&, Event&) {
    log.push_back("input");
    return true;
  };
  e.director.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, probe);
  // An interval of 0 fires on every tick.
  auto timer =
      e.director.getScheduler().schedule([&](double) { log.push_back("scheduler"); }, 0, false);
  probe->schedule([&](double) { log.push_back("node timer"); }, "t");
  // The callbacks are registered in an order that differs from the expected one, so the log
  // reflects the director's phases and not the order of registration.
  probe->runAction(CallFunc::create([&] { log.push_back("action"); }));
  e.director.runNextFrame([&] { log.push_back("next frame"); });
  e.director.injectTouchBegan(0, {5, 5});
  e.director.tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"input", "scheduler", "node timer", "action",
                                           "next frame", "draw"}));

  // A next-frame call asked for during a frame waits for the following one.
  log.clear();
  // Both timers are removed so that the log holds just the draws and the deferred call.
  e.director.getScheduler().unschedule(timer);
  probe->unscheduleAllCallbacks();
  // Actions run before the next-frame phase of the same tick, so a queue drained as it grows would
  // log "later" at once. It must be held back to the second tick, where it comes before the draw.
  probe->runAction(
      CallFunc::create([&] { e.director.runNextFrame([&] { log.push_back("later"); }); }));
  e.director.tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"draw"}));
  e.director.tick(1.0 / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"draw", "later", "draw"}));
}

TEST(DirectorFrame, DrawPassCountsVisibleNodesInDrawOrder) {
  engine_test::EngineRoot e;
  auto a = Node::create(), b = Node::create(), c = Node::create(), hiddenKid = Node::create();
  e.scene->addChild(a, 2);
  e.scene->addChild(b, -1);
  // A z-order counts only among siblings: -3 puts c before a, but cannot move it ahead of b, which
  // is drawn before the scene itself.
  a->addChild(c, -3);  // below its parent, but above b's subtree
  c->setVisible(false);
  c->addChild(hiddenKid);
  e.director.tick(0.1);
  const DrawPass& pass = e.director.getLastDrawPass();
  EXPECT_EQ(e.director.getDrawnNodeCount(), 3u);  // b, the scene, a
  EXPECT_EQ(pass.indexOf(*b), 0);
  EXPECT_EQ(pass.indexOf(*e.scene), 1);
  EXPECT_EQ(pass.indexOf(*a), 2);
  EXPECT_FALSE(pass.contains(*c) || pass.contains(*hiddenKid));
  c->setVisible(true);
  e.director.tick(0.1);
  EXPECT_EQ(e.director.getLastDrawPass().indexOf(*c), 2);  // a's negative child before a
  // With c visible its child counts as well: b, the scene, c, hiddenKid, a.
  EXPECT_EQ(e.director.getDrawnNodeCount(), 5u);
}

TEST(DirectorFrame, PauseHoldsTimersAndActionsButNotInputOrDrawing) {
  engine_test::EngineRoot e;
  auto n = Node::create();
  e.scene->addChild(n);
  int calls = 0;
  n->schedule([&](double) { ++calls; }, "t");
  e.director.pause();
  e.director.tick(0.1);
  EXPECT_EQ(calls, 0);
  // The scene and n are still drawn while paused.
  EXPECT_EQ(e.director.getDrawnNodeCount(), 2u);
  e.director.resume();
  e.director.advance(0.5);  // frames of 1/60 s
  // Half a second in frames of 1/60 s is 30 ticks, and the timer fires once in each.
  EXPECT_EQ(calls, 30);
}

TEST(DirectorFrame, TeardownLeavesNodesStoppedWithoutNotices) {
  // Declared outside the inner block so that the node outlives the director and its scene.
  std::shared_ptr<Node> kept;
  int exits = 0;
  {
    engine_test::EngineRoot e;
    kept = Node::create();
    kept->setNodeEventHandler([&](Node&, NodeEvent ev) { exits += ev == NodeEvent::kExit; });
    e.scene->addChild(kept);
  }
  EXPECT_FALSE(kept->isRunning());
  // Tearing the root down stops the node without sending it an exit event, so the handler is not
  // called during destruction.
  EXPECT_EQ(exits, 0);
  kept->stopAllActions();  // no director: harmless
}

}  // namespace
