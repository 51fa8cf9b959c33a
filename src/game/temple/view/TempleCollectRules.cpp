/*
 * Turns counts, flags and table values into the numbers, texts, colours and image names the
 * collection views draw. The functions keep no state and touch no node, so a result depends on the
 * arguments alone. Scroll memory is a round trip: storedScroll makes a percentage of an offset,
 * and restoredOffset applies it to the range of the rebuilt list.
 */
#include "game/temple/view/TempleCollectRules.h"

#include <algorithm>
#include <cmath>

#include "core/Value.h"

namespace game::temple_view {

// Seven rows take 420 and give 0; eight take 480 and give 48.
double groupListRange(std::size_t rows) { return std::max(0.0, 60.0 * static_cast<double>(rows) - 432); }
double actListRange(std::size_t rows) { return std::max(0.0, 112.0 * static_cast<double>(rows) - 352); }

std::optional<double> storedScroll(double offset, double range) {
  // Keeps the division below from running on a zero range, as a list that fits has no position to
  // store.
  if (!(range > 0)) return std::nullopt;
  return offset / range * 100;
}

// A stored 25 gives 12 on a range of 48 and 27 on a range of 108, so the relative position
// survives a changed row count.
double restoredOffset(double stored, double range) { return stored / 100 * range; }

GroupRowLook groupRowLook(bool selected, bool active) {
  // Selection is tested first, so a selected group looks the same whether active or not.
  if (selected) return {"btn_collect_select_bg.png", true, kDarkText};
  if (active) return {"btn_collect_act_bg.png", false, kDarkText};
  return {"btn_collect_unselect_bg.png", false, kLightText};
}

ThreePart starLine(std::uint32_t sum, std::optional<double> nextStar) {
  if (!nextStar) return {};
  return {"总星级达", std::to_string(sum), "/" + core::numberText(*nextStar) + "可升级",
          *nextStar <= sum ? kGreen : kRed};
}

ThreePart actLine(std::size_t n, std::size_t m) {
  return {"已解封", std::to_string(n), "/" + std::to_string(m) + "神像位", n >= m ? kGreen : kRed};
}

std::string nextNote(bool hasNextRow, std::optional<double> nextBonus) {
  if (!hasNextRow) return "(满级)";
  return "(下级  +" + core::numberText(nextBonus.value_or(0)) + ")";
}

int attrColumns(std::size_t pairs) { return pairs <= 2 ? 1 : 2; }

PortraitRow portraitRow(std::size_t members) {
  if (members > 4) return {0, true};
  // Three members start at (4 - 3) * 110 / 2 = 55.
  return {static_cast<double>(4 - members) * kPortraitStep / 2, false};
}

std::vector<double> starXs(std::int64_t n, double centreX) {
  const std::int64_t count = std::clamp<std::int64_t>(n, 0, kMaxStars);
  std::vector<double> xs;
  for (std::int64_t i = 0; i < count; ++i)
    xs.push_back(centreX + (static_cast<double>(i) - static_cast<double>(count - 1) / 2) * kStarGap);
  return xs;
}

UnsealLook unsealLook(bool owned, bool unsealed) {
  UnsealLook l;
  if (owned) {
    l.stars = true;
    l.button = !unsealed;
    l.enabled = !unsealed;
    l.label = !unsealed;
    l.stamp = unsealed;
  } else {
    // An unowned member cannot be unsealed: the button stays, greyed.
    l.grey = true;
    l.progress = true;
    l.button = true;
  }
  return l;
}

bool unsealSends(bool owned, bool unsealed, bool effectPlaying) { return owned && !unsealed && !effectPlaying; }

Progress soulProgress(std::int64_t held, double needed) {
  // A negative count is treated as 0. Only the bar is capped: 30 held of 20 fills it to 100 but
  // still reads "30/20".
  const double h = static_cast<double>(std::max<std::int64_t>(held, 0));
  // No stones needed counts as full.
  const double ratio = needed > 0 ? std::min(1.0, h / needed) : 1.0;
  return {ratio * 100, std::to_string(std::max<std::int64_t>(held, 0)) + "/" + core::numberText(needed)};
}

Progress totemProgress(double percent) { return {std::clamp(percent, 0.0, 100.0), core::numberText(percent) + "%"}; }

std::vector<server::Triple> shownRewards(const server::TripleList& rewards) {
  return {rewards.begin(), rewards.begin() + static_cast<std::ptrdiff_t>(std::min(rewards.size(), kRewardCells))};
}

std::vector<std::vector<server::Pair>> summaryLines(server::PairList totals) {
  // Sorts the by-value copy, leaving the caller's list alone; equal ids keep their order. Five
  // totals then make lines of 2, 2 and 1.
  std::stable_sort(totals.begin(), totals.end(),
                   [](const server::Pair& a, const server::Pair& b) { return a.first < b.first; });
  std::vector<std::vector<server::Pair>> lines;
  for (std::size_t i = 0; i < totals.size(); i += 2)
    lines.push_back({totals.begin() + static_cast<std::ptrdiff_t>(i),
                     totals.begin() + static_cast<std::ptrdiff_t>(std::min(totals.size(), i + 2))});
  return lines;
}

}  // namespace game::temple_view
