// The roster's arithmetic and choices: tab red points, the list grid, scrolling to a cell,
// the header, the hold repeat, cell looks, recruiting and the tip popup's rows.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "game/soldier/SoldierListRules.h"

namespace {

using namespace game::soldier_rules;

TEST(SoldierListRules, TabsLightTheirTypeAndTheAllTab) {
  EXPECT_EQ(tabRedPoints({}), (std::array<bool, 6>{}));
  TypeAttention plate;
  plate.recruit = {4};
  EXPECT_EQ(tabRedPoints(plate), (std::array<bool, 6>{false, true, true, false, false, false}));
  TypeAttention cloth;
  cloth.bookDress[1] = true;
  cloth.level = {0};  // a hero without a row counts for no tab
  EXPECT_EQ(tabRedPoints(cloth), (std::array<bool, 6>{false, true, false, false, false, true}));
  for (const auto& t : kRosterTabs) EXPECT_EQ(getIndex(getEquipType(t.index)), t.index);
}

TEST(SoldierListRules, GridStacksOwnedOverTheBarOverTheRest) {
  // 5 owned, 3 not owned: three rows, the bar, two rows.
  const ListGrid g = layoutGrid(5, 3, 400);
  EXPECT_DOUBLE_EQ(g.height, 5 * 141 + 46);
  EXPECT_DOUBLE_EQ(g.raise, 0);
  ASSERT_TRUE(g.splitOffY);
  EXPECT_DOUBLE_EQ(*g.splitOffY, 282);
  EXPECT_EQ(g.notOwned[0], (engine::Vec2{0, 141}));
  EXPECT_EQ(g.notOwned[2], (engine::Vec2{0, 0}));
  EXPECT_EQ(g.owned[0], (engine::Vec2{0, 282 + 46 + 282}));
  EXPECT_EQ(g.owned[1], (engine::Vec2{360, 282 + 46 + 282}));
  EXPECT_EQ(g.owned[4], (engine::Vec2{0, 328}));
  EXPECT_DOUBLE_EQ(g.owned[0].y + 141, g.height);  // the first row touches the top
}

TEST(SoldierListRules, ShortContentIsRaisedToTheTop) {
  const ListGrid g = layoutGrid(0, 1, 466);
  EXPECT_FALSE(g.splitOffY);
  EXPECT_DOUBLE_EQ(g.height, 466);
  EXPECT_DOUBLE_EQ(g.raise, 466 - 141);
  EXPECT_DOUBLE_EQ(g.notOwned[0].y + 141, 466);
}

TEST(SoldierListRules, ScrollPercentPicksTheScreenOfTheCell) {
  struct Case {
    double y, h, v, percent;
  } cases[] = {
      {0, 1000, 400, 100},      // last screen
      {258, 1000, 400, 100},    // still below v - 141
      {600, 1000, 400, 0},      // first screen
      {400, 1000, 400, (1000 - 541) / 600.0 * 100},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(scrollPercentFor(c.y, c.h, c.v), c.percent) << c.y;
}

TEST(SoldierListRules, HeaderIsTheModeBarOnlyOverOwnedHeroes) {
  EXPECT_FALSE(headerIsModeBar(false, 1000, std::nullopt));
  EXPECT_FALSE(headerIsModeBar(true, 281, 282.0));
  EXPECT_TRUE(headerIsModeBar(true, 282, 282.0));
}

TEST(SoldierListRules, HoldFiresAfter18TicksThenFaster) {
  HoldRepeat hold;
  std::vector<int> fired;
  for (int t = 1; t <= 200; ++t) {
    if (hold.tick()) fired.push_back(t);
  }
  ASSERT_GE(fired.size(), 4u);
  EXPECT_EQ(fired[0], 18);
  EXPECT_EQ(fired[1], 18 + 16);  // the counter restarts at 1
  EXPECT_EQ(fired[2], 18 + 16 + 15);
  // At the end it fires on every tick.
  EXPECT_EQ(fired[fired.size() - 1] - fired[fired.size() - 2], 1);
}

TEST(SoldierListRules, LevelLookAndBookMarks) {
  EXPECT_EQ(levelLook(10, 10, false).label, "soliern_lv_label3.png");
  EXPECT_FALSE(levelLook(10, 10, false).blinks);
  EXPECT_EQ(levelLook(90, 100, false).label, "soliern_lv_label3.png");
  EXPECT_EQ(levelLook(5, 10, true).label, "soliern_lv_label1.png");
  EXPECT_TRUE(levelLook(5, 10, false).blinks);
  EXPECT_EQ(bookSlotMark(true, true, true), "soldier_book1.png");
  EXPECT_EQ(bookSlotMark(true, false, false), "soldier_book2.png");
  EXPECT_EQ(bookSlotMark(false, true, true), "soldier_book3.png");
  EXPECT_EQ(bookSlotMark(false, true, false), "soldier_book4.png");
  EXPECT_FALSE(bookSlotMark(false, false, true));
}

TEST(SoldierListRules, RecruitStepsAndTheStoneBar) {
  EXPECT_EQ(recruitStep(29, 30, true), RecruitStep::OpenDetail);
  EXPECT_EQ(recruitStep(30, 30, true), RecruitStep::AskMoney);
  EXPECT_EQ(recruitStep(30, 30, false), RecruitStep::Send);
  EXPECT_DOUBLE_EQ(stonePercent(12, 30), 40);
  EXPECT_DOUBLE_EQ(stonePercent(35, 30), 100);
  EXPECT_DOUBLE_EQ(stonePercent(0, 0), 100);  // nothing needed is full, not a division by 0
}

TEST(SoldierListRules, TipScrollMemoryRoundTrips) {
  EXPECT_DOUBLE_EQ(kTipSkillScrollSpan, -245);
  EXPECT_EQ(tipScrollPercent(-245), 100);
  EXPECT_NEAR(tipScrollOffset(tipScrollPercent(-100)), -100, 2.45);
}

TEST(SoldierListRules, TipAttributesShowHitAboveTheBase) {
  trans::SFightExtAble a;
  a.hitper = 10000 + 37;
  a.hp = 500;
  const auto rows = tipAttrRows(a);
  EXPECT_EQ(rows[0].label, "生　　命：");
  EXPECT_EQ(rows[0].value, 500);
  EXPECT_STREQ(rows[6].key, "hitper");
  EXPECT_EQ(rows[6].value, 37);
}

struct TipRowsTest : soldier_test::SoldierFixture {};

TEST_F(TipRowsTest, ActiveOrderAndLocksFollowTheQuality) {
  login(account());
  server::SoldierRecord row;
  row.skills = {{11, 1}, {22, 1}, {33, 1}};
  row.odds = {{41, 0}, {42, 0}, {43, 0}};
  trans::SUserSoldier h = hero(1, 201, 1, 1, 1);
  auto q1 = server::findSoldierQuality(1);
  ASSERT_TRUE(q1);
  auto rows = tipSkillRows(row, h, *q1);
  EXPECT_EQ(rows[0].skillId, 11u);
  EXPECT_EQ(rows[1].skillId, 33u);
  EXPECT_EQ(rows[2].skillId, 22u);
  EXPECT_FALSE(rows[2].open);
  EXPECT_EQ(rows[2].lockText, "绿色");
  EXPECT_TRUE(rows[3].open);   // quality 1 opens one passive
  EXPECT_FALSE(rows[4].open);  // the second opens at step 2
  EXPECT_EQ(rows[4].lockText, "绿色");
  EXPECT_FALSE(rows[5].open);  // the third at step 4, purple
  EXPECT_EQ(rows[5].lockText, "紫色");

  row.odds.pop_back();
  h.quality = 4;
  rows = tipSkillRows(row, h, *server::findSoldierQuality(4));
  EXPECT_TRUE(rows[2].open);
  EXPECT_TRUE(rows[5].open);
  EXPECT_EQ(rows[5].skillId, 0u);  // two passives only: the sixth row holds none
}

}  // namespace
