#pragma once
// What the mail model needs of the mail windows, which are not built yet: the new-mail
// effect (`NMailEffect`). The default does nothing; the mail windows provide the real one.
#include "core/DefaultUse.h"
#include "trans/gen/Records.h"

namespace game::ports {

class MailEffectPort {
 public:
  virtual ~MailEffectPort() = default;
  // `NMailEffect.isRecMail` is set, then `NMailEffect.checkShowEffect` runs.
  virtual void setRecMail(bool) { GC_DEFAULT(); }
  virtual void checkShowEffect() { GC_DEFAULT(); }
};

MailEffectPort& mailEffectPort();

}  // namespace game::ports
