#include "game/player/ports/AccountPorts.h"

#include "core/Services.h"

namespace game::ports {

namespace {
template <class I>
I& port() {
  return core::Services::current().installIfMissing<I, I>();
}
}  // namespace

HeroRosterPort& heroRosterPort() { return port<HeroRosterPort>(); }
TotemCountPort& totemCountPort() { return port<TotemCountPort>(); }
AccountDevicePort& accountDevicePort() { return port<AccountDevicePort>(); }
AccountSdkPort& accountSdkPort() { return port<AccountSdkPort>(); }

}  // namespace game::ports
