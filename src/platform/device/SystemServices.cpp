#include "platform/device/SystemServices.h"

#include "core/Services.h"

namespace device {

SystemServices& systemServices() {
  return core::use<SystemServices>();
}

}  // namespace device
