#include "ui/WindowCommands.h"

#include <map>
#include <string>
#include <vector>

#include "core/Services.h"

namespace ui {

namespace {
// The names each live instance bound, kept by the root with the command bus.
struct WindowCommandNames {
  std::map<const UIWindow*, std::vector<std::string>> byWindow;
};

WindowCommandNames& names() {
  core::Services& root = core::Services::current();
  if (auto* n = root.find<WindowCommandNames>()) return *n;
  return root.emplace<WindowCommandNames>();
}
}  // namespace

void bindWindowCommand(const UIWindow& window, std::string_view name, core::Command::Handler handler) {
  core::command().bind(name, std::move(handler));
  names().byWindow[&window].emplace_back(name);
}

void releaseWindowCommands(const UIWindow& window) {
  core::Services* root = core::Services::currentOrNull();
  auto* n = root ? root->find<WindowCommandNames>() : nullptr;
  if (!n) return;
  auto it = n->byWindow.find(&window);
  if (it == n->byWindow.end()) return;
  for (const std::string& name : it->second) core::command().unbind(name);
  n->byWindow.erase(it);
}

}  // namespace ui
