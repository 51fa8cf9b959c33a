#pragma once
// The world tree's rules as plain functions: camp states, reward sums, the loot rank
// window, protect line-up types, the interaction log's updates, bar and counter values,
// price texts and the material points' countdowns. No state, no services.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trans/gen/Records.h"

namespace game::tree {

// View modes of the tree node.
inline constexpr int TYPE_MAIN = 1, TYPE_CAMP_SF = 2, TYPE_CAMP_A = 3;
// Loot candidates below this id are arena robots.
inline constexpr std::uint32_t kRealPlayerId = 1000000;
// Lootings of one victim a day before the list refuses it; the camps refuse at 10.
inline constexpr std::uint32_t kLootedFull = 5, kVictimFull = 10;
// Friends a player can protect at most; blesses a day of each kind as the views assume.
inline constexpr std::uint32_t kProtectSlots = 3, kBlessTimes = 5;
inline constexpr std::int64_t kMaterialMax = 30, kMaterialInterval = 300;
// Caps on reply lists: far above what a tree holds, low enough to keep a frame cheap.
inline constexpr std::size_t kListCap = 200;

// (own camp beaten, protector camp beaten); none for a flag outside 0..3.
std::optional<std::pair<bool, bool>> campState(std::uint32_t defeatFlag);
// The first camp at position 1 (left) or at any other position (right).
const trans::STreeDefence* defenceData(const std::vector<trans::STreeDefence>& camps, bool left);

struct RankAsk {
  std::uint32_t index = 0, count = 0;
};
// The arena rank window asked for loot candidates; none for rank 0.
std::optional<RankAsk> lootRankAsk(std::int64_t arenaRank);

// The first protect line-up type (15..17) no protection uses; none when all are used.
std::optional<std::uint32_t> nextFormateType(const std::vector<trans::STreeProtect>& protecting);
// Whether a line-up type is one of the three protect types.
bool isProtectType(std::uint32_t type);

// Adds `val` x factor to the entry of the same category and object, else appends.
void mergeCoin(std::vector<trans::S3UInt32>& into, const trans::S3UInt32& coin,
               std::uint64_t factor = 1);

// Design lookups the sums read (a missing row gives an empty list).
using LevelCoins = std::function<std::vector<trans::S3UInt32>(std::uint32_t level)>;
using RewardCoins = std::function<std::vector<trans::S3UInt32>(std::uint32_t rewardId)>;

// Production: per produced record, its hours less the lost hours of its level.
std::vector<trans::S3UInt32> treeReward(const std::vector<trans::STreeReward>& produce,
                                        const LevelCoins& hourly);
// Finished events of any kind.
std::vector<trans::S3UInt32> randomReward(const std::vector<trans::STreeEvent>& events,
                                          const RewardCoins& reward);
// Whole hours of every protection at its own level (0: the tree's level).
std::vector<trans::S3UInt32> protectReward(const std::vector<trans::STreeProtect>& protects,
                                           std::uint32_t treeLevel, std::int64_t now,
                                           const LevelCoins& hourly);

// The interaction log's change by set type: add appends, delete drops the last match,
// anything else replaces every match (same type and other player).
void applyTreeLog(std::vector<trans::STreeLog>& log, std::uint32_t setType,
                  const trans::STreeLog& entry);
// Newest first, stable among equal times.
std::vector<trans::STreeLog> sortedLog(std::vector<trans::STreeLog> log);
// The newest acceptance (the first among equal times); none without one.
std::optional<trans::STreeLog> newestAccept(const std::vector<trans::STreeLog>& log);

// Experience bar percent: a level-up of 0 is a full bar.
double xpPercent(std::uint32_t xp, std::uint32_t levelupXp);
// The bless block's used counts: (of 5, of 10).
std::pair<std::int64_t, std::int64_t> blessUsed(bool own, const trans::STreeSimple& s);

// "3%0%50": three alphanumeric runs split by '%'; none when malformed or too large.
std::optional<trans::S3UInt32> parseCost(std::string_view text);
// A whole count text ("3"); none when not a number.
std::optional<std::int64_t> parseCount(std::string_view text);

// Each "%s" in turn replaced by the next value (missing values leave it empty).
std::string fill(std::string_view format, const std::vector<std::string>& values);

// Crafting level that opens a material point (levels 2..6).
int collectOpenLevel(int level);
// "(03:20后次数+1)" for the seconds left.
std::string collectCountdown(std::int64_t secondsLeft);
// "HH:MM:SS" (days as hours), empty at 0 or below.
std::string cdText(std::int64_t seconds);

// A protect row's state text and whether its button is disabled.
struct ProtectRowState {
  std::string text;
  bool disabled = false;
};
ProtectRowState protectRowState(std::uint32_t protectCount, bool defendsMe, bool asked);

}  // namespace game::tree
