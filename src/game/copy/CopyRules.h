#pragma once
// Campaign id arithmetic and stars: pure functions, no state.
//   copy id    = area * 1000 + n * 10 + k   (group area * 100 + n, step k 1..9)
//   normal boss = (copy - 1) * 100 + 1,     elite boss = 10 * normal boss
// The backward rules lead every step of a group to its step-1 copy.
#include <cstdint>

#include "server/tables/CopyTables.h"

namespace game::copyrules {

inline constexpr std::uint32_t kNormal = 1;  // kCopyMopupTypeNormal
inline constexpr std::uint32_t kElite = 2;   // kCopyMopupTypeElite
inline constexpr std::uint32_t kNotPassedRound = 255;

// The numbering itself is the design tables' (server/tables/CopyTables.h); these read it
// in the catalogue's whole ids.
inline std::uint32_t wholeId(double id) {
  return id > 0 ? id < 4294967295.0 ? static_cast<std::uint32_t>(id) : 0xFFFFFFFFu : 0;
}
inline std::uint32_t areaOf(std::uint32_t copyId) { return wholeId(server::copyAreaOf(copyId)); }
inline std::uint32_t groupOf(std::uint32_t copyId) { return wholeId(server::copyGroupOf(copyId)); }
inline std::uint32_t firstCopyOfArea(std::uint32_t area) { return wholeId(server::firstCopyOfArea(area)); }
inline std::uint32_t firstCopyOfGroup(std::uint32_t group) { return wholeId(server::firstCopyOfGroup(group)); }
inline bool isCleared(std::uint32_t copyId, std::uint32_t highestCleared) {
  return server::isCopyCleared(copyId, highestCleared);
}

constexpr std::uint32_t normalBossId(std::uint32_t copyId) {
  return copyId == 0 ? 0 : (copyId - 1) * 100 + 1;
}
constexpr std::uint32_t eliteBossId(std::uint32_t copyId) { return 10 * normalBossId(copyId); }
// A type other than elite counts as normal.
constexpr std::uint32_t bossIdOf(std::uint32_t copyId, std::uint32_t type) {
  return type == kElite ? eliteBossId(copyId) : normalBossId(copyId);
}

constexpr std::uint32_t copyOfNormalBoss(std::uint32_t boss) { return boss / 1000 * 10 + boss % 10; }
constexpr std::uint32_t copyOfEliteBoss(std::uint32_t boss) {
  return boss / 10000 * 10 + boss % 100 / 10;
}
constexpr std::uint32_t copyOfBoss(std::uint32_t type, std::uint32_t boss) {
  return type == kElite ? copyOfEliteBoss(boss) : copyOfNormalBoss(boss);
}

// 3 for round 0, 2 for 1, 1 for 2..254, 0 from 255 on.
constexpr int getStars(std::int64_t round) {
  if (round == 0) return 3;
  if (round == 1) return 2;
  if (round >= 2 && round < kNotPassedRound) return 1;
  return 0;
}

}  // namespace game::copyrules
