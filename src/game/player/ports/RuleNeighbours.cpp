/*
 * Resolves the ports used by the level-up and item-source rules, with one core::port lookup per
 * call and no state here. Callers see only the base interface: behind heroWindowsPort there may be
 * a ChainedHeroWindows that passes calls on to an earlier provider.
 */
#include "game/player/ports/RuleNeighbours.h"

#include "core/Services.h"

namespace game::ports {

FightPort& fightPort() { return core::port<FightPort>(); }
FormationPort& formationPort() { return core::port<FormationPort>(); }
CampaignPort& campaignPort() { return core::port<CampaignPort>(); }
ArenaPort& arenaPort() { return core::port<ArenaPort>(); }
ActivityPort& activityPort() { return core::port<ActivityPort>(); }
BuildingLevelPort& buildingLevelPort() { return core::port<BuildingLevelPort>(); }
LevelReportsPort& levelReportsPort() { return core::port<LevelReportsPort>(); }
LooksPort& looksPort() { return core::port<LooksPort>(); }
HeroWindowsPort& heroWindowsPort() { return core::port<HeroWindowsPort>(); }
ShopJumpPort& shopJumpPort() { return core::port<ShopJumpPort>(); }
ChatJumpPort& chatJumpPort() { return core::port<ChatJumpPort>(); }

}  // namespace game::ports
