#pragma once
// err_item: red tips for item use and stamina errors.
#include "game/session/ErrorListeners.h"

namespace game {

class ErrItem : private ErrorListeners {
 public:
  ErrItem();
};

}  // namespace game
