/*
 * Holds the calculations behind the opening targets as functions without state of their own, so
 * each result depends on the arguments and the callbacks passed in. The model takes a day's rows
 * through groupRows, counts them with countsForDay and tests them with isDone. The scroll
 * functions turn a list offset into a share of its range and back.
 */
#include "game/opentarget/OpenTargetRules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "trans/gen/Constants.h"

namespace game::opentarget {

namespace c = trans::consts;

std::uint32_t num(const server::Number& n) {
  const double v = n.value_or(0);
  // An empty, negative, infinite or NaN cell reads as 0, and a fraction is cut off: 2.7 gives 2.
  // Callers can therefore treat 0 as not set.
  return v > 0 && std::isfinite(v) ? static_cast<std::uint32_t>(v) : 0;
}

std::string takeVarName(std::uint32_t day, std::uint32_t id) {
  return fmt::format("opent_target_take_{}_{}", day, id);
}
std::string buyVarName(std::uint32_t day, std::uint32_t id) { return fmt::format("opent_target_buy_{}_{}", day, id); }

int openDay(std::int64_t shiftedNow, std::int64_t shiftedOpen,
            const std::function<core::ServerDate(std::int64_t)>& dateOf) {
  if (shiftedNow < shiftedOpen) return 1;
  // Calendar dates are compared, not elapsed hours. Opened on the 1st at 08:00, the 2nd at 05:00
  // is still the 1st after the shift, so day 1; at 06:00 it is day 2.
  const std::int64_t days = core::dayNumber(dateOf(shiftedNow)) - core::dayNumber(dateOf(shiftedOpen));
  return static_cast<int>(std::clamp<std::int64_t>(days, 0, 1'000'000)) + 1;
}

bool countsForDay(const server::OpenTargetRecord& row) {
  const std::uint32_t kind = num(row.if_type);
  return kind != 0 && kind != c::kOpenTargetIfTypeAll;
}

bool isDone(const server::OpenTargetRecord& row, std::int64_t value, std::int64_t dayCount) {
  const std::uint32_t kind = num(row.if_type);
  const std::int64_t target = num(row.if_value_1);
  switch (kind) {
    case c::kOpenTargetIfTypeLogin: return true;
    // The test for a positive value keeps a day without counted targets from being done at 0 of 0.
    case c::kOpenTargetIfTypeAll: return value > 0 && dayCount <= value;
    // A rank is better when lower, so the comparison is reversed. For a target of 100, rank 37 is
    // done and 150 is not; a value of 0 is not done either.
    case c::kOpenTargetIfTypeSingleare: return target > 0 && value > 0 && value <= target;
    case c::kOpenTargetIfTypeAddPay:
    case c::kOpenTargetIfTypeMainCopy:
    case c::kOpenTargetIfTypePefectCopy:
    case c::kOpenTargetIfTypeTeamLevel:
    case c::kOpenTargetIfTypeEquip:
    case c::kOpenTargetIfTypeSoldier:
    case c::kOpenTargetIfTypeTomb:
    case c::kOpenTargetIfTypeTotem:
    case c::kOpenTargetIfTypeSoldierTeam:
    case c::kOpenTargetIfTypeGlyph: return target > 0 && target <= value;
    default: return false;
  }
}

std::vector<std::vector<server::OpenTargetPtr>> groupRows(const std::vector<server::OpenTargetPtr>& rows) {
  std::vector<std::vector<server::OpenTargetPtr>> groups;
  std::vector<std::uint32_t> kinds;
  for (const auto& row : rows) {
    if (!row) continue;
    const std::uint32_t kind = num(row->a_type);
    // kinds and groups grow together, so a position in one is the position in the other. Rows of
    // a_type 1, 3, 1, 2 give groups 1, 3, 2.
    auto at = std::find(kinds.begin(), kinds.end(), kind);
    if (at == kinds.end()) {
      kinds.push_back(kind);
      groups.emplace_back();
      groups.back().push_back(row);
    } else {
      groups[static_cast<std::size_t>(at - kinds.begin())].push_back(row);
    }
  }
  return groups;
}

void sortLines(std::vector<server::OpenTargetPtr>& rows,
               const std::function<bool(const server::OpenTargetRecord&)>& claimable,
               const std::function<bool(const server::OpenTargetRecord&)>& taken) {
  auto part = [&](const server::OpenTargetPtr& r) {
    if (!r) return 3;
    if (claimable(*r)) return 0;
    return taken(*r) ? 2 : 1;
  };
  std::vector<std::pair<int, server::OpenTargetPtr>> keyed;
  keyed.reserve(rows.size());
  // std::move here is only a cast; the pointer is taken inside emplace_back, after part has read
  // the row.
  for (auto& r : rows) keyed.emplace_back(part(r), std::move(r));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    // Null rows have part 3 and so come last; among themselves they compare equal, which keeps the
    // ordering valid for the sort.
    if (!a.second || !b.second) return false;
    return a.second->id < b.second->id;
  });
  rows.clear();
  for (auto& [k, r] : keyed) rows.push_back(std::move(r));
}

std::string ratioText(std::int64_t value, std::int64_t target) { return fmt::format("{}/{}", value, target); }

std::string campaignText(std::uint32_t copyId, const std::optional<std::string>& name) {
  if (copyId == 0) return {};
  return std::string(kCampaignText) + (name && !name->empty() ? *name : std::to_string(copyId));
}

std::string periodText(const core::ServerDate& from, const core::ServerDate& to) {
  return fmt::format("活动时间：{}年{}月{}日 06:00:00 至 {}年{}月{}日 06:00:00", from.year, from.month, from.day, to.year,
                     to.month, to.day);
}

double buySlotX(int n, int i) { return 208.0 - (104.0 * n + 80.0 * (n - 1)) / 2.0 + 104.0 * (i - 1) + 80.0; }

std::optional<double> scrollShare(double offsetFromTop, double range) {
  // Written as a negation so that a NaN range is refused along with zero and negative ones, before
  // the division.
  if (!(range > 0)) return std::nullopt;
  return std::clamp(offsetFromTop / range, 0.0, 1.0) * 100.0;
}

// Three rows need 420 and cannot scroll, giving 0; four need 560 and give 125.
double listScrollRange(std::size_t rows) { return std::max(0.0, 140.0 * static_cast<double>(rows) - 435.0); }

double offsetForShare(double share, double range) {
  // A share of 25 over a range of 125 gives 31.25. If the list has become too short to scroll, the
  // offset is 0.
  return std::clamp(share, 0.0, 100.0) / 100.0 * std::max(0.0, range);
}

}  // namespace game::opentarget
