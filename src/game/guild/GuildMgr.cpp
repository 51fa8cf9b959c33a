/*
 * Answers the guild questions of windows and other features by reading the shared guildData()
 * model on each call, so results follow whatever the replies have filed there. No state is kept
 * here. Lookups that find nothing return null, nullopt, zero or a default. Several results point
 * into the model's own containers, so callers should look them up again after a reply instead of
 * storing them.
 */
#include "game/guild/GuildMgr.h"

#include <algorithm>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "trans/gen/Constants.h"

namespace game::GuildMgr {

std::optional<std::string> getGuildImg(std::uint32_t guildId, const trans::SGuildSimple* simple) {
  if (!simple) simple = guildData().getSimple(guildId);
  if (!simple) {
    // Id 0 means no guild, so nothing is requested for it. For other ids the caller gets nullopt
    // now and has to ask again once the summary has arrived.
    if (guildId != 0)
      core::command().run("guild simple", {core::Value(static_cast<std::int64_t>(guildId))});
    return std::nullopt;
  }
  return guild::emblemPath(simple->img);
}

bool checkInApply(std::uint32_t guildId) {
  const auto& list = guildData().applyList;
  return std::find(list.begin(), list.end(), guildId) != list.end();
}

const trans::SGuildMember* getMember(std::uint32_t roleId, std::optional<std::uint32_t> guildId) {
  const auto* list = guildData().getMemberList(guildId);
  if (!list) return nullptr;
  auto it = std::find_if(list->begin(), list->end(),
                         [&](const trans::SGuildMember& m) { return m.role_id == roleId; });
  // The pointer refers to an element of the member vector and dangles once that list is replaced,
  // grows or loses entries.
  return it == list->end() ? nullptr : &*it;
}

std::uint32_t getJob(std::uint32_t roleId, std::optional<std::uint32_t> guildId) {
  const auto* m = getMember(roleId, guildId);
  // A list not yet loaded and a role missing from it both read as the common job, so this cannot
  // serve as a membership test.
  return m ? m->job : trans::consts::kGuildJobCommon;
}

std::uint32_t getJobPepoleCount(std::uint32_t job) {
  const auto* list = guildData().getMemberList();
  if (!list) return 0;
  return static_cast<std::uint32_t>(std::count_if(
      list->begin(), list->end(), [&](const trans::SGuildMember& m) { return m.job == job; }));
}

std::pair<const trans::SUserGuildPanel*, std::size_t> getUserPanel(std::uint32_t roleId) {
  return guildData().getUserPanel(roleId);
}

const std::vector<trans::SGuildLog>* getGuildLog() {
  auto& d = guildData();
  const std::uint32_t g = d.getGuildId();
  auto it = d.logList.find(g);
  // Without a guild the answer is null even if a log were filed under id 0.
  return g == 0 || it == d.logList.end() ? nullptr : &it->second;
}

// Unlike the flat log, the groups are handed out mutable, so a caller's changes, such as to the
// read marks, land in the model itself.
std::vector<GuildDayGroup>* getGuildGroupLog() {
  auto& d = guildData();
  const std::uint32_t g = d.getGuildId();
  auto it = d.groupLogList.find(g);
  return g == 0 || it == d.groupLogList.end() ? nullptr : &it->second;
}

bool checkInInvitedFriend(std::uint32_t roleId) {
  const auto& list = guildData().invitedFriendList;
  return std::find(list.begin(), list.end(), roleId) != list.end();
}

std::optional<std::uint32_t> getInvitedFriendFromGuild(std::uint32_t guildId) {
  const auto& map = guildData().inviteList;
  auto it = map.find(guildId);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

bool isRedPoint() {
  const auto& d = guildData();
  // Applicants alone do not light the dot: the player must also be in a guild.
  return d.getGuildId() != 0 && !d.applyUsersList.empty();
}

std::string getErr(std::uint32_t code) {
  bool known = false;
  std::string text = guild::errText(code, &known);
  if (!known) core::logMgr().error("guild: no text for error code", static_cast<std::int64_t>(code));
  return text;
}

}  // namespace game::GuildMgr
