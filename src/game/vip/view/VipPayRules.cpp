/*
 * Turns experience, VIP levels and offer rows into the texts, limits and percentages of the
 * recharge window, without touching its nodes. The upgrade lines share one helper, which derives
 * yuan and days from the same amount of experience. The level table comes in as a function, so
 * browsedLine does not depend on where the rows are kept.
 */
#include "game/vip/view/VipPayRules.h"

#include <algorithm>
#include <cmath>

#include "core/Value.h"
#include "ui/RichText.h"
#include "utils/Json.h"

namespace game::vip_pay {

namespace {

// Negative amounts become 0, as when a player holds more experience than the level needs; NaN does
// too, since the comparison fails.
double atLeastZero(double v) { return v > 0 ? v : 0; }

UpgradeLine line(const char* first, double amount, std::string vipLev, bool midShown) {
  return {first, yuanText(amount), dayText(amount), std::move(vipLev), midShown};
}

}  // namespace

std::string yuanText(double xp) { return core::numberText(atLeastZero(xp) / kXpPerYuan) + "元"; }

// 250 experience is 2.5 days and reads as 3, while yuanText makes 25 yuan of it.
std::string dayText(double xp) { return core::numberText(std::ceil(atLeastZero(xp) / 100)) + "天"; }

UpgradeLine headerLine(int v, double missing) {
  if (v >= pay::kVipMax) {
    UpgradeLine top = line("再充值", 0, "VIP" + std::to_string(pay::kVipMax), false);
    top.rmb = "0元";
    return top;
  }
  // At level 3 with 250 missing the line names 25 yuan, 3 days and VIP4.
  return line("再充值", missing, "VIP" + std::to_string(std::max(v, 0) + 1), v <= kMidTextsUpTo);
}

std::optional<UpgradeLine> browsedLine(int s, int p, double xp, const std::function<double(int)>& levelXp) {
  if (s < p) return std::nullopt;
  const bool midShown = s <= kMidTextsUpTo;
  // A level beyond the player's own gets the total from the start: for s = 5 and p = 2, rows 0 to
  // 4 are added and the player's experience is not taken off. A player at 0 browsing level 1 falls
  // through to the line for the next level instead.
  if ((p == 0 && s != 1) || (p > 0 && p < s)) {
    double sum = 0;
    for (int r = 0; r < s; ++r) sum += levelXp(r);
    return line("累计充值", sum, "VIP" + std::to_string(s), midShown);
  }
  const std::string target = "VIP" + std::to_string(p >= pay::kVipMax ? pay::kVipMax : p + 1);
  return line("再充值", levelXp(p) - xp, target, midShown);
}

// VIP 9 may browse to 10 and VIP 10 to 11, up to the highest level.
int browseLimit(int p) { return p < kFreeBrowse ? kFreeBrowse : std::min(p + 1, pay::kVipMax); }

StepButtons stepButtons(int shown, int p) { return {shown > 1, shown < browseLimit(p)}; }

double barPercent(double xp, double need) {
  // Written as a negation so that NaN reads full as well, and the division below never sees 0.
  if (!(need > 0)) return 100;
  return std::clamp(xp * 100 / need, 0.0, 100.0);
}

EntryTexts entryTexts(const server::PayRecord& offer, bool isCard, const pay::CardState& card, double bonus) {
  const std::string name = offer.name.value_or("");
  const double price = offer.pay.value_or(0);
  EntryTexts t;
  if (isCard) {
    t.give = "每天赠送120钻石";
    // Time left is tested first, so a permanent card gets the bought text once no seconds are left
    // on it.
    if (card.owned && card.secondsLeft > 0) {
      t.title = name + "(剩余" + std::to_string(pay::timeDay(card.secondsLeft)) + "天)";
    } else if (card.owned && !card.permanent) {
      t.title = name + "(已过期)";
    } else if (card.owned) {
      t.title = name + "(已购买)";
    } else {
      t.title = name + "(未购买)";
    }
  } else {
    if (bonus > 0) t.give = "额外赠送" + core::numberText(bonus) + "钻石";
    t.title = core::numberText(price * 10) + "钻石";
  }
  t.cost = isCard && card.owned ? "已购买" : "￥" + core::numberText(price);
  t.diamonds = core::numberText(price * 10);
  t.icon = server::payIconPath(offer);
  return t;
}

std::string confirmText(const server::PayRecord& offer, bool isCard) {
  const std::string head =
      "[image=diamond.png][font=ZH_5]是否花费[font=ZH_3]" + core::numberText(offer.pay.value_or(0)) + "[font=ZH_5]元购买";
  // The box text is markup; the card's name comes from a table and is shown as it stands.
  return head + (isCard ? ui::RichTextUtil::escape(offer.name.value_or("")) : std::string("钻石")) + "?";
}

std::optional<std::string> callbackUrl(std::string_view pattern, const std::string& host, const std::string& platform) {
  if (platform.empty() || platform.find('/') != std::string::npos || platform.find("..") != std::string::npos) {
    return std::nullopt;
  }
  std::string out(pattern);
  auto fill = [&out](std::string_view key, const std::string& value) {
    // The search goes on behind the inserted value. A value that holds the key itself would
    // otherwise be replaced again without end.
    for (auto at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size())) {
      out.replace(at, key.size(), value);
    }
  };
  fill("{host}", host);
  fill("{platform}", platform);
  return out;
}

std::string extraData(std::uint32_t roleId, const std::string& offerName) {
  return core::table2json(core::Value::object({{"rid", std::int64_t{roleId}}, {"name", offerName}}));
}

}  // namespace game::vip_pay
