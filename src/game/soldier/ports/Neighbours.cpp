#include "game/soldier/ports/Neighbours.h"

#include "core/Services.h"

namespace game::soldier_ports {

namespace {
template <class I>
I& port() {
  return core::Services::current().installIfMissing<I, I>();
}
}  // namespace

FormationPort& formationPort() { return port<FormationPort>(); }
RoleTopPort& roleTopPort() { return port<RoleTopPort>(); }
CampaignPort& campaignPort() { return port<CampaignPort>(); }
ActivityPort& activityPort() { return port<ActivityPort>(); }
ModelPort& modelPort() { return port<ModelPort>(); }

}  // namespace game::soldier_ports
