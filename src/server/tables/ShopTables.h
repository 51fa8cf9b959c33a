#pragma once
// Shop, pay and VIP tables: Vendible, AchievementGoods, MysteryShop, ExchangeGoods, Pay,
// VipPrivilege, VipRights, VipTimeLimitShop, Market. None of them feeds the battle;
// MysteryShop, ExchangeGoods and VipRights are read only by the game server's host.
// Beside the lookups, the few rules that every reader of these rows applies the same way
// (achievement conditions, the recharge bonus, the recharge list order, market tiers and
// prices) live here once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "server/StaticDataMgr.h"

namespace server {

// The goods of every shop, one row per offer. Shop pages walk the whole table and read
// goods, fake_price and price without defaults, so the data fills those three cells.
struct VendibleRecord {
  KeyNumber id = 0;
  TripleCell goods;  // what one purchase gives (item, totem, rune or a currency)
  Number item_id;
  Number count;
  Number shop_type;
  TripleCell fake_price;  // crossed-out price; its cate is the currency of the goods
  TripleCell price;       // price paid, in the currency of fake_price
  Number history_limit_count;
  Number daily_limit_count;  // 0: no daily limit
  Number server_limit_count;
  Number win_times_limit;  // arena victories needed; 0: none
  Number medal_type;       // medal shop page 1 to 4
  Number activity_type;    // 2: special-offer badge on the daily page
};

struct VendibleTable {
  using Record = VendibleRecord;
  static constexpr std::string_view name = "Vendible";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(goods),
                                             GC_COLUMN(item_id),
                                             GC_COLUMN(count),
                                             GC_COLUMN(shop_type),
                                             GC_COLUMN(fake_price),
                                             GC_COLUMN(price),
                                             GC_COLUMN(history_limit_count),
                                             GC_COLUMN(daily_limit_count),
                                             GC_COLUMN(server_limit_count),
                                             GC_COLUMN(win_times_limit),
                                             GC_COLUMN(medal_type),
                                             GC_COLUMN(activity_type)};
};

// Unlock condition of an achievement-shop goods, keyed by its Vendible id.
struct AchievementGoodsRecord {
  KeyNumber id = 0;
  PairCell cond;  // first: condition kind, second: threshold
  Number cond_level;
};

struct AchievementGoodsTable {
  using Record = AchievementGoodsRecord;
  static constexpr std::string_view name = "AchievementGoods";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(cond), GC_COLUMN(cond_level)};
};

struct MysteryShopRecord {
  KeyNumber id = 0;
  Number type;
  Number min_level;
  Number max_level;
  Number rate;
};

struct MysteryShopTable {
  using Record = MysteryShopRecord;
  static constexpr std::string_view name = "MysteryShop";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(type), GC_COLUMN(min_level), GC_COLUMN(max_level), GC_COLUMN(rate)};
};

struct ExchangeGoodsRecord {
  KeyNumber id = 0;
  Number active_id;
  TripleList cost;
  TripleList rewards;
  Number limit_count;
  Number svr_limit_count;
};

struct ExchangeGoodsTable {
  using Record = ExchangeGoodsRecord;
  static constexpr std::string_view name = "ExchangeGoods";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(active_id), GC_LIST_COLUMN(cost, 2), GC_LIST_COLUMN(rewards, 3),
                 GC_COLUMN(limit_count), GC_COLUMN(svr_limit_count)};
};

// A recharge offer. Purchase records and month cards name an offer by its price, so pay
// tells the offers apart.
struct PayRecord {
  KeyNumber pid = 0;
  Number pay;  // price in yuan
  Text name;
  Number icon;         // picture number; 1 and 8 are the two month cards
  NumberList present;  // bonus diamonds of the 1st, 2nd, 3rd and later purchase
};

struct PayTable {
  using Record = PayRecord;
  static constexpr std::string_view name = "Pay";
  static constexpr auto keys = std::tuple{GC_COLUMN(pid)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(pay), GC_COLUMN(name), GC_COLUMN(icon), GC_LIST_COLUMN(present, 3)};
};

// One line of the VIP privilege list; ids run 1, 2, 3 ... without gaps.
struct VipPrivilegeRecord {
  KeyNumber id = 0;
  Text name;       // format with one placeholder for the value
  NumberList vip;  // entry N: the value at VIP level N (closes up, so the data fills all)
};

struct VipPrivilegeTable {
  using Record = VipPrivilegeRecord;
  static constexpr std::string_view name = "VipPrivilege";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(name), GC_LIST_COLUMN(vip, 20)};
};

struct VipRightsRecord {
  KeyNumber id = 0;
  Text vip;
};

struct VipRightsTable {
  using Record = VipRightsRecord;
  static constexpr std::string_view name = "VipRights";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(vip)};
};

// The weekly VIP pack of one week (id) and VIP level.
struct VipTimeLimitShopRecord {
  KeyNumber id = 0;
  KeyNumber level = 0;
  TripleList item;
  TripleCell discount_price;  // price paid, val in diamonds
  TripleCell real_price;      // regular price shown beside it
};

struct VipTimeLimitShopTable {
  using Record = VipTimeLimitShopRecord;
  static constexpr std::string_view name = "VipTimeLimitShop";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(level)};
  static constexpr auto columns =
      std::tuple{GC_LIST_COLUMN(item, 4), GC_COLUMN(discount_price), GC_COLUMN(real_price)};
};

// An auction-house goods and its base price in money.
struct MarketRecord {
  KeyNumber item_id = 0;
  Number type;   // armour type 1 to 4
  Number level;  // files the goods under a tier (marketTier)
  Number group;  // 1 blueprints, 2 materials
  Number value;  // base price of one piece at 100 %
};

struct MarketTable {
  using Record = MarketRecord;
  static constexpr std::string_view name = "Market";
  static constexpr auto keys = std::tuple{GC_COLUMN(item_id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(type), GC_COLUMN(level), GC_COLUMN(group), GC_COLUMN(value)};
};

using VendiblePtr = RecordPtr<VendibleTable>;
using AchievementGoodsPtr = RecordPtr<AchievementGoodsTable>;
using MysteryShopPtr = RecordPtr<MysteryShopTable>;
using ExchangeGoodsPtr = RecordPtr<ExchangeGoodsTable>;
using PayPtr = RecordPtr<PayTable>;
using VipPrivilegePtr = RecordPtr<VipPrivilegeTable>;
using VipRightsPtr = RecordPtr<VipRightsTable>;
using VipTimeLimitShopPtr = RecordPtr<VipTimeLimitShopTable>;
using MarketPtr = RecordPtr<MarketTable>;

void AchievementGoodsLoadData();
void ExchangeGoodsLoadData();
void MarketLoadData();
void MysteryShopLoadData();
void PayLoadData();
void VendibleLoadData();
void VipPrivilegeLoadData();
void VipRightsLoadData();
void VipTimeLimitShopLoadData();

AchievementGoodsPtr findAchievementGoods(double id);
ExchangeGoodsPtr findExchangeGoods(double id);
MarketPtr findMarket(double item_id);
MysteryShopPtr findMysteryShop(double id);
PayPtr findPay(double pid);
VendiblePtr findVendible(double id);
VipPrivilegePtr findVipPrivilege(double id);
VipRightsPtr findVipRights(double id);
VipTimeLimitShopPtr findVipTimeLimitShop(double id, double level);

void registerShopTables(StaticDataMgr& mgr);

// ---------------------------------------------------------------------------------------
// Rules on these rows. Rows of a whole-table view carry no defaults, so every rule reads
// an absent field as 0.

// The achievement condition whose kind is the arena rank (the catalogue's
// kASCondArenaRank; the server layer does not link the catalogue).
inline constexpr double kAchievementCondArenaRank = 2;

// Whether a condition is met by the player's value for its kind: the arena rank when it
// is not 0 (no rank) and at most the threshold, any other kind when the count reaches it.
bool achievementCondMet(const Pair& cond, double value);

// Bonus diamonds of a purchase after `earlierPurchases` purchases at the offer's price:
// entry earlier + 1 of present as the store reads it (a cell not given is a 0: no bonus),
// the last entry once the list runs out, 0 for an empty list.
double payPresent(const PayRecord& offer, double earlierPurchases);

inline constexpr double kPayIconMonthCard = 1;
inline constexpr double kPayIconMonthCardAdvanced = 8;
inline constexpr double kPayIconDefault = 2;  // the picture of an offer without an icon

bool isMonthCardOffer(const PayRecord& offer);
// Diamonds that a diamond offer shows: pay times 10.
double payDiamonds(const PayRecord& offer);
// "image/ui/VipUI/" + icon + ".png"; an offer without a picture (no icon above 0) shows
// the default.
std::string payIconPath(const PayRecord& offer);
// The recharge list: month cards first, each group from the highest pay down (equal pays
// in pid order).
std::vector<PayPtr> payOffersInListOrder();

// A privilege's value at a VIP level (entry N for level N), 0 when the list has none.
double vipPrivilegeValue(const VipPrivilegeRecord& row, double vipLevel);

// Sorts a pack's contents by val, largest first, in the shared record itself.
void sortPackItemsByValue(VipTimeLimitShopRecord& pack);

// Market tiers: below 35 tier 1, one tier more for every further 15 levels, 155 and
// above tier 10.
int marketTier(double level);
// The crafting window's estimate for buying missing materials: value * count * p / 100,
// rounded down, with p 250 where no listing gives one.
inline constexpr double kMarketEstimatePercent = 250;
double marketPurchaseEstimate(const MarketRecord& row, double count,
                              std::optional<double> percent = std::nullopt);

}  // namespace server
