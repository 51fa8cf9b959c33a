#pragma once
// The shop windows' rules that need no widget: quantities, held-step repeats, which buy
// dialog a goods opens, countdowns, achievement goods, the tabs shown, the guild range
// and the auto-sell totals. The windows only show what these give.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/HeldStep.h"

namespace game::store {

// --- quantity dialog --------------------------------------------------------------------

// The quantity typed: a number by the one number rule, or none ("nan", "inf", "1x").
std::optional<double> typedQuantity(std::string_view text);
// The clamp: the typed number rounded down, at least 1; when that costs more than the
// funds, the most the funds pay for, but never below 1 (a shortage shows at the confirm).
// A unit price of 0 or less puts no funds cap on it.
std::int64_t clampQuantity(double typed, double unitPrice, double funds);
// Plus: one more while that still fits the funds; minus: one less, at least 1.
std::int64_t stepUp(std::int64_t quantity, double unitPrice, double funds);
std::int64_t stepDown(std::int64_t quantity);
// Whether a total is within the funds.
inline bool affordable(double total, double funds) { return total <= funds; }

using HeldStep = ui::HeldStep;

// --- medal goods --------------------------------------------------------------------------

struct MedalLimits {
  double daylimit = 0, hislimit = 0, serverlimit = 0;
  double buyedcount = 0;
};
enum class MedalBuy { Quantity, UsedUp, OneUnit };
struct MedalBuyStep {
  MedalBuy kind = MedalBuy::Quantity;
  double limit = 0;  // OneUnit: the first limit that is not 0
};
MedalBuyStep medalBuyStep(const MedalLimits& l);
// A medal cell is locked while the arena wins are short of its win limit.
inline bool winsShort(double winlimit, double wins) { return winlimit > 0 && winlimit > wins; }

// --- countdowns ---------------------------------------------------------------------------

// Seconds from a time of day to the next instant of the hour `target`: later today, or
// tomorrow when that hour has come (exactly at it counts as come).
std::int64_t secondsUntilHour(int hour, int minute, int second, int target);
// To the next daily renewal (12, 18, 21, then 12 of the next day).
std::int64_t secondsToDailyRenewal(int hour, int minute, int second);
// To the next 06:00, when the guild shop's counts reset.
std::int64_t secondsToGuildReset(int hour, int minute, int second);
inline constexpr const char* kGuildResetTail = "后重置购买次数,升级可增加新的商品";
inline constexpr const char* kDailyCountdownHead = "剩余刷新时间: ";

// --- refreshes ----------------------------------------------------------------------------

enum class RefreshAnswer { Send, OfferRecharge };
// The daily refresh's confirm: a ticket, else 50 diamonds, else the recharge offer.
RefreshAnswer dailyRefreshAnswer(std::int64_t tickets, std::int64_t diamonds);
std::string dailyRefreshPrompt(std::int64_t tickets);
std::string courageRefreshPrompt(double cost);
inline constexpr const char* kDiamondsShortPrompt =
    "[image=tip.png][br][image=diamond.png][font=ZH_5]  钻石[font=ZH_3] 不足,是否前往";

// --- tabs -----------------------------------------------------------------------------------

// Tab ids: medal 1, daily 2, guild 3, courage 4. The guild tab needs a guild and, where the
// global "guild_store_open" exists, a team level at least its value.
std::vector<int> visibleTabs(std::uint32_t guildId, double teamLevel, std::optional<double> guildStoreOpen);

// --- achievement goods ------------------------------------------------------------------------

// The tomb's final boss as the kind-6 condition names it.
inline constexpr const char* kTombFinalBoss = "大墓地守护者";

struct AchievementTexts {
  std::string string, string1, string2, string3;
};
// The four condition texts of a kind (1 to 6) with its target and the player's value; none
// for another kind. `boss` names the tomb's final boss (kind 6).
std::optional<AchievementTexts> achievementTexts(int kind, double target, double value, const std::string& boss);
// The floating text of a locked goods: condition, target, unit without blanks, "即可购买".
std::string lockedAchievementText(const AchievementTexts& t, double target);

struct AchievementCandidate {
  int kind = 0;
  bool open = false;
};
// The display order over candidates in source order: the open ones first, in source
// order; then the locked ones, position by position, each kind in ascending order.
std::vector<std::size_t> achievementOrder(const std::vector<AchievementCandidate>& c);

// An amount on an achievement button: empty for 1, itself below 10000, else divided by
// 10000 with the ten-thousand mark.
struct AmountLook {
  std::string text;
  bool tenThousand = false;
};
AmountLook achievementAmount(double count);

// --- shortages and names ----------------------------------------------------------------------

// What a shortage of a currency floats, with the currency's own name for medals and tomb
// badges; none for a currency without a text.
std::optional<std::string> shortageText(std::uint32_t cate, const std::string& coinName);
// The quantity dialog's confirm error by currency; none for the others.
std::optional<std::string> confirmShortageText(std::uint32_t cate);
// Numbers joined into texts: the shortest decimal form.
std::string shortNumber(double n);
// A goods amount on a cell: empty for 1.
std::string countLabel(double count);
// The sprite frame or file of a price currency's icon; none leaves the icon as it is.
struct CoinIcon {
  std::string image;
  bool file = false;  // an image file rather than a sprite frame
};
std::optional<CoinIcon> coinIcon(std::uint32_t cate);
// The icon file of goods that are a currency (gold, diamonds, holy water); none otherwise.
std::optional<std::string> currencyGoodsIcon(std::uint32_t cate);

// --- auto-sell ---------------------------------------------------------------------------

struct AutoSellValue {
  std::uint32_t cate = 0;
  double each = 0;
  double count = 0;
};
struct AutoSellTotals {
  double gold = 0, water = 0;
};
AutoSellTotals autoSellTotals(const std::vector<AutoSellValue>& entries);

}  // namespace game::store
