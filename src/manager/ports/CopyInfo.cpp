/*
 * Gives callers the campaign port, resolved through the service registry.
 */
#include "manager/ports/CopyInfo.h"

#include "core/Services.h"

namespace manager::ports {

CopyInfo& copyInfo() {
  return core::use<CopyInfo>();
}

}  // namespace manager::ports
