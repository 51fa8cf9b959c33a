#pragma once
// The arena's rules as plain functions over plain values: counts, purchases, reward time,
// avatars, record ages and sides, the last-seen-rank red point, result ranks and the
// texts built from numbers. The model and the windows call these; nothing here reads
// the player record or a table by itself unless its name says so.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trans/gen/Records.h"

namespace game::arena {

inline constexpr std::uint32_t kRealManId = 1000000;
inline constexpr std::int64_t kDefaultClearPrice = 50;
inline constexpr std::uint32_t kVipRowMax = 20;

// Ids from 1000000 are real players; lower ones robots whose line-up travels along.
constexpr bool isRealMan(std::uint32_t id) { return id >= kRealManId; }

// A design text read as a whole number: leading blanks, an optional sign, digits; a
// decimal part is dropped. Anything else is no number.
std::optional<std::int64_t> parseWhole(std::string_view text);

// "22,0" -> "22:00", "21,30" -> "21:30", "22,00" -> "22:00". A text without a comma
// stays as it is (trimmed).
std::string rewardTimeText(std::string_view text);

struct Counts {
  std::int64_t left = 0;
  std::int64_t all = 0;  // without the activity bonus
};
Counts challengeCounts(std::int64_t addTimes, std::int64_t curTimes, std::int64_t freeTimes, std::int64_t base,
                       std::int64_t bonus);

// Purchases already made from the day's total; none when the base is 0 or below.
std::int64_t purchasesMade(std::int64_t all, std::int64_t freeTimes, std::int64_t base);
// The Level row read for a VIP level (levels above 20 read row 20).
std::uint32_t vipRowFor(std::int64_t vipLevel);

// The avatar a card shows: its own, else the id modulo 8 with 0 read as 8.
std::uint32_t opponentAvatar(std::uint32_t avatar, std::uint32_t id);

struct Elapsed {
  std::int64_t minute = 0, hour = 0, day = 0;
};
Elapsed elapsedSince(std::int64_t now, std::int64_t logTime);
// "N天前", "N小时前", "刚刚", "N分钟前"; none for a time in the future.
std::optional<std::string> elapsedText(const Elapsed& e);

// One battle record as the record window shows it.
struct Record {
  std::uint32_t avatar = 0;
  bool winflag = false;
  std::uint32_t roleid = 0;
  std::uint32_t level = 0;
  std::string name;  // the other side's, plain text
  Elapsed time;
  std::int64_t downname = 0;  // rank change, negative when the player lost places
  std::uint32_t fightid = 0;
};
// None for a log whose outcome is neither side's.
std::optional<Record> recordFromLog(const trans::SSingleArenaLog& log, std::uint32_t myId, std::int64_t now);

// The red point of a fall since last seen: stored rank known and better than the server's.
constexpr bool rankFell(std::int64_t localrank, std::int64_t severrank) {
  return localrank > 0 && localrank < severrank;
}

struct ResultRanks {
  std::int64_t before = 0, after = 0;
  bool gained = false;  // the brackets and the gain show
};
ResultRanks resultRanks(std::int64_t rank, std::int64_t addrank);

// "冷却时间  MM:SS", minutes counted modulo 60; none when the end is not in the future.
std::optional<std::string> cooldownText(std::int64_t end, std::int64_t now);

// The reward-box tip of a rank over the day-reward rows in table order; none without a row.
struct DayRewardRow {
  std::int64_t first = 0, second = 0;
  std::vector<trans::S3UInt32> reward;
};
std::optional<std::string> dayRewardTip(const std::vector<DayRewardRow>& rows, std::int64_t rank);

// Message-box texts with their numbers.
std::string buyPrompt(std::int64_t base, std::int64_t price);
std::string clearPrompt(std::int64_t price);

// Rank labels: the number, or "—" for 0.
std::string rankLabel(std::int64_t rank);

}  // namespace game::arena
