#pragma once
// The game stand-in's guilds: the guilds of the data folder's "guilds.json" (summaries,
// info, members with their user panels, applicants and log), read on the first guild
// request after a login, and the admitted role's place among them. It answers the list
// pages, searches, summaries, panels, member lists, user panels, applications (with a
// guild's "auto_accept" the applicant joins at once), creation, posts, emblems, the
// player's applications and invitations, the applicants and the log. GuildMemberAnswers
// answers what changes a guild's members: approvals, quitting, kicks, jobs, contributions,
// level-ups and invitations.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

class StandInTables;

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
  // Demo players without a guild ("seekers"): the first applies to a guild the role founds.
  std::vector<std::uint32_t> seekers;
  std::vector<std::uint32_t> invited;  // friends the role invited to its guild
  std::uint32_t nextId = 9000;

  Guild* find(std::uint32_t id);
  static trans::SGuildMember* memberOf(Guild& g, std::uint32_t role);
  std::string nameOf(std::uint32_t role) const;
};

// True when the request was a guild request (answered).
bool answerGuild(const trans::AnyMessage& m, GuildWorld& world, const std::string& dataDir,
                 trans::SUserData& user, std::uint32_t role, testing_support::StandInGameServer& wire,
                 StandInTables& tables, std::uint32_t now, const std::function<void(const std::string&)>& say);

// The requests that change members (approve, quit, kick, setjob, contribute, levelup,
// invite, invited friends); true when answered. The world is loaded.
bool answerGuildMembers(const trans::AnyMessage& m, GuildWorld& world, trans::SUserData& user, std::uint32_t role,
                        testing_support::StandInGameServer& wire, StandInTables& tables, std::uint32_t now,
                        const std::function<void(const std::string&)>& say);

}  // namespace standin
