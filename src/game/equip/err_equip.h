#pragma once
// err_equip: red tips for the equipment errors. The equipment replies carry their own
// error number and dispatch that number itself as the event name, so these listen on
// the numeric codes, not on key names; PRSystemErrCode, which dispatches key names,
// never reaches them.
#include <cstdint>

#include "game/session/ErrorListeners.h"

namespace game {

class ErrEquip : private ErrorListeners {
 public:
  ErrEquip();
  // The red tip a code shows, or none when nothing here listens to it.
  static const char* textOf(std::uint32_t code);
};

}  // namespace game
