/*
 * Reaches the shared reply table through the service root and lists only names whose handler is
 * callable, as find does.
 */
#include "game/session/ReplyTable.h"

#include "core/Services.h"

namespace game {

ReplyTable& replyTable() {
  return core::use<ReplyTable>();
}

std::vector<std::string> ReplyTable::names() const {
  std::vector<std::string> out;
  out.reserve(call_.size());
  for (const auto& [name, handler] : call_) {
    if (handler) out.push_back(name);
  }
  return out;
}

}  // namespace game
