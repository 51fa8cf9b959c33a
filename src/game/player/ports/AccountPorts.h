#pragma once
// What the account windows (settings, avatars, rename, gift code) need of neighbours that
// are not built yet, one small interface each; the defaults answer nothing, 0 or false and
// do nothing, and the neighbour's feature provides the real one (root.provide).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/DefaultUse.h"

namespace game::ports {

// The hero roster (`SoldierData.getCount`, `getTable`, `getSoldierBySId`), common heroes.
class HeroRosterPort {
 public:
  struct Hero {
    std::uint32_t soldier_id = 0;
    std::uint32_t quality = 0;
  };
  virtual ~HeroRosterPort() = default;
  virtual std::size_t getCount() const { GC_DEFAULT(); return 0; }
  virtual std::vector<Hero> getTable() const { GC_DEFAULT(); return {}; }
  virtual std::optional<Hero> getSoldierBySId(std::uint32_t) const { GC_DEFAULT(); return std::nullopt; }
};

// Totems (`TotemData.getCount`).
class TotemCountPort {
 public:
  virtual ~TotemCountPort() = default;
  virtual std::size_t getCount() const { GC_DEFAULT(); return 0; }
};

// Device services the windows use: the pasteboard (`system.PasteString`), opening a web
// address (`system.open_url`, which a device may lack) and the device's platform name
// ("IOS" on iOS).
class AccountDevicePort {
 public:
  virtual ~AccountDevicePort() = default;
  virtual std::string pasteString() const { GC_DEFAULT(); return {}; }
  virtual bool canOpenUrl() const { GC_DEFAULT(); return false; }
  virtual void openUrl(const std::string&) { GC_DEFAULT(); }
  virtual std::string platformName() const { GC_DEFAULT(); return {}; }
};

// The platform SDK's user centre (`inf.user_center`) and purchase restore
// (`inf.restore_pay`), each of which an SDK may lack.
class AccountSdkPort {
 public:
  virtual ~AccountSdkPort() = default;
  virtual bool hasUserCenter() const { GC_DEFAULT(); return false; }
  virtual void userCenter() { GC_DEFAULT(); }
  virtual bool hasRestorePay() const { GC_DEFAULT(); return false; }
  virtual void restorePay() { GC_DEFAULT(); }
};

HeroRosterPort& heroRosterPort();
TotemCountPort& totemCountPort();
AccountDevicePort& accountDevicePort();
AccountSdkPort& accountSdkPort();

}  // namespace game::ports
