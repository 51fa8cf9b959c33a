/*
 * Hands out the equipment and picker ports from the current services, installing the do-nothing
 * default where none is present yet.
 */
#include "game/chat/ports/ChatNeighbours.h"

#include "core/Services.h"

namespace game::ports {

ChatEquipPort& chatEquipPort() {
  return core::Services::current().installIfMissing<ChatEquipPort, ChatEquipPort>();
}

}  // namespace game::ports

#include "game/chat/ports/ChatPickers.h"

namespace game::ports {

ChatPickerPort& chatPickerPort() {
  return core::Services::current().installIfMissing<ChatPickerPort, ChatPickerPort>();
}

}  // namespace game::ports
