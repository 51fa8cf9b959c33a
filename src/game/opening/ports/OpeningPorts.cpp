/*
 * Both accessors ask `core::port` on each call and cache nothing themselves.
 */
#include "game/opening/ports/OpeningPorts.h"

#include "core/Services.h"

namespace game::opening_ports {

CampaignPort& campaignPort() { return core::port<CampaignPort>(); }
LineUpPort& lineUpPort() { return core::port<LineUpPort>(); }

}  // namespace game::opening_ports
