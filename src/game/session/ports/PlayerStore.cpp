/*
 * Resolves the PlayerStore interface through core::use, so callers name no concrete class.
 */
#include "game/session/ports/PlayerStore.h"

#include "core/Services.h"

namespace game {

PlayerStore& playerStore() {
  return core::use<PlayerStore>();
}

}  // namespace game
