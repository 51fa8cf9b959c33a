// The collection tab's rules: scroll memory of both lists, row looks, the star and unseal
// lines, bonus notes and columns, where portraits and stars stand, a member's unseal look
// and progress, the rewards shown and the attribute summary's lines.
#include <gtest/gtest.h>

#include "game/temple/view/TempleCollectRules.h"

namespace {

namespace tv = game::temple_view;

// The range is the content height less the view height, never below 0: eight group rows of 60 make
// 480, less 432 leaves 48. The scroll is stored as a percentage of that range, so -24 of 48
// becomes -50 and turns back into -24. A range of 0 has nothing to take a percentage of and stores
// nothing.
TEST(TempleCollectRulesTest, ScrollMemoryRestoresTheSameOffsetAndSkipsListsThatFit) {
  EXPECT_EQ(tv::groupListRange(7), 0);  // 420 < 432: never repositioned
  EXPECT_EQ(tv::groupListRange(8), 48);
  EXPECT_EQ(tv::actListRange(3), 0);  // 336 < 352
  EXPECT_EQ(tv::actListRange(4), 96);
  EXPECT_EQ(tv::storedScroll(-30, 0), std::nullopt);
  const auto stored = tv::storedScroll(-24, tv::groupListRange(8));
  ASSERT_TRUE(stored);
  EXPECT_DOUBLE_EQ(*stored, -50);
  EXPECT_DOUBLE_EQ(tv::restoredOffset(*stored, tv::groupListRange(8)), -24);
}

// Selection wins over the active state: both selected cases share one background and the mark. The
// active flag only counts for an unselected row, and light text is left to the row that is
// neither.
TEST(TempleCollectRulesTest, GroupRowsLookSelectedActiveOrSealed) {
  struct Case {
    bool selected, active;
    const char* bg;
    bool mark;
    engine::Color3B text;
  };
  for (const Case& c : {Case{true, false, "btn_collect_select_bg.png", true, tv::kDarkText},
                        Case{true, true, "btn_collect_select_bg.png", true, tv::kDarkText},
                        Case{false, true, "btn_collect_act_bg.png", false, tv::kDarkText},
                        Case{false, false, "btn_collect_unselect_bg.png", false, tv::kLightText}}) {
    const auto look = tv::groupRowLook(c.selected, c.active);
    EXPECT_EQ(look.background, c.bg) << c.selected << c.active;
    EXPECT_EQ(look.selectMark, c.mark);
    EXPECT_EQ(look.text, c.text);
  }
}

// Reaching the number is enough, so 7 of 7 is green and 6 of 7 red. The needed stars come in as a
// double but print without decimals, and a missing need gives an empty line whatever the star
// count.
TEST(TempleCollectRulesTest, LinesColourTheirCountByWhetherItIsReached) {
  EXPECT_EQ(tv::starLine(7, 7.0), (tv::ThreePart{"总星级达", "7", "/7可升级", tv::kGreen}));
  EXPECT_EQ(tv::starLine(6, 7.0), (tv::ThreePart{"总星级达", "6", "/7可升级", tv::kRed}));
  EXPECT_EQ(tv::starLine(9, std::nullopt), tv::ThreePart{});  // top level: no line
  EXPECT_EQ(tv::actLine(3, 3), (tv::ThreePart{"已解封", "3", "/3神像位", tv::kGreen}));
  EXPECT_EQ(tv::actLine(1, 3), (tv::ThreePart{"已解封", "1", "/3神像位", tv::kRed}));
}

// Whole values lose their decimals while 1.5 keeps them. Without a next level the value passed in
// is ignored. Two attributes still fit one column; the third starts a second.
TEST(TempleCollectRulesTest, BonusNotesAndColumns) {
  EXPECT_EQ(tv::nextNote(true, 80.0), "(下级  +80)");
  EXPECT_EQ(tv::nextNote(true, 1.5), "(下级  +1.5)");
  EXPECT_EQ(tv::nextNote(false, 80.0), "(满级)");
  EXPECT_EQ(tv::attrColumns(2), 1);
  EXPECT_EQ(tv::attrColumns(3), 2);
}

// Two portraits start at 110 and four at 0, so a shorter row is centred within the width of four.
// From the fifth on the row starts at 0 and gets arrows. Stars stand 12 apart around the given
// centre, so three around 60 give 48, 60 and 72; the count is held between 0 and 6.
TEST(TempleCollectRulesTest, PortraitsCentreUpToFourAndStarsStayWithinSix) {
  EXPECT_EQ(tv::portraitRow(2).start, 110);
  EXPECT_FALSE(tv::portraitRow(2).arrows);
  EXPECT_EQ(tv::portraitRow(4).start, 0);
  EXPECT_EQ(tv::portraitRow(5).start, 0);
  EXPECT_TRUE(tv::portraitRow(5).arrows);
  EXPECT_EQ(tv::starXs(3, 60), (std::vector<double>{48, 60, 72}));
  EXPECT_EQ(tv::starXs(9, 0).size(), 6u);
  EXPECT_TRUE(tv::starXs(-1, 0).empty());
}

// The looks are compared whole, so a flag set by mistake fails as surely as one left out. An
// unowned member still has a button, but a grey one with the progress, and pressing it sends
// nothing. The last argument of unsealSends blocks a second request while the effect of the first
// may still be playing.
TEST(TempleCollectRulesTest, OnlyAnOwnedSealedMemberCanBeUnsealed) {
  tv::UnsealLook owned;
  owned.button = owned.enabled = owned.label = owned.stars = true;
  tv::UnsealLook done;
  done.stamp = done.stars = true;
  tv::UnsealLook unowned;
  unowned.button = unowned.progress = unowned.grey = true;
  EXPECT_EQ(tv::unsealLook(true, false), owned);
  EXPECT_EQ(tv::unsealLook(true, true), done);
  EXPECT_EQ(tv::unsealLook(false, false), unowned);
  EXPECT_TRUE(tv::unsealSends(true, false, false));
  EXPECT_FALSE(tv::unsealSends(true, false, true));  // an effect plays
  EXPECT_FALSE(tv::unsealSends(true, true, false));
  EXPECT_FALSE(tv::unsealSends(false, false, false));
}

// The bar stops at 100 while the text keeps the real numbers: 80 of 50 would be 160 percent, yet
// it still reads "80/50". A need of 0 counts as full.
TEST(TempleCollectRulesTest, ProgressOfSoulStonesAndTotems) {
  EXPECT_EQ(tv::soulProgress(30, 50), (tv::Progress{60, "30/50"}));
  EXPECT_EQ(tv::soulProgress(80, 50), (tv::Progress{100, "80/50"}));
  EXPECT_EQ(tv::soulProgress(5, 0), (tv::Progress{100, "5/0"}));  // nothing to divide by
  EXPECT_EQ(tv::totemProgress(40), (tv::Progress{40, "40%"}));
}

TEST(TempleCollectRulesTest, FirstFourRewardsAndSummaryLinesSortedTwoToALine) {
  server::TripleList six;
  // The values run from 1 to 6, so a last shown value of 4 proves that the first four were kept in
  // their order.
  for (int i = 1; i <= 6; ++i) six.push_back({3, 0, static_cast<double>(i)});
  const auto shown = tv::shownRewards(six);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.back().val, 4);
  EXPECT_EQ(tv::shownRewards({{3, 0, 1}}).size(), 1u);
  // Given in descending order of attribute id so that the sort shows: 1 and 2 share the first line
  // and 7 is left alone on the second.
  const auto lines = tv::summaryLines({{7, 1}, {2, 10}, {1, 300}});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::vector<server::Pair>{{1, 300}, {2, 10}}));
  EXPECT_EQ(lines[1], (std::vector<server::Pair>{{7, 1}}));
  EXPECT_TRUE(tv::summaryLines({}).empty());
}

}  // namespace
