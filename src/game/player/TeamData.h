#pragma once
// TeamData: the team record (`gameData.user.team`), avatars, renames, the forum address,
// the stamina-cap check of stamina items, and the device-wide local settings ("sound",
// "music", "strength_get", "activity", "store", "strength_full"; all on by default),
// stored as JSON under role 0 and key "team_setting". It is the sound manager's
// TeamSettings. Also the "team" and "user" commands and the team replies this slice owns.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/EventMgr.h"
#include "manager/ports/TeamSettings.h"
#include "platform/engine/Geometry.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class TeamData final : public manager::ports::TeamSettings {
 public:
  static constexpr int AVATAR_AVATAR = 1;
  static constexpr int AVATAR_SOLDIER = 2;
  static constexpr int AVATAR_CHENGJIU = 3;
  // Every window places the avatar this far above its frame's centre.
  static constexpr engine::Vec2 AVATAR_OFFSET{0, 14};
  static constexpr std::uint32_t kDefaultAvatarImage = 20001;
  static constexpr const char* kSettingKey = "team_setting";
  static constexpr const char* kTooMuchStrength = "[image=more.png][font=ZH_9]体力太多，先消耗一些吧";

  explicit TeamData(ReplyTable& call);
  ~TeamData() override;

  static trans::STeamInfo& getData();
  std::string getForumUrl() const;
  static std::uint32_t getChangeNameCount();
  static void addChangeNameCount();
  static std::uint32_t getChangeNameCost();

  static std::string getAvatarUrl(const server::AvatarRecord* row);
  static std::string getAvatarUrlById(std::uint32_t avatarId);
  static bool checkOwnAvatar(std::uint32_t avatarId);
  static void checkAvatar();
  static bool avatarSortFunc(const trans::S2UInt32& a, const trans::S2UInt32& b);
  // Whether stamina may be added now (item 60 and 61 are the stamina items).
  static bool checkCanAddStrength(std::optional<std::uint32_t> itemId = std::nullopt);

  bool getSettingValue(std::string_view key) const override;
  void setSettingValue(std::string_view key, bool value);

  bool forceRename = false;
  // Forum addresses by platform name; "default" is the game's own.
  std::map<std::string, std::string, std::less<>> FORUM_URLS;

 private:
  void loadSettings() const;
  std::string settingsJson() const;

  mutable std::map<std::string, bool, std::less<>> settings_;
  mutable bool hasInit_ = false;
  core::EventMgr::Handler check_;
};

TeamData& teamData();

}  // namespace game
