#pragma once
// GameStandIn: the game server stand-in over the test wire server (one client at a time).
// It admits a PQSystemLogin only with the role id and session that the account server
// stand-in issued (its issued-logins file), answers with PRSystemLogin and the role's
// record (PRUserData, from the profile file "roles.json" of its data folder names for the
// role), pings, the open time, the session check and PQVarSet (kept for the run). It
// ignores requests that do not carry the admitted role and session. One line per request
// (its name and what was done; never the session). Each feature's answers are a file of
// their own, tried in turn (see CMakeLists.txt):
// - TaskAnswers: the quest requests over the role's quests;
// - ArenaAnswers: the arena over "arena.json";
// - TotemTempleAnswers: totems and temple;
// - CopyAnswers: the campaign's "copy open";
// - CopyBossAnswers: the copy bosses' sweeps, resets and records;
// - TrialTombAnswers: the trials and the tomb;
// - ProductionAnswers: the production buildings' collections and speed-ups;
// - EquipAnswers: crafting, its batch buys and the gems;
// - PaperAnswers: the crafting professions;
// - SoldierAnswers: hero level-up, star-up, quality xp and steps, skill books, recruits;
// - AltarAnswers: the altar's info and draws (with the design tables of res/xls);
// - StoreAnswers: the shops' purchases, refreshes and log, and item sales;
// - AuctionAnswers: the auction house over "auction.json";
// - RankAnswers: the leaderboards over "ranks.json";
// - TreeAnswers: the world trees over "trees.json";
// - ChatAnswers: chat;
// - GuildAnswers, GuildMemberAnswers: the guilds over "guilds.json";
// - OpenTargetAnswers: the opening targets' claims and purchases (res/xls OpenTarget);
// - Purse: the coins and bag the answers pay from and into.
// - FightAnswers: the fights' records, the checks of the client's reports, server-fought fights.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "AltarAnswers.h"
#include "AuctionAnswers.h"
#include "ArenaAnswers.h"
#include "TreeAnswers.h"
#include "CopyBossAnswers.h"
#include "FightAnswers.h"
#include "TaskAnswers.h"
#include "ChatAnswers.h"
#include "GuildAnswers.h"
#include "OpenTargetAnswers.h"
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
  void poll() { wire_.poll(); }
  void pollFor(std::chrono::milliseconds limit) { wire_.pollFor(limit); }
  testing_support::StandInGameServer& wire() { return wire_; }

  std::uint32_t admittedRole() const { return role_; }
  const std::map<std::string, std::uint32_t>& vars() const { return vars_; }
  const ArenaLadder& arena() const { return arena_; }
  const trans::SUserData& user() const { return user_; }

 private:
  void onRequest(const trans::AnyMessage& m);
  void onLogin(const trans::PQSystemLogin& q);
  void say(const std::string& line) const {
    if (log_) log_("game " + line);
  }

  std::string dataDir_, issuedFile_;
  LogLine log_;
  testing_support::StandInGameServer wire_;
  std::uint32_t role_ = 0, session_ = 0;
  std::uint32_t openTime_ = 0;
  std::map<std::string, std::uint32_t> vars_;
  TaskBook tasks_;
  trans::SUserData user_;  // the admitted role's record as the answers change it
  ChatRoom chat_;
  ArenaLadder arena_;
  TreeWorld trees_;
  ResetPrices resetPrices_;
  StandInTables tables_;
  AltarBook altar_;
  GuildWorld guilds_;
  AuctionHouse auction_;
  FightBook fights_;  // the fights issued to the admitted role
};

}  // namespace standin
