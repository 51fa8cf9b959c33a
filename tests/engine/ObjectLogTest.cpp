#include "platform/engine/ObjectLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTestRoot.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

namespace {

struct ObjectLogTest : ::testing::Test {
  engine_test::EngineRoot w;
  engine::ObjectLog& log = w.t.root.emplace<engine::ObjectLog>();
};

TEST_F(ObjectLogTest, ListsTheNodesMadeWhileRecordingThatAreStillAlive) {
  auto before = engine::Node::create();  // made before recording: never listed
  log.start();
  auto kept = engine::Sprite::create();
  kept->setName("icon");
  w.scene->addChild(kept);
  engine::Node::create();  // released at once
  auto dropped = engine::Node::create();
  auto loose = engine::Node::create();
  log.stop();
  auto after = engine::Node::create();  // made after recording: never listed
  dropped.reset();

  const std::vector<std::string> alive = log.alive();
  ASSERT_EQ(alive.size(), 2u) << ::testing::PrintToString(alive);
  EXPECT_EQ(alive[0].rfind("Sprite#1 \"icon\" in Scene", 0), 0u) << alive[0];
  EXPECT_EQ(alive[1], "Node#4 with no parent");

  // A node goes from the list as it goes; clear forgets the rest, recording or not.
  loose.reset();
  EXPECT_EQ(log.alive().size(), 1u);
  log.clear();
  EXPECT_TRUE(log.alive().empty());
  kept->removeFromParent();
  kept.reset();
  EXPECT_EQ(log.size(), 0u);
}

// A node noted by one root's log may go while another root is current; the log strikes it
// all the same, and a log that goes first leaves its nodes unharmed.
TEST_F(ObjectLogTest, ANodeGoingUnderAnotherRootIsStillStruck) {
  log.start();
  auto node = engine::Node::create();
  {
    testing_support::TestRoot other;
    node.reset();
  }
  EXPECT_TRUE(log.alive().empty());

  std::shared_ptr<engine::Node> outlives;
  {
    testing_support::TestRoot nested;
    auto& own = nested.root.emplace<engine::ObjectLog>();
    own.start();
    outlives = engine::Node::create();
    EXPECT_EQ(own.size(), 1u);
  }
  EXPECT_EQ(log.size(), 0u);
  outlives.reset();
}

}  // namespace
