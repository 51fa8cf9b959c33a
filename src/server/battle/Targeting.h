#pragma once
// Target selection: a side's live fighters go through four status filters and then the
// range condition of the skill or status row (kFightSkill... rules) picks the targets,
// drawing from the fight's seeded sequence where a rule is random. The entry point,
// getTargetSoldier (side, candidates, actor, cond, count, side rule, type), is declared
// in Combat.h.
#include <array>
#include <cstdint>

#include "server/battle/Combat.h"
#include "server/battle/FightTypes.h"

namespace server {

// The scan order of the nine stations by the actor's row (index 0 for row 1): depth by
// depth from the front, the actor's own row first within a depth.
inline constexpr std::array<std::array<int, 9>, 3> rowScanOrder{{
    {0, 3, 6, 1, 4, 7, 2, 5, 8},
    {3, 0, 6, 4, 1, 7, 5, 2, 8},
    {6, 3, 0, 7, 4, 1, 8, 5, 2},
}};

// A station as a signed number. Summons may stand at stations below 0 (a fighter's
// fight_index - 4), which the unsigned record field keeps as its 32-bit wrap.
inline std::int64_t stationOf(const SFightSoldier& f) {
  return static_cast<std::int32_t>(f.fight_index);
}
// The depth code of a station: its remainder by 3, made non-negative.
std::uint32_t depthOfStation(std::int64_t station);
// The row code (kFightIndexFirst .. kFightIndexThird) of a station, 0 for none: the
// station divided by 3, truncated toward zero.
std::uint32_t rowOfStation(std::int64_t station);

// The cross around a centre station: the centre, its depth neighbours (centre - 1 and
// + 1) and the same depth in the neighbouring rows (centre - 3 and + 3), unclipped. Every
// candidate standing on one of them, in candidate order.
Soldiers getTenSoldier(const Soldiers& candidates, std::int64_t centre);

}  // namespace server
