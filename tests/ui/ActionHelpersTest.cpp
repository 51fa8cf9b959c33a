#include "ui/ActionHelpers.h"

#include <gtest/gtest.h>

#include "core/Assert.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Label.h"
#include "ui/DisplayTestRoot.h"

namespace {

struct ActionHelpersTest : ::testing::Test {
  display_test::DisplayRoot w;
  engine::NodePtr node = engine::Node::create();
  ActionHelpersTest() { w.scene->addChild(node); }
  void run(double seconds, double dt = 0.01) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) w.frames(1, dt);
  }
};

TEST_F(ActionHelpersTest, FadeInHoldFadeOutLastsHoldPlusFourTenthsAndCallsOnce) {
  int calls = 0;
  ui::a_fadeIn_delay_fadeOut(node.get(), 1.0, [&] { ++calls; });
  run(1.38);
  EXPECT_EQ(calls, 0);
  run(0.04);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->getOpacity(), 0);
  run(0.5);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionHelpersTest, MoveStopsOtherActionsOnlyWhenItStarts) {
  int other = 0;
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(0.05), engine::CallFunc::create([&] { ++other; }))));
  ui::a_move(node.get(), 0.5, 0.2, {100, 0});
  run(0.45);
  EXPECT_GT(other, 5);
  const int before = other;
  run(0.3);
  EXPECT_LE(other, before + 1);
  EXPECT_NEAR(node->getPosition().x, 100, 1e-6);

  ui::a_move(node.get(), 0, 0.1, {0, 0});
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionHelpersTest, RequiredNodeAndQuietEnd) {
  EXPECT_THROW(ui::a_fadein(nullptr, 0.2), core::AssertionFailure);
  EXPECT_THROW(ui::a_shake(nullptr, 0.1, 3, 10), core::AssertionFailure);
  EXPECT_NO_THROW(ui::f_delay_do(nullptr, {}, {}, 1.0));
  ui::a_fadeout(node.get(), std::nullopt, 0.1);
  run(0.2);
  EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionHelpersTest, ShakeLastsAndEndsAtZero) {
  core::Value got;
  int calls = 0;
  ui::a_shake(node.get(), 0.1, 3, 15, {}, [&](const core::Value& v) {
    got = v;
    ++calls;
  }, core::Value(7));
  run(0.63);
  EXPECT_EQ(calls, 0);
  run(0.04);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, core::Value(7));
  EXPECT_NEAR(node->getRotation(), 0, 1e-6);
}

TEST_F(ActionHelpersTest, SequenceJumpSplitsTimeOverPoints) {
  ui::a_sequence_jump(node.get(), std::nullopt, 0.9, {{30, 0}, {60, 0}, {90, 0}}, 20, 1);
  run(0.3);
  EXPECT_NEAR(node->getPosition().x, 30, 1e-6);
  run(0.3);
  EXPECT_NEAR(node->getPosition().x, 60, 1e-6);
  run(0.3);
  EXPECT_NEAR(node->getPosition().x, 90, 1e-6);
}

TEST_F(ActionHelpersTest, CountdownGrowsShrinksAndFades) {
  node->setVisible(false);
  ui::a_countdown(node.get(), 0, 2);
  run(1.0);
  EXPECT_TRUE(node->isVisible());
  EXPECT_NEAR(node->getScaleX(), 3, 1e-6);
  run(0.5);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_GT(node->getScaleX(), 2.1);
  run(0.5);
  EXPECT_NEAR(node->getScaleX(), 2, 1e-6);
}

TEST_F(ActionHelpersTest, NumRollingShowsOneValuePerMillisecond) {
  auto label = engine::Label::createWithSystemFont("", "Arial", 20);
  w.scene->addChild(label);
  label->setVisible(false);
  int done = 0;
  ui::a_num_rolling(label.get(), 62, 60, [&] { ++done; });
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->getString(), "60");
  w.frames(1, 0.0015);
  EXPECT_EQ(label->getString(), "61");
  EXPECT_EQ(done, 0);
  w.frames(1, 0.001);
  EXPECT_EQ(label->getString(), "62");
  EXPECT_EQ(done, 1);

  ui::a_num_rolling(label.get(), 60, 62, [&] { ++done; });
  EXPECT_EQ(label->getString(), "60");
  EXPECT_EQ(done, 2);
}

TEST_F(ActionHelpersTest, RepeateCallsWithNodeAndImageUpMoveRemoves) {
  int calls = 0;
  ui::a_repeate(node.get(), [&](engine::Node* n) { calls += n == node.get(); }, 0.1, 3);
  run(0.55);
  EXPECT_EQ(calls, 3);

  auto img = engine::Node::create();
  w.scene->addChild(img);
  ui::a_image_up_move(img.get());
  EXPECT_EQ(img->getOpacity(), 0);
  run(0.95);
  EXPECT_EQ(img->getParent(), nullptr);
  EXPECT_NEAR(img->getPosition().y, 68, 1e-6);
}

}  // namespace
