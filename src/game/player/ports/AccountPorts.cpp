/*
 * Each accessor fetches its port through core::port, so account code depends on the interface and
 * not on its provider.
 */
#include "game/player/ports/AccountPorts.h"

#include "core/Services.h"

namespace game::ports {

HeroRosterPort& heroRosterPort() { return core::port<HeroRosterPort>(); }
TotemCountPort& totemCountPort() { return core::port<TotemCountPort>(); }
AccountDevicePort& accountDevicePort() { return core::port<AccountDevicePort>(); }
AccountSdkPort& accountSdkPort() { return core::port<AccountSdkPort>(); }

}  // namespace game::ports
