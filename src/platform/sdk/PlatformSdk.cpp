#include "platform/sdk/PlatformSdk.h"

#include "core/Services.h"
#include "core/TimerMgr.h"
#include "platform/device/Crypto.h"

namespace sdk {

namespace {

// The native side answers later than the call, on the main thread.
void later(std::function<void()> fn) {
  core::Services* root = core::Services::currentOrNull();
  if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) {
    timers->runNextFrameCall(std::move(fn));
  } else {
    fn();
  }
}

}  // namespace

PlatformSdk& platformSdk() {
  return core::use<PlatformSdk>();
}

std::string DesktopPlatformSdk::tokenFor(const std::string& account, const std::string& password) {
  return device::crypto::sha256Hex("desktop:" + account + ":" + password);
}

void DesktopPlatformSdk::init(InitCallback callback) {
  later([cb = std::move(callback)] {
    if (cb) cb("succeed");
  });
}

void DesktopPlatformSdk::login(const std::string& account, const std::string& password, LoginCallback callback) {
  if (account.empty()) {
    later([cb = std::move(callback)] {
      if (cb) cb("error_account", "", "", std::nullopt);
    });
    return;
  }
  loggedIn_ = true;
  later([cb = std::move(callback), account, token = tokenFor(account, password)] {
    if (cb) cb("succeed", account, token, std::nullopt);
  });
}

void DesktopPlatformSdk::login_custom(LoginCallback callback, const std::optional<std::string>&) {
  // The desktop has no login view of its own (its flags say so).
  later([cb = std::move(callback)] {
    if (cb) cb("error_unsupported", "", "", std::nullopt);
  });
}

void DesktopPlatformSdk::registerAccount(RegisterCallback callback, const std::string& account,
                                         const std::string& password) {
  later([cb = std::move(callback), account, password] {
    if (!cb) return;
    if (account.empty()) {
      cb("账号不能为空", "", "", "");
    } else {
      cb("succeed", account, account, password);
    }
  });
}

}  // namespace sdk
