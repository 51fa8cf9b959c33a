#pragma once
// What the sound manager needs of the team record: the player's local settings "music"
// and "sound" (`TeamData.getSettingValue`). Every setting is on until set otherwise.
// MemoryTeamSettings keeps them in memory until the team record installs its own.
#include <map>
#include <string>
#include <string_view>

namespace manager::ports {

class TeamSettings {
 public:
  virtual ~TeamSettings() = default;
  virtual bool getSettingValue(std::string_view key) const = 0;
};

class MemoryTeamSettings final : public TeamSettings {
 public:
  bool getSettingValue(std::string_view key) const override;
  void setSettingValue(std::string_view key, bool on) { values_[std::string(key)] = on; }

 private:
  std::map<std::string, bool, std::less<>> values_;
};

TeamSettings& teamSettings();

}  // namespace manager::ports
