#pragma once
// The round-start tick of a status instance, by its kind: damage and heals over time,
// rage, revivals, summons and statuses handed to other fighters. The round's status
// pass ticks every active instance once, dead holders included; an application whose
// row says "immediately" ticks the new instance at once.
#include "server/battle/FightTypes.h"

namespace server {

// One tick of the holder's instance; its lines go into lines.
void oddEffect(SFightSoldier& holder, const OddRef& odd, Lines& lines);

// The kinds whose tick does something beyond its log text (the cases of the tick); a
// tick of any other kind, with the log off, changes nothing and draws nothing.
bool tickActs(std::uint32_t kind);

}  // namespace server
