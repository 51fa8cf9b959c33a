// The auction rules without a model: tiers and their request levels, unit prices and
// their texts, merged rows and the ten-unit walk, the sell dialogs' steps and typed
// counts, a listing's time left, the sales log's tax and markup, the held-step repeat.
#include <gtest/gtest.h>

#include "game/market/AuctionRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace a = game::auction;
namespace c = trans::consts;

TEST(AuctionRulesTest, TiersOfItemAndTeamLevels) {
  // Tiers start at 20 and every 15 levels after: 154 is (154 - 20) / 15 = 8 whole steps, so tier
  // 9, and 155 starts tier 10. Levels under 20 are raised to tier 1 and levels past the last start
  // stay at 10.
  const std::pair<double, int> items[] = {{0, 1}, {19, 1}, {20, 1}, {34, 1}, {35, 2}, {49, 2},
                                          {50, 3}, {154, 9}, {155, 10}, {400, 10}};
  for (auto [level, tier] : items) EXPECT_EQ(a::tierOfLevel(level), tier) << level;
  // The team's opening tier uses the same steps but stops at 6: level 110 would be tier 7 by the
  // steps alone.
  const std::pair<double, int> teams[] = {{1, 1}, {34, 1}, {35, 2}, {40, 2}, {49, 2},
                                          {50, 3}, {94, 5}, {109, 6}, {110, 6}, {200, 6}};
  for (auto [level, tier] : teams) EXPECT_EQ(a::openingTier(level), tier) << level;
  // The request level of a tier and back; a level no tier starts at is its own index.
  for (int t = 1; t <= a::kMaxTier; ++t) EXPECT_EQ(a::tierOfReplyLevel(a::tierStartLevel(t)), t);
  EXPECT_EQ(a::tierStartLevel(1), 20);
  EXPECT_EQ(a::tierStartLevel(3), 50);
  EXPECT_EQ(a::tierStartLevel(10), 155);
  EXPECT_EQ(a::tierOfReplyLevel(7), 0);  // no tier starts there
  EXPECT_EQ(a::tierOfReplyLevel(42), 0);
}

TEST(AuctionRulesTest, PricesAndTaxesShowInShortestForm) {
  // The unit price is value * percent / 100, so 7 at 80 percent is 5.6. Whole results carry no
  // decimal point.
  const std::tuple<double, double, std::string> prices[] = {
      {15, 90, "13.5"}, {15, 100, "15"}, {50, 110, "55"}, {1, 180, "1.8"}, {7, 80, "5.6"}};
  for (const auto& [value, percent, text] : prices) EXPECT_EQ(a::numberText(a::unitPrice(value, percent)), text);
  // The tax is a tenth of the income and is not rounded: 125 gives 12.5.
  const std::pair<double, std::string> taxes[] = {{99, "9.9"}, {100, "10"}, {125, "12.5"}, {0, "0"}};
  for (const auto& [income, text] : taxes) EXPECT_EQ(a::numberText(a::taxOf(income)), text) << income;
}

// Fills the row's own fields and the nested cargo alike, since merging reads the former and the
// ten-unit walk sends entries in the cargo's form.
a::AuctionRow listing(std::uint32_t cargo, std::uint32_t item, double price, double count, double percent = 100) {
  a::AuctionRow r;
  r.cargo_id = r.guid = cargo;
  r.coin = item;
  r.money = price;
  r.count = count;
  r.percent = percent;
  r.value.cargo_id = cargo;
  r.value.coin = {c::kCoinItem, item, static_cast<std::uint32_t>(count)};
  return r;
}

TEST(AuctionRulesTest, ListingsOfOneItemAndPriceMergeInFirstListingOrder) {
  // Listings 1, 3 and 5 share item and price and add up to 3 + 4 + 5 = 12 units, at the place of
  // listing 1. The id and count lists run in parallel, so entry i of one belongs to entry i of the
  // other.
  const auto rows = a::mergeRows({listing(1, 7001, 10, 3), listing(2, 7002, 12, 1), listing(3, 7001, 10, 4),
                                  listing(4, 7001, 11, 2, 110), listing(5, 7001, 10, 5)});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].cargo_id, 1u);
  EXPECT_EQ(rows[0].count, 12);
  EXPECT_EQ(rows[0].idlist, (std::vector<std::uint32_t>{1, 3, 5}));
  EXPECT_EQ(rows[0].countlist, (std::vector<double>{3, 4, 5}));
  EXPECT_EQ(rows[1].coin, 7002u);
  EXPECT_EQ(rows[2].percent, 110);  // another price is another row
  EXPECT_EQ(rows[2].idlist, (std::vector<std::uint32_t>{4}));
}

TEST(AuctionRulesTest, BuyingUpToTenWalksTheListingsInOrder) {
  // Each case pairs the units per listing with the units taken from each. From 3, 4 and 5 the last
  // gives just the 3 still needed, 2 and 3 sell all five they have, and 10 and 1 leave no zero
  // entry for the second listing.
  const std::pair<std::vector<double>, std::vector<std::uint32_t>> cases[] = {
      {{3, 4, 5}, {3, 4, 3}}, {{4, 6}, {4, 6}}, {{12}, {10}}, {{2, 3}, {2, 3}}, {{10, 1}, {10}}};
  for (const auto& [counts, sent] : cases) {
    std::vector<a::AuctionRow> cell;
    // Same item, price and percent throughout, so the whole cell merges into row 0, with ids
    // counted from 1.
    for (std::size_t i = 0; i < counts.size(); ++i) cell.push_back(listing(static_cast<std::uint32_t>(i + 1), 7001, 10, counts[i], 90));
    const auto row = a::mergeRows(cell).at(0);
    const auto entries = a::tenUnits(row);
    std::vector<std::uint32_t> got;
    for (const auto& e : entries) {
      got.push_back(e.coin.val);
      EXPECT_EQ(e.coin.cate, c::kCoinItem);
      EXPECT_EQ(e.coin.objid, 7001u);
      EXPECT_EQ(e.percent, 90);
    }
    EXPECT_EQ(got, sent);
    EXPECT_EQ(entries.front().cargo_id, 1u);
  }
}

TEST(AuctionRulesTest, OneUnitNamesTheItemForTheMarketsStockAndCoversFractions) {
  // Cargo id 0 returns the item id. For a player's listing the value is the price rounded up, so
  // 13.5 asks for 14 and a whole 15 stays 15.
  EXPECT_EQ(a::oneUnitValue(0, 13.5, 7001), 7001u);
  EXPECT_EQ(a::oneUnitValue(9, 13.5, 7001), 14u);
  EXPECT_EQ(a::oneUnitValue(9, 15, 7001), 15u);
  EXPECT_EQ(a::pickIndex(0, 3), 0u);
  // The draw is scaled and cut down: 0.5 * 3 = 1.5 picks index 1. A draw below 1 therefore stays
  // under the size.
  EXPECT_EQ(a::pickIndex(0.5, 3), 1u);
  EXPECT_EQ(a::pickIndex(0.999999, 3), 2u);
}

TEST(AuctionRulesTest, SellDialogStepsStayInTheirRanges) {
  // Percents move in tens between 80 and 180, and a step at either end changes nothing.
  EXPECT_EQ(a::percentUp(180), 180);
  EXPECT_EQ(a::percentUp(170), 180);
  EXPECT_EQ(a::percentDown(80), 80);
  EXPECT_EQ(a::percentDown(100), 90);
  EXPECT_EQ(a::countDown(1), 1);
  EXPECT_EQ(a::countUp(20, 20), 20);
  EXPECT_EQ(a::countUp(3, 20), 4);
  // Each entry holds the typed text, the units in the bag and the resulting count. Unreadable text
  // and values under 1 become 1, fractions are cut, and larger values stop at the bag. An empty
  // bag gives 0 whatever was typed, so the upper bound wins over the minimum of 1. The 1e30 case
  // does not fit in 64 bits and must still end at the bag's 20.
  const std::tuple<std::string, std::int64_t, std::int64_t> typed[] = {
      {"0", 20, 1}, {"abc", 20, 1}, {"", 20, 1}, {"999", 20, 20}, {"3.7", 20, 3},
      {"-5", 20, 1}, {"nan", 20, 1}, {"1e30", 20, 20}, {"5", 0, 0}, {"x", 0, 0}};
  for (const auto& [text, bag, count] : typed) EXPECT_EQ(a::typedCount(text, bag), count) << text;
}

TEST(AuctionRulesTest, TimeLeftOfAListing) {
  const std::int64_t now = 1'000'000;
  // A listing runs for 86400 seconds. After 1800 there are 84600 left, 23.5 hours, shown as 23.
  // With 30 seconds left, or past the end as at 90000, the text stays at one minute.
  const std::pair<std::int64_t, std::string> cases[] = {
      {86370, "1分钟"}, {90000, "1分钟"}, {1800, "23小时"}, {7200, "22小时"}, {86400 - 61, "1分钟"},
      {86400 - 600, "10分钟"}};
  for (const auto& [ago, text] : cases) EXPECT_EQ(a::timeLeftText(now - ago, now).value_or("-"), text) << ago;
  EXPECT_FALSE(a::timeLeftText(now, now));
  EXPECT_FALSE(a::timeLeftText(now + 5, now));
  // A start time of 0 counts as not set; by the elapsed time alone it would read as one minute,
  // like any listing past its day.
  EXPECT_FALSE(a::timeLeftText(0, now));
}

TEST(AuctionRulesTest, SalesLogMarkupEscapesTheBuyer) {
  a::SaleRow row;
  row.time = "2026-03-10 10:00:00";
  // The markup's own fonts are the ZH_P ones, so finding this tag intact in the result could only
  // come from the buyer's name.
  row.name = "[font=ZH_10]坏人";
  row.thingname = "铁矿石";
  row.count = 3;
  row.money = 125;
  row.suishou = a::taxOf(125);
  const std::string m = a::saleMarkup(row);
  EXPECT_EQ(m.find("[font=ZH_10]"), std::string::npos);
  EXPECT_NE(m.find("坏人"), std::string::npos);
  EXPECT_NE(m.find("[font=ZH_P1]   [font=ZH_P1] 2026-03-10 10:00:00[br]"), std::string::npos);
  EXPECT_NE(m.find("[font=ZH_P4]铁矿石[font=ZH_P1]X3 [font=ZH_P2]收益[font=ZH_P1]125 [font=ZH_P2]其中[font=ZH_P1]12.5 "
                   "[font=ZH_P2]为系统税收"),
            std::string::npos);
}

TEST(AuctionRulesTest, PurchaseErrorsHaveTheirTexts) {
  EXPECT_EQ(a::buyErrorText(trans::err::kErrMarketCargoChange), "数据变更,请重新购买");
  EXPECT_EQ(a::buyErrorText(trans::err::kErrMarketRefNotToTime), "免费刷新时间未到");
  // A code without a text of its own falls back to the general failure text.
  EXPECT_EQ(a::buyErrorText(12345), "购买失败");
  EXPECT_EQ(a::buyErrorBox(trans::err::kErrMarketParam), "[image=alert.png][font=ZH_10]参数不合法[btn=one]confirm.png");
}

TEST(AuctionRulesTest, AHeldStepRepeatsFasterAndFaster) {
  a::HeldStep held;
  std::vector<int> at;
  // Eighty ticks are enough for the gap to shrink all the way. The first step comes at tick 12,
  // then after 10, 9, 8 and 7 ticks, giving 22, 31, 39 and 46.
  for (int tick = 1; tick <= 80; ++tick)
    if (held.tick()) at.push_back(tick);
  // The checks below index from both ends of the list, so a short one has to stop the test here.
  ASSERT_GE(at.size(), 12u);
  EXPECT_EQ(std::vector<int>(at.begin(), at.begin() + 5), (std::vector<int>{12, 22, 31, 39, 46}));
  // From a gap of 2 it steps on every tick.
  EXPECT_EQ(at[at.size() - 1] - at[at.size() - 2], 1);
}

}  // namespace
