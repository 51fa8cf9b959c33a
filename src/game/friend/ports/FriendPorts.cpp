#include "game/friend/ports/FriendPorts.h"

#include "core/Services.h"

namespace game::ports {

FriendChatPort& friendChatPort() {
  return core::Services::current().installIfMissing<FriendChatPort, FriendChatPort>();
}

}  // namespace game::ports
