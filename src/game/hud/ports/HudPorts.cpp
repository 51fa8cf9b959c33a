/*
 * Gives each HUD neighbour a short accessor. Every call goes through core::port again and nothing
 * is cached here, so callers depend on the interface and not on its provider.
 */
#include "game/hud/ports/HudPorts.h"

#include "core/Services.h"

namespace game::hud::ports {

HudTotemPort& hudTotemPort() { return core::port<HudTotemPort>(); }
HudTaskPort& hudTaskPort() { return core::port<HudTaskPort>(); }
HudActivityPort& hudActivityPort() { return core::port<HudActivityPort>(); }
HudStorePort& hudStorePort() { return core::port<HudStorePort>(); }
HudChatPort& hudChatPort() { return core::port<HudChatPort>(); }
HudCopyPort& hudCopyPort() { return core::port<HudCopyPort>(); }
HudTutorialPort& hudTutorialPort() { return core::port<HudTutorialPort>(); }

}  // namespace game::hud::ports
