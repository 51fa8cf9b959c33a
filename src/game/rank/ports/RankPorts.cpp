/*
 * Asks core::port for the activity port on each call and keeps no copy.
 */
#include "game/rank/ports/RankPorts.h"

#include "core/Services.h"

namespace game::rank::ports {

ActivityRankPort& activityRankPort() { return core::port<ActivityRankPort>(); }

}  // namespace game::rank::ports
