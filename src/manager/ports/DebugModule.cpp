#include "manager/ports/DebugModule.h"

#include "core/Services.h"

namespace manager::ports {

DebugModule& debugModule() {
  if (auto* m = core::Services::current().find<DebugModule>()) return *m;
  // Stateless: sharing one across roots keeps nothing between tests.
  static NoDebugModule none;
  return none;
}

}  // namespace manager::ports
