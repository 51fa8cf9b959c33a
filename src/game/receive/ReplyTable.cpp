/*
 * Gives access to the reply table held by the core services.
 */
#include "game/receive/ReplyTable.h"

#include "core/Services.h"

namespace game {

ReplyTable& replyTable() {
  return core::use<ReplyTable>();
}

}  // namespace game
