#pragma once
// The heads-up display's rules as plain functions: how the top bar writes amounts, the
// stamina digit font, the rolling count, the head's xp track, the clock, the fold of the
// bottom bar, the gates of the counters and buttons, and the new-copy mark.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"

namespace game::hud {

inline constexpr std::uint32_t kStaminaLevelCap = 90;
inline constexpr std::uint32_t kSpeedUpLevel = 20;
inline constexpr std::uint32_t kShopLevel = 10;
inline constexpr std::uint32_t kNewCopyIdleLevel = 20;
inline constexpr int kNewCopyIdleSeconds = 10;
inline constexpr double kRollInterval = 0.05;
inline constexpr double kBarStep = 0.3;
inline constexpr double kBarTrack = 120;

inline constexpr const char* kSpeedUpLocked = "战队20级开放";
inline constexpr const char* kNotOpenYet = "该功能尚未开启";
inline constexpr const char* kShopLocked = "战队10级开启";
inline constexpr const char* kClockFormat = "%m月%d日 %H:%M:%S";

// An amount as a counter writes it: the ten-thousands mark from a million on.
struct AmountText {
  bool mark = false;
  std::string text;
  friend bool operator==(const AmountText&, const AmountText&) = default;
};
AmountText showAmount(std::int64_t v);

// The stamina digit font draws '0'..'9' from the glyph one code below and '/' as '9'.
std::string staminaGlyphs(std::string_view text);
// A current value as drawn: empty, negative or not a number reads 0.
std::string staminaValueGlyphs(std::string_view value);

// The amounts of a rolling count from a to b, the last being b; just b when nothing rolls.
std::vector<std::int64_t> rollAmounts(std::int64_t a, std::int64_t b);

// The head's xp track: fraction f of a level puts the fill and the glint here.
engine::Vec2 fillPosition(double f);
engine::Vec2 glintPosition(double f);
// oldXp / max_xp and min(1, xp / max_xp); an empty need reads as an empty bar.
double barFraction(std::int64_t xp, std::int64_t maxXp);

// Server seconds as the head's clock shows them, in the device's time zone.
std::string formatClock(std::int64_t seconds);

// Where the bottom bar's container rests for a direction (-1 unfolded, 1 folded).
double foldEndX(double restX, double barWidth, int direction);

// What a tap on the money or holy-water counter does.
enum class SpeedTap { kLocked, kOpen, kNotOpen };
SpeedTap speedTap(std::uint32_t teamLevel, bool buildingReady);

// Whether the middle xp bar plays a gain (the copy screens show their own fight gains).
bool centerBarPlays(bool fighting, std::string_view scene, std::uint32_t path);

// What the host refreshes on a coin change.
enum class CoinRefresh { kVipLevel, kTeamLevel, kNothing, kTopBar };
CoinRefresh coinRefresh(std::uint32_t cate);
// Whether the shared top bar's own coin listener refills for the category.
bool topBarCoin(std::uint32_t cate);

// The first-recharge button: hidden once its reward is taken, else its red point.
struct FirstRecharge {
  bool visible = false;
  bool point = false;
  friend bool operator==(const FirstRecharge&, const FirstRecharge&) = default;
};
FirstRecharge firstRecharge(bool rewardTaken, bool canGet);

// The new-copy mark's step when the rule runs.
enum class NewCopyStep { kNothing, kHide, kShowNow, kIdleCount };
NewCopyStep newCopyStep(bool sceneIsMain, bool nextCopy, bool copyState, bool tutorialRuns,
                        std::uint32_t teamLevel);

// The task button or the tracker, when the task list is open.
enum class TaskSlot { kHidden, kButton, kTracker };
TaskSlot taskSlot(bool taskListOpen, bool tutorial31Ended);

// The avatar a new player gets: position (1 to n) drawn uniformly among the type-1 ids;
// none when there is none to draw from.
std::optional<std::uint32_t> pickAvatar(const std::vector<std::uint32_t>& ids, double uniform);

}  // namespace game::hud
