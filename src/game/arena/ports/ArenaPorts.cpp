#include "game/arena/ports/ArenaPorts.h"

#include "core/Services.h"

namespace game::arena::ports {

ActivityPort& activityPort() { return core::port<ActivityPort>(); }

}  // namespace game::arena::ports
