#pragma once
// Damage intake and death. Every loss of hp goes through reduceHP (Combat.h) on the
// fighter that suffers it: its shields and reactive statuses act in a fixed order, hp
// drops, the source's camp is charged, and the thresholds of hp share are tested. The
// death handling oddDeadEffect (Combat.h) runs once per fighter, called by whoever finds
// it out after damage.
#include <cstdint>

#include "server/battle/Combat.h"
#include "server/battle/FightTypes.h"

namespace server {

// How many damage reflections may nest inside one intake (a shield that strikes back,
// rebounds from dying holders, damage passed on to others). Two holders whose statuses
// send damage back and forth at full strength would otherwise never stop; past this
// depth a reflection is not made. Sound design data never comes near it.
inline constexpr int kMaxReflectDepth = 16;

// A damage line of x: a line with fight_result kFightDicHP appended to lines (when
// given) before x's intake runs; its fight_value is what the intake gives, its hp stays
// the value from before.
LineRef damageLine(SFightSoldier& x, SFightSoldier* source, double amount, Lines* lines,
                   std::uint32_t oddId);

// The death check after damage: when x is out, its death handling runs.
void deathCheck(SFightSoldier& x, Lines* lines);

}  // namespace server
