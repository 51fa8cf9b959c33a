#pragma once
// err_system: the fatal session errors. Each shows a modal box whose one button ends
// the app; nothing else is tried.
#include <string>
#include <string_view>

#include "game/session/ErrorListeners.h"

namespace game {

// The fatal box: "[image=alert.png][font=ZH_10]" + text + "[btn=one]confirm.png", its
// button ending the app (`system.exit`).
std::string fatalBoxMarkup(std::string_view text);
void showFatalBox(std::string_view text);

class ErrSystem : private ErrorListeners {
 public:
  ErrSystem();
};

}  // namespace game
