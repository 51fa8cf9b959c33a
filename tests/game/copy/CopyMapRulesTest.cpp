// The campaign map's drawing rules as tables: star box looks by state and tab, the reward
// window's phases and cell places, a stage marker's stars, plate and progress, arrows,
// swipes, the tab trail, badges, reveals and the boss fight's experience.
#include <gtest/gtest.h>

#include "game/copy/view/CopyMapRules.h"

namespace copy_test {
namespace {

namespace m = game::copymap;

TEST(CopyMapRules, StarBoxLooksFollowTheStateAndTheTab) {
  struct Case {
    int state;
    std::uint32_t tab;
    const char* box;
    const char* tip;
    bool bar, glow;
    std::uint32_t attr;
  };
  // States 0 and 1 look alike, 2 adds the glow, and 3 to 5 move to attr 2 and show the bar. The
  // tab changes just the box picture. State 9 stands for a value outside the range and falls back
  // to the look of state 0.
  const Case cases[] = {
      {0, 1, "copy_newstar_star_normal_image2.png", "copy_newstar_star_image2.png", false, false, 1},
      {1, 2, "copy_newstar_star_elite_image2.png", "copy_newstar_star_image2.png", false, false, 1},
      {2, 1, "copy_newstar_star_normal_image2.png", "copy_newstar_star_image2.png", false, true, 1},
      {3, 1, "copy_newstar_star_normal_image1.png", "copy_newstar_star_image1.png", true, false, 2},
      {4, 2, "copy_newstar_star_elite_image1.png", "copy_newstar_star_image1.png", true, true, 2},
      {5, 1, "copy_newstar_star_normal_image10.png", "copy_newstar_star_image3.png", true, false, 2},
      {5, 2, "copy_newstar_star_elite_image10.png", "copy_newstar_star_image3.png", true, false, 2},
      {9, 1, "copy_newstar_star_normal_image2.png", "copy_newstar_star_image2.png", false, false, 1},
  };
  for (const auto& k : cases) {
    // The trace names the failing row, since the expectations below are the same lines for all
    // rows.
    SCOPED_TRACE(testing::Message() << "state " << k.state << " tab " << k.tab);
    const auto look = m::starBoxLook(k.state, k.tab);
    EXPECT_EQ(look.box, k.box);
    EXPECT_EQ(look.tip, k.tip);
    EXPECT_EQ(look.bar, k.bar);
    EXPECT_EQ(look.glow, k.glow);
    EXPECT_EQ(look.attr, k.attr);
  }
  EXPECT_EQ(m::starText(20, 24), "20/24");
  EXPECT_EQ(m::starText(0, 0), "0/0");
  // With a total of 0 the share cannot be divided out, so the rule has to give 0 itself; 6 of 24
  // is the plain case, 25 percent.
  EXPECT_DOUBLE_EQ(m::starPercent(0, 0), 0.0) << "an area without stars has an empty bar";
  EXPECT_DOUBLE_EQ(m::starPercent(6, 24), 25.0);
}

TEST(CopyMapRules, RewardWindowPhasesAndCellPlaces) {
  using V = m::PresentView;
  // States 2 and 4 are the two in which a reward can be claimed, state 3 lies between them while
  // stars are counted, and a negative state counts as locked.
  const std::pair<int, V> phases[] = {{0, V::kLocked}, {1, V::kLocked}, {2, V::kDue},   {3, V::kCounting},
                                      {4, V::kDue},    {5, V::kTaken},  {-1, V::kLocked}};
  for (auto [state, view] : phases) EXPECT_EQ(m::presentView(state), view) << state;
  EXPECT_TRUE(m::rewardCellXs(0).empty());
  EXPECT_EQ(m::rewardCellXs(1), (std::vector<double>{245}));
  EXPECT_EQ(m::rewardCellXs(2), (std::vector<double>{167, 318}));
  EXPECT_EQ(m::rewardCellXs(3), (std::vector<double>{94, 244, 394}));
  // The gaps are 119, 117 and 119, so the places are a table and not an even spacing; a computed
  // layout would miss by a pixel or two.
  EXPECT_EQ(m::rewardCellXs(4), (std::vector<double>{65, 184, 301, 420}));
  EXPECT_EQ(m::rewardCellXs(5), m::rewardCellXs(4)) << "five rewards show the first four";
}

TEST(CopyMapRules, MarkerStarsPlateAndProgress) {
  // Stars light from the left: with two earned, indexes 0 and 1 are light and index 2 is dark.
  const auto narrow = m::markerStars(2, false);
  EXPECT_EQ(narrow[0].image, "copy_star_light_small.png");
  EXPECT_EQ(narrow[1].image, "copy_star_light_small.png");
  EXPECT_EQ(narrow[2].image, "copy_star_dark_small.png");
  EXPECT_EQ(narrow[1].pos, (m::Point{44, 16}));
  // The flag changes places as well as pictures, so the wide marker is checked for both.
  const auto wide = m::markerStars(1, true);
  EXPECT_EQ(wide[0].image, "copy_star_light_small.png");
  EXPECT_EQ(wide[1].image, "copy_star_dark.png") << "with the drop icon the middle star is large";
  EXPECT_EQ(wide[2].pos, (m::Point{89, 27}));

  EXPECT_EQ(m::namePlate(true, 3), "title/copy_elite_3.png") << "the wide plate holds the icon, whatever the tab";
  EXPECT_EQ(m::namePlate(false, 3), "title/copy_normal_3.png");

  struct Case {
    std::int64_t done, total;
    bool chunks;
    std::uint32_t tab;
    bool shown;
    int percent;
  };
  // Percentages are cut, not rounded: 3 of 8 is 37.5 and gives 37. 9 of 8 is held at 100, yet the
  // bar still shows because done differs from total. Equal counts, tab 2 or a marker without
  // chunks hide it.
  const Case cases[] = {{3, 8, true, 1, true, 37},  {8, 8, true, 1, false, 100}, {3, 8, true, 2, false, 37},
                        {3, 8, false, 1, false, 37}, {0, 0, true, 1, false, 0},   {9, 8, true, 1, true, 100}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.done << "/" << k.total << " tab " << k.tab);
    const auto p = m::markerProgress(k.done, k.total, k.chunks, k.tab);
    EXPECT_EQ(p.shown, k.shown);
    EXPECT_EQ(p.percent, k.percent);
    // The text follows the percentage even on rows where the bar is hidden.
    EXPECT_EQ(p.text, std::to_string(k.percent) + "%");
  }
}

TEST(CopyMapRules, AreaPicturesAndPathDesigns) {
  EXPECT_EQ(m::areaBackground(1), "image/ui/NCopyUI/copyBg/copy_select_bg_1.jpg");
  // Areas count from 1, so the picture is (area - 1) % 4 + 1: area 5 gives 1 and area 8 gives 4.
  EXPECT_EQ(m::areaBackground(5), "image/ui/NCopyUI/copyBg/copy_select_bg_1.jpg") << "four pictures in turn";
  EXPECT_EQ(m::areaBackground(8), "image/ui/NCopyUI/copyBg/copy_select_bg_4.jpg");
  // Area 1 has design 0 to itself. The other rows fit the turn of four, (area - 1) % 4 + 1: 2
  // gives 2, 4 gives 4, and both 5 and 9 give 1.
  const std::pair<std::uint32_t, int> designs[] = {{1, 0}, {2, 2}, {4, 4}, {5, 1}, {9, 1}};
  for (auto [area, design] : designs) EXPECT_EQ(m::pathDesign(area), design) << area;
  // The first argument is the design from pathDesign, not the area; the second is the tab, where 2
  // picks the elite layout.
  EXPECT_EQ(m::pathLayout(0, 2), "image/ui/NCopyUI/copyBg/CopyArea_Elite_0/CopyArea_Elite_0.ExportJson");
  EXPECT_EQ(m::pathLayout(3, 1), "image/ui/NCopyUI/copyBg/CopyArea_Normal_3/CopyArea_Normal_3.ExportJson");
}

TEST(CopyMapRules, ArrowsAndSwipes) {
  // The sway comes from the last two ids being equal, here 2011 and 2011; in the next case 4011
  // and 3051 differ and the arrow stays still.
  auto a = m::arrows(1, true, 2011, 2011);
  EXPECT_FALSE(a.left);
  EXPECT_TRUE(a.right);
  EXPECT_TRUE(a.sway) << "the copy to play next opens the next area";
  a = m::arrows(3, true, 4011, 3051);
  EXPECT_TRUE(a.left);
  EXPECT_FALSE(a.sway);
  // The two zeros are equal as well, so equality alone would make this arrow sway; the missing
  // next area has to be tested too.
  a = m::arrows(3, false, 0, 0);
  EXPECT_FALSE(a.right);
  EXPECT_FALSE(a.sway) << "no sway on a hidden arrow, even for a next copy of 0";

  struct Case {
    double dx;
    std::uint32_t area;
    bool next;
    int dir;
  };
  // The limit of 280 is inclusive on both sides. A drag to the left is negative and pages forward,
  // which needs a next area; a drag to the right pages back, which area 1 cannot do.
  const Case swipes[] = {{-279, 2, true, 0}, {-280, 2, true, 1}, {-400, 2, false, 0}, {280, 2, true, -1},
                         {300, 1, true, 0},  {279, 2, true, 0}};
  for (const auto& k : swipes) EXPECT_EQ(m::swipeDirection(k.dx, k.area, k.next), k.dir) << k.dx << " " << k.area;
}

TEST(CopyMapRules, TabTrailEntriesAndReveals) {
  EXPECT_EQ(m::selectTrail(2), "NCopySelect click kCopyMopupTypeElite");
  EXPECT_EQ(m::selectTrail(3), "NCopySelect click kCopyMaterial");
  EXPECT_EQ(m::selectTrail(1), "NCopySelect click kCopyMopupTypeNormal");
  EXPECT_EQ(m::selectTrail(7), "NCopySelect click kCopyMopupTypeNormal") << "any other value counts as normal";

  EXPECT_FALSE(m::backAllowed(1021, false)) << "a new player in area 1 before 1021 is cleared";
  EXPECT_TRUE(m::backAllowed(1021, true));
  EXPECT_TRUE(m::backAllowed(2011, false));
  EXPECT_EQ(m::lockedText(10.0), "10级开通此副本区域");
  // A missing level is written as 0, so the text stays a whole sentence.
  EXPECT_EQ(m::lockedText(std::nullopt), "0级开通此副本区域");

  struct Case {
    std::uint32_t next, area, pre;
    bool due;
  };
  // A reveal is due when the next copy lies in the shown area and begins a new stage there. Equal
  // ids mean nothing new, a previous id of 0 means nothing to compare with, 1031 to 2011 crosses
  // areas, and 1021 to 1022 stays within one stage.
  const Case normal[] = {{1031, 1, 1021, true},  {1031, 1, 1031, false}, {1031, 1, 0, false},
                         {2011, 2, 1031, false}, {1031, 2, 1021, false}, {1022, 1, 1021, false}};
  for (const auto& k : normal) EXPECT_EQ(m::normalRevealDue(k.next, k.area, k.pre), k.due) << k.next << " " << k.pre;
  EXPECT_TRUE(m::eliteRevealDue(1021, 1));
  EXPECT_FALSE(m::eliteRevealDue(1011, 1)) << "the first group opens without a reveal";
  // 2021 belongs to area 2, so it is not revealed on the map of area 1.
  EXPECT_FALSE(m::eliteRevealDue(2021, 1));
}

TEST(CopyMapRules, DoubleBadgesNewEliteBadgeAndBossExperience) {
  using B = m::Badge;
  // The money badge comes first in the list when both run. A badge on its own takes another place
  // than in the pair, so ending one activity also moves the badge that stays.
  EXPECT_EQ(m::doubleBadges(true, true),
            (std::vector<B>{{m::kMoneyFactor, {36, -20}}, {m::kItemDouble, {165, -20}}}));
  EXPECT_EQ(m::doubleBadges(true, false), (std::vector<B>{{m::kItemDouble, {99, -20}}}));
  EXPECT_EQ(m::doubleBadges(false, true), (std::vector<B>{{m::kMoneyFactor, {100, -25}}}));
  EXPECT_TRUE(m::doubleBadges(false, false).empty());

  // The badge needs all three inputs in its favour; each of the three refusals below turns exactly
  // one of them.
  EXPECT_TRUE(m::newEliteBadge(true, false, true));
  EXPECT_FALSE(m::newEliteBadge(true, true, true)) << "a new normal copy waits";
  EXPECT_FALSE(m::newEliteBadge(true, false, false)) << "the elite tab is shown";
  EXPECT_FALSE(m::newEliteBadge(false, false, true));

  // Entries are category, object id and amount. Category 7 is matched and the first match wins, so
  // the answer is 120 and neither 5 nor 125.
  EXPECT_EQ(m::bossTeamXp({{1, 0, 30}, {7, 0, 120}, {7, 0, 5}}), 120) << "the first team-experience entry";
  EXPECT_EQ(m::bossTeamXp({{1, 0, 30}}), std::nullopt);
  // An amount of 0 gives no value at all, the same as a list without the category, so the caller
  // has one case for nothing to show.
  EXPECT_EQ(m::bossTeamXp({{7, 0, 0}}), std::nullopt);
}

}  // namespace
}  // namespace copy_test
