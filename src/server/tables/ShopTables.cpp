/*
 * Registers the shop, pay and VIP tables, wraps the static data manager in typed loaders and
 * lookups, and implements the rules that read their rows. Registration fills the manager passed
 * in, while loaders and lookups go through staticDataMgr(). Most rules are pure functions of a row
 * and a number; the recharge list walks the whole pay table, and the pack sort changes the record
 * it is given.
 */
#include "server/tables/ShopTables.h"

#include <algorithm>
#include <cmath>

#include "core/Value.h"

namespace server {

void registerShopTables(StaticDataMgr& mgr) {
  mgr.add<AchievementGoodsTable>();
  mgr.add<ExchangeGoodsTable>();
  mgr.add<MarketTable>();
  mgr.add<MysteryShopTable>();
  mgr.add<PayTable>();
  mgr.add<VendibleTable>();
  mgr.add<VipPrivilegeTable>();
  mgr.add<VipRightsTable>();
  mgr.add<VipTimeLimitShopTable>();
}

void AchievementGoodsLoadData() {
  staticDataMgr().load<AchievementGoodsTable>();
}
void ExchangeGoodsLoadData() {
  staticDataMgr().load<ExchangeGoodsTable>();
}
void MarketLoadData() {
  staticDataMgr().load<MarketTable>();
}
void MysteryShopLoadData() {
  staticDataMgr().load<MysteryShopTable>();
}
void PayLoadData() {
  staticDataMgr().load<PayTable>();
}
void VendibleLoadData() {
  staticDataMgr().load<VendibleTable>();
}
void VipPrivilegeLoadData() {
  staticDataMgr().load<VipPrivilegeTable>();
}
void VipRightsLoadData() {
  staticDataMgr().load<VipRightsTable>();
}
void VipTimeLimitShopLoadData() {
  staticDataMgr().load<VipTimeLimitShopTable>();
}

AchievementGoodsPtr findAchievementGoods(double id) {
  return staticDataMgr().find<AchievementGoodsTable>(id);
}
ExchangeGoodsPtr findExchangeGoods(double id) {
  return staticDataMgr().find<ExchangeGoodsTable>(id);
}
MarketPtr findMarket(double item_id) {
  return staticDataMgr().find<MarketTable>(item_id);
}
MysteryShopPtr findMysteryShop(double id) {
  return staticDataMgr().find<MysteryShopTable>(id);
}
PayPtr findPay(double pid) {
  return staticDataMgr().find<PayTable>(pid);
}
VendiblePtr findVendible(double id) {
  return staticDataMgr().find<VendibleTable>(id);
}
VipPrivilegePtr findVipPrivilege(double id) {
  return staticDataMgr().find<VipPrivilegeTable>(id);
}
VipRightsPtr findVipRights(double id) {
  return staticDataMgr().find<VipRightsTable>(id);
}
// Both keys are plain doubles, so swapped arguments still compile; the order must follow the
// table's keys, week id first and VIP level second.
VipTimeLimitShopPtr findVipTimeLimitShop(double id, double level) {
  return staticDataMgr().find<VipTimeLimitShopTable>(id, level);
}

// ---------------------------------------------------------------------------------------
// Rules.

bool achievementCondMet(const Pair& cond, double value) {
  // A smaller rank is better, so the comparison is reversed here: with threshold 100, rank 57
  // passes, 101 fails, and 0 fails although it is below 100.
  if (cond.first == kAchievementCondArenaRank) return value != 0 && value <= cond.second;
  return value >= cond.second;
}

double payPresent(const PayRecord& offer, double earlierPurchases) {
  // The list is taken as the store reads it: a cell the row does not give is a 0, and a 0
  // is a purchase without bonus, so a row with two bonuses pays none from its third on.
  if (offer.present.empty()) return 0;
  // A negative or fractional count is no purchase count: read it as the first purchase.
  const double n = std::max(0.0, std::floor(earlierPurchases));
  const std::size_t last = offer.present.size() - 1;
  // The bound is tested as a double before the cast, because converting a count too large for
  // size_t is undefined. With three entries, counts 0, 1 and 2 pick indexes 0, 1 and 2, and 7
  // stays at 2.
  const std::size_t at = n >= static_cast<double>(last) ? last : static_cast<std::size_t>(n);
  return offer.present[at];
}

bool isMonthCardOffer(const PayRecord& offer) {
  // An absent icon becomes 0, which matches neither card number, so such an offer is listed as a
  // diamond offer.
  const double icon = offer.icon.value_or(0);
  return icon == kPayIconMonthCard || icon == kPayIconMonthCardAdvanced;
}

double payDiamonds(const PayRecord& offer) {
  return offer.pay.value_or(0) * 10;
}

std::string payIconPath(const PayRecord& offer) {
  const double icon = offer.icon.value_or(0);
  return "image/ui/VipUI/" + core::numberText(icon > 0 ? icon : kPayIconDefault) + ".png";
}

std::vector<PayPtr> payOffersInListOrder() {
  auto table = GetDataList<PayTable>();
  std::vector<PayPtr> offers;
  offers.reserve(table->size());
  for (const auto& [pid, row] : *table) offers.push_back(row);
  // Table order is pid order, so a stable sort keeps equal pays in pid order.
  std::stable_sort(offers.begin(), offers.end(), [](const PayPtr& a, const PayPtr& b) {
    const bool cardA = isMonthCardOffer(*a);
    const bool cardB = isMonthCardOffer(*b);
    if (cardA != cardB) return cardA;
    // An absent pay sorts as 0. Cards at 30 and 98 with offers at 6 and 648 come out as 98, 30,
    // 648, 6.
    return a->pay.value_or(0) > b->pay.value_or(0);
  });
  return offers;
}

double vipPrivilegeValue(const VipPrivilegeRecord& row, double vipLevel) {
  // The negated test also turns away NaN, which would otherwise reach the cast below. A fraction
  // is cut off: level 2.7 reads entry 2, at index 1.
  if (!(vipLevel >= 1) || vipLevel > static_cast<double>(row.vip.size())) return 0;
  return row.vip[static_cast<std::size_t>(vipLevel) - 1];
}

void sortPackItemsByValue(VipTimeLimitShopRecord& pack) {
  // Being stable, the sort leaves equal vals in their order, so sorting the shared record again
  // changes nothing.
  std::stable_sort(pack.item.begin(), pack.item.end(),
                   [](const Triple& a, const Triple& b) { return a.val > b.val; });
}

int marketTier(double level) {
  if (!(level >= 35)) return 1;  // also a level that is no number
  if (level >= 155) return 10;
  // Level 35 gives 2, 49 still 2, 50 gives 3 and 154 gives 9. The check above keeps huge levels
  // away from the int cast.
  return 2 + static_cast<int>(std::floor((level - 35) / 15));
}

double marketPurchaseEstimate(const MarketRecord& row, double count,
                              std::optional<double> percent) {
  // Rounding happens once, on the total: value 7, count 2 at 250 gives 35, not twice 17. An
  // explicit percent of 0 is kept and gives 0.
  return std::floor(row.value.value_or(0) * count * percent.value_or(kMarketEstimatePercent) / 100);
}

}  // namespace server
