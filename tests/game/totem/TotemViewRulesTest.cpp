// The totem windows' plain rules: swipes and pages, bars and their markers, the bless
// feedback, the star flights and the typing by whole characters.
#include <gtest/gtest.h>

#include "game/totem/view/TotemViewRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace tv = game::totem_view;
namespace c = trans::consts;

TEST(TotemViewRulesTest, ASwipeTurnsOnlyPastThirtyPointsAndWithinTheList) {
  struct Case {
    double dx, dy;
    int page, pages, want;
  };
  const Case cases[] = {
      {-30, 0, 1, 3, 1},   // exactly 30: nothing
      {-31, 0, 1, 3, 2},   // left: the next page
      {31, 0, 2, 3, 1},    // right: the page before
      {0, 31, 2, 3, 1},    // up: the page before
      {0, -31, 2, 3, 3},   // down: the next page
      {0, -30, 2, 3, 2},
      {40, -40, 2, 3, 3},  // equal movements are judged on the vertical axis
      {31, 0, 1, 3, 1},    // nothing before page 1
      {0, 31, 1, 3, 1},
      {-31, 0, 3, 3, 3},   // nothing past the last page
      {-31, 0, 1, 1, 1},   // a single page never turns
  };
  for (const Case& k : cases)
    EXPECT_EQ(tv::swipeTurn(k.dx, k.dy, k.page, k.pages), k.want) << k.dx << "," << k.dy << " on " << k.page;
}

TEST(TotemViewRulesTest, PagesHoldFourRows) {
  EXPECT_EQ(tv::pageCount(0), 0);
  EXPECT_EQ(tv::pageCount(4), 1);
  EXPECT_EQ(tv::pageCount(5), 2);
  EXPECT_EQ(tv::pageOf(4), 1);
  EXPECT_EQ(tv::pageOf(5), 2);
  EXPECT_EQ(tv::pageOf(10), 3);
}

TEST(TotemViewRulesTest, TheBarEffectFollowsTheOldFill) {
  // Star 1: 0 -> 1 starts at 0 %, 4 -> 5 at 80 %, 2 -> 3 at 40 %.
  EXPECT_STREQ(tv::blessBarEffect(0), "zgh-tx-01");
  EXPECT_STREQ(tv::blessBarEffect(80), "ygh-tx-01");
  EXPECT_STREQ(tv::blessBarEffect(40), "zjgh-tx-01");
  EXPECT_STREQ(tv::blessBarEffect(79.9), "zjgh-tx-01");
  EXPECT_DOUBLE_EQ(tv::fillEnd(100, 168, 50), 100);
  EXPECT_DOUBLE_EQ(tv::fillEnd(100, 168, 0), 16);
  EXPECT_DOUBLE_EQ(tv::fillEnd(100, 168, 100), 184);
}

TEST(TotemViewRulesTest, TheChangedAttributeIsWakeThenSpeedThenFormation) {
  trans::STotem a, b;
  EXPECT_FALSE(tv::blessChangeOf(a, b));
  b.formation_add_lv = 2;
  b.speed_lv = 3;
  auto ch = tv::blessChangeOf(a, b);
  ASSERT_TRUE(ch);
  EXPECT_EQ(ch->row, 3);
  EXPECT_EQ(ch->level, 3u);
  b.wake_lv = 1;
  EXPECT_EQ(tv::blessChangeOf(a, b)->row, 1);
  b = a;
  b.formation_add_lv = 1;
  EXPECT_EQ(tv::blessChangeOf(a, b)->row, 2);

  EXPECT_EQ(tv::typeByIndex(1), static_cast<int>(c::kTotemSkillTypeWake));
  EXPECT_EQ(tv::typeByIndex(2), static_cast<int>(c::kTotemSkillTypeFormationAdd));
  EXPECT_EQ(tv::typeByIndex(3), static_cast<int>(c::kTotemSkillTypeSpeed));
  EXPECT_FALSE(tv::typeByIndex(0));
  EXPECT_FALSE(tv::typeByIndex(4));
}

TEST(TotemViewRulesTest, BarsStayWithinZeroAndAHundredWithoutDividingByZero) {
  EXPECT_DOUBLE_EQ(tv::chargePercent(250, 100), 100);  // more than needed: full
  EXPECT_DOUBLE_EQ(tv::chargePercent(5, 20), 25);
  EXPECT_DOUBLE_EQ(tv::chargePercent(5, 0), 100);  // nothing needed: covered
  EXPECT_DOUBLE_EQ(tv::chargePercent(-3, 10), 0);

  trans::STotem t;
  t.level = 5;
  t.wake_lv = t.formation_add_lv = t.speed_lv = 25;
  EXPECT_EQ(tv::blessTotal(t), 75u);
  EXPECT_EQ(tv::blessTotalMax(t.level), 75u);
  EXPECT_DOUBLE_EQ(tv::blessTotalPercent(t), 100);
  t.level = 0;  // 0 stars: no band at all
  EXPECT_DOUBLE_EQ(tv::blessTotalPercent(t), 0);
}

TEST(TotemViewRulesTest, ConditionLinesAreGreenOnceReached) {
  auto line = tv::condLine("需要金币", 3, 3);
  EXPECT_EQ(line.head, "需要金币（");
  EXPECT_EQ(line.amount, "3/3");
  EXPECT_EQ(line.tail, "）");
  EXPECT_TRUE(line.met);
  EXPECT_FALSE(tv::condLine("x", 2, 3).met);
}

TEST(TotemViewRulesTest, StarsFlyInTheirGroups) {
  using F = tv::StarFlight;
  auto same = [](const std::vector<F>& got, const std::vector<F>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].first, want[i].first) << i;
      EXPECT_EQ(got[i].last, want[i].last) << i;
      EXPECT_DOUBLE_EQ(got[i].from, want[i].from) << i;
      EXPECT_DOUBLE_EQ(got[i].time, want[i].time) << i;
      EXPECT_EQ(got[i].sparkle, want[i].sparkle) << i;
    }
  };
  same(tv::starFlights(1), {{1, 1, 100, 0.4, false}});
  same(tv::starFlights(2), {{1, 1, 100, 0.4, false}, {2, 2, 100, 0.4, true}});
  same(tv::starFlights(5), {{1, 3, 50, 0.2, false}, {4, 4, 100, 0.4, true}, {5, 5, 100, 0.4, true}});
  EXPECT_TRUE(tv::starFlights(0).empty());
}

TEST(TotemViewRulesTest, TypingStepsByWholeCharacters) {
  EXPECT_EQ(tv::typingPrefixes("a土b"), (std::vector<std::string>{"a", "a土", "a土b"}));
  EXPECT_TRUE(tv::typingPrefixes("").empty());
  // A broken sequence still ends: its bytes count one by one.
  const std::string cut = std::string("x") + "\xe5\x9c";
  EXPECT_EQ(tv::typingPrefixes(cut).back(), cut);
}

}  // namespace
