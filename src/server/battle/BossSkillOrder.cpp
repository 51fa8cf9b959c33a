/*
 * Picks one skill slot from the round, the last use in lastOrderRound and the rage, reading the
 * fighter and writing only the order.
 */
#include "server/battle/BossSkillOrder.h"

#include <cmath>

namespace server::BossSkillOrder {

namespace {

// An empty slot gives order 0 at level 0, and setOrder still returns true.
void fill(trans::SFightOrder& order, const trans::SFightSkill* s) {
  order.order_id = s ? s->skill_id : 0;
  order.order_level = s ? static_cast<std::uint16_t>(s->skill_level) : 0;
}

}  // namespace

bool setOrder(const SFightSoldier& f, trans::SFightOrder& order) {
  const trans::SFightSkill* special = f.skillAt(3);
  const SkillRecord* row =
      special ? skillRowOf(f, special->skill_id, special->skill_level) : nullptr;
  if (!row) return false;
  double round = f.round();
  auto last = f.lastOrderRound.find(special->skill_id);
  // Zero means no repeat; with cooldown 4 and last use in round 3, rounds 7 and 11 match, 8 does
  // not.
  double cooldown = num(row->cooldown);
  if (last == f.lastOrderRound.end() && round == num(row->start_round)) {
    fill(order, special);
  } else if (cooldown != 0 && last != f.lastOrderRound.end() &&
             std::fmod(round - static_cast<double>(last->second), cooldown) == 0) {
    fill(order, special);
  } else if (f.rage >= 100) {
    fill(order, f.skillAt(2));
  } else {
    fill(order, f.skillAt(1));
  }
  return true;
}

}  // namespace server::BossSkillOrder
