#pragma once
// GuildMgr: what the guild windows, the city and the world tree ask of the guild model:
// members and jobs, the red dot, error texts and emblem paths.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/guild/GuildData.h"
#include "game/guild/GuildRules.h"

namespace game::GuildMgr {

inline constexpr const char* prePath = guild::kPrePath;
inline constexpr std::uint32_t guildDefault = guild::kGuildDefault;

// The emblem of a guild; with no summary at hand it asks for one and gives none.
std::optional<std::string> getGuildImg(std::uint32_t guildId,
                                       const trans::SGuildSimple* simple = nullptr);
bool checkInApply(std::uint32_t guildId);
const trans::SGuildMember* getMember(std::uint32_t roleId,
                                     std::optional<std::uint32_t> guildId = std::nullopt);
std::uint32_t getJob(std::uint32_t roleId, std::optional<std::uint32_t> guildId = std::nullopt);
std::uint32_t getJobPepoleCount(std::uint32_t job);
std::pair<const trans::SUserGuildPanel*, std::size_t> getUserPanel(std::uint32_t roleId);
const std::vector<trans::SGuildLog>* getGuildLog();
std::vector<GuildDayGroup>* getGuildGroupLog();
bool checkInInvitedFriend(std::uint32_t roleId);
std::optional<std::uint32_t> getInvitedFriendFromGuild(std::uint32_t guildId);
bool isRedPoint();
// Unknown codes read "操作失败" and are logged.
std::string getErr(std::uint32_t code);

}  // namespace game::GuildMgr
