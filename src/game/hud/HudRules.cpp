/*
 * Turns HUD values into text, glyph codes, positions and choices. Nothing here keeps state: a
 * result follows from the arguments, except that the clock also depends on the device's time zone.
 * Callers pass in scene, level and flags and carry out the returned step themselves.
 */
#include "game/hud/HudRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

#include "trans/gen/Constants.h"

namespace game::hud {

namespace c = trans::consts;

namespace {
// C++ division truncates toward zero; this rounds down instead, so -7 by 2 gives -4 rather than
// -3. b must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

// The shortened form rounds down: 999999 is written in full, while 1239999 sets the mark and reads
// 123.
AmountText showAmount(std::int64_t v) {
  const bool mark = floorDiv(v, 1'000'000) != 0;
  return {mark, std::to_string(mark ? floorDiv(v, 10'000) : v)};
}

std::string staminaGlyphs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == '/') {
      out += '9';
    } else if (ch >= '0' && ch <= '9') {
      // '0' becomes '/', the code just below it, which cannot clash because a real slash has
      // already become '9': "120/90" turns into "01/98/". Other characters are dropped.
      out += static_cast<char>(ch - 1);
    }
  }
  return out;
}

std::string staminaValueGlyphs(std::string_view value) {
  long long v = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  // The whole text has to parse: "12a" stops early and counts as 0, drawn as '/'.
  if (ec != std::errc() || end != value.data() + value.size() || v < 0) v = 0;
  return staminaGlyphs(std::to_string(v));
}

std::vector<std::int64_t> rollAmounts(std::int64_t a, std::int64_t b) {
  if (a == b) return {b};
  // Tenths of the step, kept whole so the flicker never drifts by rounding.
  static constexpr std::array<std::int64_t, 9> kTenths{11, 15, 12, 14, 8, 7, 6, 8, 9};
  std::vector<std::int64_t> out;
  out.reserve(kTenths.size() + 1);
  // From 0 to 100 this gives 11, 15, 12, 14, 8, 7, 6, 8 and 9 before the final 100.
  for (auto k : kTenths) out.push_back(a + floorDiv(k * (b - a), 100));
  out.push_back(b);
  return out;
}

engine::Vec2 fillPosition(double f) { return {-12 + kBarTrack * f, 62}; }
engine::Vec2 glintPosition(double f) { return {108 + kBarTrack * f, 56}; }

double barFraction(std::int64_t xp, std::int64_t maxXp) {
  if (maxXp <= 0) return 0;
  return std::clamp(static_cast<double>(xp) / static_cast<double>(maxXp), 0.0, 1.0);
}

std::string formatClock(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[64];
  std::size_t n = std::strftime(buf, sizeof buf, kClockFormat, &local);
  return std::string(buf, n);
}

double foldEndX(double restX, double barWidth, int direction) {
  return direction > 0 ? restX + barWidth + 20 : restX;
}

SpeedTap speedTap(std::uint32_t teamLevel, bool buildingReady) {
  if (teamLevel < kSpeedUpLevel) return SpeedTap::kLocked;
  return buildingReady ? SpeedTap::kOpen : SpeedTap::kNotOpen;
}

bool centerBarPlays(bool fighting, std::string_view scene, std::uint32_t path) {
  if (fighting) return false;
  if (scene == "copy" || scene == "copyUI") {
    return path != c::kPathCopyFightMeet && path != c::kPathCopyBossFight;
  }
  return true;
}

CoinRefresh coinRefresh(std::uint32_t cate) {
  switch (cate) {
    case c::kCoinVipLevel: return CoinRefresh::kVipLevel;
    case c::kCoinTeamLevel: return CoinRefresh::kTeamLevel;
    case c::kCoinTeamXp: return CoinRefresh::kNothing;
    default: return CoinRefresh::kTopBar;
  }
}

bool topBarCoin(std::uint32_t cate) {
  return cate == c::kCoinMoney || cate == c::kCoinGold || cate == c::kCoinStrength ||
         cate == c::kCoinWater;
}

FirstRecharge firstRecharge(bool rewardTaken, bool canGet) {
  if (rewardTaken) return {false, false};
  return {true, canGet};
}

NewCopyStep newCopyStep(bool sceneIsMain, bool nextCopy, bool copyState, bool tutorialRuns,
                        std::uint32_t teamLevel) {
  if (!sceneIsMain) return NewCopyStep::kNothing;
  // Tested before the tutorial, so the mark is hidden even while one runs.
  if (!nextCopy) return NewCopyStep::kHide;
  if (!copyState || tutorialRuns) return NewCopyStep::kNothing;
  return teamLevel < kNewCopyIdleLevel ? NewCopyStep::kShowNow : NewCopyStep::kIdleCount;
}

TaskSlot taskSlot(bool taskListOpen, bool tutorial31Ended) {
  if (!taskListOpen) return TaskSlot::kHidden;
  return tutorial31Ended ? TaskSlot::kButton : TaskSlot::kTracker;
}

std::optional<std::uint32_t> pickAvatar(const std::vector<std::uint32_t>& ids, double uniform) {
  if (ids.empty()) return std::nullopt;
  // A draw of 1.0 yields an index equal to the size, hence the cap below; 0.5 among four ids picks
  // index 2.
  auto i = static_cast<std::size_t>(std::clamp(uniform, 0.0, 1.0) * static_cast<double>(ids.size()));
  return ids[std::min(i, ids.size() - 1)];
}

}  // namespace game::hud
