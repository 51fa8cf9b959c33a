/*
 * Binds handlers on the command bus and records their names for the destructor to unbind.
 */
#include "game/RequestCommands.h"

#include "core/Services.h"

namespace game {

void RequestCommands::bindHandler(const char* name, core::Command::Handler handler) {
  core::command().bind(name, std::move(handler));
  // Keeps the pointer, not the text: the name must outlive this object, as a string literal does.
  names_.push_back(name);
}

RequestCommands::~RequestCommands() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : names_) cmd->unbind(name);
  }
}

}  // namespace game
