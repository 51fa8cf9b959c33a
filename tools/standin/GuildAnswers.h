#pragma once
// The game stand-in's guilds: the guilds of the data folder's "guilds.json" (summaries,
// info, members with their user panels, applicants and log), read on the first guild
// request after a login, and the admitted role's place among them. It answers the list
// pages, searches, summaries, panels, member lists, user panels, applications (with a
// guild's "auto_accept" the applicant joins at once), creation, posts, emblems, the
// player's applications and invitations, the applicants and the log.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

struct GuildWorld {
  struct Guild {
    trans::SGuildSimple simple;
    trans::SGuildInfo info;
    std::vector<trans::SGuildMember> members;
    std::vector<std::uint32_t> applicants;
    std::vector<trans::SGuildLog> log;
    bool autoAccept = false;
  };
  std::uint32_t role = 0;  // whose world this is; another role reads the file again
  std::vector<Guild> guilds;  // in list order
  std::map<std::uint32_t, trans::SUserGuildPanel> panels;
  std::vector<std::uint32_t> applied;  // the admitted role's applications
  std::uint32_t nextId = 9000;
};

// True when the request was a guild request (answered).
bool answerGuild(const trans::AnyMessage& m, GuildWorld& world, const std::string& dataDir,
                 trans::SUserData& user, std::uint32_t role, testing_support::StandInGameServer& wire,
                 std::uint32_t now, const std::function<void(const std::string&)>& say);

}  // namespace standin
