/*
 * Ties four session error names to handlers that raise a one-button box, and that button's
 * callback exits the app through the system services.
 */
#include "game/session/err_system.h"

#include "manager/MessageBoxes.h"
#include "platform/device/SystemServices.h"

namespace game {

std::string fatalBoxMarkup(std::string_view text) {
  return "[image=alert.png][font=ZH_10]" + std::string(text) + "[btn=one]confirm.png";
}

void showFatalBox(std::string_view text) {
  manager::messageBoxes().showMsgBox(fatalBoxMarkup(text), [] { device::systemServices().exit(); });
}

ErrSystem::ErrSystem() {
  // The handler keeps just the pointer, which stays valid because the texts passed below are
  // string literals.
  auto fatal = [](const char* text) { return handler([text] { showFatalBox(text); }); };
  listen({
      {"kErrSystemRemoteLogin", fatal("帐号异地登录!")},
      {"kErrSystemResend", fatal("重新连接请求数据失败, 请重新登录")},
      {"kErrSystemSession", fatal("用户登录信息已失效, 请重新登录!")},
      {"kErrSystemUnusualError", fatal("系统未知错误导致登录信息失效, 请重新登录")},
  });
}

}  // namespace game
