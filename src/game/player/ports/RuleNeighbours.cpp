#include "game/player/ports/RuleNeighbours.h"

#include "core/Services.h"

namespace game::ports {

namespace {
template <class I>
I& port() {
  return core::Services::current().installIfMissing<I, I>();
}
}  // namespace

FightPort& fightPort() { return port<FightPort>(); }
FormationPort& formationPort() { return port<FormationPort>(); }
CampaignPort& campaignPort() { return port<CampaignPort>(); }
ArenaPort& arenaPort() { return port<ArenaPort>(); }
ActivityPort& activityPort() { return port<ActivityPort>(); }
BuildingLevelPort& buildingLevelPort() { return port<BuildingLevelPort>(); }
LevelReportsPort& levelReportsPort() { return port<LevelReportsPort>(); }
LooksPort& looksPort() { return port<LooksPort>(); }
HeroWindowsPort& heroWindowsPort() { return port<HeroWindowsPort>(); }
ShopJumpPort& shopJumpPort() { return port<ShopJumpPort>(); }
ChatJumpPort& chatJumpPort() { return port<ChatJumpPort>(); }

}  // namespace game::ports
