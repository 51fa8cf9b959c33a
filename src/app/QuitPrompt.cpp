/*
 * Ties the back key and the "show_game_exit" command to one toggle, which opens the quit prompt or
 * answers an open one. The showing_ flag decides which; the toggle and the prompt's cancel
 * callback both clear it. The command and key handlers capture this, so the destructor takes both
 * off again.
 */
#include "app/QuitPrompt.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "manager/ActionMgr.h"
#include "manager/MsgBox.h"
#include "platform/device/SystemServices.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/sdk/PlatformSdk.h"

namespace app {

QuitPrompt::QuitPrompt() {
  core::command().bind("show_game_exit", [this](const core::Command::Args& args) {
    // Only the platform layer runs it with arguments; they are worth a look.
    if (!args.empty()) {
      std::vector<core::Value> line{core::Value("show_game_exit")};
      line.insert(line.end(), args.begin(), args.end());
      core::logMgr().write("error", line);
    }
    toggle();
    return core::Value();
  });
  keys_ = engine::EventListenerKeyboard::create();
  keys_->onKeyReleased = [this](engine::KeyCode key, engine::Event&) {
    if (key != engine::KeyCode::kBack) return;
    auto& platform = sdk::platformSdk();
    if (platform.hasOnExit()) {
      platform.onExit();
    } else {
      toggle();
    }
  };
  engine::director().getEventDispatcher().addEventListenerWithFixedPriority(keys_, -1);
}

QuitPrompt::~QuitPrompt() {
  core::Services* root = core::Services::currentOrNull();
  // The root or either service may be gone before this object, so each is looked up first and its
  // clean-up skipped when absent.
  if (root && root->find<engine::Director>()) engine::director().getEventDispatcher().removeEventListener(keys_);
  if (auto* commands = root ? root->find<core::Command>() : nullptr) commands->unbind("show_game_exit");
}

void QuitPrompt::toggle() {
  auto& boxes = manager::msgBox();
  if (showing_) {
    // Cleared before the click, so the next press opens a prompt again even when no window is left
    // to answer.
    showing_ = false;
    if (auto w = boxes.window(manager::MsgBox::QUIT_CONFIRM)) w->onButtonClick(false);
    return;
  }
  showing_ = true;
  manager::actionMgr().save("init", "按了返回键");
  boxes.showQuitConfirm(
      "是否退出游戏？",
      [] {
        manager::actionMgr().save("init", "手动退出游戏");
        device::systemServices().exit();
      },
      [this] { showing_ = false; });
}

}  // namespace app
