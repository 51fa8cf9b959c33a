#pragma once
// What the friend and mail panels need of the chat window that hosts them as its friend
// tab ("cont_haoyou") and mail tab ("cont_mail"), which is not built yet. The default
// hosts nothing: no tab area, and closing its detail panel does nothing.
#include <cstdint>
#include <optional>

#include "core/DefaultUse.h"
#include "platform/engine/Node.h"

namespace game::ports {

class ChatHostPort {
 public:
  virtual ~ChatHostPort() = default;
  // The node the shown tab's panel goes into; none while no chat window shows.
  virtual engine::NodePtr tabArea() { GC_DEFAULT(); return nullptr; }
  // The chat window's own detail panel for a player; none closes it.
  virtual void addFriendDetail(std::optional<std::uint32_t> /*roleId*/) { GC_DEFAULT(); }
};

ChatHostPort& chatHostPort();

}  // namespace game::ports
