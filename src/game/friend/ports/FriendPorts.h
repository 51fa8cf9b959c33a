#pragma once
// What the friend model needs of chat and player reports, which are not built yet. The
// defaults do nothing; chat provides the real ones (root.provide).
#include <cstdint>

#include "core/DefaultUse.h"
#include "trans/gen/Records.h"

namespace game::ports {

// Chat (`ChatData.chatWithFriend`) and player reports (`ReportPostData.sendReportMessage`).
class FriendChatPort {
 public:
  virtual ~FriendChatPort() = default;
  // Opens the private conversation with the player.
  virtual void chatWithFriend(const trans::SUserFriend&) { GC_DEFAULT(); }
  // Reports the player.
  virtual void sendReportMessage(std::uint32_t /*roleId*/) { GC_DEFAULT(); }
};

FriendChatPort& friendChatPort();

}  // namespace game::ports
