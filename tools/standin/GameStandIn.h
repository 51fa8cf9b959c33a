#pragma once
// GameStandIn: the game server stand-in over the test wire server, for several players at
// once. It admits a PQSystemLogin only with the role id and session that the account
// server stand-in issued (its issued-logins file), answers with PRSystemLogin and the
// role's record (PRUserData, from the profile file "roles.json" of its data folder names
// for the role), pings, the open time, the session check and PQVarSet (kept for the
// session); the presence and action-trail uploads are taken without a reply. Each admitted connection has a session of its own (the role, its record as
// the answers change it, vars, quests, altar, arena place); the world (chat room, guilds,
// trees, auction house, tables) is shared, and answers may reach another online role's
// connection (chat lines, guild pushes). A request is answered against its connection's
// session; one that does not carry that session's role and session is ignored. A login
// of a role already online elsewhere closes the old connection. A lost connection ends
// its session (the log says so); the same client's next request on a new connection,
// with that role and session, resumes it. One line per request (its name and what was
// done; never the session). Each feature's answers are a file of their own, tried in
// turn (see CMakeLists.txt):
// - TaskAnswers: the quest requests over the role's quests;
// - ArenaAnswers: the arena over "arena.json";
// - TotemTempleAnswers: totems and temple;
// - CopyAnswers: the campaign's "copy open";
// - CopyWalkAnswers: the walk's refresh, steps and close;
// - CopyBossAnswers: the copy bosses' sweeps, resets and records;
// - CopyBossFightAnswers: the boss dialog's fights and their checked reports;
// - TrialTombAnswers: the trials and the tomb;
// - ProductionAnswers: the production buildings' collections and speed-ups;
// - EquipAnswers: crafting, its batch buys and the gems;
// - PaperAnswers: the crafting professions;
// - SoldierAnswers: hero level-up, star-up, quality xp and steps, skill books, recruits;
// - AltarAnswers: the altar's info and draws (with the design tables of res/xls);
// - StoreAnswers: the shops' purchases, refreshes and log, and item sales;
// - AuctionAnswers: the auction house over "auction.json";
//   (its batch match and purchase are tried before the crafting answers);
// - RankAnswers: the leaderboards over "ranks.json";
// - TreeAnswers: the world trees over "trees.json";
// - ChatAnswers: chat;
// - GuildAnswers, GuildMemberAnswers: the guilds over "guilds.json";
// - OpenTargetAnswers: the opening targets' claims and purchases (res/xls OpenTarget);
// - PayAnswers: the recharges the account stand-in's pay callback took (its paid-orders
//   file beside the issued logins), credited as the stand-in polls;
// - VipAnswers: the weekly VIP packs (res/xls VipTimeLimitShop);
// - Purse: the coins and bag the answers pay from and into.
// - FightAnswers: the fights' records, the checks of the client's reports, server-fought
//   fights, the units' attribute blocks (PQFightExtAbleList), and after every request a
//   PRFightExtAbleSet for each hero it added or grew.
// - FriendAnswers: the friends over "friends.json" (relations, requests, gifts and their limits).
// Before them all, RequestFaults carries out a refusal or a loss a test ordered.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "AltarAnswers.h"
#include "AuctionAnswers.h"
#include "ArenaAnswers.h"
#include "TreeAnswers.h"
#include "CopyBossAnswers.h"
#include "FightAnswers.h"
#include "FriendAnswers.h"
#include "TaskAnswers.h"
#include "ChatAnswers.h"
#include "GuildAnswers.h"
#include "MailAnswers.h"
#include "OpenTargetAnswers.h"
#include "PayAnswers.h"
#include "RequestFaults.h"
#include "StandInTables.h"
#include "support/StandInGameServer.h"

namespace standin {

class GameStandIn {
 public:
  using LogLine = std::function<void(const std::string& line)>;
  // The demo server opened two days before the stand-in started, at 10:00 local time, so
  // the sign-in and the opening targets stand on their third day.
  static std::uint32_t openTimeFor(std::int64_t startSeconds);

  GameStandIn(std::string dataDir, std::string issuedFile, LogLine log = {}, std::uint16_t port = 0);
  std::uint16_t port() const { return wire_.port(); }
  std::uint32_t openTime() const { return openTime_; }
  void poll() {
    wire_.poll();
    creditPaid();
  }
  void pollFor(std::chrono::milliseconds limit) {
    wire_.pollFor(limit);
    creditPaid();
  }
  testing_support::StandInGameServer& wire() { return wire_; }
  // Refusals and losses a test orders for the next request of a kind (RequestFaults.h);
  // they are carried out before any answer is tried, once the request's session is known.
  RequestFaults& faults() { return faults_; }
  // The requests faults() held reach the answers now, in the order they came (at most
  // `count` of them, the oldest); one held to be refused is refused.
  void letThrough(std::size_t count = SIZE_MAX);

  using Connection = testing_support::StandInGameServer::Connection;
  // One admitted player: what the answers keep per role.
  struct Session {
    Connection connection = 0;
    std::uint32_t role = 0, session = 0;
    trans::SUserData user;  // the role's record as the answers change it
    std::map<std::string, std::uint32_t> vars;
    TaskBook tasks;
    AltarBook altar;
    ArenaLadder arena;
    ChatRoom::Player seat;  // its place in the chat room while its connection is lost
    FightBook fights;       // the fights issued to it
    std::uint32_t activityAnchor = 0;  // its clock at the session's first activity request
  };

  // The role of the newest admitted session (0 when none), and its vars.
  std::uint32_t admittedRole() const;
  const std::map<std::string, std::uint32_t>& vars() const;
  // The admitted roles, by connection.
  std::vector<std::uint32_t> admittedRoles() const;
  const Session* sessionOf(std::uint32_t role) const;
  // The newest admitted session's arena place and record (tests read them).
  const ArenaLadder& arena() const;
  const trans::SUserData& user() const;

 private:
  void onRequest(const trans::AnyMessage& m);
  void onLogin(const trans::PQSystemLogin& q);
  void creditPaid();  // PayAnswers.cpp
  void onClosed(Connection c);
  Session* sessionFor(Connection c, const trans::SMsgHead* head);
  std::optional<Connection> connectionOf(std::uint32_t role) const;
  MailPost mailPost();  // the mail box's reach into the other roles
  void say(const std::string& line) const {
    if (log_) log_("game " + line);
  }

  std::string dataDir_, issuedFile_;
  LogLine log_;
  testing_support::StandInGameServer wire_;
  std::uint32_t openTime_ = 0;
  std::map<Connection, Session> sessions_;  // the admitted connections
  std::map<std::uint32_t, Session> lost_;   // by role: sessions whose connection went
  const std::map<std::string, std::uint32_t> noVars_;
  const ArenaLadder noArena_{};
  const trans::SUserData noUser_{};
  ChatRoom chat_;
  TreeWorld trees_;
  ResetPrices resetPrices_;
  StandInTables tables_;
  GuildWorld guilds_;
  AuctionHouse auction_;
  PayDesk pay_;
  FriendWorld friends_;
  RequestFaults faults_;
};

}  // namespace standin
