#pragma once
// Commands a window instance answers for its own life. A window binds them with
// bindWindowCommand (when it is built or shown); the window manager lets them go when it
// releases the instance, so the next instance of the class binds them again
// (core::Command::bind refuses a name that is still bound).
#include <string_view>

#include "core/Command.h"
#include "ui/UIClass.h"

namespace ui {

void bindWindowCommand(const UIWindow& window, std::string_view name, core::Command::Handler handler);
// Unbinds every command the instance bound with bindWindowCommand.
void releaseWindowCommands(const UIWindow& window);

}  // namespace ui
