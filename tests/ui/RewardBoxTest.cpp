/*
 * Checks the small helpers around rewards: red-point badges, counting labels, rising captions and
 * sliding sub-panels. Badges act at once when called, while the label, caption and panel move only
 * as w.frames steps the scene at 60 frames a second. A label or caption must therefore hang in
 * w.scene to run. The fixture makes a new display root for each test.
 */
#include "ui/RewardBox.h"

#include <gtest/gtest.h>

#include "DisplayTestRoot.h"
#include "display/UIFactory.h"
#include "ui/RedPoint.h"
#include "ui/SubPanelSlide.h"

namespace {

struct RewardBoxTest : ::testing::Test {
  display_test::DisplayRoot w;
};

TEST_F(RewardBoxTest, RedPointSitsNearTheTopRightAndIsMadeOnce) {
  struct Case {
    engine::Size size;
    engine::Vec2 at;
  };
  // Both cases fit a margin that is the larger of 20 and a fifth of the side. For 60 x 40 a fifth
  // is 12 and 8, so 20 applies and gives (40, 20); for 200 x 150 it is 40 and 30, giving (160,
  // 120).
  for (Case c : {Case{{60, 40}, {40, 20}}, Case{{200, 150}, {160, 120}}}) {
    auto btn = engine::ui::Widget::create();
    btn->setContentSize(c.size);
    EXPECT_EQ(ui::setButtonPoint(btn, false), nullptr);
    EXPECT_EQ(btn->getChildrenCount(), 0u);
    auto badge = ui::setButtonPoint(btn, true);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), c.at);
    // Switching off hides the badge and keeps it for the next use. With no badge yet, as above,
    // nothing is made and the result is null.
    EXPECT_EQ(ui::setButtonPoint(btn, false), badge);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(btn->getChildrenCount(), 1u);
  }
}

TEST_F(RewardBoxTest, CountBadgeKeepsOneLabel) {
  auto btn = engine::ui::Widget::create();
  btn->setContentSize({60, 40});
  auto badge = ui::setButtonPointWithNum(btn, true, "3");
  // The second call changes the text of the label in place, so the badge still has one child
  // afterwards.
  ui::setButtonPointWithNum(btn, true, "4");
  ASSERT_NE(ui::redPointText(*btn), nullptr);
  EXPECT_EQ(ui::redPointText(*btn)->getString(), "4");
  EXPECT_EQ(badge->getChildrenCount(), 1u);
  ui::setButtonPointWithNum(btn, false, "4");
  EXPECT_FALSE(badge->isVisible());
}

TEST_F(RewardBoxTest, CountingLabelStepsEachFrameToTheTarget) {
  auto label = display::UIFactory::getText(std::string("0"), w.scene);
  int done = 0;
  ui::showAnimateText(label, 0.5, 10, 40, "%d/", [&] { ++done; });
  // 0.5 s is 30 steps: after 15 the count is under way, and after 35 it has ended.
  w.frames(15);
  EXPECT_EQ(done, 0);
  EXPECT_NE(label->getString(), "40/");
  w.frames(20);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(label->getString(), "40/");
  // Start and target are equal, so there is nothing to count: the callback runs inside the call,
  // with no frame needed, and the label keeps its old "40/".
  ui::showAnimateText(label, 0.5, 5, 5, "%d", [&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(label->getString(), "40/");
}

TEST_F(RewardBoxTest, CountingLabelShowsTheTargetAfterDone) {
  auto label = display::UIFactory::getText(std::string("0"), w.scene);
  int done = 0;
  ui::showAnimateText(label, 0.1, 0, 12, "%d", [&] {
    ++done;
    label->setString("set by done");
  });
  w.frames(10);
  EXPECT_EQ(done, 1);
  // The target is written after the callback has run, so a text that the callback puts in this
  // label does not last.
  EXPECT_EQ(label->getString(), "12");
  EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
}

TEST_F(RewardBoxTest, CaptionRisesFadesAndStaysInTheParent) {
  struct Case {
    const char* kind;
    const char* image;
  };
  for (Case c : {Case{"box", "image/ui/CopyUI/txt/txt_get_box.png"},
                 Case{"prize", "image/ui/CopyUI/txt/txt_get_prize.png"}}) {
    auto s = ui::showRewardText(w.scene, {300, 400}, c.kind);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), w.scene);
    EXPECT_EQ(s->getLocalZOrder(), 10);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTexture()->getPath(), c.image);
    EXPECT_EQ(s->getPosition(), (engine::Vec2{300, 400}));
    // Half a second up by 20 at full opacity, then half a second up by another 20 while fading to
    // 0. The 31 steps below include one to spare.
    w.frames(30);
    EXPECT_NEAR(s->getPositionY(), 420, 1e-6);
    EXPECT_EQ(s->getOpacity(), 255);
    w.frames(31);
    EXPECT_NEAR(s->getPositionY(), 440, 1e-6);
    EXPECT_EQ(s->getOpacity(), 0);
    // The faded caption is not removed by itself, so it stays a child until someone takes it away.
    EXPECT_EQ(s->getParent(), w.scene);
  }
}

TEST_F(RewardBoxTest, HugeRangeAndLongTimeTakeBoundedSteps) {
  auto label = display::UIFactory::getText(std::string("0"), w.scene);
  int done = 0;
  const std::int64_t big = 9'000'000'000'000'000'000;
  // The target lies close to the top of a signed 64-bit number, and the time is far too long to
  // wait for. The count is cut to at most kMaxAnimateTicks steps, and "%d" still prints the target
  // in full.
  ui::showAnimateText(label, 1e12, 1, big, "%d", [&] { ++done; });
  w.frames(static_cast<int>(ui::kMaxAnimateTicks) + 5);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(label->getString(), std::to_string(big));
}

TEST_F(RewardBoxTest, SubPanelSlidesInAndSettlesWhenRemoved) {
  auto panel = engine::Node::create();
  panel->setContentSize({100, 100});
  panel->setPosition(0, 500);
  w.scene->addChild(panel);
  ui::UICommon::showSubUI(panel, 2);
  // Side 2 starts the panel its own height of 100 above its place at 500, and the slide then
  // brings it down.
  EXPECT_EQ(panel->getPosition(), (engine::Vec2{0, 600}));
  w.frames(40);
  EXPECT_NEAR(panel->getPositionY(), 500, 1e-6);
  ui::UICommon::showSubUI(panel, 6);
  w.frames(3);
  // Taken away in mid-slide, the panel must jump to its place at once. Left where it was, the next
  // slide would take the halfway point for its home.
  panel->removeFromParent();
  EXPECT_EQ(panel->getPosition(), (engine::Vec2{0, 500}));
  // For a side of 5 the given point comes back unchanged, so such a panel has no way to travel.
  EXPECT_EQ(ui::UICommon::getSubOutPoint(*panel, {0, 0}, 5), (engine::Vec2{0, 0}));
}

}  // namespace
