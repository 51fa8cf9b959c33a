// Shop, pay and VIP tables on small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestRoot.h"
#include "server/tables/ShopTables.h"

namespace {

using server::Pair;
using server::Triple;
using store_test::StoreRoot;

const std::string kData = GC_FIXTURES "/xls-shop-copy-building";

TEST(ShopTables, EveryTableIsRegisteredUnderItsFile) {
  StoreRoot t(kData);
  for (const char* name : {"AchievementGoods", "ExchangeGoods", "Market", "MysteryShop", "Pay",
                           "Vendible", "VipPrivilege", "VipRights", "VipTimeLimitShop"}) {
    const auto* entry = t.store->table(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->file, "xls/" + std::string(name) + ".json");
  }
  EXPECT_EQ(t.store->GetDataList("Pay")->size(), 5u);
  EXPECT_TRUE(t.store->isCached("xls/Pay"));
}

TEST(ShopTables, VendibleShopPagesWalkRowsAsLoaded) {
  StoreRoot t(kData);
  auto all = server::GetDataList<server::VendibleTable>();
  std::vector<double> keys;
  for (const auto& [id, row] : *all) keys.push_back(id);
  EXPECT_EQ(keys, (std::vector<double>{1001, 3001, 3002, 5001, 5002, 5003, 6001, 8001}));

  // The pages read goods and prices without defaults; a 0 limit stays absent until a
  // lookup fills that shared row.
  const server::VendiblePtr& free = *all->get(3001.0);
  EXPECT_EQ(free->goods, (Triple{3, 0, 60}));
  EXPECT_FALSE(free->daily_limit_count.has_value());
  EXPECT_EQ(server::findVendible(3001), free);
  EXPECT_EQ(free->daily_limit_count, 0);

  server::VendiblePtr medal = server::findVendible(1001);
  EXPECT_EQ(medal->goods, (Triple{13, 7, 1}));
  EXPECT_EQ(medal->fake_price->cate, 16);  // the currency the goods are priced in
  EXPECT_EQ(medal->price, (Triple{16, 0, 800}));
  EXPECT_EQ(medal->medal_type, 3);
  EXPECT_EQ(medal->win_times_limit, 10);
  EXPECT_EQ(server::findVendible(3002)->activity_type, 2);
  EXPECT_EQ(server::findVendible(9999), nullptr);
}

TEST(ShopTables, AchievementConditions) {
  StoreRoot t(kData);
  server::AchievementGoodsPtr rank = server::findAchievementGoods(6001);
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(rank->cond, (Pair{2, 100}));
  EXPECT_EQ(rank->cond_level, 0);
  server::AchievementGoodsPtr medals = server::findAchievementGoods(6002);
  EXPECT_EQ(medals->cond, (Pair{3, 5000}));
  EXPECT_EQ(server::findAchievementGoods(1001), nullptr);

  struct Case {
    Pair cond;
    double value;
    bool met;
  };
  const Case cases[] = {
      {{2, 100}, 0, false},  // no rank
      {{2, 100}, 1, true},      {{2, 100}, 100, true},   {{2, 100}, 101, false},
      {{3, 5000}, 4999, false}, {{3, 5000}, 5000, true}, {{1, 5}, 6, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(server::achievementCondMet(c.cond, c.value), c.met)
        << c.cond.first << "/" << c.cond.second << " at " << c.value;
  }
}

TEST(ShopTables, PayBonusesAndListOrder) {
  StoreRoot t(kData);
  // Whole table, as the recharge list reads it: an empty icon cell stays absent and
  // shows picture 2.
  auto offers = server::GetDataList<server::PayTable>();
  const server::PayPtr& big = *offers->get(3.0);
  EXPECT_FALSE(big->icon.has_value());
  EXPECT_EQ(server::payIconPath(*big), "image/ui/VipUI/2.png");
  EXPECT_EQ(big->present, (server::NumberList{500}));

  std::vector<double> order;
  for (const auto& p : server::payOffersInListOrder()) order.push_back(p->pid);
  // Month cards (icons 1 and 8) first, each group by pay from the highest; equal pays by pid.
  EXPECT_EQ(order, (std::vector<double>{4, 2, 3, 1, 5}));

  // present cells 100, 50 and empty.
  server::PayPtr sixty = server::findPay(1);
  ASSERT_NE(sixty, nullptr);
  EXPECT_EQ(sixty->name, "60钻石");
  EXPECT_EQ(server::payIconPath(*sixty), "image/ui/VipUI/3.png");
  EXPECT_EQ(sixty->present, (server::NumberList{100, 50}));
  EXPECT_EQ(server::payPresent(*sixty, 0), 100);
  EXPECT_EQ(server::payPresent(*sixty, 1), 50);
  EXPECT_EQ(server::payPresent(*sixty, 7), 50);  // the last bonus stays
  EXPECT_EQ(server::payPresent(*server::findPay(2), 0), 0);
  EXPECT_EQ(server::payPresent(*big, 3), 500);
  EXPECT_EQ(server::payDiamonds(*big), 6480);
  EXPECT_EQ(server::findPay(6), nullptr);
}

TEST(ShopTables, VipPrivilegeValuesCloseUpOverAnEmptyCell) {
  StoreRoot t(kData);
  auto lines = server::GetDataList<server::VipPrivilegeTable>();
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ(lines->at(0).first, 1);
  EXPECT_EQ(lines->at(1).first, 2);

  server::VipPrivilegePtr full = server::findVipPrivilege(1);
  EXPECT_EQ(full->vip.size(), 20u);
  EXPECT_EQ(server::vipPrivilegeValue(*full, 20), 20);
  EXPECT_EQ(server::vipPrivilegeValue(*full, 0), 0);
  EXPECT_EQ(server::vipPrivilegeValue(*full, 21), 0);

  // vip3 is empty: the value written for level 4 is taken for level 3.
  server::VipPrivilegePtr sweep = server::findVipPrivilege(2);
  EXPECT_EQ(sweep->vip.size(), 19u);
  EXPECT_EQ(server::vipPrivilegeValue(*sweep, 1), 0);
  EXPECT_EQ(server::vipPrivilegeValue(*sweep, 3), 40);
  EXPECT_EQ(server::vipPrivilegeValue(*sweep, 20), 0);
  EXPECT_EQ(sweep->name, "扫荡次数+%d");
}

TEST(ShopTables, VipPacksByWeekAndLevel) {
  StoreRoot t(kData);
  server::VipTimeLimitShopPtr pack = server::findVipTimeLimitShop(1, 0);
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->item, (server::TripleList{{4, 501, 1}, {4, 502, 10}, {3, 0, 5}}));
  EXPECT_EQ(pack->discount_price, (Triple{3, 0, 88}));

  EXPECT_EQ(server::findVipTimeLimitShop(1, 1)->real_price, (Triple{0, 0, 0}));
  EXPECT_TRUE(server::findVipTimeLimitShop(2, 3)->item.empty());
  EXPECT_EQ(server::findVipTimeLimitShop(3, 0), nullptr);  // no such week
  EXPECT_EQ(server::findVipTimeLimitShop(1, 2), nullptr);  // week without that level
  EXPECT_EQ(server::findVipTimeLimitShop(0, 1), nullptr);  // the level is not the week

  // The pack window sorts the shared list in place; the next lookup sees it sorted.
  server::sortPackItemsByValue(*pack);
  EXPECT_EQ(server::findVipTimeLimitShop(1, 0)->item,
            (server::TripleList{{4, 502, 10}, {3, 0, 5}, {4, 501, 1}}));
}

TEST(ShopTables, MarketTiersAndPrices) {
  const std::pair<double, int> tiers[] = {{0, 1},  {20, 1},  {34, 1},  {35, 2},   {49, 2},
                                          {50, 3}, {140, 9}, {154, 9}, {155, 10}, {400, 10}};
  for (const auto& [level, tier] : tiers) EXPECT_EQ(server::marketTier(level), tier) << level;

  StoreRoot t(kData);
  server::MarketPtr paper = server::findMarket(20001);
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(server::marketTier(*paper->level), 1);
  EXPECT_EQ(paper->group, 1);
  EXPECT_EQ(server::marketPurchaseEstimate(*paper, 3), 7500);  // 250 % without a listing
  EXPECT_EQ(server::marketPurchaseEstimate(*paper, 3, 100), 3000);

  server::MarketPtr ore = server::findMarket(20002);
  EXPECT_EQ(server::marketTier(*ore->level), 10);
  EXPECT_EQ(server::marketPurchaseEstimate(*ore, 1), 832);  // 832.5 rounded down
  EXPECT_EQ(server::marketTier(*server::findMarket(20003)->level), 9);
  EXPECT_EQ(server::findMarket(20003)->value, 0);
  EXPECT_EQ(server::findMarket(1), nullptr);
}

TEST(ShopTables, HostOnlyTables) {
  StoreRoot t(kData);
  server::ExchangeGoodsPtr swap = server::findExchangeGoods(1);
  ASSERT_NE(swap, nullptr);
  EXPECT_EQ(swap->cost, (server::TripleList{{4, 800, 3}}));  // "bad" adds nothing
  EXPECT_EQ(swap->rewards, (server::TripleList{{3, 0, 20}, {1, 0, 500}}));
  EXPECT_EQ(swap->limit_count, 2);
  EXPECT_EQ(swap->svr_limit_count, 0);

  // No file: nothing, one error line for the file, and none on the next lookup.
  EXPECT_EQ(server::findMysteryShop(1), nullptr);
  const std::size_t errors = t.on("error").size();
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(server::findMysteryShop(2), nullptr);
  EXPECT_EQ(t.on("error").size(), errors);
  EXPECT_EQ(server::findVipRights(1), nullptr);
}

}  // namespace
