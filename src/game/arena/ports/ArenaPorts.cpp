/*
 * Both accessors look their port up through core::port on each call, keeping no reference.
 */
#include "game/arena/ports/ArenaPorts.h"

#include "core/Services.h"

namespace game::arena::ports {

ActivityPort& activityPort() { return core::port<ActivityPort>(); }
RankRoutePort& rankRoutePort() { return core::port<RankRoutePort>(); }

}  // namespace game::arena::ports
