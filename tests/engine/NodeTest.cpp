/*
 * Checks node geometry, child order, inherited opacity and colour, lifecycle events and scheduled
 * calls. The transform and tree tests work on nodes outside any scene and read results straight
 * after each setter. The lifecycle tests share a fixture whose engine root has a running scene;
 * nodes come alive by being added to it, and time passes only when the test ticks the director.
 * Events from several nodes go into one log, so their order across the subtree can be compared as
 * a single sequence.
 */
#include "platform/engine/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Assert.h"
#include "engine/EngineTestRoot.h"

using engine::Node;
using engine::NodeEvent;
using engine::Rect;
using engine::Vec2;

namespace {

void expectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
}

// Compares within a tolerance because scaled and rotated corners pick up rounding errors that
// exact equality would reject.
void expectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.origin.x, want.origin.x, 1e-9);
  EXPECT_NEAR(got.origin.y, want.origin.y, 1e-9);
  EXPECT_NEAR(got.size.width, want.size.width, 1e-9);
  EXPECT_NEAR(got.size.height, want.size.height, 1e-9);
}

struct Placed {
  Vec2 anchor;
  double scaleX, scaleY, rotation;
  Rect box;
};

// A 100 x 50 node at (200, 100).
TEST(NodeTransform, BoundingBoxFollowsAnchorScaleAndRotation) {
  // The box is what the node covers after scaling and turning about its anchor, which sits on the
  // position. With anchor (0.5, 0.5) and scale 2 by 1, the node is 200 x 50 around (200, 100), so
  // its corner is (200 - 100, 100 - 25) = (100, 75). Width and height stay positive even when a
  // scale is negative.
  const Placed cases[] = {
      {{0, 0}, 1, 1, 0, {200, 100, 100, 50}},
      {{0.5, 0.5}, 1, 1, 0, {150, 75, 100, 50}},
      {{0.5, 0.5}, 2, 1, 0, {100, 75, 200, 50}},
      {{0, 0}, -1, 1, 0, {100, 100, 100, 50}},  // mirrored about the anchor
      {{1, 0}, -1, 1, 0, {200, 100, 100, 50}},  // the anchor edge stays where it is
      {{0, 0}, 1, -1, 0, {200, 50, 100, 50}},
      {{0, 0}, 1, 1, 90, {200, 0, 50, 100}},  // clockwise: the x axis turns to -y
      {{0.5, 0.5}, 1, 1, 90, {175, 50, 50, 100}},
      {{0, 0}, 1, 1, -90, {150, 100, 50, 100}},
      {{0, 0}, 1, 1, 180, {100, 50, 100, 50}},
  };
  for (const Placed& c : cases) {
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setPosition(200, 100);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    // All rows fail at the same lines in expectRect, so the trace is what tells which row was
    // wrong.
    SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y << " scale "
                                    << c.scaleX << "," << c.scaleY << " rotation " << c.rotation);
    expectRect(n->getBoundingBox(), c.box);
  }
}

TEST(NodeTransform, WorldAndNodeSpaceAreInverse) {
  auto parent = Node::create();
  parent->setPosition(10, 20);
  parent->setScale(2);
  parent->setRotation(30);
  auto child = Node::create();
  child->setContentSize({40, 40});
  child->setAnchorPoint({0.5, 0.5});
  child->setPosition(5, 7);
  // A mirrored, uneven scale under a turned parent means the inverse has to undo each step in the
  // right order; a uniform scale would hide a swapped order.
  child->setScale(-1, 0.5);
  parent->addChild(child);

  // The anchor lands on the position in the parent's space.
  expectNear(parent->convertToNodeSpace(child->convertToWorldSpace({20, 20})), {5, 7});
  // The points include one outside the 40 x 40 content, since conversion is not limited to the
  // node's own area.
  for (Vec2 p : {Vec2{0, 0}, Vec2{13, -4}, Vec2{40, 40}}) {
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
  }
  // The AR variant measures from the anchor, here 0.5 x 40 = 20 on both axes, so the point (20,
  // 20) becomes the origin.
  expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpace({20, 20})), {0, 0});
  // A scale of 2 and a quarter turn clockwise on the parent.
  auto p2 = Node::create();
  p2->setScale(2);
  p2->setRotation(90);
  // (1, 0) is scaled to (2, 0), and the clockwise quarter turn then takes +x to -y.
  expectNear(p2->convertToWorldSpace({1, 0}), {0, -2});
}

TEST(NodeTransform, IgnoredAnchorPutsTheCornerOnThePosition) {
  auto n = Node::create();
  n->setContentSize({100, 100});
  n->setAnchorPoint({0.5, 0.5});
  n->setIgnoreAnchorPointForPosition(true);
  n->setPosition(10, 10);
  expectRect(n->getBoundingBox(), {10, 10, 100, 100});
  n->setScale(0.5);  // turns about the centre, which stays at (60, 60)
  // The centre is 10 + 100 / 2 = 60 and the half size is now 25, so the corner lies at 60 - 25 =
  // 35.
  expectRect(n->getBoundingBox(), {35, 35, 50, 50});
}

TEST(NodeTransform, HitTestIsStrictAndSkipsSquashedNodes) {
  auto n = Node::create();
  n->setContentSize({100, 50});
  n->setPosition(10, 10);
  EXPECT_TRUE(n->hitTest({60, 30}));
  EXPECT_TRUE(n->hitTest({109.999, 59.999}));
  EXPECT_FALSE(n->hitTest({110, 30}));  // right edge
  EXPECT_FALSE(n->hitTest({10, 30}));   // left edge
  EXPECT_FALSE(n->hitTest({60, 60}));   // top edge
  n->setScale(0);
  // At scale 0 the whole node shrinks to (10, 10), the very point tested, and the transform has no
  // inverse to map it back with. The answer must still be a plain miss.
  EXPECT_FALSE(n->hitTest({10, 10}));
}

TEST(NodeTree, EqualZKeepsArrivalOrderAndReorderingCountsAsArrival) {
  auto parent = Node::create();
  std::vector<std::shared_ptr<Node>> kids;
  for (int i = 0; i < 4; ++i) {
    kids.push_back(Node::create());
    kids.back()->setTag(i);
  }
  parent->addChild(kids[0], 1);
  parent->addChild(kids[1], 0);
  parent->addChild(kids[2], 1);
  parent->addChild(kids[3], -1);
  // Reads the children afresh on each call, so the same helper shows the order before and after a
  // change.
  auto tags = [&] {
    std::vector<int> out;
    for (const auto& c : parent->getChildren()) out.push_back(c->getTag());
    return out;
  };
  // Ascending z puts tag 3 (-1) and tag 1 (0) first; tags 0 and 2 share z 1 and keep the order in
  // which they were added.
  EXPECT_EQ(tags(), (std::vector<int>{3, 1, 0, 2}));
  kids[0]->setLocalZOrder(1);  // same z, but now the latest arrival
  EXPECT_EQ(tags(), (std::vector<int>{3, 1, 2, 0}));
  EXPECT_EQ(parent->getChildByTag(2), kids[2]);
  kids[1]->setName("one");
  EXPECT_EQ(parent->getChildByName("one"), kids[1]);
}

TEST(NodeTree, AddingMisplacedChildrenIsAProgrammingError) {
  auto a = Node::create();
  auto b = Node::create();
  a->addChild(b);
  EXPECT_THROW(Node::create()->addChild(b), core::AssertionFailure);  // has a parent
  EXPECT_THROW(b->addChild(a), core::AssertionFailure);               // an ancestor
  EXPECT_THROW(a->addChild(nullptr), core::AssertionFailure);
  b->removeFromParent();
  EXPECT_EQ(b->getParent(), nullptr);
  // The count also shows that the rejected null child left no entry behind in a.
  EXPECT_EQ(a->getChildrenCount(), 0u);
}

TEST(NodeTree, CascadedOpacityAndColour) {
  auto parent = Node::create();
  auto child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  child->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade
  parent->setCascadeOpacityEnabled(true);
  // The child's own value is scaled by the parent's: 128 x 128 / 255 = 64.25, shown as 64.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  parent->setColor({255, 0, 128});
  parent->setCascadeColorEnabled(true);
  // Set after the cascade is on, so the child's setter must take the parent's colour into account.
  // White leaves each parent channel as it is, for example 255 x 128 / 255 = 128.
  child->setColor({255, 255, 255});
  EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{255, 0, 128}));
}

struct NodeLife : ::testing::Test {
  engine_test::EngineRoot e;
  std::vector<std::string> log;

  // The handler captures the fixture to reach the log, so a watched node must not raise events
  // after the fixture is gone.
  std::shared_ptr<Node> watched(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    n->setNodeEventHandler([this](Node& node, NodeEvent ev) {
      // The last arm takes whatever event the four tests above do not name, so a new event kind
      // would be logged as "exiting" until it gets its own arm.
      const char* what = ev == NodeEvent::kEnter                   ? "enter"
                         : ev == NodeEvent::kExit                  ? "exit"
                         : ev == NodeEvent::kCleanup               ? "cleanup"
                         : ev == NodeEvent::kEnterTransitionFinish ? "entered"
                                                                   : "exiting";
      log.push_back(node.getName() + " " + what);
    });
    return n;
  }
};

TEST_F(NodeLife, EnterAndExitReachTheWholeSubtreeOnlyOnTheRunningScene) {
  auto a = watched("a");
  auto b = watched("b");
  a->addChild(b);
  EXPECT_TRUE(log.empty());  // not on the running scene yet
  e.scene->addChild(a);
  EXPECT_TRUE(a->isRunning() && b->isRunning());
  // The whole subtree enters, parent first, before the first node is told that entering has
  // finished.
  EXPECT_EQ(log, (std::vector<std::string>{"a enter", "b enter", "a entered", "b entered"}));
  log.clear();
  a->removeFromParent();
  EXPECT_FALSE(a->isRunning() || b->isRunning());
  // Only "exit" runs child first; "exiting" and "cleanup" go from parent to child. Clean-up comes
  // after the whole subtree has exited.
  EXPECT_EQ(log, (std::vector<std::string>{"a exiting", "b exiting", "b exit", "a exit",
                                           "a cleanup", "b cleanup"}));
  log.clear();
  e.scene->addChild(a);
  // Passing false leaves out the clean-up, so the log ends with the exits.
  a->removeFromParent(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a enter", "b enter", "a entered", "b entered",
                                           "a exiting", "b exiting", "b exit", "a exit"}));
}

TEST_F(NodeLife, ReplacingTheSceneExitsAndCleansTheOldOne) {
  auto a = watched("a");
  e.scene->addChild(a);
  log.clear();
  auto next = engine::Scene::create();
  e.director.replaceScene(next);
  // No tick comes between the replacement and this check, so the old scene must be taken down
  // within the call itself.
  EXPECT_EQ(log, (std::vector<std::string>{"a exiting", "a exit", "a cleanup"}));
  EXPECT_TRUE(next->isRunning());
  EXPECT_EQ(e.director.getRunningScene(), next);
  // A first scene can only be started while none is running; after that a change has to go through
  // replaceScene.
  EXPECT_THROW(e.director.runWithScene(engine::Scene::create()), core::AssertionFailure);
}

TEST_F(NodeLife, BoundCallsRunOnlyWhileRunningAndDieWithTheNode) {
  auto n = Node::create();
  int calls = 0, once = 0;
  n->schedule([&](double) { ++calls; }, "tick", 0.1);
  n->scheduleOnce([&](double) { ++once; }, 0.25, "once");
  e.director.tick(0.1);
  EXPECT_EQ(calls, 0);  // not on the running scene
  e.scene->addChild(n);
  for (int i = 0; i < 3; ++i) e.director.tick(0.1);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(once, 1);          // 0.25 s passed during the third frame
  n->removeFromParent(false);  // kept, waiting
  e.director.tick(0.1);
  EXPECT_EQ(calls, 3);
  e.scene->addChild(n);
  // The call kept through the removal resumes by itself: one more 0.1 s frame gives one more run,
  // with no new schedule.
  e.director.tick(0.1);
  EXPECT_EQ(calls, 4);
  n->removeFromParent();  // clean-up drops them
  EXPECT_FALSE(n->isScheduled("tick"));

  // A destroyed node's calls never run.
  auto gone = Node::create();
  bool ran = false;
  gone->performWithDelay([&] { ran = true; }, 0);
  e.scene->addChild(gone);
  // Removal without clean-up keeps the pending call, so only the node's destruction on the next
  // line can stop it. With a delay of 0 it would otherwise be due at the next tick.
  gone->removeFromParent(false);
  gone.reset();
  e.director.tick(0.1);
  EXPECT_FALSE(ran);
}

TEST_F(NodeLife, BoundCallsKeepTimeAcrossFramesAndMayUnscheduleThemselves) {
  auto n = Node::create();
  e.scene->addChild(n);
  std::vector<double> at;
  // Time left over from a frame counts towards the next call. The first call is due at 0.25 and
  // runs at 0.3; the second is still due at 0.5, not 0.55. Dropping the excess would move the
  // calls to frames 3, 6 and 9.
  n->schedule(
      [&](double) {
        at.push_back(e.director.getTotalTime());
        // Unscheduling from inside the running callback must be allowed, and the twelve frames
        // left after frame 8 must add no entry.
        if (at.size() == 3) n->unschedule("t");
      },
      "t", 0.25);
  for (int i = 0; i < 20; ++i) e.director.tick(0.1);  // 0.25, 0.5, 0.75 fall in frames 3, 5, 8
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.2, 1e-9);  // total time is counted after the frame
  EXPECT_NEAR(at[1], 0.4, 1e-9);
  EXPECT_NEAR(at[2], 0.7, 1e-9);
  // A call made during the timer pass waits for the next frame.
  int inner = 0;
  n->scheduleOnce([&](double) { n->scheduleOnce([&](double) { ++inner; }, 0, "b"); }, 0, "a");
  e.director.tick(0.1);
  // Even a zero delay does not run in the same pass; otherwise a call that keeps rescheduling
  // itself could hold up the frame for ever.
  EXPECT_EQ(inner, 0);
  e.director.tick(0.1);
  EXPECT_EQ(inner, 1);
}

TEST_F(NodeLife, FailingCallIsLoggedAndOthersRun) {
  auto n = Node::create();
  e.scene->addChild(n);
  int ok = 0;
  // Given no interval, a call runs on every frame, so a single tick reaches both of them.
  n->schedule([](double) { throw std::runtime_error("boom"); }, "bad");
  n->schedule([&](double) { ++ok; }, "good");
  e.director.tick(0.1);
  // The exception neither leaves tick nor keeps the other call from running.
  EXPECT_EQ(ok, 1);
  // Stops the test here when nothing was logged, because the next line reads element 0.
  ASSERT_FALSE(e.t.printedOn("error").empty());
  EXPECT_NE(e.t.printedOn("error")[0].find("boom"), std::string::npos);
}

}  // namespace
