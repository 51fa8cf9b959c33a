/*
 * Turns values already read from the model into decisions, counts and texts for sweeping,
 * resetting and replaying boss fights. No function keeps state, so equal arguments give equal
 * results. planSweep picks the outcome of a press, and the shortage it computes is the number
 * ticketQuestion puts into words.
 */
#include "game/copy/BossRules.h"

#include <algorithm>
#include <cmath>

#include "game/copy/CopyRules.h"
#include "game/copy/SaoDangData.h"
#include "utils/DateTools.h"

namespace game::bossrules {

// With 25 attempts left, 4 tickets give 4 and no tickets give 10: an empty ticket stock does not
// cap the count, since missing tickets can be paid in diamonds.
int multiSweepCount(std::int64_t left, std::uint32_t type, std::int64_t tickets) {
  const std::int64_t base = type == copyrules::kElite ? SaoDangData::kEliteTimes : SaoDangData::kNormalTimes;
  const std::int64_t n = left > 0 ? left : base;
  std::int64_t count = std::min<std::int64_t>(kMultiSweepMax, n);
  if (tickets > 0) count = std::min(count, tickets);
  return static_cast<int>(count);
}

// The division rounds down, so 199 of 200 shows 99 and 100 appears once done reaches total.
int progressPercent(std::int64_t done, std::int64_t total) {
  if (total <= 0 || done <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(100, done * 100 / total));
}

// The order of the checks decides the answer: without attempts the reset is offered even to a
// player whose VIP level would also refuse the multi-sweep.
SweepPlan planSweep(int stars, std::int64_t left, bool multi, int shownCount, std::uint32_t vip,
                    std::int64_t tickets) {
  SweepPlan plan;
  if (stars < kFullStars) return plan;
  if (left <= 0) {
    plan.kind = SweepPlan::kOfferReset;
    return plan;
  }
  if (multi && vip < kMultiSweepVip) {
    plan.kind = SweepPlan::kNeedVip;
    return plan;
  }
  plan.kind = SweepPlan::kSweep;
  plan.count = multi ? std::max(shownCount, 1) : 1;
  // A count of 10 with 4 tickets leaves 6 missing; a negative ticket number counts as none.
  plan.missing = std::max<std::int64_t>(0, plan.count - std::max<std::int64_t>(tickets, 0));
  return plan;
}

std::string ticketQuestion(std::int64_t missing) {
  const std::string n = std::to_string(missing);
  return "扫荡券不足，是否消耗" + n + "钻石扫荡" + n + "次？";
}

ResetPlan planReset(std::int64_t allowed, std::int64_t used) {
  ResetPlan plan;
  plan.ask = allowed - used > 0;
  plan.priceRow = used;
  return plan;
}

std::string resetQuestion(std::int64_t price, std::int64_t used, std::int64_t allowed) {
  return "[font=ZH_9]是否消耗[font=ZH_11]" + std::to_string(price) + "[image=diamond.png][font=ZH_9]重置挑战次数" +
         "[br][font=ZH_10](今日已重置" + std::to_string(used) + "/" + std::to_string(allowed) + "次)";
}

std::string addTimesTips(const std::string& endDate, const std::string& endTime, std::int64_t bonus) {
  std::string out = kAddTimesTips;
  const std::string parts[] = {endDate, endTime, std::to_string(bonus)};
  std::size_t from = 0;
  for (const auto& part : parts) {
    const std::size_t at = out.find("%s", from);
    if (at == std::string::npos) break;
    out.replace(at, 2, part);
    // The search resumes behind the inserted text, so a "%s" inside a part is never filled by the
    // next one.
    from = at + part.size();
  }
  return out;
}

std::string cardFrame(double quality) {
  static constexpr const char* kFrames[] = {"copy_card_white", "copy_card_green", "copy_card_blue",
                                            "copy_card_purple", "copy_card_purple"};
  // Casting NaN or infinity to int is undefined, hence the test first. Fractions are cut: 4.9
  // takes the frame of 4.
  const int q = std::isfinite(quality) ? static_cast<int>(quality) : 0;
  const char* frame = q >= 1 && q <= 5 ? kFrames[q - 1] : kFrames[0];
  return std::string("image/ui/BossInfoUI/card/") + frame + ".png";
}

// Rounds up: 3 cells fill one row, 4 need (4 + 2) / 3 = 2.
int cellRows(int cells) { return cells <= 0 ? 1 : (cells + kCellsPerRow - 1) / kCellsPerRow; }

double blockHeight(int cells, double rowHeight) { return rowHeight * cellRows(cells); }

std::string recordAge(std::int64_t seconds) {
  // A clock running behind the record still shows a whole unit.
  return core::DateTools::secondToString(std::max<std::int64_t>(seconds, 1), 1) + "前";
}

// The comparison is strict, so a tap exactly kReplayGap seconds after the last accepted one is
// refused.
bool replayAccepted(std::int64_t now, std::int64_t lastClick) { return now - lastClick > kReplayGap; }

}  // namespace game::bossrules
