/*
 * Looks the runner up through core::port on each call, caching nothing.
 */
#include "game/InductRunner.h"

#include "core/Services.h"

namespace game::guide {

InductRunner& inductRunner() { return core::port<InductRunner>(); }

}  // namespace game::guide
