/*
 * Hands out the tips service by interface, hiding the implementation behind it.
 */
#include "manager/FloatingTips.h"

#include "core/Services.h"

namespace manager {

FloatingTips& floatingTips() {
  return core::use<FloatingTips>();
}

}  // namespace manager
