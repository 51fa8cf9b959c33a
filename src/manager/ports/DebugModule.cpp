#include "manager/ports/DebugModule.h"

#include "core/DefaultUse.h"
#include "core/Services.h"

namespace manager::ports {

DebugModule& debugModule() {
  if (auto* m = core::Services::current().find<DebugModule>()) return *m;
  // Stateless: sharing one across roots keeps nothing between tests.
  static NoDebugModule none;
  return none;
}

void NoDebugModule::clear_ccobj_log() {
  GC_DEFAULT();
}
void NoDebugModule::start_ccobj_log() {
  GC_DEFAULT();
}
void NoDebugModule::stop_ccobj_log() {
  GC_DEFAULT();
}
std::vector<std::string> NoDebugModule::get_ccobj_log() const {
  GC_DEFAULT();
  return {};
}

}  // namespace manager::ports
