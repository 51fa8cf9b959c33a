/*
 * Hands out the campaign and panels ports, looked up anew on each call.
 */
#include "game/formation/ports/FormationPorts.h"

#include "core/Services.h"

namespace game::formation_ports {

CampaignPort& campaignPort() { return core::port<CampaignPort>(); }
PanelsPort& panelsPort() { return core::port<PanelsPort>(); }

}  // namespace game::formation_ports
