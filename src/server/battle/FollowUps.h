#pragma once
// What an attack that hit does after its mights: the shield swap, reactions to the total
// damage, the rebound, bombs, kill effects, the marks that earn the attacker an extra
// action, and the defender's anti-attack strike (a nested attack).
#include "server/battle/Attack.h"

namespace server {

void resolveFollowUps(AttackContext& ctx);

}  // namespace server
