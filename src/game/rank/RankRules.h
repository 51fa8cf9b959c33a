#pragma once
// The leaderboards window's rules, free of widgets: the eleven slots and their captions,
// which slots are offered, the slot a window opens on, the refusals of the mode buttons
// and slot touches, how a row shows its place, its change and an equipment line.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/rank/RankData.h"

namespace game::rank {

inline constexpr const char* kActivityOver = "活动时间已过";
inline constexpr const char* kNoYesterdayInActivity = "活动期间不开放昨日排行";
inline constexpr const char* kFirstDay = "开服第一天，暂无昨日排名";
inline constexpr const char* kFightValueActivity = "fight_value_activity";
inline constexpr const char* kGoldNumActivity = "altar_gold_num_activity";
inline constexpr std::uint32_t kFightValueSlot = 10;
inline constexpr std::uint32_t kGoldNumSlot = 11;
inline constexpr std::uint32_t kGuildSlot = 8;
inline constexpr std::uint32_t kTempleSlot = 5;
inline constexpr std::uint32_t kMarketSlot = 7;
inline constexpr std::uint32_t kTempleBuilding = 12;
inline constexpr std::uint32_t kMarketBuilding = 19;
inline constexpr std::uint32_t kBoardPlaces = 50;

struct Slot {
  std::uint32_t index = 0;
  RankType type;
  const char* caption = "";
};

// Slots 1 to 11 in order.
const std::array<Slot, 11>& slots();
// The slot of a ranking type (none for a type no slot has).
const Slot* slotOf(const RankType& type);
// The value column's caption of a type ("" for none).
std::string captionOf(const RankType& type);
bool isGoldNum(const RankType& type);
bool isFightValue(const RankType& type);

// The slots offered, in order: never the guild; the temple and the auction house from
// their buildings' opening levels; the diamond points only while their activity runs.
std::vector<std::uint32_t> offeredSlots(std::uint32_t teamLevel, std::uint32_t templeOpenLevel,
                                        std::uint32_t marketOpenLevel, bool goldNumActivityRuns);

// The slot a window opens on, from the selected type: its own slot; the diamond points
// only while their activity runs (else slot 1 and the team level); unknown types slot 1.
Slot initialSlot(const RankType& type, bool goldNumActivityRuns);

// Refusals (a floating text) of the real-time and yesterday buttons and of a slot touch;
// none when the press goes on.
std::optional<std::string> realTimeRefusal(const RankType& type, bool goldNumBadgeShows);
std::optional<std::string> yesterdayRefusal(const RankType& type, bool goldNumBadgeShows, bool fightValueBadgeShows,
                                            bool openPassOneDay);
std::optional<std::string> slotTouchRefusal(std::uint32_t slot, bool badgeShows, std::uint32_t time);

// Whether the floating activity button stands over the selected slot.
bool activityButtonShows(const RankType& type, bool fightValueBadgeShows, bool goldNumBadgeShows);

// How a row shows its place (1-based; 0 or past the board: not on it).
enum class PlaceMark { kFirst, kMedal, kNumber, kOffBoard };
PlaceMark placeMark(std::uint32_t position);

// The change column: yesterday's mode compares with the earlier place (rise, fall, same),
// real time shows yesterday's place.
struct Change {
  enum class Kind { kSame, kRise, kFall, kYesterday } kind = Kind::kSame;
  std::uint32_t amount = 0;  // places risen or fallen, or yesterday's place
  friend bool operator==(const Change&, const Change&) = default;
};
Change changeOf(std::uint32_t time, std::uint32_t earlierPlace, std::uint32_t position);

// "T5 锁甲": the equipment ranking's line of a level and an armour type.
std::string equipText(std::int64_t level, std::int64_t armourType);

// Where the slot column jumps on show: the top for slots to 3, the middle to 5, else the
// bottom.
enum class ColumnJump { kTop, kMiddle, kBottom };
ColumnJump columnJump(std::uint32_t index);

}  // namespace game::rank
