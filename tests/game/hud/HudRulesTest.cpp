// The HUD's plain rules: amounts with the ten-thousands mark, the stamina digit font, the
// rolling count, the xp track, and the gates behind counters, buttons and the new-copy mark.
#include <gtest/gtest.h>

#include "game/hud/HudRules.h"
#include "trans/gen/Constants.h"

namespace {

using namespace game::hud;
namespace c = trans::consts;

// Below a million the amount is written in full. From a million on it is divided by 10,000 and the
// rest dropped, so 1,234,567 becomes 123 with the mark.
TEST(HudRules, AmountsFromAMillionShowTenThousandsWithTheMark) {
  struct Case {
    std::int64_t v;
    AmountText shown;
  };
  // 999,999 and 1,000,000 stand on either side of the switch.
  for (const auto& k : {Case{0, {false, "0"}}, Case{999'999, {false, "999999"}}, Case{1'000'000, {true, "100"}},
                        Case{1'234'567, {true, "123"}}, Case{12'345'678, {true, "1234"}}}) {
    EXPECT_EQ(showAmount(k.v), k.shown) << k.v;
  }
}

// A digit is drawn with the character one code lower, so 1 becomes 0 and 0 becomes the slash,
// which sits just below 0. A real slash then needs another glyph and takes the 9 that no digit
// uses.
TEST(HudRules, StaminaDigitsAreDrawnOneCodeBelowAndTheSlashAsNine) {
  EXPECT_EQ(staminaGlyphs("120/150"), "01/904/");
  EXPECT_EQ(staminaValueGlyphs("9"), "8");
  // Empty, negative or non-numeric text is drawn as a plain zero, whose glyph is the slash.
  for (const char* bad : {"", "-3", "x7"}) EXPECT_EQ(staminaValueGlyphs(bad), "/") << bad;
}

TEST(HudRules, RollingCountFlickersNearTheStartThenJumps) {
  // The difference is 1000, and the first amounts lie 11, 15, 12 and 14 percent of it past the
  // start. They waver like this for nine entries, and the tenth is the target itself.
  EXPECT_EQ(rollAmounts(5000, 6000),
            (std::vector<std::int64_t>{5110, 5150, 5120, 5140, 5080, 5070, 5060, 5080, 5090, 6000}));
  // A falling amount mirrors the rise: 5110 is 110 above 5000, and 5890 is 110 below 6000.
  EXPECT_EQ(rollAmounts(6000, 5000),
            (std::vector<std::int64_t>{5890, 5850, 5880, 5860, 5920, 5930, 5940, 5920, 5910, 5000}));
  // Whole tenths keep small amounts exact where a fractional step would drift.
  EXPECT_EQ(rollAmounts(0, 100)[3], 14);
  // Equal amounts give a single entry, so there is nothing to roll through.
  EXPECT_EQ(rollAmounts(7, 7), std::vector<std::int64_t>{7});
}

// The fill moves 120 sideways between empty and full while its height stays at 62.
TEST(HudRules, XpTrackAndFractions) {
  EXPECT_EQ(fillPosition(0), (engine::Vec2{-12, 62}));
  EXPECT_EQ(fillPosition(1), (engine::Vec2{108, 62}));
  EXPECT_EQ(glintPosition(0.5), (engine::Vec2{168, 56}));
  EXPECT_DOUBLE_EQ(barFraction(150, 100), 1);  // a gain past the need fills the bar
  EXPECT_DOUBLE_EQ(barFraction(5, 0), 0);      // no need: empty, never a division by 0
}

TEST(HudRules, GatesOfCountersButtonsAndBars) {
  // Level 20 is the first that passes. From there the second argument decides between open and not
  // open.
  EXPECT_EQ(speedTap(19, true), SpeedTap::kLocked);
  EXPECT_EQ(speedTap(20, true), SpeedTap::kOpen);
  EXPECT_EQ(speedTap(20, false), SpeedTap::kNotOpen);
  EXPECT_EQ(foldEndX(100, 400, -1), 100);
  // The folded end is the resting x plus the bar's width and 20 more: 100 + 400 + 20 = 520.
  // Direction -1 goes back to rest.
  EXPECT_EQ(foldEndX(100, 400, 1), 520);
  // The second argument is the same in both calls, so the first alone turns both results off.
  EXPECT_EQ(firstRecharge(true, true), (FirstRecharge{false, false}));
  EXPECT_EQ(firstRecharge(false, true), (FirstRecharge{true, true}));
  EXPECT_EQ(taskSlot(false, true), TaskSlot::kHidden);
  EXPECT_EQ(taskSlot(true, false), TaskSlot::kTracker);
  EXPECT_EQ(taskSlot(true, true), TaskSlot::kButton);
  EXPECT_EQ(coinRefresh(c::kCoinVipLevel), CoinRefresh::kVipLevel);
  EXPECT_EQ(coinRefresh(c::kCoinTeamXp), CoinRefresh::kNothing);
  EXPECT_EQ(coinRefresh(c::kCoinWater), CoinRefresh::kTopBar);
  EXPECT_TRUE(topBarCoin(c::kCoinStrength));
  EXPECT_FALSE(topBarCoin(c::kCoinTeamXp));
}

// A fight blocks the bar even on the main scene. In the copy scenes only gains on the copies' own
// fight paths are left out, so path 0 still plays there.
TEST(HudRules, TheMiddleXpBarSkipsFightsAndTheCopiesOwnGains) {
  EXPECT_FALSE(centerBarPlays(true, "main", 0));
  EXPECT_TRUE(centerBarPlays(false, "main", c::kPathCopyBossFight));
  EXPECT_FALSE(centerBarPlays(false, "copy", c::kPathCopyFightMeet));
  EXPECT_FALSE(centerBarPlays(false, "copyUI", c::kPathCopyBossFight));
  EXPECT_TRUE(centerBarPlays(false, "copy", 0));
}

TEST(HudRules, NewCopyMark) {
  struct Case {
    bool main, next, copyState, tutorial;
    std::uint32_t level;
    NewCopyStep step;
  };
  // The rows go through the gates in turn: away from main nothing happens, and with no next copy
  // the mark is hidden. A running tutorial or a false copyState leaves it alone. When every gate
  // passes, level 19 shows the mark at once and level 20 starts the idle count.
  for (const auto& k : {Case{false, true, true, false, 30, NewCopyStep::kNothing},
                        Case{true, false, true, false, 30, NewCopyStep::kHide},
                        Case{true, true, true, true, 30, NewCopyStep::kNothing},
                        Case{true, true, false, false, 15, NewCopyStep::kNothing},
                        Case{true, true, true, false, 19, NewCopyStep::kShowNow},
                        Case{true, true, true, false, 20, NewCopyStep::kIdleCount}}) {
    EXPECT_EQ(newCopyStep(k.main, k.next, k.copyState, k.tutorial, k.level), k.step) << k.level;
  }
}

TEST(HudRules, NewPlayersAvatar) {
  EXPECT_EQ(pickAvatar({}, 0.5), std::nullopt);  // nothing to draw from: keep 0
  // The fraction picks a place in the list. With two entries, 0.99 gives 1.98, cut down to index
  // 1, so a draw below 1 stays inside the list.
  EXPECT_EQ(pickAvatar({1, 7}, 0.0), 1u);
  EXPECT_EQ(pickAvatar({1, 7}, 0.99), 7u);
}

}  // namespace
