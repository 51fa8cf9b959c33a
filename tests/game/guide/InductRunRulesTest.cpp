// The touch layer's arithmetic: which touches complete a step, where the target point and
// the pointer stand, and where the bubble goes.
#include <gtest/gtest.h>

#include "game/guide/InductRunRules.h"

namespace {

using namespace game::guide;
using engine::Vec2;

// endCompletes takes the response, the count of this touch, whether its begin was accepted, the
// target point, and where the touch began and ended. It is pure, so each row stands alone and can
// be read as one touch against a target at (500, 300).
TEST(InductRunRulesTest, TouchEndsCompleteStepsByTheirResponse) {
  const Vec2 target{500, 300};
  struct Case {
    const char* what;
    int response;
    int endCount;
    bool began;
    Vec2 begin, end;
    bool done;
  };
  // The limits differ by response. A tap may end up to and including 150 from the target, while a
  // swipe must travel more than 10. A drag looks only at its accepted begin, and a tap with count
  // 2 passes without regard to begin or distance.
  const Case cases[] = {
      {"tap 150 away", kResponseTpyeClick, 1, true, {500, 300}, {650, 300}, true},
      {"tap 151 away", kResponseTpyeClick, 1, true, {500, 300}, {651, 300}, false},
      {"tap begun outside", kResponseTpyeClick, 1, false, {900, 300}, {500, 300}, false},
      {"second counted touch anywhere", kResponseTpyeClick, 2, false, {0, 0}, {1000, 0}, true},
      {"swipe of exactly 10", kResponseTpyeSlide, 1, true, {0, 0}, {10, 0}, false},
      {"swipe of 11 far from the target", kResponseTpyeSlide, 1, true, {0, 0}, {11, 0}, true},
      {"drag ends anywhere", kResponseTpyeDrag, 1, true, {500, 300}, {0, 0}, true},
      {"drag begun outside", kResponseTpyeDrag, 1, false, {900, 300}, {500, 300}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run::endCompletes(c.response, c.endCount, c.began, target, c.begin, c.end), c.done) << c.what;
  }
  // Without a target point a first tap cannot complete, even when its begin was accepted.
  EXPECT_FALSE(run::endCompletes(kResponseTpyeClick, 1, true, std::nullopt, target, target));
}

TEST(InductRunRulesTest, TouchBeginsAreAcceptedNearTheTargetOrAnywhereForASwipe) {
  const Vec2 target{500, 300};
  EXPECT_TRUE(run::beginAccepted(kResponseTpyeClick, true, target, {500, 450}));
  EXPECT_FALSE(run::beginAccepted(kResponseTpyeClick, true, target, {500, 451}));
  // The distance is a straight line, not a box: offsets of 106 and 106 give about 149.9, offsets
  // of 107 and 107 about 151.3, so the second is refused.
  EXPECT_TRUE(run::beginAccepted(kResponseTpyeDrag, true, target, {606, 406}));  // 149.9 away
  EXPECT_FALSE(run::beginAccepted(kResponseTpyeDrag, true, target, {607, 407}));
  // A swipe skips the distance check, but it still needs a clickable step and a known target, as
  // the last two lines show.
  EXPECT_TRUE(run::beginAccepted(kResponseTpyeSlide, true, target, {0, 0}));
  EXPECT_FALSE(run::beginAccepted(kResponseTpyeSlide, false, target, {500, 300}));  // not clickable
  EXPECT_FALSE(run::beginAccepted(kResponseTpyeSlide, true, std::nullopt, {500, 300}));
}

TEST(InductRunRulesTest, TargetPointIsCentredOnTheAnchorAndDragsStartApart) {
  Step tap;
  // Anchored at (0, 0): the point moves to the node's centre.
  auto p = run::placePoints(tap, {100, 100}, {0, 0}, {80, 40});
  // The shift is (0.5 - anchor) times the size: 100 + 0.5 * 80 = 140 and 100 + 0.5 * 40 = 120.
  EXPECT_EQ(p.target, (Vec2{140, 120}));
  EXPECT_EQ(p.pointer, p.target);
  // (0.5, 0) keeps its point: an anchor x of exactly 0.5 moves nothing.
  p = run::placePoints(tap, {100, 100}, {0.5, 0}, {80, 40});
  EXPECT_EQ(p.target, (Vec2{100, 100}));
  // Anchored at (1, 1): back by half the size.
  p = run::placePoints(tap, {100, 100}, {1, 1}, {80, 40});
  EXPECT_EQ(p.target, (Vec2{60, 80}));

  // The four offsets of a drag form a chain. The first pair moves the pointer from the node,
  // giving (310, 260); the second pair is added to that result, not to the node: 310 - 90 = 220
  // and 260 + 130 = 390.
  Step drag;
  drag.responseTpye = kResponseTpyeDrag;
  drag.offPoint = {310, 260, -90, 130};
  p = run::placePoints(drag, {0, 0}, {0.5, 0.5}, {});
  EXPECT_EQ(p.pointer, (Vec2{310, 260}));
  EXPECT_EQ(p.target, (Vec2{220, 390}));

  // With only the first pair set, pointer and target move together: 100 + 85 and 100 + 25.
  Step offset;
  offset.offPoint = {85, 25, std::nullopt, std::nullopt};
  p = run::placePoints(offset, {100, 100}, {0.5, 0.5}, {80, 40});
  EXPECT_EQ(p.target, (Vec2{185, 125}));
  EXPECT_EQ(p.pointer, p.target);
}

// For side 0 the switch lies at half the width less 50: 1136 / 2 - 50 = 518. An x of 517 still
// puts the bubble on the right, 518 itself puts it on the left.
TEST(InductRunRulesTest, BubbleSitsOnTheSideWithMoreRoom) {
  EXPECT_EQ(run::bubblePosition(0, 517, 1136), (Vec2{350, 20}));
  EXPECT_EQ(run::bubblePosition(0, 518, 1136), (Vec2{-350, 20}));
  EXPECT_EQ(run::bubblePosition(1, 900, 1136), (Vec2{0, 175}));
  EXPECT_EQ(run::bubblePosition(2, 100, 1136), (Vec2{-55, -135}));
  EXPECT_DOUBLE_EQ(run::bubbleTextY(40), 25 + 50 + 40);
}

TEST(InductRunRulesTest, PathsAndReadiness) {
  EXPECT_EQ(run::splitPath("con_bottom.btn_hero"), (std::vector<std::string>{"con_bottom", "btn_hero"}));
  // An empty path gives no parts at all, not one empty name.
  EXPECT_TRUE(run::splitPath("").empty());
  EXPECT_TRUE(run::moduleReady(true, false, false));
  EXPECT_FALSE(run::moduleReady(true, false, true));  // still moving
  EXPECT_TRUE(run::moduleReady(true, true, true));    // a pulsing button with isAction
  // The isAction flag excuses only movement; it does not make up for a false first argument.
  EXPECT_FALSE(run::moduleReady(false, true, false));
}

}  // namespace
