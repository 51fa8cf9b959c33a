/*
 * Turns funds, counts, limits and clock times passed in by the caller into quantities, choices and
 * display texts, keeping no state between calls. Both countdowns run through secondsUntilHour, and
 * the daily one first asks StoreRules for its hour. The achievement functions build on each other:
 * the texts made by achievementTexts are what lockedAchievementText later joins into one sentence.
 */
#include "game/store/view/ShopRules.h"

#include <cmath>
#include <map>

#include "core/Value.h"
#include "game/store/StoreRules.h"
#include "trans/gen/Constants.h"
#include "utils/Number.h"

namespace game::store {

namespace c = trans::consts;

namespace {
constexpr double kMaxQuantity = 99999999;  // eight characters in the input
}

std::optional<double> typedQuantity(std::string_view text) { return core::toMyNumber(text); }

std::int64_t clampQuantity(double typed, double unitPrice, double funds) {
  double q = std::floor(typed);
  // Written as a negated test so that NaN, which fails every comparison, also becomes 1.
  if (!(q >= 1)) q = 1;
  // This cap also keeps the final cast within the integer's range, whatever was typed.
  if (q > kMaxQuantity) q = kMaxQuantity;
  // With a price of 30 and funds of 100, a typed 5 would cost 150, so it drops to floor(100 / 30)
  // = 3. With funds of 10 the division gives 0 and the result is 1.
  if (unitPrice > 0 && q * unitPrice > funds) {
    const double most = std::floor(funds / unitPrice);
    q = most >= 1 ? most : 1;
  }
  return static_cast<std::int64_t>(q);
}

// A quantity that is already beyond the funds is left as it is, not lowered. At price 30 and funds
// 100, 2 goes to 3, and 3 stays because 4 would cost 120.
std::int64_t stepUp(std::int64_t quantity, double unitPrice, double funds) {
  const double next = static_cast<double>(quantity) + 1;
  if (next > kMaxQuantity) return quantity;
  return next * unitPrice <= funds ? quantity + 1 : quantity;
}

std::int64_t stepDown(std::int64_t quantity) { return quantity > 1 ? quantity - 1 : 1; }


MedalBuyStep medalBuyStep(const MedalLimits& l) {
  // Must come first: reached counts a limit of 0 as reached, so goods without limits would
  // otherwise come out as used up.
  if (l.daylimit == 0 && l.hislimit == 0 && l.serverlimit == 0) return {MedalBuy::Quantity, 0};
  // A limit of 0 means no limit of that sort; counting it as reached lets the set limits alone
  // decide. With only hislimit set to 5, 5 bought gives UsedUp, while 3 bought gives OneUnit with
  // limit 5.
  auto reached = [&l](double limit) { return limit == 0 || limit <= l.buyedcount; };
  if (reached(l.daylimit) && reached(l.hislimit) && reached(l.serverlimit)) return {MedalBuy::UsedUp, 0};
  for (double limit : {l.daylimit, l.hislimit, l.serverlimit}) {
    if (limit != 0) return {MedalBuy::OneUnit, limit};
  }
  // Not reached in practice, since three zero limits have returned at the top and the loop returns
  // on the first other value.
  return {MedalBuy::UsedUp, 0};
}

std::int64_t secondsUntilHour(int hour, int minute, int second, int target) {
  std::int64_t left = std::int64_t{target} * 3600 - (std::int64_t{hour} * 3600 + minute * 60 + second);
  // At 21:30:00 with target 12, 43200 - 77400 is -34200, and adding a day gives 52200 seconds.
  // Zero is included, so exactly at the hour a full day is left.
  if (left <= 0) left += 86400;
  return left;
}

// The hour picked is later than the current one until 21, so only from then on does the wait run
// into the next day. At 12:00:00 the target is 18 and 21600 seconds are left.
std::int64_t secondsToDailyRenewal(int hour, int minute, int second) {
  return secondsUntilHour(hour, minute, second, nextDailyRenewalHour(hour));
}

std::int64_t secondsToGuildReset(int hour, int minute, int second) { return secondsUntilHour(hour, minute, second, 6); }

RefreshAnswer dailyRefreshAnswer(std::int64_t tickets, std::int64_t diamonds) {
  if (tickets >= 1) return RefreshAnswer::Send;
  return diamonds >= kDailyRefreshDiamonds ? RefreshAnswer::Send : RefreshAnswer::OfferRecharge;
}

// Uses the same ticket test as dailyRefreshAnswer, so the price shown is the one that answer goes
// by. The 50 is part of the text, so a change of kDailyRefreshDiamonds has to be made here too.
std::string dailyRefreshPrompt(std::int64_t tickets) {
  if (tickets >= 1) return "[image=refreshthing.png][br][font=ZH_3]  本次刷新需要消耗 1 张刷新符";
  return "[image=refreshthing.png][br][image=diamond.png][font=ZH_3]  本次刷新需要消耗 50 钻石";
}

std::string courageRefreshPrompt(double cost) {
  return "[image=refreshthing.png][br][image=diamond.png][font=ZH_3]  本次刷新需要消耗" + shortNumber(cost) + " 钻石";
}

std::vector<int> visibleTabs(std::uint32_t guildId, double teamLevel, std::optional<double> guildStoreOpen) {
  const bool guild = guildId != 0 && (!guildStoreOpen || teamLevel >= *guildStoreOpen);
  if (guild) return {1, 2, 3, 4};
  return {1, 2, 4};
}

std::optional<AchievementTexts> achievementTexts(int kind, double target, double value, const std::string& boss) {
  const std::string t = shortNumber(target);
  // The progress part: value 3 of target 10 gives "(3/10)" and eight blanks. The blanks here and
  // in the cases below only position the pieces.
  const std::string bracket = "(" + shortNumber(value) + "/" + t + ")" + std::string(8, ' ');
  auto sp = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
  switch (kind) {
    case 1: return AchievementTexts{"  " + std::string(" 竞技场胜利"), "  " + t + "  ", "次", sp(12) + bracket};
    case 2: return AchievementTexts{"  竞技场进入", "  " + t + "    ", "名", sp(5) + bracket};
    case 3: return AchievementTexts{"  消费勋章", "  " + t + sp(7), "个", sp(6) + bracket};
    case 4: return AchievementTexts{"  " + std::string("   大墓地打通"), "   " + t, "  关", sp(14) + bracket};
    case 5: return AchievementTexts{"  " + std::string("   大墓地重置"), "  " + t, "次", sp(14) + bracket};
    case 6: return AchievementTexts{"    杀死" + boss, sp(6) + t, "  次", sp(14) + bracket};
    default: return std::nullopt;
  }
}

std::string lockedAchievementText(const AchievementTexts& t, double target) {
  std::string unit;
  // Drops the padding that achievementTexts puts around the unit. Going byte by byte is enough, as
  // no byte of a multi-byte UTF-8 character equals a blank.
  for (char ch : t.string2) {
    if (ch != ' ') unit += ch;
  }
  return t.string + shortNumber(target) + unit + "即可购买";
}

// Returns indices into c, each exactly once. For kinds 1, 1, 2, 2 with only index 1 open, the
// result is 1, 0, 2, 3: the open one, then the first of each kind, then what is left at the second
// position.
std::vector<std::size_t> achievementOrder(const std::vector<AchievementCandidate>& c) {
  std::vector<std::size_t> out;
  std::map<int, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i].open) out.push_back(i);
    // Open goods join their group too, so they keep their position there and are passed over
    // below; leaving them out would shift the locked ones forward.
    groups[c[i].kind].push_back(i);
  }
  for (std::size_t pos = 0; pos < c.size(); ++pos) {
    for (const auto& [kind, members] : groups) {
      if (pos < members.size() && !c[members[pos]].open) out.push_back(members[pos]);
    }
  }
  return out;
}

// 9999 stays "9999", while 25000 becomes "2.5" with the mark set.
AmountLook achievementAmount(double count) {
  if (count == 1) return {"", false};
  if (count < 10000) return {shortNumber(count), false};
  return {shortNumber(count / 10000), true};
}

std::optional<std::string> shortageText(std::uint32_t cate, const std::string& coinName) {
  switch (cate) {
    case c::kCoinMedal: return coinName + "不足，打竞技场即可获取";
    case c::kCoinMoney: return std::string("金币不足");
    case c::kCoinGold: return std::string("钻石不足");
    case c::kCoinTomb: return coinName + "不足，打大墓地即可获取";
    default: return std::nullopt;
  }
}

// Unlike shortageText, this has no text for tomb badges and needs no currency name.
std::optional<std::string> confirmShortageText(std::uint32_t cate) {
  switch (cate) {
    case c::kCoinMedal: return std::string("勋章不足");
    case c::kCoinGold: return std::string("钻石不足");
    case c::kCoinMoney: return std::string("金币不足");
    default: return std::nullopt;
  }
}

std::string shortNumber(double n) { return core::numberText(n); }

std::string countLabel(double count) { return count == 1 ? std::string() : shortNumber(count); }

std::optional<CoinIcon> coinIcon(std::uint32_t cate) {
  switch (cate) {
    case c::kCoinMoney: return CoinIcon{"storeui_coin1.png", false};
    case c::kCoinGold: return CoinIcon{"storeui_zhuanshi.png", false};
    case c::kCoinMedal: return CoinIcon{"storeui_xunzhanstore.png", false};
    case c::kCoinTomb: return CoinIcon{"storeui_damudi.png", false};
    case c::kCoinGuildContribute: return CoinIcon{"image/ui/StoreUI/store_gonghuib.png", true};
    default: return std::nullopt;
  }
}

std::optional<std::string> currencyGoodsIcon(std::uint32_t cate) {
  switch (cate) {
    case c::kCoinMoney: return std::string("image/icon/coin/1.png");
    case c::kCoinGold: return std::string("image/icon/coin/3.png");
    case c::kCoinWater: return std::string("image/icon/coin/12.png");
    default: return std::nullopt;
  }
}

// Entries of any other currency count towards neither total, and an empty list gives zeros. Ten
// units at 3 gold and five at 2 water give 30 gold and 10 water.
AutoSellTotals autoSellTotals(const std::vector<AutoSellValue>& entries) {
  AutoSellTotals t;
  for (const auto& e : entries) {
    if (e.cate == c::kCoinMoney) t.gold += e.each * e.count;
    if (e.cate == c::kCoinWater) t.water += e.each * e.count;
  }
  return t;
}

}  // namespace game::store
