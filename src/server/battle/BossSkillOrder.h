#pragma once
// The turn choice of the two boss monsters (soldier ids 100 and 101): their special
// third skill on its start round and then every cooldown rounds, else the rage rule.
#include "server/battle/FightTypes.h"

namespace server {

namespace BossSkillOrder {

constexpr std::uint32_t kBossA = 100;
constexpr std::uint32_t kBossB = 101;

inline bool isBoss(const SFightSoldier& f) {
  return f.attr == tc::kAttrMonster && (f.soldier_id == kBossA || f.soldier_id == kBossB);
}

// Fills order (order_id, order_level); false, and nothing filled, when the boss's
// third skill has no Skill row.
bool setOrder(const SFightSoldier& f, trans::SFightOrder& order);

}  // namespace BossSkillOrder

}  // namespace server
