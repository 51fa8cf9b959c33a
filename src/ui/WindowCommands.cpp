#include "ui/WindowCommands.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Assert.h"
#include "core/Services.h"

namespace ui {

namespace {
// The names each live instance bound, kept by the root with the command bus. An instance
// is known by itself, not by its address: the address of one that went may be the next
// one's.
struct WindowCommandNames {
  std::map<std::weak_ptr<const engine::Node>, std::vector<std::string>, std::owner_less<>> byWindow;
};

WindowCommandNames& names() {
  core::Services& root = core::Services::current();
  if (auto* n = root.find<WindowCommandNames>()) return *n;
  return root.emplace<WindowCommandNames>();
}

// An instance that went without being released takes its names with it.
void forgetGoneWindows(WindowCommandNames& n) {
  for (auto it = n.byWindow.begin(); it != n.byWindow.end();) {
    if (!it->first.expired()) {
      ++it;
      continue;
    }
    for (const std::string& name : it->second) core::command().unbind(name);
    it = n.byWindow.erase(it);
  }
}
}  // namespace

void bindWindowCommand(const UIWindow& window, std::string_view name, core::Command::Handler handler) {
  std::weak_ptr<const engine::Node> self = window.weak_from_this();
  core::gcAssert(!self.expired(), "bindWindowCommand: the window is not held by a shared pointer");
  auto& n = names();
  forgetGoneWindows(n);
  auto& bound = n.byWindow[self];
  // A window kept between showings binds again from its onShow: the same instance's name.
  if (std::find(bound.begin(), bound.end(), name) != bound.end()) {
    core::command().rebind(name, std::move(handler));
    return;
  }
  core::command().bind(name, std::move(handler));
  bound.emplace_back(name);
}

void releaseWindowCommands(const UIWindow& window) {
  core::Services* root = core::Services::currentOrNull();
  auto* n = root ? root->find<WindowCommandNames>() : nullptr;
  if (!n) return;
  auto it = n->byWindow.find(window.weak_from_this());
  if (it == n->byWindow.end()) return;
  for (const std::string& name : it->second) core::command().unbind(name);
  n->byWindow.erase(it);
}

}  // namespace ui
