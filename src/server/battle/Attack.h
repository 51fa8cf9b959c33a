#pragma once
// Attack resolution: one attacker striking one target with the skill of its current
// order (startAttack, Combat.h). The frame is here (entry checks, break roll, hit test,
// dodge with its counter, the on-hit effects); the damage of each might is Might.cpp and
// what follows the mights is FollowUps.cpp. The three share one attack's working state.
#include <cstdint>

#include "server/battle/Combat.h"
#include "server/battle/FightTypes.h"

namespace server {

// Strike-backs (a counter after a dodge, an anti-attack after a hit) are attacks inside
// the attack they answer. Two fighters that keep dodging each other's counters would
// nest without end (a hit chance of 0 or less always misses); past this depth no
// further strike-back is made.
inline constexpr int kMaxStrikeBackDepth = 8;

// The working state of one attack.
struct AttackContext {
  CFightData& fight;
  SFightSoldier& attacker;  // A
  SFightSoldier& target;    // T
  FightLog& log;
  const SkillRecord& skill;
  Line& entry;    // L0, the line for T opened at entry
  int depth = 0;  // strike-backs above this attack

  double totalDealt = 0;   // the damage T actually took over the mights
  OddRef armedAntiAttack;  // T's AntiAttack or ParryAntiAttack instance that armed it

  Lines& lines() { return log.orderTargetList; }
};

// A strike-back answering an attack at `depth`: the striker attacks the victim with its
// common skill one level deeper, marked with the status kind that caused it while that
// attack runs.
void strikeBack(CFightData& fight, SFightSoldier& striker, SFightSoldier& victim, FightLog& log,
                int depth, std::uint32_t kind);

// startAttack at a strike-back depth (startAttack itself starts at 0).
void startAttackAt(CFightData& fight, SFightSoldier& attacker, SFightSoldier& target, FightLog& log,
                   int depth);

}  // namespace server
