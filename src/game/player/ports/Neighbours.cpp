/*
 * Gives the player code one accessor per neighbour interface. Each call goes through core::port
 * again and nothing is cached here, so callers that ask at the moment of use get whatever
 * core::port then returns for that type.
 */
#include "game/player/ports/Neighbours.h"

#include "core/Services.h"

namespace game::ports {

CopyPort& copyPort() { return core::port<CopyPort>(); }
TaskPort& taskPort() { return core::port<TaskPort>(); }
GuildPort& guildPort() { return core::port<GuildPort>(); }
HeroPort& heroPort() { return core::port<HeroPort>(); }
StorePort& storePort() { return core::port<StorePort>(); }
OpeningPort& openingPort() { return core::port<OpeningPort>(); }
BuildingPort& buildingPort() { return core::port<BuildingPort>(); }
ReportsPort& reportsPort() { return core::port<ReportsPort>(); }
OfferPort& offerPort() { return core::port<OfferPort>(); }
EffectsPort& effectsPort() { return core::port<EffectsPort>(); }
DeviceNotifications& deviceNotifications() { return core::port<DeviceNotifications>(); }

}  // namespace game::ports
