#include "platform/sdk/PlatformSdk.h"

#include "core/Services.h"

namespace sdk {

PlatformSdk& platformSdk() {
  return core::use<PlatformSdk>();
}

}  // namespace sdk
