#pragma once
// err_trial: red tips for the trials' errors.
#include "game/session/ErrorListeners.h"

namespace game {

class ErrTrial : private ErrorListeners {
 public:
  ErrTrial();
};

}  // namespace game
