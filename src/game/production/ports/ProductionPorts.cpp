/*
 * Fetches the double-reward port from the core services at each call.
 */
#include "game/production/ports/ProductionPorts.h"

#include "core/Services.h"

namespace game::production::ports {

ActivityDoublePort& activityDoublePort() { return core::port<ActivityDoublePort>(); }

}  // namespace game::production::ports
