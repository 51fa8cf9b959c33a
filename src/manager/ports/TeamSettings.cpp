/*
 * Answers settings from memory and resolves their port through `core::use`.
 */
#include "manager/ports/TeamSettings.h"

#include "core/Services.h"

namespace manager::ports {

TeamSettings& teamSettings() {
  return core::use<TeamSettings>();
}

bool MemoryTeamSettings::getSettingValue(std::string_view key) const {
  auto it = values_.find(key);
  // A missing key short-circuits to true, so only a stored false turns a setting off.
  return it == values_.end() || it->second;
}

}  // namespace manager::ports
