#pragma once
// What the mail model needs of the mail windows, which are not built yet: the new-mail
// effect (`NMailEffect`). The default does nothing; the mail windows provide the real one.
#include "trans/gen/Records.h"

namespace game::ports {

class MailEffectPort {
 public:
  virtual ~MailEffectPort() = default;
  // `NMailEffect.isRecMail` is set, then `NMailEffect.checkShowEffect` runs.
  virtual void setRecMail(bool) {}
  virtual void checkShowEffect() {}
};

MailEffectPort& mailEffectPort();

}  // namespace game::ports
