#pragma once
// What the account windows (settings, avatars, rename, gift code) need of neighbours that
// are not built yet, one small interface each; the defaults answer nothing, 0 or false and
// do nothing, and the neighbour's feature provides the real one (root.provide).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::ports {

// The hero roster (`SoldierData.getCount`, `getTable`, `getSoldierBySId`), common heroes.
class HeroRosterPort {
 public:
  struct Hero {
    std::uint32_t soldier_id = 0;
    std::uint32_t quality = 0;
  };
  virtual ~HeroRosterPort() = default;
  virtual std::size_t getCount() const { return 0; }
  virtual std::vector<Hero> getTable() const { return {}; }
  virtual std::optional<Hero> getSoldierBySId(std::uint32_t) const { return std::nullopt; }
};

// Totems (`TotemData.getCount`).
class TotemCountPort {
 public:
  virtual ~TotemCountPort() = default;
  virtual std::size_t getCount() const { return 0; }
};

// Device services the windows use: the pasteboard (`system.PasteString`), opening a web
// address (`system.open_url`, which a device may lack) and the device's platform name
// ("IOS" on iOS).
class AccountDevicePort {
 public:
  virtual ~AccountDevicePort() = default;
  virtual std::string pasteString() const { return {}; }
  virtual bool canOpenUrl() const { return false; }
  virtual void openUrl(const std::string&) {}
  virtual std::string platformName() const { return {}; }
};

// The platform SDK's user centre (`inf.user_center`) and purchase restore
// (`inf.restore_pay`), each of which an SDK may lack.
class AccountSdkPort {
 public:
  virtual ~AccountSdkPort() = default;
  virtual bool hasUserCenter() const { return false; }
  virtual void userCenter() {}
  virtual bool hasRestorePay() const { return false; }
  virtual void restorePay() {}
};

HeroRosterPort& heroRosterPort();
TotemCountPort& totemCountPort();
AccountDevicePort& accountDevicePort();
AccountSdkPort& accountSdkPort();

}  // namespace game::ports
