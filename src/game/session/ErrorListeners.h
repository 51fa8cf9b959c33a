#pragma once
// ErrorListeners: the listeners of one error-handler module, added at normal priority
// when the module loads and removed when its root goes.
#include <functional>
#include <string>

#include "core/EventMgr.h"

namespace game {

class ErrorListeners {
 public:
  ErrorListeners(const ErrorListeners&) = delete;
  ErrorListeners& operator=(const ErrorListeners&) = delete;

 protected:
  ErrorListeners() = default;
  ~ErrorListeners();
  // Adds the listeners at once.
  void listen(core::EventMgr::EventList list);
  static core::EventMgr::Handler handler(std::function<void()> fn);
  // A listener that shows the text as a floating red tip.
  static core::EventMgr::Handler redTip(const char* text);

 private:
  core::EventMgr::EventList list_;
};

}  // namespace game
