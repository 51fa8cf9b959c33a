#pragma once
// Combat resolution as the rest of the battle calls it: damage intake and death,
// target selection, the damage and heal formulas, statuses handed on, attacks and heals.
#include <cstdint>

#include "server/battle/FightTypes.h"

namespace server {

// ---- damage intake and death (DamageIntake.cpp)
// Loss of health of the holder through the shields and intake rules; the damage taken,
// a whole number. source and line may be absent; oddId 0 for none.
double reduceHP(SFightSoldier& holder, SFightSoldier* source, double amount, Lines* lines,
                Line* line, std::uint32_t oddId);
// The holder's death handling.
void oddDeadEffect(SFightSoldier& holder, Lines* lines);

// ---- target selection (Targeting.cpp): SFightPlayerInfo.getTargetSoldier
Soldiers getTargetSoldier(const SFightPlayerInfo& side, const Soldiers& candidates,
                          SFightSoldier& actor, double cond, double count, double sideRule,
                          double type);
// The same on candidates the caller gives up (the list is filtered in place), which
// spares the copy on the fight's own path.
Soldiers getTargetSoldierFrom(Soldiers& candidates, SFightSoldier& actor, double cond,
                              double count, double sideRule, double type);

// ---- formulas (Formulas.cpp)
double getFightRand(CFightData& fight, const SFightSoldier& attacker);  // hit factor
double getBaseHurt(SFightSoldier& attacker, SFightSoldier& target, double might, Line& line);
double getHurtPer(SFightSoldier& attacker, SFightSoldier& target, Line& line);
double getBaseRecover(SFightSoldier& caster, SFightSoldier& target, double first);
double getRecoverPer(SFightSoldier& caster, SFightSoldier& target);

// ---- statuses handed on (GiveBySpecial.cpp)
// The status named by the odd's addodd, given by caster to the fighters the odd's
// target_type_special names: opposite, self, or those its row chooses from `from`.
// Nothing without such a status. Its notices go on line.
void giveBySpecial(CFightData& fight, SFightOdd& odd, SFightSoldier& opposite, SFightSoldier& self,
                   SFightSoldier& from, const SFightSoldier& caster, Lines& lines, Line& line);

// ---- attack and heal resolution (Attack.cpp, Heal.cpp)
void startAttack(CFightData& fight, SFightSoldier& attacker, SFightSoldier& target, FightLog& log);
void startRecover(CFightData& fight, SFightSoldier& caster, SFightSoldier& target, FightLog& log);

}  // namespace server
