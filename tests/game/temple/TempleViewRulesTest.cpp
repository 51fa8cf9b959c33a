// The temple window's rules without a screen: tab refusal, the score-rise check, hole looks
// and pips, the open-hole payment, grids, pages, taps, the feeding checks, the scroll
// memory and the suit rows listed.
#include <gtest/gtest.h>

#include "game/temple/view/TempleViewRules.h"

namespace {

namespace tv = game::temple_view;

// The bound is inclusive: level 19 against 20 gets the refusal text, which names the needed level,
// while level 20 gets nullopt, meaning the tab may open.
TEST(TempleViewRules, RuneTabOpensAtItsLevel) {
  EXPECT_EQ(tv::runeTabRefusal(19, 20), std::optional<std::string>("神符功能20级开放!"));
  EXPECT_EQ(tv::runeTabRefusal(20, 20), std::nullopt);
}

TEST(TempleViewRules, TheFirstScoreRiseIsRecordedSilently) {
  struct Case {
    std::int64_t total, recorded;
    bool first, animate, record;
  };
  // A rise from 10 to 50 is recorded both times but animated only when it is not the first check.
  // An equal or lower total does neither, so 5 against 10 leaves the higher record standing.
  for (const Case& c : {Case{50, 10, true, false, true}, Case{50, 10, false, true, true},
                        Case{10, 10, false, false, false}, Case{5, 10, true, false, false}}) {
    const tv::ScoreCheck s = tv::scoreCheck(c.total, c.recorded, c.first);
    EXPECT_EQ(s.animate, c.animate) << c.total << " " << c.first;
    EXPECT_EQ(s.record, c.record) << c.total << " " << c.first;
  }
  EXPECT_EQ(tv::scoreCheck(50, 10, false).gain, 40);
}

TEST(TempleViewRules, HoleLooksAndPips) {
  struct Case {
    std::uint32_t k, open;
    std::optional<int> quality;
    bool reachable, selected;
    std::string bg;
    tv::Overlay overlay;
    std::string pip;
  };
  // Holes count from 1 and are open while k <= open. An open hole's frames follow its quality, a
  // closed one uses frame 0, and reachable only picks between the two lock overlays.
  const Case cases[] = {
      {1, 2, 4, false, false, "box_rune_4.png", tv::Overlay::None, "Rune/pt_rune_4.png"},
      {1, 2, 4, false, true, "box_rune_4.png", tv::Overlay::Selected, "Rune/pt_rune_4.png"},
      {2, 2, std::nullopt, false, false, "box_rune_1.png", tv::Overlay::Add, "Rune/pt_rune_1.png"},
      {2, 2, 1, false, false, "box_rune_1.png", tv::Overlay::None, "Rune/pt_rune_1.png"},  // white as empty
      {3, 2, std::nullopt, true, false, "box_rune_0.png", tv::Overlay::LockOpenable, "Rune/pt_rune_0.png"},
      {3, 2, std::nullopt, false, false, "box_rune_0.png", tv::Overlay::LockFar, "Rune/pt_rune_0.png"},
      {1, 0, std::nullopt, true, false, "box_rune_0.png", tv::Overlay::LockOpenable, "Rune/pt_rune_0.png"},
  };
  for (const Case& c : cases) {
    const tv::HoleLook look = tv::holeLook(c.k, c.open, c.quality, c.reachable, c.selected);
    EXPECT_EQ(look.background, c.bg) << c.k;
    EXPECT_EQ(look.overlay, c.overlay) << c.k;
    // The pip takes neither reachable nor selected, so the first two cases share one although
    // their overlays differ.
    EXPECT_EQ(tv::pipFrame(c.k, c.open, c.quality), c.pip) << c.k;
  }
}

// The first flag wins whenever it is set, giving 1 even if the second is set too. The second alone
// gives 0, and nullopt means nothing can pay, so callers must not read 0 as a refusal.
TEST(TempleViewRules, TheItemPaysWheneverThereIsEnough) {
  EXPECT_EQ(tv::openHolePay(true, true), 1);
  EXPECT_EQ(tv::openHolePay(true, false), 1);
  EXPECT_EQ(tv::openHolePay(false, true), 0);
  EXPECT_EQ(tv::openHolePay(false, false), std::nullopt);
}

TEST(TempleViewRules, GridsPagesAndTaps) {
  // The result is the count divided by the columns, rounded up, but at least the third argument: 5
  // runes over 3 columns need 2 lines and still get 4.
  EXPECT_EQ(tv::gridLines(5, 3, 4), 4u);   // the upgrade grid: 12 cells for 5 runes
  EXPECT_EQ(tv::gridLines(13, 3, 4), 5u);  // 13 runes make 5 rows
  EXPECT_EQ(tv::gridLines(21, 5, 4), 5u);  // the bag: 21 runes in five lines
  EXPECT_EQ(tv::gridLines(0, 5, 2), 2u);   // a chooser without runes
  // Pages run from 1 to 4 and wrap at both ends.
  EXPECT_EQ(tv::stepPage(4, 1), 1);
  EXPECT_EQ(tv::stepPage(1, -1), 4);
  EXPECT_EQ(tv::stepPage(2, 1), 3);
  // Each axis is held to 10 on its own, inclusive and by magnitude, so the corner (10, -10) still
  // counts as a tap.
  EXPECT_TRUE(tv::isTap(10, -10));
  EXPECT_FALSE(tv::isTap(10.5, 0));
  EXPECT_FALSE(tv::isTap(0, -11));
}

TEST(TempleViewRules, FeedingChecksInOrder) {
  // The input starts out feedable and is never reset, so every change below must outrank all the
  // ones before it. Reordering these steps would break the expectations.
  tv::FeedInput in{true, false, false, 3, 20, 3, 2};
  EXPECT_EQ(tv::feedCheck(in), tv::Feed::Feed);
  in.foodQuality = 4;
  EXPECT_EQ(tv::feedCheck(in), tv::Feed::AskHigher);
  in.mainLevel = 20;
  EXPECT_EQ(tv::feedCheck(in), tv::Feed::AtCap);
  in.foodLocked = true;
  EXPECT_EQ(tv::feedCheck(in), tv::Feed::Locked);
  in.hasMain = false;
  EXPECT_EQ(tv::feedCheck(in), tv::Feed::NoMain);
  in.foodEaten = true;
  EXPECT_EQ(tv::feedCheck(in), tv::Feed::Eaten);
  // Each refusal here breaks one condition only; level 19 under a cap of 20 breaks none and sends.
  EXPECT_EQ(tv::oneKeyCheck(false, true, 1, 20), tv::OneKey::NoMain);
  EXPECT_EQ(tv::oneKeyCheck(true, false, 1, 20), tv::OneKey::Nothing);
  EXPECT_EQ(tv::oneKeyCheck(true, true, 20, 20), tv::OneKey::AtCap);
  EXPECT_EQ(tv::oneKeyCheck(true, true, 19, 20), tv::OneKey::Send);
}

TEST(TempleViewRules, ExperienceBarAndScrollMemory) {
  // 130 of 200 is 65 percent. A missing or zero requirement gives 0 instead of a division.
  EXPECT_DOUBLE_EQ(tv::expPercent(130, 200.0), 65);
  EXPECT_DOUBLE_EQ(tv::expPercent(130, std::nullopt), 0);
  EXPECT_DOUBLE_EQ(tv::expPercent(130, 0.0), 0);
  // 100 at the top, 0 at the bottom; a bounce past the bottom is kept as 0.
  EXPECT_EQ(tv::upgradeScrollMemory(-100, 400, 300), 100.0);
  // The travel is 400 - 300 = 100, so an offset of -50 keeps 50.0. Resting exactly at 0 gives
  // nullopt, which is not the 0.0 of a bounce to 20.
  EXPECT_EQ(tv::upgradeScrollMemory(-50, 400, 300), 50.0);
  EXPECT_EQ(tv::upgradeScrollMemory(0, 400, 300), std::nullopt);
  EXPECT_EQ(tv::upgradeScrollMemory(20, 400, 300), 0.0);
  EXPECT_EQ(tv::upgradeScrollMemory(-10, 300, 300), std::nullopt);  // nothing to scroll
}

TEST(TempleViewRules, SuitRowsListedAroundTheFifth) {
  using V = std::vector<std::size_t>;
  // Rows are zero-based; the flag swaps the first five for the rest, and is ignored when there are
  // only three.
  EXPECT_EQ(tv::listedSuitRows(8, false), (V{0, 1, 2, 3, 4}));
  EXPECT_EQ(tv::listedSuitRows(8, true), (V{5, 6, 7}));
  EXPECT_EQ(tv::listedSuitRows(3, true), (V{0, 1, 2}));  // fewer than five: all of them
  EXPECT_EQ(tv::listedSuitRows(0, false), V{});
  // The value is in hundredths of a percent: 1550 / 100 = 15.5, and a whole result drops its
  // decimals.
  EXPECT_EQ(tv::percentText(1500), "15%");
  EXPECT_EQ(tv::percentText(1550), "15.5%");
}

}  // namespace
