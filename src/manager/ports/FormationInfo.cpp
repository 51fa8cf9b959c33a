/*
 * Resolves the line-up port through `core::use` at each call, caching nothing.
 */
#include "manager/ports/FormationInfo.h"

#include "core/Services.h"

namespace manager::ports {

FormationInfo& formationInfo() {
  return core::use<FormationInfo>();
}

}  // namespace manager::ports
