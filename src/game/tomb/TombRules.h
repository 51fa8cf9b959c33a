#pragma once
// The tomb's rules as plain functions over the run state and the target list: the area
// shown, the daily restarts, the next-area test, the guard's row, the stage cards' states
// and the start button's mode. Positions count from 1, areas from 0; the model and the
// windows hand the values in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trans/gen/Records.h"

namespace game::tombrules {

inline constexpr int kStagesPerArea = 5;
inline constexpr int kAreas = 5;

// The area of the first unopened box (floor((u - 1) / 5)), 5 once all 25 are opened.
int area(const std::vector<trans::STombTarget>& list);
// Restarts a day: 1, plus 1 from the VIP level of the global on.
int tryMaxCount(std::uint32_t vip, std::optional<std::int64_t> vipAddLevel);
// The area's five boxes are opened and the list goes on beyond it.
bool checkNext(const std::vector<trans::STombTarget>& list, int area);
// List entry at a position counted from 1, none outside the list.
const trans::STombTarget* entryAt(const std::vector<trans::STombTarget>& list, std::int64_t position);

// One card of the shown area.
enum class CardState { kCurrent = 0, kBeaten = 1, kLocked = 2 };
// Stage `index` (area x 5 + slot), `win` (win_count + 1), `reward` (reward_count) and the
// entry's box.
CardState cardState(std::int64_t index, std::int64_t win, std::int64_t reward, std::uint32_t entryReward);

// The start button acts as a sweep only at the start of a run that has a sweep stage.
bool mopupMode(const trans::SUserTomb& info);
std::string mopupQuestion(std::uint32_t maxWin);
std::string resetQuestion(std::int64_t left);
inline constexpr const char* kNoResetLeft = "今日剩余重置次数：0[btn=one]";

// The area's cards scroll to the right end when the next boxes lie there.
bool scrollRight(std::int64_t reward);

// The card titles.
std::string stageTitle(std::int64_t stage);  // "第N关"
std::string guardTitle(const std::string& name);  // name + "守卫"

// The rules window's text.
std::string rulesText();

}  // namespace game::tombrules
