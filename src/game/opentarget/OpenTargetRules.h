#pragma once
// The opening targets' rules as plain functions over rows and counts: the open day, the
// done test of each condition kind, the line order, the progress and period texts, the
// purchase view's slot places and the list's remembered scroll share.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ServerDate.h"
#include "server/tables/TaskTables.h"

namespace game::opentarget {

inline constexpr std::int64_t kDayShift = 6 * 3600;  // days turn at 06:00
inline constexpr int kLastDay = 10;                  // claimable up to the end of day 10
inline constexpr int kShownDays = 7;                 // days the client computes and shows
inline constexpr std::uint32_t kTypeBuy = 4;         // a_type of a discounted purchase
inline constexpr std::uint32_t kGroupCampaign = 2;   // a_type whose texts name the campaign

inline constexpr const char* kCampaignText = "当前: ";

std::uint32_t num(const server::Number& n);

// "opent_target_take_<day>_<id>" and "opent_target_buy_<day>_<id>".
std::string takeVarName(std::uint32_t day, std::uint32_t id);
std::string buyVarName(std::uint32_t day, std::uint32_t id);

// The open day from shifted times (server seconds minus 6 h) and the calendar date of a
// shifted time: 1 before the opening, else the calendar days between the two dates + 1.
int openDay(std::int64_t shiftedNow, std::int64_t shiftedOpen,
            const std::function<core::ServerDate(std::int64_t)>& dateOf);

// Whether a row with the current value is done. dayCount is the number of the day's
// other targets, for kind 100.
bool isDone(const server::OpenTargetRecord& row, std::int64_t value, std::int64_t dayCount);

// Whether a kind counts into the day's target count (set and not 100).
bool countsForDay(const server::OpenTargetRecord& row);

// A day's rows (ascending id) grouped by a_type in the order of each group's first row.
std::vector<std::vector<server::OpenTargetPtr>> groupRows(const std::vector<server::OpenTargetPtr>& rows);

// Claimable first, then neither claimable nor taken, then taken; each part by id.
void sortLines(std::vector<server::OpenTargetPtr>& rows,
               const std::function<bool(const server::OpenTargetRecord&)>& claimable,
               const std::function<bool(const server::OpenTargetRecord&)>& taken);

// "%d/%d" of a value over its target.
std::string ratioText(std::int64_t value, std::int64_t target);
// The campaign line: "当前: " and the copy's name (its id when it has none); empty
// without a copy.
std::string campaignText(std::uint32_t copyId, const std::optional<std::string>& name);

// The period text from the dates of the shifted open time and of ten days later.
std::string periodText(const core::ServerDate& from, const core::ServerDate& to);

// The x of item slot i (from 1) of n in the purchase view.
double buySlotX(int n, int i);

// The remembered scroll share (0 to 100) of a list offset within its range, none when the
// list cannot scroll; and the offset a share gives back.
std::optional<double> scrollShare(double offsetFromTop, double range);
double offsetForShare(double share, double range);
// The range a share is taken of: 140 per row less 435, never below 0.
double listScrollRange(std::size_t rows);

}  // namespace game::opentarget
