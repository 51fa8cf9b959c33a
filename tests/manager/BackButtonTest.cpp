/*
 * Checks the stack of back-button entries and the buttons that slide in and out for it. An entry
 * ties an owner's address to a state and, for a button, a callback; the top entry decides which
 * button stands at kShown while the others go to kParked. Some tests push entries by hand, others
 * open windows whose entries come and go with them. The state changes at once but the slides take
 * time, so positions are read after w.seconds().
 */
#include "manager/BackButton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "manager/WindowWorld.h"
#include "platform/engine/ui/Layout.h"

namespace {

using namespace window_test;
using manager::BackButton;

struct BackButtonTest : ::testing::Test {
  WindowWorld w;
  // Only the addresses matter, as four distinct owners.
  int owners[4] = {};
  // Where the button of a kind stands, rounded to a hundredth (eased moves land within
  // rounding of their target).
  engine::Vec2 at(int kind) {
    // Asking for a button makes it if needed, so at() also works for a kind not yet shown.
    // STATE_NONE has no button and must not be passed.
    engine::Vec2 p = w.back.getButtonByState(kind)->node->getPosition();
    return {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100};
  }
};

TEST_F(BackButtonTest, StartsWithTheNoneEntryAndMakesButtonsOnNeed) {
  EXPECT_EQ(w.back.getCurrState(), BackButton::STATE_NONE);
  EXPECT_EQ(w.back.stateList().size(), 1u);
  EXPECT_EQ(w.back.getButtonByState(BackButton::STATE_NONE), nullptr);
  auto* b = w.back.getButtonByState(BackButton::STATE_BACK);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->node->getContentSize(), (engine::Size{90, 100}));
  EXPECT_EQ(b->node->getPosition(), BackButton::kParked);
  EXPECT_EQ(b->node->getLocalZOrder(), BackButton::STATE_BACK);
  // The second request returns the button already made.
  EXPECT_EQ(w.back.getButtonByState(BackButton::STATE_BACK), b);
}

TEST_F(BackButtonTest, WindowOverTheCityTradesTheCampaignButtonForTheArrow) {
  w.back.pushCopy(&owners[0], [] {});
  // Nothing has to slide out first, so one slide of 0.2 s is enough.
  w.seconds(0.2);
  EXPECT_EQ(at(BackButton::STATE_COPY), BackButton::kShown);
  w.define("BagUI");
  w.pop.popUpWindow("BagUI");
  EXPECT_EQ(w.back.getCurrState(), BackButton::STATE_BACK);
  w.seconds(0.2);
  EXPECT_EQ(at(BackButton::STATE_COPY), BackButton::kParked);
  EXPECT_EQ(at(BackButton::STATE_BACK), BackButton::kParked);  // waits for the slide-out
  w.seconds(0.2);
  EXPECT_EQ(at(BackButton::STATE_BACK), BackButton::kShown);
  EXPECT_TRUE(w.back.isBackActionCom());
  w.pop.removeWindowByName("BagUI");
  EXPECT_EQ(w.back.getCurrState(), BackButton::STATE_COPY);
  // A swap is two slides in a row, 0.2 s out and 0.2 s in.
  w.seconds(0.4);
  EXPECT_EQ(at(BackButton::STATE_COPY), BackButton::kShown);
  EXPECT_EQ(at(BackButton::STATE_BACK), BackButton::kParked);
  EXPECT_TRUE(w.back.isHomeActionCom());
}

TEST_F(BackButtonTest, PushingTwiceForTheOwnerInForceAddsOneEntry) {
  w.back.pushBack(&owners[0], [] {});
  w.back.pushBack(&owners[0], [] {});
  // The first entry plus one push.
  EXPECT_EQ(w.back.stateList().size(), 2u);
}

TEST_F(BackButtonTest, PopBelowTheTopLeavesTheShownButton) {
  w.back.pushCopy(&owners[0], [] {});
  w.back.pushBack(&owners[1], [] {});
  w.back.pushNone(&owners[2]);
  // The stack is none, copy, back, none; this takes out the third entry and leaves the top alone.
  w.back.pop(&owners[1]);
  EXPECT_EQ(w.back.stateList().size(), 3u);
  EXPECT_EQ(w.back.getCurrState(), BackButton::STATE_NONE);
  EXPECT_EQ(w.back.stateList()[1].cls, &owners[0]);
  // An owner without entry changes nothing.
  w.back.pop(&owners[3]);
  EXPECT_EQ(w.back.stateList().size(), 3u);
  w.back.pop(&owners[2]);
  EXPECT_EQ(w.back.getCurrState(), BackButton::STATE_COPY);
}

TEST_F(BackButtonTest, PositionTwoStaysUnderLaterWindows) {
  w.define("BagUI");
  w.pop.popUpWindow("BagUI");
  int scene = 0;
  // Positions count from 1 and the first entry holds 1, so position 2 puts this entry at index 1,
  // beneath the window that is already open.
  w.back.pushBack(
      &scene, [] {}, 2);
  ASSERT_EQ(w.back.stateList().size(), 3u);
  EXPECT_EQ(w.back.stateList()[1].cls, &scene);
  EXPECT_EQ(w.back.stateList().back().cls, w.pop.getWindow("BagUI").get());
}

TEST_F(BackButtonTest, TapRunsTheCallbackThenReportsTheStateInForce) {
  w.define("BagUI");
  w.pop.popUpWindow("BagUI");
  w.seconds(0.3);
  w.director.injectTap({20, 20});
  w.frames(1);
  EXPECT_FALSE(w.pop.isOpen("BagUI"));
  // The callback has closed the window by now, so the event carries the state beneath it and not
  // STATE_BACK.
  EXPECT_TRUE(contains(w.events, "BackButtonClick 0"));
  // With no callback in force nothing happens.
  w.events.clear();
  w.back.clickHandler();
  EXPECT_TRUE(w.events.empty());
}

TEST_F(BackButtonTest, BackDoesNothingDuringTheShowPhase) {
  w.define("PopUI", ui::kPopSmallToBig);
  w.pop.popUpWindow("PopUI");
  // No frame has run since the window opened, so it is still in its show phase and must stay.
  w.back.clickHandler();
  EXPECT_TRUE(w.pop.isOpen("PopUI"));
  w.seconds(0.3);
  w.back.clickHandler();
  EXPECT_FALSE(w.pop.isOpen("PopUI"));
}

TEST_F(BackButtonTest, BackHandlerReplacesTheDefaultClose) {
  w.define("ChatUI", ui::kPopNone, {.backHandled = true});
  w.pop.popUpWindow("ChatUI");
  w.back.clickHandler();
  EXPECT_TRUE(w.pop.isOpen("ChatUI"));
  // The window's own handler ran once in place of the close.
  EXPECT_EQ(w.journal.count("ChatUI backHandler"), 1);
}

TEST_F(BackButtonTest, TapOnAButtonSlidingOutDoesNothing) {
  bool tapped = false;
  w.back.pushBack(&owners[0], [&] { tapped = true; });
  w.seconds(0.3);
  w.back.pushNone(&owners[1]);
  // No time passes after pushNone, so the button still stands under the tap; the state has to
  // refuse it, not the position.
  w.director.injectTap({20, 20});
  w.frames(1);
  EXPECT_FALSE(tapped);
}

TEST_F(BackButtonTest, ClearParksEverythingAndRestoresTheFirstEntry) {
  w.back.pushBack(&owners[0], [] {});
  w.seconds(0.3);
  w.back.clear();
  EXPECT_EQ(w.back.stateList().size(), 1u);
  EXPECT_EQ(w.back.getCurrState(), BackButton::STATE_NONE);
  // No time has passed since clear(), so the button is parked at once, without a slide.
  EXPECT_EQ(at(BackButton::STATE_BACK), BackButton::kParked);
}

TEST_F(BackButtonTest, ButtonsAreLayoutScaleButtonsStandingOnTheirLowerLeftCorner) {
  int taps = 0;
  w.back.pushBack(&owners[0], [&] { ++taps; });
  w.seconds(0.3);
  auto node = w.back.getButtonByState(BackButton::STATE_BACK)->node;
  EXPECT_NE(dynamic_cast<engine::ui::Layout*>(node.get()), nullptr);
  // The node that is moved and the button that is pressed are one object.
  EXPECT_EQ(w.back.getButtonByState(BackButton::STATE_BACK)->btn, node);
  EXPECT_EQ(node->getAnchorPoint(), (engine::Vec2{0, 0}));
  // The box spans (10, 10) to (100, 110): its upper right part takes the tap.
  w.director.injectTouchBegan(1, {95, 105});
  w.frames(1);
  EXPECT_DOUBLE_EQ(node->getScale(), 1.2);  // press feedback
  w.director.injectTouchEnded(1, {95, 105});
  w.frames(1);
  EXPECT_DOUBLE_EQ(node->getScale(), 1);
  EXPECT_EQ(taps, 1);
}

TEST_F(BackButtonTest, HomeActionWatchesTheHomeOrCampaignButtonMadeLast) {
  w.back.pushCopy(&owners[0], [] {});
  w.seconds(0.3);
  EXPECT_TRUE(w.back.isHomeActionCom());
  w.back.getButtonByState(BackButton::STATE_HOME);  // made now, parked
  // The campaign button still stands at kShown, but the parked home button is the one being
  // watched now.
  EXPECT_FALSE(w.back.isHomeActionCom());
  w.back.getButtonByState(BackButton::STATE_COPY);  // already made: no change
  EXPECT_FALSE(w.back.isHomeActionCom());
}

TEST_F(BackButtonTest, PushingWithoutOwnerOverTheFirstEntryAddsNothing) {
  w.back.pushBack(nullptr, [] {});
  // The push is dropped whole: no entry is added and the state stays as it was.
  EXPECT_EQ(w.back.stateList().size(), 1u);
  EXPECT_EQ(w.back.getCurrState(), BackButton::STATE_NONE);
}

}  // namespace
