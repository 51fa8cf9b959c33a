/*
 * Gives callers one access point to the fight controller, through core::use.
 */
#include "game/fight/FightDataMgr.h"

#include "core/Services.h"

namespace game::fight {

FightDataMgr& fightDataMgr() { return core::use<FightDataMgr>(); }

}  // namespace game::fight
