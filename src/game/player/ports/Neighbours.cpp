#include "game/player/ports/Neighbours.h"

#include "core/Services.h"

namespace game::ports {

namespace {
template <class I>
I& port() {
  return core::Services::current().installIfMissing<I, I>();
}
}  // namespace

CopyPort& copyPort() { return port<CopyPort>(); }
TaskPort& taskPort() { return port<TaskPort>(); }
GuildPort& guildPort() { return port<GuildPort>(); }
HeroPort& heroPort() { return port<HeroPort>(); }
StorePort& storePort() { return port<StorePort>(); }
OpeningPort& openingPort() { return port<OpeningPort>(); }
BuildingPort& buildingPort() { return port<BuildingPort>(); }
ReportsPort& reportsPort() { return port<ReportsPort>(); }
OfferPort& offerPort() { return port<OfferPort>(); }
EffectsPort& effectsPort() { return port<EffectsPort>(); }
DeviceNotifications& deviceNotifications() { return port<DeviceNotifications>(); }

}  // namespace game::ports
