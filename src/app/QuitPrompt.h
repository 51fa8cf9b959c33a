#pragma once
// QuitPrompt: the back key and the quit prompt of the start-up. The back key (on release)
// calls the platform's own exit prompt when it has one, else toggles the prompt: the
// first press opens "是否退出游戏？", the next answers it as cancel. "show_game_exit" is
// the toggle for the platform layer.
#include <memory>

namespace engine {
class EventListenerKeyboard;
}

namespace app {

class QuitPrompt {
 public:
  QuitPrompt();  // binds "show_game_exit" and listens to the back key
  ~QuitPrompt();
  QuitPrompt(const QuitPrompt&) = delete;
  QuitPrompt& operator=(const QuitPrompt&) = delete;

  void toggle();
  bool showing() const { return showing_; }

 private:
  bool showing_ = false;
  std::shared_ptr<engine::EventListenerKeyboard> keys_;
};

}  // namespace app
