#pragma once
// err_trial: red tips for the trials' errors.
#include "game/error/ErrorListeners.h"

namespace game {

class ErrTrial : private ErrorListeners {
 public:
  ErrTrial();
};

}  // namespace game
