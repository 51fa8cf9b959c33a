/*
 * Returns the installed mail effect port, installing the do-nothing one if missing.
 */
#include "game/mail/ports/MailPorts.h"

#include "core/Services.h"

namespace game::ports {

MailEffectPort& mailEffectPort() {
  return core::Services::current().installIfMissing<MailEffectPort, MailEffectPort>();
}

}  // namespace game::ports
