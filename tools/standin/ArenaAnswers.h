#pragma once
// The game stand-in's arena: a ladder of robots (ids under 1000000) and real players read
// from the data folder's "arena.json", the admitted role's place on it (rank, best rank,
// counts, cooldown, records), and the answers to the arena's requests: the arena state,
// new opponents, rank lists, the own rank, records, the cooldown and its clearing, bought
// challenges, the real opponents' preload lists and panels. The challenges ("fight arena")
// and the replays of the records ("fight replay") are answerArenaFight's.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FightAnswers.h"
#include "StandInTables.h"
#include "core/Value.h"
#include "support/StandInGameServer.h"
#include "trans/Catalogue.h"

namespace standin {

struct ArenaLadder {
  std::vector<trans::SSingleArenaOpponent> ladder;  // by rank
  trans::SSingleArenaInfo own;                      // the admitted role's state
  std::uint32_t shift = 0;                          // which opponents a refresh offers
  // Defence line-ups by target id ("defence" of the file): a robot's entries name monster
  // rows, a real player's hero rows (at its team level); "robot" serves every robot
  // without one of its own.
  std::map<std::uint32_t, std::vector<trans::SUserFormation>> defence;
  std::vector<trans::SUserFormation> robotDefence;
  // The fights of this run's records, by fight id, for their replays.
  std::map<std::uint32_t, trans::SFightRecord> records;
  // The most a rank list answers at once.
  static constexpr std::uint32_t kPage = 100;
  static constexpr std::uint32_t kCooldown = 600;
  static constexpr std::uint32_t kClearGold = 50;
  static constexpr std::uint32_t kFreeChallenges = 5;  // without the Global rows
  static constexpr std::uint32_t kChallengesABuy = 3;
  static constexpr std::uint32_t kWinMedals = 20;
  static constexpr std::uint32_t kLossMedals = 10;
};

// Reads the ladder and the role's state (record times are seconds before now); an
// unreadable file gives an empty ladder and an unranked role.
ArenaLadder loadArena(const core::Value* file, std::uint32_t role, std::uint32_t now);

// True when the request was an arena request (answered, or refused with an error code).
bool answerArena(const trans::AnyMessage& m, ArenaLadder& arena, trans::SUserData& user,
                 testing_support::StandInGameServer& wire, std::uint32_t now,
                 const std::function<void(const std::string&)>& say);

// The arena's fights, fought to the end by the server with both sides automatic:
// - "fight arena" (PQFightSingleArenaApply): a challenge of a ladder entry
//   (kErrSingleArenaNotExist) out of the cooldown (kErrSingleArenaCD) while a challenge of
//   the day is left (kErrSingleArenaTimes), with the role's attack line-up (its common
//   line-up, else its first five heroes) against the target's defence (a robot's monsters,
//   fight type 5; a real player's heroes, type 6). The fight is answered whole
//   (PRCommonFightServerEnd with its orders and the medals), then the result
//   (PRSingleBattleReply): a win over a better rank swaps the two places, the best rank
//   follows; either way the challenge is counted, the cooldown starts, the medals are paid
//   (PRNotifyCoin) and a record kept with the fight for its replay.
// - "fight replay" (PQFightRecordGet): a record's fight of this run (PRFightRecordGet);
//   another is refused (kErrSingleArenaNotExist).
bool answerArenaFight(const trans::AnyMessage& m, ArenaLadder& arena, trans::SUserData& user, std::uint32_t role,
                      FightBook& fights, StandInTables& tables, testing_support::StandInGameServer& wire,
                      std::uint32_t now, const std::function<void(const std::string&)>& say);

}  // namespace standin
