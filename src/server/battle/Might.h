#pragma once
// The mights of an attack that hit: one pass per might pair of the skill, each with its
// own draws, crit and parry, multiplier, damage intake and line, then the heal-backs
// and the arming of the strike-backs. Ends early when the target is finished, or the
// attacker by a burn; the follow-ups run in either case.
#include "server/battle/Attack.h"

namespace server {

void resolveMights(AttackContext& ctx);

}  // namespace server
