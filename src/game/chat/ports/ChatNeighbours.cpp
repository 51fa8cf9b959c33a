#include "game/chat/ports/ChatNeighbours.h"

#include "core/Services.h"

namespace game::ports {

ChatEquipPort& chatEquipPort() {
  return core::Services::current().installIfMissing<ChatEquipPort, ChatEquipPort>();
}

}  // namespace game::ports
