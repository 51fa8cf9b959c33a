/*
 * Fetches the leaderboard port through core::port for the activity window.
 */
#include "game/activity/ports/ActivityPorts.h"

#include "core/Services.h"

namespace game::activity_ports {

ActivityBoardPort& activityBoardPort() { return core::port<ActivityBoardPort>(); }

}  // namespace game::activity_ports
