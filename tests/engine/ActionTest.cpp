/*
 * Runs actions on real nodes by ticking the director with chosen frame lengths, then checks
 * position, rotation, scale, opacity and callbacks. The fixture puts one node in the scene, a test
 * gives it actions through runAction, and the director's tick moves them forward. Expected values
 * are worked out from the time passed: what a long frame leaves over goes to the next action, and
 * a finished action sits on its final value. A change in how time is shared out between actions
 * shows up here first.
 */
#include "platform/engine/ActionInterval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/Assert.h"
#include "engine/EngineTestRoot.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Sprite.h"

using namespace engine;

namespace {

struct Actions : ::testing::Test {
  engine_test::EngineRoot e;
  NodePtr n = Node::create();
  // Actions advance only while their node is in the scene; TagsStopAndCount shows one waiting
  // outside it.
  void SetUp() override { e.scene->addChild(n); }
  void frames(int count, double dt) {
    for (int i = 0; i < count; ++i) e.director.tick(dt);
  }
};

TEST_F(Actions, SequenceOfMoveDelayAndCallLandsAtExactTimes) {
  // None of these lengths is exact in binary, so their sums drift slightly, yet the call has to
  // come on the frame the arithmetic gives: 15, 30 and 90.
  for (double dt : {0.1, 0.05, 1.0 / 60}) {
    SCOPED_TRACE(dt);
    n->setPosition(0, 0);
    int calledAtFrame = 0, frame = 0;
    // The callback captures the loop's own counter by reference and so records the frame it ran
    // in.
    n->runAction(Sequence::create(MoveTo::create(1, {100, 40}), DelayTime::create(0.5),
                                  CallFunc::create([&] { calledAtFrame = frame; })));
    // Rounded, because a quotient a hair below the whole number would lose a frame in a plain
    // cast.
    int moveFrames = static_cast<int>(std::lround(1 / dt));
    int totalFrames = static_cast<int>(std::lround(1.5 / dt));
    // Two frames beyond the end, so that a late or second call would leave a different number.
    for (frame = 1; frame <= totalFrames + 2; ++frame) {
      e.director.tick(dt);
      if (frame == moveFrames / 2) {
        EXPECT_NEAR(n->getPositionX(), 50, 1e-6);
      }
      if (frame == moveFrames) {
        EXPECT_EQ(n->getPosition(), (Vec2{100, 40}));  // exactly, not nearly
      }
    }
    EXPECT_EQ(calledAtFrame, totalFrames);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(Actions, ProgressDependsOnTimePassedNotOnFrameCuts) {
  // Two nodes get the same 1.5 s cut into different frames; the first move's overshoot
  // carries into the second.
  auto seq = [] {
    return Sequence::create(MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 100}));
  };
  // Both lists add up to 1.5 s. The first passes the 1 s mark at 1.125 and hands 0.125 s to the
  // second move, the other passes it at 1.25 and hands over 0.25 s; both end half way through, at
  // y 50.
  for (auto cuts : {std::vector<double>{0.375, 0.375, 0.375, 0.375},
                    std::vector<double>{0.5, 0.25, 0.5, 0.25}}) {
    auto x = Node::create();
    e.scene->addChild(x);
    x->runAction(seq());
    for (double dt : cuts) e.director.tick(dt);
    EXPECT_NEAR(x->getPositionX(), 100, 1e-9);
    EXPECT_NEAR(x->getPositionY(), 50, 1e-9);
    x->removeFromParent();
  }
}

TEST_F(Actions, EveryEasingStartsAtZeroAndEndsAtOne) {
  const EaseCurve curves[] = {EaseCurve::kIn,
                              EaseCurve::kOut,
                              EaseCurve::kInOut,
                              EaseCurve::kSineIn,
                              EaseCurve::kSineOut,
                              EaseCurve::kSineInOut,
                              EaseCurve::kExponentialIn,
                              EaseCurve::kExponentialOut,
                              EaseCurve::kExponentialInOut,
                              EaseCurve::kBackIn,
                              EaseCurve::kBackOut,
                              EaseCurve::kBackInOut,
                              EaseCurve::kElasticIn,
                              EaseCurve::kElasticOut,
                              EaseCurve::kElasticInOut,
                              EaseCurve::kBounceIn,
                              EaseCurve::kBounceOut,
                              EaseCurve::kBounceInOut};
  for (EaseCurve c : curves) {
    SCOPED_TRACE(static_cast<int>(c));
    // Exact at the ends, with 2e-3 allowed next to them. The exponential curve needs that room: it
    // follows 2^(10(t-1)), which is 2^-5 at 0.5 and still about 0.00098 just after 0.
    EXPECT_EQ(easeValue(c, 0, 2), 0.0);
    EXPECT_EQ(easeValue(c, 1, 2), 1.0);
    // Close to the ends the curves approach them continuously.
    EXPECT_NEAR(easeValue(c, 1e-7, 2), 0.0, 2e-3);
    EXPECT_NEAR(easeValue(c, 1 - 1e-7, 2), 1.0, 2e-3);
  }
  // The rate is an exponent: 0.5 squared is 0.25, and kOut takes the root, so 0.25 gives 0.5.
  EXPECT_DOUBLE_EQ(easeValue(EaseCurve::kIn, 0.5, 2), 0.25);
  EXPECT_DOUBLE_EQ(easeValue(EaseCurve::kOut, 0.25, 2), 0.5);
  EXPECT_DOUBLE_EQ(easeValue(EaseCurve::kSineOut, 0.5), std::sin(std::numbers::pi / 4));
  EXPECT_DOUBLE_EQ(easeValue(EaseCurve::kExponentialIn, 0.5), std::pow(2.0, -5));
  // The second arc of the bounce: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75, which is 0.015625 + 0.75.
  EXPECT_DOUBLE_EQ(easeValue(EaseCurve::kBounceOut, 0.5), 0.765625);
  EXPECT_LT(easeValue(EaseCurve::kBackIn, 0.2), 0);   // pulls back first
  EXPECT_GT(easeValue(EaseCurve::kBackOut, 0.8), 1);  // overshoots and settles
}

TEST_F(Actions, EasedToActionLandsExactlyOnItsTarget) {
  n->setPosition(5, 5);
  n->runAction(EaseBackOut::create(MoveTo::create(0.3, {10, 20})));
  e.director.tick(0.2);
  EXPECT_GT(n->getPositionY(), 20);  // the overshoot
  e.director.tick(0.1);
  EXPECT_EQ(n->getPosition(), (Vec2{10, 20}));
  // The reverse of an eased move brings the node back.
  n->setPosition(0, 0);
  // Each half lasts 0.4 s, so the eight frames of 0.1 s below cover the way out by 30 and the way
  // back.
  auto move = EaseIn::create(MoveBy::create(0.4, {30, 0}), 0.2);
  n->runAction(Sequence::create(move, move->reverseInterval()));
  frames(8, 0.1);
  EXPECT_NEAR(n->getPositionX(), 0, 1e-9);
}

TEST_F(Actions, TagsStopAndCount) {
  auto fade = FadeOut::create(1);
  fade->setTag(7);
  n->runAction(fade);
  n->runAction(RotateBy::create(1, 90));
  EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
  EXPECT_EQ(n->getActionByTag(7), fade);
  EXPECT_THROW(n->runAction(fade), core::AssertionFailure);  // one node at a time
  e.director.tick(0.5);
  // Half of 255 is 127.5, cut to 127.
  EXPECT_EQ(n->getOpacity(), 127);
  n->stopActionByTag(7);
  // The stopped fade leaves the opacity where it was, while the rotation beside it runs on to its
  // full 90 degrees.
  e.director.tick(0.5);
  EXPECT_EQ(n->getOpacity(), 127);
  EXPECT_DOUBLE_EQ(n->getRotation(), 90);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

  n->runAction(MoveBy::create(1, {10, 0}));
  // Without clean-up the action stays on the node, but time spent off the scene does not count:
  // after the second half second x is 5, not 10.
  n->removeFromParent(false);  // waits off the scene
  e.director.tick(0.5);
  EXPECT_EQ(n->getPositionX(), 0);
  e.scene->addChild(n);
  e.director.tick(0.5);
  EXPECT_EQ(n->getPositionX(), 5);
  n->removeFromParent();  // clean-up stops it
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatsRunEveryCycleEvenInOneLongFrame) {
  int calls = 0;
  n->runAction(Repeat::create(
      Sequence::create(DelayTime::create(0.1), CallFunc::create([&] { ++calls; })), 3));
  // 0.25 s hold two whole cycles of 0.1 s and half of the third. The next tick has time for more
  // than one cycle, and the count still stops at 3.
  e.director.tick(0.25);
  EXPECT_EQ(calls, 2);
  e.director.tick(0.25);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

  int each = 0;
  n->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(0.1, {1, 0}), CallFunc::create([&] { ++each; }))));
  // Three whole cycles and half of the fourth move, hence x at 3.5 with three calls.
  e.director.tick(0.35);
  EXPECT_EQ(each, 3);
  EXPECT_NEAR(n->getPositionX(), 3.5, 1e-9);
  n->stopAllActions();

  // An inner action of no length runs once per frame.
  int perFrame = 0;
  // A cycle without length uses up none of the frame's time, so repeating until the time is spent
  // would never end.
  n->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++perFrame; }))));
  frames(4, 0.1);
  EXPECT_EQ(perFrame, 4);
}

TEST_F(Actions, InstantActionsAndRemoveSelf) {
  bool called = false;
  Node* got = nullptr;
  n->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1), Show::create(),
                                CallFuncN::create([&](Node* node) { got = node; }),
                                RemoveSelf::create(), CallFunc::create([&] { called = true; })));
  e.director.tick(0.05);
  EXPECT_FALSE(n->isVisible());
  // The delay ends here, and the instant actions behind it run in this same step.
  e.director.tick(0.05);
  EXPECT_TRUE(n->isVisible());
  EXPECT_EQ(got, n.get());
  // The fixture's own pointer n keeps the node alive after it has left its parent.
  EXPECT_EQ(n->getParent(), nullptr);
  EXPECT_TRUE(called);  // the rest of the sequence still ran in that step, as it was due
}

TEST_F(Actions, SpawnLastsAsLongAsItsLongestPart) {
  n->runAction(Spawn::create(ScaleTo::create(0.2, 2), FadeTo::create(0.4, 0),
                             JumpBy::create(0.4, {40, 0}, 10, 2)));
  // At 0.1 s the scaling is half way from 1 to 2. Two hops in 0.4 s take 0.2 s each, so the node
  // is at the middle of the first.
  e.director.tick(0.1);
  EXPECT_DOUBLE_EQ(n->getScale(), 1.5);
  EXPECT_NEAR(n->getPositionY(), 10, 1e-9);  // the top of the first hop
  // The scaling ended at 0.2 s and has to hold its value while the longer parts finish.
  e.director.tick(0.3);
  EXPECT_EQ(n->getScale(), 2);
  EXPECT_EQ(n->getOpacity(), 0);
  EXPECT_EQ(n->getPosition(), (Vec2{40, 0}));
}

TEST_F(Actions, RotateToTakesTheShortWay) {
  // From 350 to 10 the short way is 20 degrees forward, through 360. The angle is not wrapped
  // afterwards and stays at 370.
  n->setRotation(350);
  n->runAction(RotateTo::create(0.2, 10));
  e.director.tick(0.1);
  EXPECT_DOUBLE_EQ(n->getRotation(), 360);
  e.director.tick(0.1);
  EXPECT_DOUBLE_EQ(n->getRotation(), 370);
}

TEST_F(Actions, AnimateShowsEachFrameInTurnAndRestoresTheOriginal) {
  auto tex = e.director.getTextureCache().addImage("image/sheet.png");
  std::vector<SpriteFramePtr> f;
  for (int i = 0; i < 3; ++i) f.push_back(SpriteFrame::create(tex, {i * 10.0, 0, 10, 10}));
  // 20 by 20 against the animation's 10 by 10, so the size check at the end shows that the
  // original came back.
  auto original = SpriteFrame::create(tex, {0, 10, 20, 20});
  auto s = Sprite::createWithSpriteFrame(original);
  e.scene->addChild(s);
  auto anim = Animation::create(f, 0.1);
  anim->setRestoreOriginalFrame(true);
  auto animate = Animate::create(anim);
  s->runAction(animate);
  std::vector<int> shown;
  for (int i = 0; i < 3; ++i) {
    e.director.tick(0.05);
    shown.push_back(animate->getCurrentFrameIndex());
    EXPECT_TRUE(s->isFrameDisplayed(f[static_cast<std::size_t>(animate->getCurrentFrameIndex())]));
  }
  // After 0.05, 0.10 and 0.15 s: a frame's time is over exactly at its end, so 0.10 already shows
  // the second picture.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 1}));
  // 0.35 s in total, past the 0.3 s of the three frames.
  e.director.tick(0.2);
  EXPECT_TRUE(s->isFrameDisplayed(original));
  EXPECT_EQ(s->getContentSize(), (Size{20, 20}));
}

}  // namespace
