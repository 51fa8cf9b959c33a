#pragma once
// The game stand-in's guilds: the guilds of the data folder's "guilds.json" (summaries,
// info, members with their user panels, applicants and log), read on the first guild
// request, shared by every admitted role. What changes a guild reaches its members that
// are online on their own connections (new members, jobs, contributions, levels, log,
// posts, emblems), an application reaches the guild's master and vice masters, and an
// approval, refusal, invitation or kick reaches the player it is about. It answers the list
// pages, searches, summaries, panels, member lists, user panels, applications (with a
// guild's "auto_accept", or to a guild that invited the player, the applicant joins at
// once), creation, posts, emblems, the
// player's applications and invitations, the applicants and the log. GuildMemberAnswers
// answers what changes a guild's members: approvals, quitting, kicks, jobs, contributions,
// level-ups and invitations.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Constants.h"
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
  // The other players online, as the server knows them; empty hooks: nobody else.
  struct Online {
    std::function<std::optional<testing_support::StandInGameServer::Connection>(std::uint32_t role)> connection;
    std::function<trans::SUserData*(std::uint32_t role)> record;
  };
  bool loaded = false;
  std::vector<Guild> guilds;  // in list order
  std::map<std::uint32_t, trans::SUserGuildPanel> panels;
  std::map<std::uint32_t, std::vector<std::uint32_t>> applied;  // by role: its applications
  // Demo players without a guild ("seekers"): the first applies to a guild the role founds.
  std::vector<std::uint32_t> seekers;
  std::map<std::uint32_t, std::vector<std::uint32_t>> invited;  // by role: friends it invited
  std::map<std::uint32_t, std::vector<trans::S2UInt32>> invitations;  // by invitee: {inviter, guild}
  std::uint32_t nextId = 9000;
  Online online;

  Guild* find(std::uint32_t id);
  // The record of an online role (the requester's own is the one the answers get).
  trans::SUserData* recordOf(std::uint32_t role) const { return online.record ? online.record(role) : nullptr; }
  // Sends to a role: the requester on its own connection, another role on its connection
  // when it is online (else nothing).
  template <trans::IsRecord T>
  void push(testing_support::StandInGameServer& wire, std::uint32_t requester, std::uint32_t to, T message) const {
    if (to == requester) {
      wire.sendOrdered(std::move(message));
    } else if (online.connection) {
      if (auto c = online.connection(to)) wire.sendOrderedTo(*c, std::move(message));
    }
  }
  // To every member of the guild that is online, the requester among them.
  template <trans::IsRecord T>
  void pushToGuild(testing_support::StandInGameServer& wire, std::uint32_t requester, const Guild& g,
                   const T& message) const {
    for (const auto& m : g.members) push(wire, requester, m.role_id, message);
  }
  // To the members that may approve applications (master and vice masters).
  template <trans::IsRecord T>
  void pushToApprovers(testing_support::StandInGameServer& wire, std::uint32_t requester, const Guild& g,
                       const T& message) const;
  static trans::SGuildMember* memberOf(Guild& g, std::uint32_t role);
  // The guild keeps its last kGuildLogMax entries.
  static const trans::SGuildLog& keepLog(Guild& g, std::uint32_t type, std::uint32_t now, std::string params);
  // The role's applications and invitations end (it found or joined a guild); the guilds
  // it applied to hear of it.
  void leaveApplications(testing_support::StandInGameServer& wire, std::uint32_t requester, std::uint32_t role);
  // The role joins: it hears PRGuildInOrOut, the other members the new member and the
  // log entry. The record is the role's when it is online.
  void join(Guild& g, std::uint32_t role, std::uint32_t now, testing_support::StandInGameServer& wire,
            std::uint32_t requester, trans::SUserData* record);
  std::string nameOf(std::uint32_t role) const;
};

template <trans::IsRecord T>
void GuildWorld::pushToApprovers(testing_support::StandInGameServer& wire, std::uint32_t requester, const Guild& g,
                                 const T& message) const {
  for (const auto& m : g.members)
    if (m.job >= trans::consts::kGuildJobVice) push(wire, requester, m.role_id, message);
}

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
