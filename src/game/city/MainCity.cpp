/*
 * Fetches the one MainCity from the services on every call.
 */
#include "game/city/MainCity.h"

#include "core/Services.h"

namespace game::city {

MainCity& mainCity() { return core::use<MainCity>(); }

}  // namespace game::city
