/*
 * Computes tiers, prices, counts and display texts for auction rows from plain arguments and keeps
 * no state between calls. A buy cell goes through mergeRows, whose idlist and countlist tenUnits
 * then walks to spread one purchase over several listings; a row with empty lists yields no
 * purchase. Sales-log entries pass through saleRowOf and then saleMarkup.
 */
#include "game/market/AuctionRules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/Value.h"
#include "server/tables/ShopTables.h"
#include "trans/gen/Constants.h"
#include "ui/RichText.h"
#include "utils/DateTools.h"
#include "utils/Number.h"

namespace game::auction {

namespace e = trans::err;

int tierOfLevel(double level) { return server::marketTier(level); }

// Tier 1 starts at 20 and tier 2 at 35, then each tier adds 15: tier 4 gives 35 + 15 * 2 = 65.
// Tiers outside 1 to 10 are held to the nearer end.
int tierStartLevel(int tier) {
  if (tier <= 1) return 20;
  return 35 + 15 * (std::min(tier, kMaxTier) - 2);
}

int tierOfReplyLevel(double level) {
  for (int t = 1; t <= kMaxTier; ++t) {
    // Only an exact start level matches: 50 gives tier 3, while 51 gives 0.
    if (tierStartLevel(t) == level) return t;
  }
  return 0;
}

int openingTier(double teamLevel) {
  // Written as a negation so that a NaN level also opens on tier 1.
  if (!(teamLevel >= 35)) return 1;
  // A team past the last band opens on the highest tier the menu offers.
  if (teamLevel >= 95) return kMenuTiers;
  return 2 + static_cast<int>(std::floor((teamLevel - 35) / 15));
}

double unitPrice(double value, double percent) { return value * percent / 100; }
double taxOf(double income) { return income * kTaxRate; }
std::string numberText(double n) { return core::numberText(n); }

std::vector<AuctionRow> mergeRows(const std::vector<AuctionRow>& cell) {
  std::vector<AuctionRow> rows;
  std::map<std::pair<double, std::uint32_t>, std::size_t> at;
  for (const AuctionRow& r : cell) {
    const auto key = std::make_pair(r.money, r.coin);
    auto it = at.find(key);
    if (it == at.end()) {
      // An index is stored rather than a pointer, since rows may reallocate as it grows.
      at.emplace(key, rows.size());
      AuctionRow first = r;
      // The first listing's percent and value stand for the whole row; counts 3 and 5 at one price
      // end as count 8 with countlist {3, 5}.
      first.idlist = {r.cargo_id};
      first.countlist = {r.count};
      rows.push_back(std::move(first));
      continue;
    }
    AuctionRow& row = rows[it->second];
    row.count += r.count;
    row.idlist.push_back(r.cargo_id);
    row.countlist.push_back(r.count);
  }
  return rows;
}

std::vector<trans::SMarketMatch> tenUnits(const AuctionRow& row) {
  std::vector<trans::SMarketMatch> out;
  double left = kBuyAllUnits;
  // Counts 4, 0 and 9 yield 4 from the first listing and 6 from the third, then left is 0 and the
  // walk ends. Fewer than ten units in all give a smaller purchase.
  for (std::size_t i = 0; i < row.idlist.size() && i < row.countlist.size() && left > 0; ++i) {
    const double n = row.countlist[i];
    if (!(n > 0)) continue;
    trans::SMarketMatch m;
    m.cargo_id = row.idlist[i];
    m.coin.cate = row.value.coin.cate;
    m.coin.objid = row.value.coin.objid;
    // Clamped first, because converting a double outside the range of uint8_t is undefined.
    m.percent = static_cast<std::uint8_t>(std::clamp(row.percent, 0.0, 255.0));
    const double take = n <= left ? n : left;
    m.coin.val = static_cast<std::uint32_t>(take);
    left -= take;
    out.push_back(m);
  }
  return out;
}

std::uint32_t oneUnitValue(std::uint32_t cargoId, double price, std::uint32_t itemId) {
  if (cargoId == 0) return itemId;
  if (!(price > 0)) return 0;
  // A price of 13.2 becomes 14; the cap keeps the conversion to 32 bits in range.
  return static_cast<std::uint32_t>(std::min(std::ceil(price), 4294967295.0));
}

std::size_t pickIndex(double draw, std::size_t n) {
  if (n == 0) return 0;
  const auto i = static_cast<std::size_t>(std::floor(std::clamp(draw, 0.0, 1.0) * static_cast<double>(n)));
  // A draw of exactly 1 would land on n, so it is pulled back to the last entry.
  return std::min(i, n - 1);
}

int percentDown(int percent) { return percent > kPercentMin ? percent - kPercentStep : percent; }
int percentUp(int percent) { return percent < kPercentMax ? percent + kPercentStep : kPercentMax; }

std::int64_t countDown(std::int64_t count) { return std::max<std::int64_t>(count - 1, 1); }
std::int64_t countUp(std::int64_t count, std::int64_t bag) { return count < bag ? count + 1 : bag; }

std::int64_t typedCount(std::string_view text, std::int64_t bag) {
  std::int64_t n = 1;
  if (auto v = core::toMyNumber(text)) {
    const double whole = std::trunc(*v);
    // Compared as doubles before the cast, so a huge typed number becomes the bag count instead of
    // overflowing.
    n = whole < 1 ? 1 : whole > static_cast<double>(bag) ? bag : static_cast<std::int64_t>(whole);
  }
  // An empty bag turns even the default 1 into 0.
  return std::min(n, bag);
}

std::optional<std::string> timeLeftText(std::int64_t startTime, std::int64_t now) {
  if (startTime == 0 || startTime >= now) return std::nullopt;
  // A start 3600 s ago leaves 82800 s; a listing past its day gives a negative rest and gets the
  // one-minute label.
  const std::int64_t r = static_cast<std::int64_t>(kListingSeconds) - (now - startTime);
  // At 60 s the one-unit duration would read in seconds.
  if (r <= 60) return std::string("1分钟");
  std::string s = core::DateTools::secondToString(r, 1);
  auto swap = [&s](const std::string& from, const std::string& to) {
    if (auto at = s.find(from); at != std::string::npos) s.replace(at, from.size(), to);
  };
  swap("分", "分钟");
  swap("时", "小时");
  return s;
}

SaleRow saleRowOf(const trans::SMarketLog& entry, const std::string& itemName) {
  SaleRow r;
  r.time = core::DateTools::toDateString(entry.time) + " " + core::DateTools::toTimeString(entry.time);
  r.name = entry.name;
  r.thingname = itemName;
  r.count = entry.coin.val;
  r.money = entry.price;
  // The money stays the full price and the tax is shown beside it: 200 gives 20.
  r.suishou = taxOf(entry.price);
  return r;
}

std::string saleMarkup(const SaleRow& row) {
  std::string s;
  s += "[font=ZH_P1]   [font=ZH_P1] " + row.time + "[br]";
  s += "[font=ZH_P1]   [font=ZH_P2]玩家[font=ZH_P3]" + ui::RichTextUtil::escape(row.name) + "[font=ZH_P2]购买了 ";
  s += "[font=ZH_P4]" + ui::RichTextUtil::escape(row.thingname) + "[font=ZH_P1]X" + numberText(row.count) + " ";
  s += "[font=ZH_P2]收益[font=ZH_P1]" + numberText(row.money) + " ";
  s += "[font=ZH_P2]其中[font=ZH_P1]" + numberText(row.suishou) + " ";
  s += "[font=ZH_P2]为系统税收";
  return s;
}

std::string buyErrorText(std::uint32_t result) {
  switch (result) {
    case e::kErrMarketNotService: return "拍卖行服务未开启";
    case e::kErrMarketCargoNoExist: return "货物不存在";
    case e::kErrMarketCargoNoExchange: return "货物不可交易";
    case e::kErrMarketPercentRound: return "货物上架价格指数范围错误";
    case e::kErrMarketCargoCate: return "货物类型错误";
    case e::kErrMarketCargoNotEnough: return "货物售卖数量不足";
    case e::kErrMarketCargoPurview: return "操作权限不足";
    case e::kErrMarketCargoChange: return "数据变更,请重新购买";
    case e::kErrMarketParam: return "参数不合法";
    case e::kErrMarketNotPaperSkill: return "还没选择手工技能";
    case e::kErrMarketRefNotToTime: return "免费刷新时间未到";
    default: return "购买失败";
  }
}

std::string buyErrorBox(std::uint32_t result) {
  return "[image=alert.png][font=ZH_10]" + buyErrorText(result) + "[btn=one]confirm.png";
}


}  // namespace game::auction
