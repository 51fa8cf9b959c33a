/*
 * Resolves the DeviceLog interface through core::use, so callers name no concrete class.
 */
#include "game/session/ports/DeviceLog.h"

#include "core/Services.h"

namespace game {

DeviceLog& deviceLog() {
  return core::use<DeviceLog>();
}

}  // namespace game
