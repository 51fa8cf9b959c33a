/*
 * Binds those of the three loading commands that are still free, turns their runs into plain
 * state, and unbinds its own on destruction. The handlers capture this, so they must not outlive
 * the object.
 */
#include "game/session/ports/LoadingCommands.h"

#include <algorithm>

#include "core/Command.h"
#include "core/Services.h"

namespace game {

namespace {
constexpr const char* kNames[] = {"loading fake percent", "loading disconnect show",
                                  "loading disconnect hide"};
}

LoadingCommands::LoadingCommands() {
  auto& cmd = core::command();
  // The real pre-load screen may have bound some already: this stands in for the rest.
  auto bind = [&](const char* name, core::Command::Handler h) {
    // A name bound elsewhere stays out of bound_, so the destructor cannot remove another owner's
    // binding.
    if (cmd.isBound(name)) return;
    cmd.bind(name, std::move(h));
    bound_.push_back(name);
  };
  bind(kNames[0], [this](const core::Command::Args& args) {
    runs.emplace_back(kNames[0]);
    const core::Value& p = args.empty() ? core::Value() : args[0];
    // A numeric argument may also lower the bar; without one, 95 plus the step of 9 is capped to
    // 100.
    percent = std::min(100.0, p.isNumber() ? p.asNumber() : percent + kFakeStep);
    return core::Value();
  });
  bind(kNames[1], [this](const core::Command::Args&) {
    runs.emplace_back(kNames[1]);
    disconnectShowing = true;
    return core::Value();
  });
  bind(kNames[2], [this](const core::Command::Args&) {
    runs.emplace_back(kNames[2]);
    disconnectShowing = false;
    return core::Value();
  });
}

LoadingCommands::~LoadingCommands() {
  // At teardown the services or the command registry may already be gone, and then there is
  // nothing to unbind.
  core::Services* root = core::Services::currentOrNull();
  if (core::Command* cmd = root ? root->find<core::Command>() : nullptr) {
    for (const char* n : bound_) cmd->unbind(n);
  }
}

}  // namespace game
