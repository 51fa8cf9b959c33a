// The shop's rules: units bought from the log, log merging, the daily renewal hours and
// the refresh costs.
#include <gtest/gtest.h>

#include "game/store/StoreRules.h"

namespace {

using trans::SUserShopLog;
namespace store = game::store;

// A day's count above 0 wins, even over a larger lifetime count: {11, 2, 9} gives 2. With 0 for
// the day the lifetime count is used, and an id without an entry gives 0.
TEST(StoreRules, BoughtCountPrefersTheDailyCount) {
  const std::vector<SUserShopLog> log = {{10, 0, 3}, {11, 2, 9}, {12, 0, 0}};
  EXPECT_EQ(store::boughtCount(log, 10), 3u);
  EXPECT_EQ(store::boughtCount(log, 11), 2u);
  EXPECT_EQ(store::boughtCount(log, 12), 0u);
  EXPECT_EQ(store::boughtCount(log, 13), 0u);
}

// An entry is replaced where it stands, counts included, not added up. In the second merge 10
// keeps the first place while 12 and 13 go to the end in the order they came.
TEST(StoreRules, LogEntriesReplaceTheirIdOrAreAppended) {
  std::vector<SUserShopLog> log = {{10, 1, 1}, {11, 2, 2}};
  store::mergeShopLog(log, {{11, 3, 5}});
  EXPECT_EQ(log, (std::vector<SUserShopLog>{{10, 1, 1}, {11, 3, 5}}));
  store::mergeShopLog(log, {{12, 1, 1}, {10, 0, 4}, {13, 1, 1}});
  EXPECT_EQ(log, (std::vector<SUserShopLog>{{10, 0, 4}, {11, 3, 5}, {12, 1, 1}, {13, 1, 1}}));
}

// The renewal hour itself already counts as past: 12 gives 18, not 12. From 21 on the result wraps
// to 12 of the next day.
TEST(StoreRules, DailyGoodsRenewAtNoonSixAndNine) {
  const std::pair<int, int> cases[] = {{0, 12}, {11, 12}, {12, 18}, {17, 18}, {18, 21}, {20, 21}, {21, 12}, {23, 12}};
  for (const auto& [hour, next] : cases) EXPECT_EQ(store::nextDailyRenewalHour(hour), next) << hour;
}

TEST(StoreRules, RefreshCosts) {
  // Costs rise every second refresh, 20, 50, 100, and stay at 200 from the sixth on. A negative
  // number made is priced like 0.
  const std::pair<std::int64_t, double> courage[] = {{0, 20}, {1, 20}, {2, 50}, {3, 50}, {4, 100},
                                                     {5, 100}, {6, 200}, {7, 200}, {1000, 200}, {-1, 20}};
  for (const auto& [made, cost] : courage) EXPECT_EQ(store::courageRefreshCost(made), cost) << made;
  // With 1 passed in, a ticket pays and no diamonds are due; with 0 the price is 50 diamonds.
  EXPECT_TRUE(store::dailyRefreshCost(1).ticket);
  EXPECT_EQ(store::dailyRefreshCost(1).diamonds, 0);
  EXPECT_FALSE(store::dailyRefreshCost(0).ticket);
  EXPECT_EQ(store::dailyRefreshCost(0).diamonds, 50);
}

// True means the id is left out of the red points. The watched ids run from 1005 to 1012, both
// included; 1004 and 1013 test the two edges.
TEST(StoreRules, OnlyTheEightMedalGoodsAreWatchedForRedPoints) {
  for (std::uint32_t id : {1004u, 1013u, 0u, 8u}) EXPECT_TRUE(store::ingoreRedPoint(id)) << id;
  for (std::uint32_t id : {1005u, 1008u, 1012u}) EXPECT_FALSE(store::ingoreRedPoint(id)) << id;
}

}  // namespace
