#pragma once
// The recharge window's rules as plain functions: the upgrade line of the header and of a
// browsed level, the levels a player may browse, the bar, and the texts of a pay entry.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/pay/PayRules.h"

namespace game::vip_pay {

// The experience one yuan buys.
inline constexpr double kXpPerYuan = 10;
// Levels a player below VIP 10 may browse; above, one past their own.
inline constexpr int kFreeBrowse = 10;
// The upgrade line's middle texts stand while the level is this or lower.
inline constexpr int kMidTextsUpTo = 11;
// Packs of the privilege view exist for these levels.
inline constexpr int kPackLevelFrom = 1, kPackLevelTo = 10;

// The line "再充值 10元 … 1天 … VIP1": texts of txt_first, txt_rmb, txt_day, txt_vip_lev and
// whether txt_mid and txt_day stand.
struct UpgradeLine {
  std::string first, rmb, day, vipLev;
  bool midShown = true;
};

// Yuan of an amount of experience in its shortest decimal form, then "元".
std::string yuanText(double xp);
// Days of an amount of experience (a hundred a day, rounded up), then "天".
std::string dayText(double xp);

// The header's line at VIP level v (0 to 20) with this much experience missing.
UpgradeLine headerLine(int v, double missing);

// The upgrade line for a browsed level s of a player at VIP p with experience xp; none
// when s lies below p (the line stays as it is). levelXp(r) is the vip_xp of Level row r.
std::optional<UpgradeLine> browsedLine(int s, int p, double xp, const std::function<double(int)>& levelXp);

// The highest level a player at VIP p may browse.
int browseLimit(int p);
struct StepButtons {
  bool prev = false, next = false;
};
StepButtons stepButtons(int shown, int p);

// The bar in percent: xp of the row's need, 0 to 100; a need of 0 reads full.
double barPercent(double xp, double need);

// What a pay entry shows: a card (month card offer) or a pack of diamonds.
struct EntryTexts {
  std::string title, cost;
  std::optional<std::string> give;  // none: the bonus text is hidden
  std::string diamonds;
  std::string icon;  // the picture file under image/ui/VipUI/
};
EntryTexts entryTexts(const server::PayRecord& offer, bool isCard, const pay::CardState& card, double bonus);

// The confirmation asked before a purchase.
std::string confirmText(const server::PayRecord& offer, bool isCard);

// The pay callback address and the extra data handed to the platform with a purchase.
// The address is the setting "pay_callback_url" with "{host}" and "{platform}" filled in;
// a platform name that is empty or holds "/" or ".." (it would name another path on the
// account server) gives none.
inline constexpr const char* kCallbackSetting = "pay_callback_url";
inline constexpr const char* kDefaultCallbackUrl = "http://{host}/platform/{platform}/pay_callback.php";
std::optional<std::string> callbackUrl(std::string_view pattern, const std::string& host, const std::string& platform);
std::string extraData(std::uint32_t roleId, const std::string& offerName);

}  // namespace game::vip_pay
