/*
 * Resolves the network description port through `core::use` at each call.
 */
#include "manager/ports/NetInfo.h"

#include "core/Services.h"

namespace manager::ports {

NetInfo& netInfo() {
  return core::use<NetInfo>();
}

}  // namespace manager::ports
