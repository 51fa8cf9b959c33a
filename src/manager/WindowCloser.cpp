/*
 * Resolves the shared window closer, and closes a name by moving it from the open set to the
 * removed list.
 */
#include "manager/WindowCloser.h"

#include "core/Services.h"

namespace manager {

WindowCloser& windowCloser() {
  return core::use<WindowCloser>();
}

bool OpenWindowList::removeWindowByName(std::string_view name, bool) {
  auto it = open_.find(std::string(name));
  if (it == open_.end()) return false;
  open_.erase(it);
  removed.emplace_back(name);
  return true;
}

}  // namespace manager
