#pragma once
// The second monster of a summon: the simulation's live line names it (fight_value2),
// the encoded log record does not. The view lays the simulation's logs through layLog,
// which notes it, and the call animation asks secondSummon.
#include <cstdint>

#include "server/battle/FightTypes.h"
#include "trans/gen/Records.h"

namespace game::fight {

// The record of a live log, noting the second monster of every summon line in it.
trans::SFightLog layLog(const server::FightLog& log);
// The second monster of the summon line of a summoner whose first monster is `first` (0
// when that summon made none); 0 when no such line was laid this fight.
std::uint32_t secondSummon(std::uint32_t summoner, std::uint32_t first);
// A new fight lays no summon yet.
void clearSecondSummons();

}  // namespace game::fight
