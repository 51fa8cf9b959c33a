/*
 * Answers the two requests of the VIP time-limited shop: the week's state and the purchase of a
 * pack. Both take the shop week from vipWeekAt, counted from the server's opening time. A purchase
 * reads its limits and pack from the design tables, passes its checks, charges, pays out the items
 * and then records the count with the time at which it expires. Expired counts stay in the role's
 * list and are ignored by comparing that time with `now`.
 */
#include "VipAnswers.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "Purse.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "server/tables/ShopTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace e = trans::err;

constexpr std::uint32_t kWeekSeconds = 7 * 86400;

// A Global number; 0 (with a line) when absent or not a number.
std::uint32_t globalNumber(const char* name, const std::function<void(const std::string&)>& say) {
  // The whole text has to be a number: "12" reads as 12, while "12a", an empty text or a value too
  // large for 32 bits gives 0.
  const auto row = server::findGlobal(name);
  const std::string text = row ? row->data.value_or("") : std::string();
  std::uint32_t n = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (!row || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    say(fmt::format("error: Global {} is missing or no number; read as 0", name));
    return 0;
  }
  return n;
}

}  // namespace

// Weeks start at 1 and run from the opening moment, not from a calendar day. With openTime 1000
// and now 692200, eight days later, one week has passed: week 2, next start 1210600. A `now`
// before the opening counts as week 1, which also keeps the subtraction from wrapping.
VipWeek vipWeekAt(std::uint32_t openTime, std::uint32_t now) {
  const std::uint32_t passed = now > openTime ? (now - openTime) / kWeekSeconds : 0;
  return {passed + 1, openTime + (passed + 1) * kWeekSeconds};
}

bool answerVip(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
               StandInTables& tables, std::uint32_t openTime, std::uint32_t now,
               const std::function<void(const std::string&)>& say) {
  const auto* week = m.as<trans::PQVipTimeLimitShopWeek>();
  const auto* buy = m.as<trans::PQVipTimeLimitShopBuy>();
  if (!week && !buy) return false;
  const VipWeek at = vipWeekAt(openTime, now);
  if (week) {
    trans::PRVipTimeLimitShopWeek r;
    r.now_week = at.week;
    r.buyed_list = user.viptimelimit_goods_list;
    r.next_refresh_time = at.nextStart;
    wire.sendOrdered(r);
    say(fmt::format("PQVipTimeLimitShopWeek: week {}, {} packs bought", at.week, r.buyed_list.size()));
    return true;
  }
  const std::string what = fmt::format("PQVipTimeLimitShopBuy level {} x{}", buy->vip_level, buy->count);
  const auto refuse = [&](std::uint32_t code, const std::string& why) {
    standin::refuse(wire, code);
    say(what + ": refused (" + why + ")");
    return true;
  };
  if (!tables.ready()) return refuse(e::kErrItemDataNotExist, "no tables");
  StandInTables::Use use(tables);
  const std::uint32_t maxWeek = globalNumber("vip_timelimitshop_max_week", say);
  const std::uint32_t maxLevel = globalNumber("vip_timelimitshop_max_level", say);
  const std::uint32_t limit = globalNumber("vip_timelimitshop_buy_limit", say);
  // Beyond the last configured week its packs stay on sale: week 9 with a maximum of 4 looks up
  // week 4. A maximum of 0 still gives week 1.
  const std::uint32_t shown = std::min(at.week, std::max<std::uint32_t>(maxWeek, 1));
  const auto row = buy->vip_level <= maxLevel ? server::findVipTimeLimitShop(shown, buy->vip_level) : nullptr;
  if (!row) return refuse(e::kErrItemDataNotExist, fmt::format("no pack in week {}", shown));
  if (user.simple.vip_level < buy->vip_level) return refuse(e::kErrVipTimeLimitShopLevelLimit, "VIP level too low");
  auto& list = user.viptimelimit_goods_list;
  auto it = std::find_if(list.begin(), list.end(), [&](const trans::SUserVipTimeLimitGoods& g) {
    return g.vip_package_id == buy->vip_level;
  });
  // A past period's count no longer holds.
  const std::uint32_t bought = it != list.end() && it->next_buy_time > now ? it->buyed_count : 0;
  // Exactly one pack per request. Testing the count first also means the sum adds just 1, so a
  // huge count cannot wrap past the limit.
  if (buy->count != 1 || limit == 0 || bought + buy->count > limit)
    return refuse(e::kErrVipTimeLimitShopBuyLimit, "bought out");
  const trans::S3UInt32 price = row->discount_price ? coinOf(*row->discount_price) : trans::S3UInt32{c::kCoinGold, 0, 0};
  Purse purse(wire, user);
  // The charge is the last step that can refuse, so items and record are touched only after
  // payment. A row without a price skips it.
  if (price.val > 0 && !purse.charge(price, c::kPathVipTimeLimitShop)) return refuse(e::kErrCoinLack, "short of diamonds");
  std::vector<trans::S3UInt32> items;
  for (const auto& t : row->item) items.push_back(coinOf(t));
  purse.pay(items, c::kPathVipTimeLimitShop);
  // Noted before the push, which invalidates `it`; the answer needs it to tell a new entry from an
  // updated one.
  const bool added = it == list.end();
  if (added) {
    list.push_back({buy->vip_level, 0, 0});
    it = list.end() - 1;
  }
  // Assigned from `bought`, not added to the stored count, so the first purchase after expiry
  // restarts at 1.
  it->buyed_count = bought + buy->count;
  it->next_buy_time = at.nextStart;
  trans::PRVipTimeLimitShopBuy r;
  r.buyed_info = *it;
  r.set_type = static_cast<std::uint8_t>(added ? c::kObjectAdd : c::kObjectUpdate);
  wire.sendOrdered(r);
  say(fmt::format("{}: bought for {} diamonds ({} of {} this week)", what, price.val, it->buyed_count, limit));
  return true;
}

}  // namespace standin
