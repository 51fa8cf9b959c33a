/*
 * Exercises the action helpers on real nodes in a test scene by stepping simulated time and
 * reading the nodes back. A case starts a helper, advances a chosen number of seconds and then
 * checks position, scale, opacity, children or callback counts. Many checks sit just before and
 * just after the moment an action should end, so the step size matters to them. The sheet and
 * countdown fixtures extend the base one with a sprite or a set of numbered images.
 */
#include "ui/ActionHelpers.h"

#include <gtest/gtest.h>

#include "core/Assert.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "ui/DisplayTestRoot.h"

namespace {

// The display root is declared ahead of the node, so it exists before the node is created and
// outlives the fixture's hold on it.
struct ActionHelpersTest : ::testing::Test {
  display_test::DisplayRoot w;
  engine::NodePtr node = engine::Node::create();
  ActionHelpersTest() { w.scene->addChild(node); }
  // Turns seconds into a whole number of frames. Adding 0.5 before the cast rounds to the nearest
  // count, so a quotient just under a whole number does not lose a frame: 0.04 s at 0.01 makes 4
  // frames.
  void run(double seconds, double dt = 0.01) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) w.frames(1, dt);
  }
};

TEST_F(ActionHelpersTest, FadeInHoldFadeOutLastsHoldPlusFourTenthsAndCallsOnce) {
  int calls = 0;
  ui::a_fadeIn_delay_fadeOut(node.get(), 1.0, [&] { ++calls; });
  // Fade in, hold and fade out add up to 1.0 + 0.4 = 1.4 s. The checks fall at 1.38 s and 1.42 s,
  // and the later half second would expose a second call.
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
  // A competing action that ticks about every 0.05 s. It should survive the move's 0.5 s delay and
  // be stopped when the move itself begins.
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::DelayTime::create(0.05), engine::CallFunc::create([&] { ++other; }))));
  ui::a_move(node.get(), 0.5, 0.2, {100, 0});
  run(0.45);
  EXPECT_GT(other, 5);
  const int before = other;
  run(0.3);
  // One more tick is allowed because the one due near 0.5 s may land just before the move starts.
  // The move ends at 0.5 + 0.2 = 0.7 s, inside the 0.75 s run so far.
  EXPECT_LE(other, before + 1);
  EXPECT_NEAR(node->getPosition().x, 100, 1e-6);

  ui::a_move(node.get(), 0, 0.1, {0, 0});
  // The ticking action and the first move are gone by now, so the new move must account for the
  // single running action.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionHelpersTest, RequiredNodeAndQuietEnd) {
  EXPECT_THROW(ui::a_fadein(nullptr, 0.2), core::AssertionFailure);
  EXPECT_THROW(ui::a_shake(nullptr, 0.1, 3, 10), core::AssertionFailure);
  // Unlike the fades and the shake, this helper accepts a null node.
  EXPECT_NO_THROW(ui::f_delay_do(nullptr, {}, {}, 1.0));
  ui::a_fadeout(node.get(), std::nullopt, 0.1);
  run(0.2);
  EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionHelpersTest, ShakeLastsAndEndsAtZero) {
  core::Value got;
  int calls = 0;
  ui::a_shake(
      node.get(), 0.1, 3, 15, {},
      [&](const core::Value& v) {
        got = v;
        ++calls;
      },
      core::Value(7));
  // Brackets the end of the shake between 0.63 s and 0.67 s. The value given as the last argument
  // must reach the callback unchanged.
  run(0.63);
  EXPECT_EQ(calls, 0);
  run(0.04);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, core::Value(7));
  EXPECT_NEAR(node->getRotation(), 0, 1e-6);
}

TEST_F(ActionHelpersTest, SequenceJumpSplitsTimeOverPoints) {
  // Three points share 0.9 s, so each jump takes 0.3 s. The points are positions, not steps to add
  // up: summed steps would give x = 30, 90, 180 instead of 30, 60, 90.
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
  // At 1.5 s the fade has finished while the shrink from 3 to 2 is still under way, so the two
  // effects overlap and end at different times.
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
  // The target comes before the start value: this rolls from 60 up to 62.
  ui::a_num_rolling(label.get(), 62, 60, [&] { ++done; });
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->getString(), "60");
  // 1.5 ms holds one whole millisecond, so 60 + 1 shows. The next frame brings the total to 2.5
  // ms, which reaches 62 and finishes.
  w.frames(1, 0.0015);
  EXPECT_EQ(label->getString(), "61");
  EXPECT_EQ(done, 0);
  w.frames(1, 0.001);
  EXPECT_EQ(label->getString(), "62");
  EXPECT_EQ(done, 1);

  // A target below the start is not rolled. The target shows and the callback runs inside the
  // call, before any frame is stepped.
  ui::a_num_rolling(label.get(), 60, 62, [&] { ++done; });
  EXPECT_EQ(label->getString(), "60");
  EXPECT_EQ(done, 2);

  // A long roll is one action on the label, not one per value.
  ui::a_num_rolling(label.get(), 1'000'000, 0, [&] { ++done; });
  EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
  // One long frame may skip many values: 0.5 s moves straight to 500, and the remaining 999.5 s
  // completes the million milliseconds.
  w.frames(1, 0.5);
  EXPECT_EQ(label->getString(), "500");
  w.frames(1, 999.5);
  EXPECT_EQ(label->getString(), "1000000");
  EXPECT_EQ(done, 3);
}

TEST_F(ActionHelpersTest, RepeateCallsWithNodeAndImageUpMoveRemoves) {
  int calls = 0;
  ui::a_repeate(
      node.get(), [&](engine::Node* n) { calls += n == node.get(); }, 0.1, 3);
  // Well past 3 x 0.1 s, so a fourth call would be noticed.
  run(0.55);
  EXPECT_EQ(calls, 3);

  auto img = engine::Node::create();
  w.scene->addChild(img);
  ui::a_image_up_move(img.get());
  EXPECT_EQ(img->getOpacity(), 0);
  run(0.95);
  // The local pointer keeps the image alive after it leaves its parent, which is why its final
  // position can still be read.
  EXPECT_EQ(img->getParent(), nullptr);
  EXPECT_NEAR(img->getPosition().y, 68, 1e-6);
}

struct FrameSheetTest : ActionHelpersTest {
  engine::SpritePtr sprite = engine::Sprite::create();
  // Full path of the writable copy made in the constructor, against which the loaded texture's
  // path is compared.
  std::string file = w.files.writablePath() + "res/sheets/burst.png";
  // Six frames of 32 x 32 in a 96 x 64 image: two lines of three.
  ui::FrameSheet sheet{"sheets/burst.png", 0.1, 32, 32, 2, 3};
  FrameSheetTest() {
    w.files.writeWritable("res/sheets/burst.png", w.files.getStringFromFile("sheets/burst.png"));
    w.scene->addChild(sprite);
  }
  // The corner of the texture rectangle tells which frame of the sheet is on show.
  engine::Vec2 shown() const { return sprite->getTextureRect().origin; }
};

TEST_F(FrameSheetTest, PlaysLineByLineThenRemovesAndCallsDone) {
  std::vector<core::Value> got;
  ui::a_play(
      sprite.get(), sheet, false, 0, {}, [&](const core::Value& v) { got.push_back(v); },
      core::Value(5));
  const engine::Vec2 order[] = {{0, 0}, {32, 0}, {64, 0}, {0, 32}, {32, 32}, {64, 32}};
  // Shifts every later check to the middle of a 0.1 s frame, so rounding at a frame boundary
  // cannot change the result.
  run(0.05);
  for (const auto& at : order) {
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPath(), file);
    EXPECT_EQ(shown(), at);
    EXPECT_EQ(sprite->getTextureRect().size, (engine::Size{32, 32}));
    EXPECT_TRUE(got.empty());
    run(0.1);
  }
  EXPECT_EQ(sprite->getParent(), nullptr);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], core::Value(5));
}

TEST_F(FrameSheetTest, StartSkipsLeadingFramesAndLoopNeverEnds) {
  int done = 0;
  ui::a_play(sprite.get(), sheet, false, 4, {}, [&](const core::Value&) { ++done; });
  run(0.05);
  // Frames count from 0: with three to a line, frame 4 is the second of the second line, at (32,
  // 32).
  EXPECT_EQ(shown(), (engine::Vec2{32, 32}));
  run(0.1);
  EXPECT_EQ(shown(), (engine::Vec2{64, 32}));
  run(0.1);
  EXPECT_EQ(done, 1);

  auto looped = engine::Sprite::create();
  w.scene->addChild(looped);
  ui::a_play(looped.get(), sheet, true, 0, {}, [&](const core::Value&) { ++done; });
  run(0.65);  // past one round of six frames: back on the first
  EXPECT_EQ(looped->getTextureRect().origin, (engine::Vec2{0, 0}));
  EXPECT_EQ(looped->getParent(), w.scene);
  // Still 1 from the first sprite: looping has neither called back nor removed its sprite.
  EXPECT_EQ(done, 1);
}

TEST_F(FrameSheetTest, MissingImageLogsAndStillEnds) {
  int done = 0;
  ui::FrameSheet missing = sheet;
  missing.res = "sheets/none.png";
  ui::a_play(sprite.get(), missing, false, 0, {}, [&](const core::Value&) { ++done; });
  EXPECT_EQ(w.t.printedOn("error").size(), 1u);
  // A single 10 ms frame is enough; the end does not wait for the six frames' 0.6 s.
  w.frames(1, 0.01);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(sprite->getParent(), nullptr);
  EXPECT_EQ(sprite->getTexture(), nullptr);
}

TEST_F(FrameSheetTest, ProgrammingErrorsThrow) {
  ui::FrameSheet flat = sheet;
  flat.height = 0;
  ui::FrameSheet empty = sheet;
  empty.row = 0;
  EXPECT_THROW(ui::a_play(nullptr, sheet, false), core::AssertionFailure);
  EXPECT_THROW(ui::a_play(sprite.get(), flat, false), core::AssertionFailure);
  EXPECT_THROW(ui::a_play(sprite.get(), empty, false), core::AssertionFailure);
  // Six frames allow starts 0 to 5, so 6 is the first value past the end.
  EXPECT_THROW(ui::a_play(sprite.get(), sheet, false, 6), core::AssertionFailure);
  EXPECT_THROW(ui::a_play(sprite.get(), sheet, false, -1), core::AssertionFailure);
  // The rejected calls must leave no action behind on the sprite.
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

struct CountdownTest : ActionHelpersTest {
  ui::CountdownSheet sheet{"count", 5, 300, 200, 1};
  std::vector<engine::Sprite*> digits() const {
    std::vector<engine::Sprite*> out;
    // A child that is not a sprite comes out as null, which the test checks before using an entry.
    for (const auto& c : node->getChildren()) out.push_back(dynamic_cast<engine::Sprite*>(c.get()));
    return out;
  }
};

TEST_F(CountdownTest, ShowsTheLastImagesOneSecondApartThenDone) {
  int done = 0;
  ui::play_countdown(node.get(), sheet, 3, 0.5, [&] { ++done; });
  auto d = digits();
  ASSERT_EQ(d.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_NE(d[k], nullptr);
    // Starting at 3 with five images uses 3.png, 4.png and 5.png. All are added at once, hidden,
    // and revealed in turn.
    EXPECT_EQ(d[k]->getTexture()->getPath(),
              w.files.writablePath() + "res/count/" + std::to_string(k + 3) + ".png");
    EXPECT_EQ(d[k]->getPosition(), (engine::Vec2{300, 200}));
    EXPECT_FALSE(d[k]->isVisible());
  }
  run(0.52);
  EXPECT_TRUE(d[0]->isVisible());
  EXPECT_FALSE(d[1]->isVisible());
  run(1.0);
  EXPECT_TRUE(d[1]->isVisible());
  EXPECT_FALSE(d[2]->isVisible());
  run(1.0);
  EXPECT_TRUE(d[2]->isVisible());
  // Now at 3.48 s; the end is due at 0.5 + 3 x 1 = 3.5 s, between this check and the next.
  run(0.96);
  EXPECT_EQ(done, 0);
  run(0.04);
  EXPECT_EQ(done, 1);
  // They stay, transparent.
  EXPECT_EQ(digits().size(), 3u);
  for (auto* s : digits()) EXPECT_EQ(s->getOpacity(), 0);
}

TEST_F(CountdownTest, OutOfRangeOrRefusedPathDoesNothing) {
  int done = 0;
  // With five images, 6 is past the last; 1 and 0 also add nothing and never call back.
  for (int from : {1, 0, 6}) ui::play_countdown(node.get(), sheet, from, {}, [&] { ++done; });
  ui::CountdownSheet outside = sheet;
  outside.path = "../count";
  ui::play_countdown(node.get(), outside, 3, {}, [&] { ++done; });
  EXPECT_FALSE(w.t.printedOn("error").empty());
  // Long enough for a three-image countdown to finish, so a late child or callback would show up.
  run(4);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_EQ(done, 0);
  EXPECT_THROW(ui::play_countdown(nullptr, sheet, 3), core::AssertionFailure);
}

}  // namespace
