/*
 * Implements the desktop platform: account calls are answered from their own arguments, and a
 * payment becomes a signed order handed to the poster. Answers go through later(), so a caller
 * normally gets its callback on the next frame, after its own call has returned. The object keeps
 * little state: the login flag, the last role data, and the counter and salt behind the order ids.
 */
#include "platform/sdk/PlatformSdk.h"

#include <chrono>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "platform/device/Crypto.h"
#include "platform/sdk/PayOrder.h"

namespace sdk {

namespace {

// The native side answers later than the call, on the main thread.
void later(std::function<void()> fn) {
  // Without a timer manager the answer comes at once, inside the call, rather than being lost.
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

DesktopPlatformSdk::DesktopPlatformSdk(PayPost post) : post_(std::move(post)) {
  // Ids of orders of one run count up; the salt keeps them apart across runs.
  std::random_device random;
  // random_device gives 32 bits a draw, so two draws fill the 64-bit salt.
  orderSalt_ = (static_cast<std::uint64_t>(random()) << 32) ^ random();
}

std::string DesktopPlatformSdk::nextOrderId() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  // The first order of a run ends in "-1". With 13 digits of milliseconds and 16 of salt that
  // makes 37 characters, within the 64 that pay_order::validId() allows, and the characters used
  // are all ones it accepts.
  return fmt::format("desk-{}-{:016x}-{}", ms, orderSalt_, ++orders_);
}

void DesktopPlatformSdk::pay(double price, const std::string& product, const std::string& callbackUrl,
                             const std::string& extra) {
  auto& log = core::logMgr();
  const auto data = nlohmann::json::parse(extra, nullptr, false);
  // Extra data that is no JSON object takes the same way out as an object without "rid": both
  // leave the end iterator.
  const auto rid = data.is_object() ? data.find("rid") : data.end();
  if (rid == data.end() || !rid->is_number_unsigned() || rid->get<std::uint64_t>() == 0 ||
      rid->get<std::uint64_t>() > 0xFFFFFFFFu) {
    log.error("sdk: pay: the extra data names no role; nothing sent");
    return;
  }
  const core::Services* root = core::Services::currentOrNull();
  const core::Config* config = root ? root->find<core::Config>() : nullptr;
  const std::string key = config ? config->data.get("pay_key").stringOr("") : std::string();
  if (key.empty() || !post_ || callbackUrl.empty()) {
    log.error("sdk: pay: no pay key, no callback address or nowhere to post; nothing sent");
    return;
  }
  pay_order::Order order;
  // The id is drawn only after the checks have passed, so a refused payment uses up no number.
  order.id = nextOrderId();
  order.rid = static_cast<std::uint32_t>(rid->get<std::uint64_t>());
  order.product = product;
  order.price = price;
  order.extra = extra;
  post_(callbackUrl, pay_order::sealed(pay_order::payloadOf(order), key));
  log.info(fmt::format("sdk: stand-in payment, no money moved: order {} of role {}, {} for {} yuan, posted to {}",
                       order.id, order.rid, product, price, callbackUrl));
}

// Neither salt nor time goes in: the same account and password must give the same token at each
// login, or the comparison with the kept token would fail.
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
  // Set at the call, before the answer arrives; an empty account returns above and leaves the flag
  // as it was.
  loggedIn_ = true;
  // Account and token are captured by value, since the caller's strings may be gone by the next
  // frame.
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
      // Nothing is stored here: the account name comes back as both id and name, along with the
      // password given.
      cb("succeed", account, account, password);
    }
  });
}

}  // namespace sdk
