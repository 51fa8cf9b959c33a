/*
 * Forwards each accessor to core::port on every call and keeps no reference here, so callers need
 * not cache a port themselves.
 */
#include "game/soldier/ports/Neighbours.h"

#include "core/Services.h"

namespace game::soldier_ports {

FormationPort& formationPort() { return core::port<FormationPort>(); }
RoleTopPort& roleTopPort() { return core::port<RoleTopPort>(); }
CampaignPort& campaignPort() { return core::port<CampaignPort>(); }
ActivityPort& activityPort() { return core::port<ActivityPort>(); }
ModelPort& modelPort() { return core::port<ModelPort>(); }

}  // namespace game::soldier_ports
