/*
 * Decides which packs a player may buy and how the level strip, countdown and reward cells read,
 * in functions that keep no state and take the current time as an argument. A level's record is
 * found by recordOf, judged by isBoughtOut and weighed against the player's level by canBuy.
 * firstBuyable runs that chain level by level, and showRedPoint only asks whether it found one.
 */
#include "game/vip/VipRules.h"

#include <algorithm>
#include <charconv>

#include "core/Value.h"
#include "utils/DateTools.h"

namespace game::vip {

std::optional<std::int64_t> parseGlobal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::int64_t v = 0;
  const auto* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // from_chars stops at the first character it cannot use, so p must have reached the end: " 12 "
  // gives 12, while "1.5" stops at the point and gives none.
  if (text.empty() || ec != std::errc() || p != end || v < 0) return std::nullopt;
  return v;
}

const trans::SUserVipTimeLimitGoods* recordOf(const std::vector<trans::SUserVipTimeLimitGoods>& list, int level) {
  // Without this test -1 would be cast to 4294967295 and compared as a package id.
  if (level < 0) return nullptr;
  for (const auto& r : list) {
    if (r.vip_package_id == static_cast<std::uint32_t>(level)) return &r;
  }
  return nullptr;
}

std::int64_t secondsLeft(std::uint32_t nextBuyTime, std::int64_t now) {
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(nextBuyTime) - now);
}

bool isBoughtOut(const trans::SUserVipTimeLimitGoods* record, std::uint32_t limit, std::int64_t now) {
  // A level without a record counts as not bought yet, so it is never bought out.
  return record && record->buyed_count >= limit && secondsLeft(record->next_buy_time, now) > 0;
}

bool canBuy(std::uint32_t vipLevel, int level, bool boughtOut) {
  return level >= 0 && vipLevel >= static_cast<std::uint32_t>(level) && !boughtOut;
}

std::optional<int> firstBuyable(const std::vector<trans::SUserVipTimeLimitGoods>& list, std::uint32_t vipLevel,
                                const Globals& g, std::int64_t now) {
  for (int level = 0; level <= g.maxLevel; ++level) {
    if (canBuy(vipLevel, level, isBoughtOut(recordOf(list, level), g.buyLimit, now))) return level;
  }
  return std::nullopt;
}

bool showRedPoint(const std::vector<trans::SUserVipTimeLimitGoods>& list, std::uint32_t vipLevel,
                  const Globals& g, std::int64_t now) {
  return firstBuyable(list, vipLevel, g, now).has_value();
}

int cappedWeek(std::optional<std::int64_t> week, int maxWeek) {
  const std::int64_t w = week.value_or(1);
  // Only the top is capped; a week of 0 or below passes through unchanged.
  return static_cast<int>(std::min<std::int64_t>(w, maxWeek));
}

Price priceOf(const server::VipTimeLimitShopRecord* row) {
  if (!row) return {};
  return {row->real_price ? row->real_price->val : 0, row->discount_price ? row->discount_price->val : 0};
}

// With a top level of 10, moving up to 5 gives index 4 and moving down to 5 gives index 3. Equal
// levels take the downward path, so a strip opened at level 0 goes to index 0.
StripMove isMove(int prev, int next, int maxLevel) {
  if (next > prev) {
    if (next <= 1) return {false, 0};
    if (next >= maxLevel - 1) return {true, kLastStripIndex};
    return {true, next - 1};
  }
  if (next >= maxLevel - 1) return {false, 0};
  if (next <= 1) return {true, 0};
  return {true, next - 2};
}

double stripPercent(int index, double scrollableWidth) {
  const double range = scrollableWidth - kStripView;
  if (!(range > 0)) return 0;
  // Index 0 yields -6 before the division, which the clamp turns into 0 percent.
  return std::clamp((index * kButtonStep - kStripMargin) / range * 100, 0.0, 100.0);
}

bool inTouchBand(double x) { return x >= kTouchLeft && x <= kTouchRight; }

std::string cdText(std::int64_t seconds) { return core::DateTools::secondToString(std::max<std::int64_t>(0, seconds), 4); }

Amount amountText(double amount) {
  if (amount >= kTenThousand) return {core::numberText(amount / kTenThousand), true};
  return {core::numberText(amount), false};
}

BuyState buyState(std::uint32_t vipLevel, int level, bool boughtOut) {
  if (level > 0 && vipLevel < static_cast<std::uint32_t>(level)) return BuyState::OutOfReach;
  if (boughtOut) return BuyState::BoughtOut;
  return BuyState::Buyable;
}

BuyCheck checkBuy(std::uint32_t vipLevel, int level, std::int64_t diamonds, double paid, bool boughtOut) {
  if (level > 0 && vipLevel < static_cast<std::uint32_t>(level)) return BuyCheck::LevelTooLow;
  // Diamonds are compared before the bought-out test, so a bought-out pack the player cannot
  // afford reports TooFewDiamonds.
  if (static_cast<double>(diamonds) < paid) return BuyCheck::TooFewDiamonds;
  if (boughtOut) return BuyCheck::BoughtOut;
  return BuyCheck::Send;
}

std::vector<double> centredRow(std::size_t n, double step) {
  std::vector<double> xs;
  // Each cell takes a full step: three cells 121 apart start at -181.5, -60.5 and 60.5.
  const double start = -step * static_cast<double>(n) / 2;
  for (std::size_t i = 0; i < n; ++i) xs.push_back(start + step * static_cast<double>(i));
  return xs;
}

}  // namespace game::vip
