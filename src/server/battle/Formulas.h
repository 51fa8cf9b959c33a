#pragma once
// The numeric core of attacks and heals (the hit factor, base damage, damage multiplier,
// base heal and heal multiplier, declared in Combat.h) and the small vocabulary that
// every combat step shares besides "holds a kind" (FightOdd.h): a status's value, count
// and row, the row that a status hands on, the larger attack and the hp share.
//
// Arithmetic is in doubles with the grouping written in the rules: a x (b / 100)
// divides b first. A value becomes whole only through whole() where a rule truncates.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "server/battle/Combat.h"
#include "server/battle/FightOdd.h"
#include "server/battle/FightTypes.h"

namespace server::combat {

// An instance's value and count as numbers.
inline double valueOf(const SFightOdd& o) {
  return static_cast<double>(o.status_value);
}
inline double countOf(const SFightOdd& o) {
  return static_cast<double>(o.now_count);
}

// The instance's row objid and row val (0 without a row; a found instance has one).
inline double rowObjid(SFightOdd& o) {
  const OddPtr& r = o.findOdd();
  return r ? objid(r->status) : 0.0;
}
inline double rowVal(SFightOdd& o) {
  const OddPtr& r = o.findOdd();
  return r ? val(r->status) : 0.0;
}

// The row named by a row's addodd pair, or null.
inline OddPtr addoddOf(const OddRecord& row) {
  if (!row.addodd) return nullptr;
  return findOdd(row.addodd->first, row.addodd->second);
}
inline OddPtr addoddOf(SFightOdd& o) {
  const OddPtr& r = o.findOdd();
  return r ? addoddOf(*r) : nullptr;
}

// The Skill row of the fighter's current order, or null.
inline const SkillRecord* skillOf(const SFightSoldier& f) {
  if (f.order.order_id == 0) return nullptr;
  return skillRowOf(f, f.order.order_id, f.order.order_level);
}

inline double largerAttack(const SFightSoldier& f) {
  return std::max(static_cast<double>(f.last_ext_able.physical_ack),
                  static_cast<double>(f.last_ext_able.magic_ack));
}

// The hp share, hp / max hp, one rule for every step that reads it (the lowest-share
// picks and bearers, the damage factors, the status ticks): a block whose maximum is 0
// (cut to nothing) counts as whole, share 1 and none of it lost, so no share is ever
// infinite or undefined.
inline double hpShare(const SFightSoldier& f) {
  const double maxHp = f.last_ext_able.hp;
  return maxHp > 0 ? static_cast<double>(f.hp) / maxHp : 1.0;
}
// The share lost, 1 - hpShare by the same rule, worked as (max - hp) / max as the damage
// factor has always rounded it.
inline double hpShareLost(const SFightSoldier& f) {
  const double maxHp = f.last_ext_able.hp;
  return maxHp > 0 ? (maxHp - static_cast<double>(f.hp)) / maxHp : 0.0;
}

// False when the fighter holds none of the kinds for sure (none was ever in its list,
// OddList::mayHoldAny): a run of tests that all ask for such kinds would find nothing.
// The kinds make one mask, tested word by word.
template <std::uint32_t... Kinds>
bool mayHoldAny(const SFightSoldier& f) {
  static constexpr OddList::KindMask kMask = OddList::maskOf({Kinds...});
  return f.odd_list.mayHoldAny(kMask);
}

inline bool hasMark(const SFightSoldier& f, std::uint32_t kind) {
  return f.state_list.find(kind) != f.state_list.end();
}

inline bool isPhysical(const SkillRecord& s) {
  return num(s.type) == tc::kFightPhysical;
}
inline bool isMagic(const SkillRecord& s) {
  return num(s.type) == tc::kFightMagic;
}
inline bool isMelee(const SkillRecord& s) {
  return num(s.distance) == tc::kFightMelee;
}

// A status given to a fighter with setFightOdd: the fight's round, the caster's guid.
inline bool give(SFightSoldier& to, const OddPtr& row, const SFightSoldier& caster, Lines& lines,
                 Line& line) {
  if (!row) return false;
  return setFightOdd(to, row, to.round(), caster.guid, lines, line);
}

// One draw below the chance p (ten-thousandths); the draw is always made.
inline bool chance(CFightData& fight, double p) {
  return fight.fightRand() < p;
}

}  // namespace server::combat
