#pragma once
// The altar draw: the seeded pick of Altar rows that the game server makes and the client
// replays to show a draw before its reply arrives. Both sides run these functions on the
// same tables and seed, so every random number is drawn in the same order with the same
// bound as the server's: change nothing here without changing the server's host too.
//
// Candidate order: the Altar rows in ascending id (the store's key order), filtered by
// lottery type, team level, offered armour type, first-draw exclusions and pool.
// Random numbers come from the battle's seeded source (FightRandomSource; by default
// trans::rand on the seed record), whose bound is never returned.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "server/battle/FightTypes.h"
#include "server/tables/HeroTables.h"
#include "trans/gen/Records.h"

namespace server::altar {

// Pool modes of GetCandicates.
inline constexpr int kPoolAll = 0;
inline constexpr int kPoolRare = 1;
inline constexpr int kPoolTen = 2;

// Rewards a first-flag draw never gives.
inline constexpr std::uint32_t kFirstExcluded[] = {10701, 10804};

// trans::rand on the seed record, as the fight draws when no test source is installed.
class SeededSource final : public FightRandomSource {
 public:
  std::int32_t draw(std::int32_t bound, trans::SInteger& seed) override;
};

// The seed of the next draw of that kind; none without info or for another pair.
std::optional<trans::SInteger> GetSeed(const trans::SAltarInfo* info, std::uint32_t lotteryType,
                                       std::uint32_t count);

// Every Altar row in id order with the lottery type and lv at most the team level; for the
// armour-type altar only the offered type's rows; with the first flag no row whose reward
// object is one of kFirstExcluded; then the pool mode's rows.
std::vector<AltarPtr> GetCandicates(std::uint32_t teamLevel, std::uint32_t lotteryType,
                                    std::uint32_t offeredType, int mode, bool first);

// count independent weighted picks: r = draw(sum of prob), the first row in list order
// with r <= its prob (r -= prob otherwise). An empty list still draws once per pick and
// picks nothing.
std::vector<AltarPtr> Random(const std::vector<AltarPtr>& candidates, std::uint32_t count,
                             trans::SInteger& seed, FightRandomSource& source);

struct DrawRequest {
  const trans::SAltarInfo* info = nullptr;
  std::uint32_t teamLevel = 0;
  std::uint32_t lotteryType = 0;
  std::uint32_t count = 0;
  std::uint32_t ordinal = 0;  // the draw's number at its altar (0 for ten draws)
  bool first = false;
  // Whether the player owns a hero of that soldier id (a drawn hero then converts).
  std::function<bool(std::uint32_t soldierId)> owns;
};

struct DrawResult {
  std::vector<std::uint32_t> id_list;
  std::vector<trans::S3UInt32> reward_list;
  std::vector<trans::S3UInt32> extra_reward_list;
};

// The whole draw with its pity replacement and hero conversion; none (with its line on
// "debug") when the seed, the rows or the picks do not allow it.
std::optional<DrawResult> RandomRewards(const DrawRequest& request, FightRandomSource& source);

// A triple cell as the record the server sends.
trans::S3UInt32 toReward(const TripleCell& cell);

// The prices, read alike by the client before a draw and by the server that takes them.
// A Global row's whole number (0 when the row or its number is missing) and reward triple
// (none when the row is missing or holds no triple).
std::uint32_t globalWhole(std::string_view name);
std::optional<trans::S3UInt32> globalTriple(std::string_view name);
// The ticket of a single draw: the diamond altar's, or the coin altar's for any other kind.
std::optional<trans::S3UInt32> ticketOf(std::uint32_t lotteryType);
// The first AltarType row, in id order, offering that armour type.
AltarTypePtr offerRow(std::uint32_t armourType);
// The offered type's draws are used up: its offer row's limit is reached.
bool typeDrawsUsedUp(const trans::SAltarInfo& info);
// The armour-type altar's next purchase, from the Level row of t_count + 1: the offered
// type's price, and its chance in ten-thousandths of the ten pool; none without the row
// or for a type with no column.
std::optional<trans::S3UInt32> typePrice(const trans::SAltarInfo& info);
std::optional<double> typeChance(const trans::SAltarInfo& info);

}  // namespace server::altar
