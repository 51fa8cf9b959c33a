#pragma once
// GuildData: the mirror of the guild side of the game: list pages, summaries and panels
// of guilds, the own guild's members and applicants, the player's applications and
// invitations, other players' guild panels and the own guild's log grouped by day. It
// owns the guild request commands and the guild replies; the server decides every rule.
//
// Everything that came with a login empties at logout (guild and role ids differ between
// servers); read marks of the log stay with their day groups for the run.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

struct GuildPage {
  std::int64_t time = 0;  // server time of arrival
  std::uint32_t index = 0;
  std::vector<trans::SGuildSimple> list;
};

struct GuildDayGroup {
  std::int64_t time = 0;  // the day key
  std::vector<trans::SGuildLog> list;
  std::vector<std::uint32_t> read;  // entry times the log tab has shown
};

struct GuildPanelView {
  std::optional<trans::SGuildSimple> simple;
  std::optional<trans::SGuildInfo> info;
};

class GuildData {
 public:
  // A panel asked for is not asked again for this long unless it arrives.
  static constexpr std::int64_t kPanelTimeout = 10;
  // Players the server delays are asked again after a second, this many times at most.
  static constexpr double kDelayPause = 1.0;
  static constexpr int kDelayTries = 5;

  explicit GuildData(ReplyTable& call);
  ~GuildData();
  GuildData(const GuildData&) = delete;
  GuildData& operator=(const GuildData&) = delete;

  std::uint32_t guild_sum = 0;
  std::map<std::uint32_t, GuildPage> guildList;  // by page number + 1
  std::map<std::uint32_t, trans::SGuildSimple> simpleList;
  std::map<std::uint32_t, trans::SGuildInfo> infoList;
  std::map<std::uint32_t, std::vector<trans::SGuildMember>> memberList;
  std::vector<std::uint32_t> applyUsersList;
  std::vector<trans::SUserGuildPanel> userGuildPanelList;
  std::vector<std::uint32_t> applyList;
  std::map<std::uint32_t, std::uint32_t> inviteList;  // guild id to inviting role id
  std::vector<std::uint32_t> invitedFriendList;
  std::map<std::uint32_t, int> addFriendList;
  std::vector<trans::SGuildSimple> searchList;
  std::map<std::uint32_t, std::vector<trans::SGuildLog>> logList;
  std::map<std::uint32_t, std::vector<GuildDayGroup>> groupLogList;
  bool guildFlag = false;
  bool guildMemberInitFlag = false;
  bool guildApplyUsersInitFlag = false;
  bool unGuildInitFlag = false;
  // The emblem chosen in the create window, sent once the guild exists.
  std::uint32_t pendingImg = 0;
  // The creation stands on the session's ledger: its answer sends the emblem; its refusal
  // (these keys) or its own time-out forgets it.
  static constexpr const char* kFeature = "guild";
  static constexpr const char* kCreateRefusals[] = {"kErrGuildExist",     "kErrGuildNameEmpty",
                                                    "kErrGuildNameSpecial", "kErrGuildNameExist",
                                                    "kErrGuildData",      "kErrGuild",
                                                    "kErrCoinLack"};
  static constexpr double kCreateTimeout = 10;
  // The server variable of the contributions made today, which only the contributor is sent.
  static constexpr const char* kContributeTimesVar = "guild_contribute_times";
  static constexpr const char* kOverTimeText = "请求超时";

  std::uint32_t getGuildId() const;

  // --- requests once per login ------------------------------------------------------
  void init(std::optional<std::uint32_t> id = std::nullopt);
  void memberInit(std::optional<std::uint32_t> id = std::nullopt);
  void applyUsersInit();
  void logInit();
  void invitedFriendInit();
  void unGuildInit();
  void guildClear();
  void unGuildClear();
  void clear();

  // --- lookups ----------------------------------------------------------------------
  void checkList(std::uint32_t page, std::uint32_t count);
  std::pair<const GuildPage*, std::uint32_t> getGuildList(std::uint32_t page) const;
  const trans::SGuildSimple* getSimple(std::optional<std::uint32_t> id = std::nullopt) const;
  const trans::SGuildInfo* getInfo(std::optional<std::uint32_t> id = std::nullopt) const;
  std::optional<GuildPanelView> getGuildPanel(std::optional<std::uint32_t> id = std::nullopt);
  const std::vector<trans::SGuildMember>* getMemberList(
      std::optional<std::uint32_t> id = std::nullopt) const;
  // A cached user panel and its position; a miss asks for it (once per time-out).
  std::pair<const trans::SUserGuildPanel*, std::size_t> getUserPanel(std::uint32_t roleId);
  void askUserPanels(const std::vector<std::uint32_t>& ids);

  // --- writes from the replies ------------------------------------------------------
  void setGuildPanel(const trans::SGuildPanel& panel);
  void setSimple(const trans::SGuildSimple& simple);
  void setMebmerList(std::uint32_t guildId, std::vector<trans::SGuildMember> list);
  void setMember(std::uint32_t setType, const trans::SGuildMember& member);
  void updateList(const trans::PRGuildList& reply);
  void updateApplyList(std::vector<std::uint32_t> list);
  void setApply(std::uint32_t setType, std::uint32_t guildId);
  void updateInviteList(const std::vector<trans::S2UInt32>& pairs);
  void setInvite(const trans::S2UInt32& pair);
  void updateGuildApplyUsers(std::vector<std::uint32_t> list);
  void guildSetApply(std::uint32_t setType, std::uint32_t roleId);
  void updateUserPanelList(const std::vector<trans::SUserGuildPanel>& records);
  void updateLogList(std::vector<trans::SGuildLog> list);
  void setLog(const trans::SGuildLog& entry);
  void updateInvitedFriendList(std::vector<std::uint32_t> list);

 private:
  void onInOrOut(const trans::PRGuildInOrOut& r);
  void onSetJob(const trans::PRGuildSetJob& r);
  void onLevel(const trans::PRGuildLevel& r);
  void onUserPanels(const trans::PRUserGuildPanel& r);
  void fileLog(std::uint32_t guildId, const trans::SGuildLog& entry);
  void setGuildId(std::uint32_t id);
  void waitCreation();
  void sendPendingImg();

  std::map<std::uint32_t, std::int64_t> panelAsked_;  // role id to server time asked
  std::map<std::uint32_t, int> delayTries_;
  core::EventMgr::Handler onLogout_;
  core::EventMgr::Handler onLogo_;
};

GuildData& guildData();

}  // namespace game
