/*
 * Tests two base classes: clsObject, which wraps an optional node and derives geometry, visibility
 * and touch handling from it, and clsInstance, whose subclasses can be constructed only through
 * getInstance. TestNode takes the place of a real node, storing what it is given so that a test
 * can read it back or call the stored touch handler itself. The clsInstance tests need a Services
 * root with SingleInstances in it, since that is where the instances are kept.
 */
#include "core/LegacyClass.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Services.h"

using core::clsInstance;
using core::clsObject;
using core::LegacyPoint;
using core::LegacySize;

namespace {

class TestNode : public core::LegacyNode {
 public:
  // Position, anchor and size differ between x and y, so mixing up the axes would change the
  // results.
  LegacyPoint pos{100, 50};
  LegacyPoint anchor{0.25, 0};
  LegacySize size{40, 20};
  bool visible = true;
  LegacyPoint getPosition() const override { return pos; }
  void setPosition(LegacyPoint p) override { pos = p; }
  LegacyPoint getAnchorPoint() const override { return anchor; }
  LegacySize getContentSize() const override { return size; }
  bool isVisible() const override { return visible; }
  void setVisible(bool v) override { visible = v; }
  core::LegacyTouchHandler handler;
  // Empty until a handler is registered, which keeps "not registered" apart from an explicit
  // false.
  std::optional<bool> swallow;
  bool touchEnabled = false;
  void registerTouchHandler(core::LegacyTouchHandler h, bool s) override {
    handler = std::move(h);
    swallow = s;
  }
  void setTouchEnabled(bool enabled) override { touchEnabled = enabled; }
};

TEST(ClsObject, EdgesAndCentresFollowAnchorAndSize) {
  auto node = std::make_shared<TestNode>();
  clsObject o(node);
  // The left edge is 100 - 0.25 * 40 = 90, the centre lies 20 further and the right edge 40
  // further. With a y anchor of 0 the position itself is the lower bound, so y runs from 50 to 70.
  EXPECT_DOUBLE_EQ(o.getX0(), 90);
  EXPECT_DOUBLE_EQ(o.getX(), 110);
  EXPECT_DOUBLE_EQ(o.getX1(), 130);
  EXPECT_DOUBLE_EQ(o.getY0(), 50);
  EXPECT_DOUBLE_EQ(o.getY(), 60);
  EXPECT_DOUBLE_EQ(o.getY1(), 70);
  EXPECT_DOUBLE_EQ(o.getSx(), 40);
  EXPECT_DOUBLE_EQ(o.getSy(), 20);
  auto xy = o.getXY();
  EXPECT_DOUBLE_EQ(xy.ax, 0.25);
  EXPECT_DOUBLE_EQ(xy.x, 100);
}

TEST(ClsObject, WithoutANodeUsesTheDefaults) {
  clsObject o;
  EXPECT_EQ(o.getPosition(), (LegacyPoint{0, 0}));
  EXPECT_EQ(o.getAnchorPoint(), (LegacyPoint{0.5, 0.5}));
  EXPECT_DOUBLE_EQ(o.getX0(), 0);
  EXPECT_FALSE(o.isVisible());
  // Without a node, the calls that would change it do nothing.
  o.show();
  o.toggle();
  o.setPositionWithFixAnchor(1, 2, {0, 0}, {1.0, 1.0});
  EXPECT_EQ(o.getCOObj(), nullptr);
  EXPECT_EQ(clsObject::kClassType, "<base class>");
}

// A subclass that supplies its own size: the geometry uses it.
class Panel : public clsObject {
 public:
  using clsObject::clsObject;
  LegacySize getContentSize() const override { return {200, 100}; }
};

TEST(ClsObject, SubclassSizeDrivesGeometry) {
  Panel p(std::make_shared<TestNode>());
  // Gives 250; with the node's own width of 40 it would be 130.
  EXPECT_DOUBLE_EQ(p.getX1(), 100 + 0.75 * 200);
}

TEST(ClsObject, VisibilityGoesToTheNode) {
  auto node = std::make_shared<TestNode>();
  clsObject o(node);
  o.hide();
  EXPECT_FALSE(node->visible);
  o.toggle();
  EXPECT_TRUE(o.isVisible());
  o.toggle();
  o.show();
  EXPECT_TRUE(node->visible);
}

TEST(ClsObject, FixAnchorMovesOnlyTheGivenAxes) {
  auto node = std::make_shared<TestNode>();
  clsObject o(node);
  // The third argument is the anchor to assume, used here in place of the node's 0.25. The last
  // one names the point that should land on the given position: (0.5 - 0) * 40 moves x from 10 to
  // 30. An axis without a value is returned unchanged.
  EXPECT_EQ(o.getPositionWithFixAnchor(10, 10, {0.5, 0.5}, {0.0, std::nullopt}),
            (LegacyPoint{10 + 0.5 * 40, 10}));
  EXPECT_EQ(o.getPositionWithFixAnchor(10, 10, {0.5, 0.5}, {std::nullopt, 1.0}),
            (LegacyPoint{10, 10 - 0.5 * 20}));
  o.setPositionWithFixAnchor(0, 0, {1, 1}, {0.0, 0.0});
  EXPECT_EQ(node->pos, (LegacyPoint{40, 20}));
}

TEST(ClsObject, DestroyReachesEveryDescendant) {
  clsObject root;
  // root owns its sons and the test keeps plain references. They are still read after Destroy(),
  // which therefore marks the objects and does not free them.
  clsObject& child = root.addSon(std::make_unique<clsObject>());
  clsObject& grandchild = child.addSon(std::make_unique<clsObject>());
  clsObject& second = root.addSon(std::make_unique<clsObject>());
  EXPECT_FALSE(root.isDestroy());
  EXPECT_FALSE(root.GetDest());
  root.Destroy();
  EXPECT_TRUE(root.isDestroy());
  EXPECT_TRUE(child.isDestroy());
  EXPECT_TRUE(grandchild.isDestroy());
  EXPECT_TRUE(second.isDestroy());
  EXPECT_TRUE(root.IsClass());
  EXPECT_THROW(root.addSon(nullptr), core::AssertionFailure);
}

// Records the touches it is sent, in order.
class Touchable : public clsObject {
 public:
  std::vector<std::string> seen;
  // The answer to the began phase; the node's handler passes it back to its caller.
  bool claim = true;
  bool onTouchBegan(double x, double y) override {
    seen.push_back("began " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    return claim;
  }
  void onTouchMove(double x, double y) override {
    seen.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  void onTouchEnd(double x, double y) override {
    seen.push_back("end " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
};

TEST(ClsObject, TouchHandlerSendsEachPhaseToTheObject) {
  using E = core::LegacyTouchEvent;
  TestNode node;
  Touchable o;
  // The touch handler is stored in the node, and the test then calls it directly. A cancelled
  // touch arrives as a move, so only ended reaches onTouchEnd.
  o.makeObjMouseEventHandle(node);
  EXPECT_TRUE(node.touchEnabled);
  EXPECT_EQ(node.swallow, true);
  ASSERT_TRUE(node.handler);
  EXPECT_TRUE(node.handler(E::began, 1, 2));
  node.handler(E::moved, 3, 4);
  node.handler(E::cancelled, 5, 6);
  node.handler(E::ended, 7, 8);
  EXPECT_EQ(o.seen, (std::vector<std::string>{"began 1,2", "move 3,4", "move 5,6", "end 7,8"}));
  o.claim = false;
  EXPECT_FALSE(node.handler(E::began, 0, 0));

  TestNode passing;
  o.makeObjMouseEventHandle(passing, false);
  EXPECT_EQ(passing.swallow, false);

  // The node may outlive the object: its handler then does nothing.
  auto gone = std::make_unique<Touchable>();
  TestNode orphan;
  gone->makeObjMouseEventHandle(orphan);
  gone.reset();
  // The object is gone, so the touch is not claimed even though claim defaults to true.
  EXPECT_FALSE(orphan.handler(E::began, 0, 0));
  orphan.handler(E::ended, 0, 0);
}

struct Counter : clsInstance {
  int mark = 0;
};

struct Inner : clsInstance {};
struct Outer : clsInstance {
  // Asks for another instance while Outer is still being constructed, so the two permits must not
  // get mixed up.
  Inner& inner = clsInstance::getInstance<Inner>();
};
struct Sneaky : clsInstance {
  Inner direct;  // constructed without getInstance
};
struct SelfAsking : clsInstance {
  // Asks for the very instance that is being constructed; this has to throw and not recurse.
  SelfAsking() { clsInstance::getInstance<SelfAsking>(); }
};

struct ClsInstanceTest : ::testing::Test {
  core::Services root;
  // Must run before the first getInstance, because the instances live in this service.
  void SetUp() override { root.emplace<core::SingleInstances>(); }
};

TEST_F(ClsInstanceTest, OnlyGetInstanceConstructs) {
  try {
    // The base constructor throws for lack of a permit, so FAIL is not reached.
    Counter c;
    FAIL() << "constructed directly";
  } catch (const core::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "A single class cannot be instantiated.");
  }
  Counter& a = clsInstance::getInstance<Counter>();
  EXPECT_EQ(&a, &clsInstance::getInstance<Counter>());
  EXPECT_THROW(Counter{}, core::AssertionFailure);  // the permit was used up
  a.mark = 7;
  clsInstance::close<Counter>();
  EXPECT_FALSE(core::singleInstances().has<Counter>());
  // Read through a new getInstance, not through a, whose instance has been closed. The 0 in place
  // of 7 shows that the object is new.
  EXPECT_EQ(clsInstance::getInstance<Counter>().mark, 0);  // a new one
}

TEST_F(ClsInstanceTest, InstancesMadeInsideAConstructorNeedGetInstanceToo) {
  Outer& o = clsInstance::getInstance<Outer>();
  EXPECT_EQ(&o.inner, &clsInstance::getInstance<Inner>());
  // Sneaky's base is built before its member and uses up the permit, so constructing direct
  // throws. The half-built instance must not stay registered.
  EXPECT_THROW(clsInstance::getInstance<Sneaky>(), core::AssertionFailure);
  EXPECT_FALSE(core::singleInstances().has<Sneaky>());
  EXPECT_THROW(clsInstance::getInstance<SelfAsking>(), core::AssertionFailure);
  EXPECT_THROW(Inner{}, core::AssertionFailure);  // nothing left a permit behind
}

TEST_F(ClsInstanceTest, EachRootHasItsOwnInstances) {
  Counter& outer = clsInstance::getInstance<Counter>();
  {
    // While this root exists it is the current one and has its own Counter; when the block ends,
    // the outer root and its instance are current again.
    core::Services inner;
    inner.emplace<core::SingleInstances>();
    EXPECT_NE(&clsInstance::getInstance<Counter>(), &outer);
  }
  EXPECT_EQ(&clsInstance::getInstance<Counter>(), &outer);
}

}  // namespace
