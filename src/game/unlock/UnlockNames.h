#pragma once
// Names other code reaches the unlock popup by, and the commands an unlock row may end
// with. Both tables are fixed: the tutorial data and the design rows name them by text.
#include <array>
#include <string_view>

namespace game::unlock {

struct TutorialName {
  std::string_view window;   // the window the tutorial step waits for
  std::string_view control;  // the control it points at
  std::string_view handler;  // what a tap on it runs
};

inline constexpr std::array<TutorialName, 1> kTutorialNames{{
    {"OpenFuncUI", "btn_open", "onOpenClick"},
}};

// The command names an "Open" row's final command may run. The rows come from design
// data, so any other command is logged and skipped rather than run.
inline constexpr std::array<std::string_view, 6> kFinalCommands{{
    "ui show",
    "cmd main turn",
    "cmd turnto building",
    "ShowHomePage",
    "bubble show",
    "BuilderLayer showAll",
}};

// The bound command the line would run (its longest bound prefix of words), when that
// command is on the list above; empty otherwise.
std::string_view allowedFinalCommand(std::string_view line);

}  // namespace game::unlock
