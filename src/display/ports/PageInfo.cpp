#include "display/ports/PageInfo.h"

#include "core/Services.h"

namespace display::ports {

const PageInfo& pageInfo() {
  static constexpr PageInfo kDefault{};  // constant, so no state outside the root
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* installed = root->find<PageInfo>()) return *installed;
  }
  return kDefault;
}

}  // namespace display::ports
