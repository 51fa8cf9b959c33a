/*
 * Opens and closes windows through the pop-up manager of a WindowWorld and checks how each show
 * style places, moves, scales and fades them. The tests step time by hand and compare positions at
 * chosen moments. WindowDownShow in the event list marks the end of a show, and CloseWindow the
 * end of a hide.
 */
#include "manager/WindowShowStyles.h"

#include <gtest/gtest.h>

#include "manager/WindowWorld.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Widget.h"

namespace {

using namespace window_test;
namespace styles = manager::styles;

struct ShowStyleTest : ::testing::Test {
  WindowWorld w;
  // Counts audio calls whose text contains the sound's name, each call at most once.
  int count(const std::string& sound) const {
    int n = 0;
    for (const auto& c : w.audio()) n += c.find(sound) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(ShowStyleTest, NoneEndsInsideShowBeforeShowWindow) {
  w.define("BagUI");
  w.pop.popUpWindow("BagUI");
  // Without an animation the end of the show is reported from within popUpWindow, so it comes
  // before ShowWindow. The animated styles report it only after later frames.
  EXPECT_LT(indexOf(w.events, "WindowDownShow"), indexOf(w.events, "ShowWindow BagUI"));
  EXPECT_FALSE(w.pop.getUiAminal());
  EXPECT_TRUE(w.audio().empty());
}

TEST_F(ShowStyleTest, DropInFrameByFrame) {
  w.define("DropUI", ui::kPopUpToBottom, {.size = {400, 300}});
  auto win = w.pop.popUpWindow("DropUI", false);
  // Starts above the screen: y + H + h.
  EXPECT_DOUBLE_EQ(win->getPositionY(), 0 + 640 + 300);
  EXPECT_TRUE(w.pop.getUiAminal());
  EXPECT_TRUE(w.pop.getIsPoping("DropUI"));
  EXPECT_EQ(count(styles::kSlideOnSound), 1);
  // The resting line is built from t = 340: the window passes 380 at 0.3 s, dips to 330 at 0.36 s
  // and settles at 350 at 0.42 s. The end is reported only after that last rise.
  const double t = 640 - 300;
  w.seconds(0.3);
  EXPECT_NEAR(win->getPositionY(), t + 40, 1e-6);
  w.seconds(0.06);
  EXPECT_NEAR(win->getPositionY(), t - 10, 1e-6);
  EXPECT_FALSE(contains(w.events, "WindowDownShow"));
  w.seconds(0.06);
  EXPECT_NEAR(win->getPositionY(), t + 10, 1e-6);
  EXPECT_TRUE(contains(w.events, "WindowDownShow"));
  EXPECT_FALSE(w.pop.getUiAminal());
  EXPECT_FALSE(w.pop.getIsPoping("DropUI"));

  // Hide: slides up in 0.5 s, then detaches.
  w.pop.removeWindowByName("DropUI");
  EXPECT_EQ(count(styles::kSlideOffSound), 1);
  // Just short of 0.5 s the window is still attached. The 0.02 s that follow cross the limit, and
  // only then is it detached and reported closed.
  w.seconds(0.49);
  EXPECT_TRUE(win->getParent());
  EXPECT_FALSE(contains(w.events, "CloseWindow DropUI"));
  w.seconds(0.02);
  EXPECT_FALSE(win->getParent());
  EXPECT_NEAR(win->getPositionY(), 640 + 300, 1e-6);
  EXPECT_TRUE(contains(w.events, "CloseWindow DropUI"));
}

TEST_F(ShowStyleTest, TallWindowDropsToTheFloor) {
  w.define("TallUI", ui::kPopUpToBottom, {.size = {400, 700}});
  auto win = w.pop.popUpWindow("TallUI", false);
  w.seconds(0.5);
  // 640 - 700 would give t = -60 and a rest at -50, below the screen. t is held at -10 instead, so
  // the bottom edge ends at 0.
  EXPECT_NEAR(win->getPositionY(), 0, 1e-6);  // t = -10, rests at t + 10
}

TEST_F(ShowStyleTest, HideWithoutAnimationDetachesAtOnceWithoutSound) {
  w.define("DropUI", ui::kPopUpToBottom);
  auto win = w.pop.popUpWindow("DropUI");
  w.seconds(0.5);
  // Drops the slide-on sound, so the empty list below speaks for the hide alone.
  w.director.getAudioEngine().clearCalls();
  w.pop.removeWindow(win, false, true);
  EXPECT_FALSE(win->getParent());
  EXPECT_TRUE(w.audio().empty());
}

TEST_F(ShowStyleTest, PopInSwellsFadesAndUsesTheSkewOnce) {
  w.define("PopUI", ui::kPopSmallToBig, {.size = {200, 100}});
  auto win = ui::UIWindowPtr();
  w.way.setSTBSkew(0, -25);
  w.way.setSTBSkew(50, 0);  // offsets add up
  // Creates the window without showing it, so a child can be added first. popUpWindow then shows
  // this same window.
  win = w.pop.getOrCreateWin("PopUI");
  auto face = engine::ui::Widget::create();
  win->addChild(face);
  w.pop.popUpWindow("PopUI");
  EXPECT_EQ(win->getAnchorPoint(), (engine::Vec2{0.5, 0.5}));
  // The two offsets sum to (50, -25), which moves the centre from (568, 320) to (618, 295). The
  // show then resets the skew, or the next window would be shifted too.
  EXPECT_EQ(win->getPosition(), (engine::Vec2{568 + 50, 320 - 25}));
  EXPECT_TRUE(win->isCascadeOpacityEnabled());
  EXPECT_EQ(w.way.skew(), (engine::Vec2{0, 0}));
  // The scale peaks at 1.05 after 0.1 s and is back at 1 by 0.18 s, when the show ends.
  w.seconds(0.1);
  EXPECT_NEAR(win->getScale(), 1.05, 1e-9);
  EXPECT_FALSE(contains(w.events, "WindowDownShow"));
  w.seconds(0.08);
  EXPECT_NEAR(win->getScale(), 1.0, 1e-9);
  EXPECT_TRUE(contains(w.events, "WindowDownShow"));
  // Disappears at once, with the slide-off sound.
  w.pop.removeWindowByName("PopUI");
  EXPECT_FALSE(win->getParent());
  EXPECT_EQ(count(styles::kSlideOffSound), 1);
}

TEST_F(ShowStyleTest, UnanimatedPopInStandsAtTheExactCentreAndLeavesTheSkew) {
  w.define("TipsUI", ui::kPopSmallToBig);
  w.way.setSTBSkew(0, 30);
  auto win = w.pop.popUpWindow("TipsUI", true, 0, false, 0, false);
  EXPECT_EQ(win->getPosition(), (engine::Vec2{568, 320}));
  EXPECT_EQ(w.way.skew(), (engine::Vec2{0, 30}));
  // Showing once without animation must not switch it off for the window's later shows.
  EXPECT_TRUE(win->isNeedAnimate);
  EXPECT_TRUE(w.audio().empty());
  EXPECT_LT(indexOf(w.events, "WindowDownShow"), indexOf(w.events, "ShowWindow TipsUI"));
}

TEST_F(ShowStyleTest, CancelStopsTheRendererFadesToo) {
  w.define("PopUI", ui::kPopSmallToBig);
  auto win = w.pop.getOrCreateWin("PopUI");
  auto image = engine::ui::ImageView::create("image/ui/none.png");
  win->addChild(image);
  w.pop.popUpWindow("PopUI");
  // The fade runs on the image's inner renderer, not on the window, so stopping the window's own
  // actions would not be enough.
  engine::Node* renderer = image->getVirtualRenderer();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->getOpacity(), styles::kPopStartOpacity);
  // 0.03 s in, the fade has begun but not finished, so a cancel that failed would show as a change
  // in opacity.
  w.frames(3, 0.01);
  const auto midway = renderer->getOpacity();
  EXPECT_GT(midway, styles::kPopStartOpacity);
  EXPECT_LT(midway, 255);
  w.way.cancelUiPanel(*win);
  w.seconds(0.3);
  EXPECT_EQ(renderer->getOpacity(), midway);
  // Cancelled before the peak at 0.1 s, the scale never reached 1.05.
  EXPECT_LT(win->getScale(), 1.05);
  EXPECT_EQ(win->getNumberOfRunningActions(), 0u);
}

// The tree fade walks widgets only: a plain node keeps everything under it as it was.
TEST_F(ShowStyleTest, PopInLeavesWidgetsUnderAPlainNodeAlone) {
  w.define("PopUI", ui::kPopSmallToBig);
  auto win = w.pop.getOrCreateWin("PopUI");
  auto faded = engine::ui::ImageView::create("image/ui/none.png");
  auto holder = engine::Node::create();
  auto kept = engine::ui::ImageView::create("image/ui/none.png");
  holder->addChild(kept);
  win->addChild(faded);
  win->addChild(holder);
  w.pop.popUpWindow("PopUI");
  EXPECT_EQ(faded->getVirtualRenderer()->getOpacity(), styles::kPopStartOpacity);
  // The image under the plain node keeps full opacity from the start, while its widget neighbour
  // begins at the fade's start value.
  EXPECT_EQ(kept->getVirtualRenderer()->getOpacity(), 255);
  w.frames(2, 0.01);
  EXPECT_EQ(kept->getVirtualRenderer()->getNumberOfRunningActions(), 0u);
  w.seconds(0.3);
  EXPECT_EQ(faded->getVirtualRenderer()->getOpacity(), 255);
}

TEST_F(ShowStyleTest, DelayInitRunsOnTheFrameAfterTheFirstShowOnly) {
  // isNotRelease keeps the window after removal, so the second show reuses it and must not run
  // delayInit again.
  w.define("MailUI", ui::kPopNone, {.isNotRelease = true});
  w.pop.popUpWindow("MailUI");
  // Not yet run when popUpWindow returns; it waits for the next frame.
  EXPECT_EQ(w.journal.count("MailUI delayInit"), 0);
  w.frames(1);
  EXPECT_EQ(w.journal.count("MailUI delayInit"), 1);
  w.pop.removeWindowByName("MailUI");
  w.pop.popUpWindow("MailUI");
  w.frames(2);
  EXPECT_EQ(w.journal.count("MailUI delayInit"), 1);
}

}  // namespace
