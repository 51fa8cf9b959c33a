/*
 * Fetches each port from the current Services, installing the do-nothing base class as the default
 * when none is there.
 */
#include "game/friend/ports/FriendPorts.h"

#include "core/Services.h"
#include "game/friend/ports/ChatHostPort.h"

namespace game::ports {

FriendChatPort& friendChatPort() {
  return core::Services::current().installIfMissing<FriendChatPort, FriendChatPort>();
}

ChatHostPort& chatHostPort() {
  return core::Services::current().installIfMissing<ChatHostPort, ChatHostPort>();
}

}  // namespace game::ports
