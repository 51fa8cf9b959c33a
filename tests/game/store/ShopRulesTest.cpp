// The shop windows' rules: the quantity clamp and steps, held repeats, the medal buy
// step, countdowns, refresh answers, tabs, achievement texts and order, amounts and the
// auto-sell totals.
#include <gtest/gtest.h>

#include "game/store/view/ShopRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace s = game::store;
namespace c = trans::consts;

// The fraction is cut, then the funds limit the quantity, and the lower bound of 1 comes last, so
// 10 medals at a price of 30 still give 1. A price of 0 sets no limit by funds (7 stays 7), and
// huge input stops at 99999999.
TEST(ShopRulesTest, QuantityClampKeepsWithinFundsAndAtLeastOne) {
  struct Case {
    double typed, price, funds;
    std::int64_t want;
  };
  const Case cases[] = {
      {9, 30, 100, 3},  {2.7, 30, 100, 2}, {0, 30, 100, 1},  {-5, 30, 100, 1},
      {1, 30, 30, 1},   {5, 30, 30, 1},    {3, 30, 10, 1},   // funds under one unit keep 1
      {7, 0, 0, 7},     {1e30, 1, 1e30, 99999999},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(s::clampQuantity(k.typed, k.price, k.funds), k.want) << k.typed << " at " << k.price << " of " << k.funds;
  }
  // A fourth unit would cost 120 of 100, so the step up stays at 3.
  EXPECT_EQ(s::stepUp(3, 30, 100), 3);
  EXPECT_EQ(s::stepUp(2, 30, 100), 3);
  EXPECT_EQ(s::stepDown(1), 1);
  EXPECT_EQ(s::stepDown(4), 3);
}

// Common number parsers take "nan", "inf" and hex floats, so these are refused by name here. The
// fraction of 2.7 is kept at this point; cutting it is left to the clamp.
TEST(ShopRulesTest, TypedQuantityFollowsTheOneNumberRule) {
  EXPECT_EQ(s::typedQuantity("12"), 12);
  EXPECT_EQ(s::typedQuantity("2.7"), 2.7);
  for (const char* text : {"nan", "inf", "-inf", "1x", "0x1p3"}) EXPECT_FALSE(s::typedQuantity(text)) << text;
}

// Each gap is shorter than the one before: 12, then 10, 9 and 8 ticks, which puts the steps at 12,
// 22, 31 and 39. 100 ticks are enough to reach the shortest gap of one.
TEST(ShopRulesTest, AHeldStepRepeatsAfter12Then10Then9Ticks) {
  s::HeldStep held;
  std::vector<int> fires;
  for (int t = 1; t <= 100; ++t) {
    if (held.tick()) fires.push_back(t);
  }
  ASSERT_GE(fires.size(), 4u);
  EXPECT_EQ(fires[0], 12);
  EXPECT_EQ(fires[1], 22);
  EXPECT_EQ(fires[2], 31);
  EXPECT_EQ(fires[3], 39);
  // At last it steps at every tick.
  EXPECT_EQ(fires[fires.size() - 1] - fires[fires.size() - 2], 1);
}

TEST(ShopRulesTest, MedalBuyStepByLimits) {
  struct Case {
    s::MedalLimits l;
    s::MedalBuy kind;
    double limit;
  };
  // The numbers are the daily, lifetime and server-wide limits, then the units bought; 0 means no
  // limit. So 50 bought without limits still opens the quantity dialog, while 3 of 3 is used up. A
  // server-wide limit alone leads to the one-unit dialog.
  const Case cases[] = {
      {{0, 0, 0, 50}, s::MedalBuy::Quantity, 0},
      {{0, 3, 0, 2}, s::MedalBuy::OneUnit, 3},
      {{0, 3, 0, 3}, s::MedalBuy::UsedUp, 0},
      {{0, 0, 7, 0}, s::MedalBuy::OneUnit, 7},
      {{5, 20, 0, 5}, s::MedalBuy::OneUnit, 5},  // the daily one reached, the lifetime one not
  };
  for (const auto& k : cases) {
    auto step = s::medalBuyStep(k.l);
    EXPECT_EQ(step.kind, k.kind) << k.l.daylimit << "/" << k.l.hislimit << "/" << k.l.serverlimit;
    EXPECT_EQ(step.limit, k.limit);
  }
  // The wins needed come first, then the wins made. Reaching the number exactly is enough, and a
  // need of 0 is never short.
  EXPECT_TRUE(s::winsShort(10, 9));
  EXPECT_FALSE(s::winsShort(10, 10));
  EXPECT_FALSE(s::winsShort(0, 0));
}

// An hour that has just struck counts as past: at 21:00 the next renewal is noon, 15 hours on, and
// at 6:00 the guild reset is a full day away rather than 0 seconds.
TEST(ShopRulesTest, CountdownsToTheRenewalAndTheReset) {
  EXPECT_EQ(s::secondsToDailyRenewal(11, 59, 30), 30);
  EXPECT_EQ(s::secondsToDailyRenewal(20, 0, 0), 3600);
  EXPECT_EQ(s::secondsToDailyRenewal(21, 0, 0), 15 * 3600);
  EXPECT_EQ(s::secondsToGuildReset(5, 0, 0), 3600);
  EXPECT_EQ(s::secondsToGuildReset(6, 0, 0), 86400);
  EXPECT_EQ(s::secondsToGuildReset(23, 0, 0), 7 * 3600);
}

// One ticket is enough even with no diamonds. Without a ticket 50 diamonds are needed, and 50
// exactly will do.
TEST(ShopRulesTest, RefreshAnswersAndPrompts) {
  EXPECT_EQ(s::dailyRefreshAnswer(1, 0), s::RefreshAnswer::Send);
  EXPECT_EQ(s::dailyRefreshAnswer(0, 50), s::RefreshAnswer::Send);
  EXPECT_EQ(s::dailyRefreshAnswer(0, 49), s::RefreshAnswer::OfferRecharge);
  EXPECT_NE(s::dailyRefreshPrompt(1).find("1 张刷新符"), std::string::npos);
  EXPECT_NE(s::dailyRefreshPrompt(0).find("50 钻石"), std::string::npos);
  EXPECT_EQ(s::courageRefreshPrompt(100),
            "[image=refreshthing.png][br][image=diamond.png][font=ZH_3]  本次刷新需要消耗100 钻石");
}

// Tab 3 is the guild's. It needs a guild id other than 0 and, where an opening level is given, at
// least that level: 19 of 20 hides it, 20 shows it.
TEST(ShopRulesTest, TheGuildTabNeedsAGuildAndTheOpeningLevel) {
  using V = std::vector<int>;
  EXPECT_EQ(s::visibleTabs(0, 50, std::nullopt), (V{1, 2, 4}));
  EXPECT_EQ(s::visibleTabs(7, 50, std::nullopt), (V{1, 2, 3, 4}));
  EXPECT_EQ(s::visibleTabs(7, 19, 20.0), (V{1, 2, 4}));
  EXPECT_EQ(s::visibleTabs(7, 20, 20.0), (V{1, 2, 3, 4}));
}

// The blanks are part of the layout, so the texts are compared to the last space. Kinds without a
// text, such as 7, give no value, so a caller has to check before using it. The locked text puts
// in the bare number, not the padded string1.
TEST(ShopRulesTest, AchievementTextsCarryTheirBlanks) {
  auto t = s::achievementTexts(1, 10, 3, "");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->string, "   竞技场胜利");
  EXPECT_EQ(t->string1, "  10  ");
  EXPECT_EQ(t->string2, "次");
  EXPECT_EQ(t->string3, std::string(12, ' ') + "(3/10)" + std::string(8, ' '));
  auto boss = s::achievementTexts(6, 2, 0, "龙");
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->string, "    杀死龙");
  EXPECT_EQ(boss->string2, "  次");
  EXPECT_FALSE(s::achievementTexts(7, 1, 0, ""));
  auto reset = s::achievementTexts(5, 3, 0, "");
  EXPECT_EQ(s::lockedAchievementText(*reset, 3), "     大墓地重置3次即可购买");
  EXPECT_EQ(s::lockedAchievementText(*s::achievementTexts(4, 8, 0, ""), 8), "     大墓地打通8关即可购买");
}

// Locked goods sort by their place within their own kind, then by kind, and open goods use up a
// place too. A is kind 1's first, so B is its second and comes after C, the first of kind 3.
TEST(ShopRulesTest, OpenAchievementGoodsFirstThenLockedByPositionAndKind) {
  // A (kind 1, open), B (1, locked), C (3, locked), D (3, locked): A, C, B, D.
  const std::vector<s::AchievementCandidate> c = {{1, true}, {1, false}, {3, false}, {3, false}};
  EXPECT_EQ(s::achievementOrder(c), (std::vector<std::size_t>{0, 2, 1, 3}));
  const std::vector<s::AchievementCandidate> mixed = {{3, false}, {1, false}, {3, true}, {1, false}, {2, false}};
  EXPECT_EQ(s::achievementOrder(mixed), (std::vector<std::size_t>{2, 1, 4, 0, 3}));
}

// 20000 becomes "2" with the ten-thousand flag set, so the caller must show the unit beside it. An
// amount of 1 gives an empty text.
TEST(ShopRulesTest, AmountsAndCountLabels) {
  EXPECT_EQ(s::achievementAmount(1).text, "");
  EXPECT_EQ(s::achievementAmount(500).text, "500");
  EXPECT_FALSE(s::achievementAmount(500).tenThousand);
  EXPECT_EQ(s::achievementAmount(20000).text, "2");
  EXPECT_TRUE(s::achievementAmount(20000).tenThousand);
  EXPECT_EQ(s::achievementAmount(15000).text, "1.5");
  EXPECT_EQ(s::countLabel(1), "");
  EXPECT_EQ(s::countLabel(13.5), "13.5");
}

// The two functions cover different currencies: tomb badges have a shortage text for the tap but
// none for the confirm. kCoinGold stands for diamonds here, and its text does without the name
// passed in.
TEST(ShopRulesTest, ShortageTextsByCurrency) {
  EXPECT_EQ(s::shortageText(c::kCoinMedal, "勋章"), "勋章不足，打竞技场即可获取");
  EXPECT_EQ(s::shortageText(c::kCoinTomb, "勇气徽章"), "勇气徽章不足，打大墓地即可获取");
  EXPECT_EQ(s::shortageText(c::kCoinGold, ""), "钻石不足");
  EXPECT_FALSE(s::shortageText(c::kCoinGuildContribute, "x"));
  EXPECT_EQ(s::confirmShortageText(c::kCoinMedal), "勋章不足");
  EXPECT_FALSE(s::confirmShortageText(c::kCoinTomb));
  EXPECT_FALSE(s::coinIcon(c::kCoinItem));
  EXPECT_TRUE(s::coinIcon(c::kCoinGuildContribute)->file);
}

// The gold total adds up kCoinMoney, 5 × 3 = 15, and not kCoinGold, which is the diamond currency.
// Its row of 9 × 9 is left out of both totals, so a list with nothing else gives zeros.
TEST(ShopRulesTest, AutoSellTotalsOnlyGoldAndHolyWater) {
  auto t = s::autoSellTotals({{c::kCoinMoney, 5, 3}, {c::kCoinWater, 20, 2}, {c::kCoinGold, 9, 9}});
  EXPECT_EQ(t.gold, 15);
  EXPECT_EQ(t.water, 40);
  auto none = s::autoSellTotals({{c::kCoinGold, 9, 9}});
  EXPECT_EQ(none.gold, 0);
  EXPECT_EQ(none.water, 0);
}

}  // namespace
