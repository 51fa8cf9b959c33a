/*
 * Adapts the device services and the platform SDK to the narrow ports that the account, quest and
 * resource code ask for. The adapters hold no state: each call looks up the current service and
 * forwards to it, so constructing them touches no service. provideDevicePorts hands them to the
 * service root, which owns them from then on.
 */
#include "app/DevicePorts.h"

#include <memory>

#include "core/Config.h"
#include "core/Services.h"
#include "game/player/ports/AccountPorts.h"
#include "game/task/ports/TaskPorts.h"
#include "manager/ports/NetInfo.h"
#include "platform/device/SystemServices.h"
#include "platform/sdk/PlatformSdk.h"

namespace app {

namespace {

// platformName() reads the configuration on each call, so it follows the platform record that
// Game::startGameFromBoot puts in place later.
class DeviceOfAccount final : public game::ports::AccountDevicePort {
 public:
  std::string pasteString() const override { return device::systemServices().PasteString(); }
  bool canOpenUrl() const override { return device::systemServices().hasOpenUrl(); }
  void openUrl(const std::string& address) override {
    auto& device = device::systemServices();
    // Checked here as well as in canOpenUrl(), so a call on a device that cannot open addresses
    // does nothing.
    if (device.hasOpenUrl()) device.open_url(address);
  }
  // The platform record's name ("IOS" on iOS, "desktop" here).
  std::string platformName() const override { return core::config().platform.get("name").stringOr(""); }
};

class SdkOfAccount final : public game::ports::AccountSdkPort {
 public:
  bool hasUserCenter() const override { return sdk::platformSdk().hasUserCenter(); }
  void userCenter() override {
    // Without a user centre the call does nothing; restorePay() follows the same pattern.
    if (sdk::platformSdk().hasUserCenter()) sdk::platformSdk().user_center();
  }
  bool hasRestorePay() const override { return sdk::platformSdk().hasRestorePay(); }
  void restorePay() override {
    if (sdk::platformSdk().hasRestorePay()) sdk::platformSdk().restore_pay();
  }
};

class DeviceShare final : public game::task_ports::TaskSharePort {
 public:
  bool havewechat() const override { return device::systemServices().havewechat(); }
  bool hasShare() const override { return device::systemServices().hasShare(); }
  void sendwechat(const std::string& address, const std::string& text, Done done) override {
    // The callback is moved on to the device service; nothing of it stays in the adapter.
    device::systemServices().sendwechat(address, text, std::move(done));
  }
};

class DeviceNetInfo final : public manager::ports::NetInfo {
 public:
  std::string net_info() const override {
    std::string text = device::systemServices().device_info().device_net_info;
    // Callers get a non-empty text even when the device reports no network.
    return text.empty() ? "unknown" : text;
  }
};

}  // namespace

// Game::loadPlatform calls this before core::Config exists, so the adapters' constructors must not
// read the configuration.
void provideDevicePorts(core::Services& root) {
  root.provide<game::ports::AccountDevicePort>(std::make_unique<DeviceOfAccount>());
  root.provide<game::ports::AccountSdkPort>(std::make_unique<SdkOfAccount>());
  root.provide<game::task_ports::TaskSharePort>(std::make_unique<DeviceShare>());
  root.provide<manager::ports::NetInfo>(std::make_unique<DeviceNetInfo>());
}

}  // namespace app
