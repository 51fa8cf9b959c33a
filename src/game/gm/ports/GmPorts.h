#pragma once
// What the game masters' tools need of the tutorial, which is not built yet: switching
// tutorial starts off. The default does nothing.
#include "core/DefaultUse.h"

namespace game::ports {

class GmTutorialPort {
 public:
  virtual ~GmTutorialPort() = default;
  virtual void setOpen(bool /*open*/) { GC_DEFAULT(); }
};

GmTutorialPort& gmTutorialPort();

}  // namespace game::ports
