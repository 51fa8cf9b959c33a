#pragma once
// The stand-in game server's fights. A fight record is built from the admitted role's
// line-up (its heroes and totems, with the attribute blocks of the role's record) and from
// monster design rows or another player's defence line-up; the stand-in issues it
// (PRCommonFightInfo), keeps it under its fight id and checks the client's end report
// (PQCommonFightClientEnd) by replaying the client's orders with the battle host, answering
// PRCommonFightClientEnd with the host's own result. A fight the server fights by itself
// (the arena's, the tree's) is played to its end by the same simulation.
//
// Everything that reads design rows or runs the battle needs a host root current: the
// stand-in's own (StandInTables::Use), never the client's.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "StandInTables.h"
#include "server/battle/HostEnv.h"
#include "support/StandInGameServer.h"
#include "trans/Catalogue.h"

namespace standin {

// Builds one fight record side by side. Sides are numbered from 1 and fighters from 1
// across the whole fight, in the order they are added, so every guid is unique.
class FightBuilder {
 public:
  explicit FightBuilder(std::uint32_t fightType) { record.fight_type = fightType; }

  // The role's side of a line-up: the heroes of its common roster and the totems it holds
  // that the entries name (an entry naming neither is skipped). A hero fights with the
  // block its level, star and quality give by the design rows (as the game server computes
  // it), or, for a hero without those rows, its block of the record (fightextable_map).
  // Empty when no hero of the role stands in the line-up.
  std::optional<trans::SFightPlayerInfo> roleSide(const trans::SUserData& user, std::uint32_t roleId,
                                                  const std::vector<trans::SUserFormation>& lineUp,
                                                  std::uint32_t camp);
  // The monster sides of a monster id: one side per line-up row its fight_monster names;
  // without those, the MonsterFightConf row of that index; without that, the monster alone
  // at the centre. Empty when the id names none of these.
  std::vector<trans::SFightPlayerInfo> monsterSides(double monsterId, std::uint32_t camp);

  // Adds the side (or sides); false when there was none to add.
  bool add(std::optional<trans::SFightPlayerInfo> side);
  bool add(std::vector<trans::SFightPlayerInfo> sides);

  trans::SFightRecord record;

 private:
  std::uint32_t nextSide_ = 1, nextFighter_ = 1;
};

// The role's line-up of the type, else its common line-up, else its first five heroes by
// guid (for a fight whose request names no line-up).
std::vector<trans::SUserFormation> attackLineUp(const trans::SUserData& user, std::uint32_t type);

// The own side's heroes that fell (hp 0 at the end), out of those it brought.
struct Losses {
  std::uint32_t fell = 0, brought = 0;
};
Losses lossesOf(const std::vector<trans::SFightPlayerSimple>& endSides, std::uint32_t camp);

// What a fight's checked end pays, decided when the check passes: the coins listed in the
// answer (the settlement pays them itself).
using FightSettle = std::function<std::vector<trans::S3UInt32>(const server::HostVerdict& verdict)>;

class FightBook {
 public:
  // Gives the record the next fight id and a fresh seed (a fight the server fights itself
  // is numbered so and not kept for a report).
  std::uint32_t number(trans::SFightRecord& record);
  // number, and keeps the record with its settlement for the client's report.
  std::uint32_t keep(trans::SFightRecord& record, FightSettle settle = {});
  // keep, then PRCommonFightInfo.
  std::uint32_t issue(testing_support::StandInGameServer& wire, trans::SFightRecord record, FightSettle settle = {});

  // The check of a report on the current host root: the host's result under the report's
  // fight id; an unknown fight fails. A fight is checked once: a passed check runs its
  // settlement and pays its coins, and the fight is no longer kept for a report.
  trans::PRCommonFightClientEnd check(const trans::PQCommonFightClientEnd& report);
  // Drops a kept fight (the client left it); false when none was kept.
  bool drop(std::uint32_t fightId);

  std::map<std::uint32_t, trans::SFightRecord> issued;
  std::map<std::uint32_t, std::vector<trans::S3UInt32>> coins;  // paid on a passed check
  std::map<std::uint32_t, FightSettle> settle;
  std::vector<trans::PQCommonFightClientEnd> reports;
  std::vector<trans::SCompressData> errorLogs;

 private:
  std::uint32_t nextId_ = 1;
  std::uint32_t seed_ = 20261229;
};

// The server's own fight on the current host root, played to the end with the automatic
// flags the client's controller gives a record of its type (both sides for the arena's),
// so that the client's play of the record is the same fight. The end as the arena's
// server end carries it: the record's sides, the orders, the winner.
trans::PRCommonFightServerEnd fightOut(const trans::SFightRecord& record);

// What a hero's block grows from.
struct HeroGrowth {
  std::uint32_t soldier_id = 0;
  std::uint16_t level = 0, star = 0, quality = 0;
  bool operator==(const HeroGrowth&) const = default;
};
// The role's common heroes by guid, kept before a request so that the blocks its answer
// changed can follow it.
using HeroRoster = std::map<std::uint32_t, HeroGrowth>;
HeroRoster commonRoster(const trans::SUserData& user);
// A hero's attributes reach the client only through their blocks: one PRFightExtAbleSet for
// every common hero added since `before`, or whose level, star or quality changed.
void sendChangedHeroBlocks(testing_support::StandInGameServer& wire, StandInTables& tables, const trans::SUserData& user,
                           const HeroRoster& before, const std::function<void(const std::string&)>& say);

// Answers PQCommonFightClientEnd (the check on the stand-in's own tables), PQFightErrorLog
// (kept), PQFormationSet (the line-up kept in the role's record for the fights that name
// none) and PQFightExtAbleList (the blocks of every unit of the kind, computed as a fight
// gives them to the unit); false for any other request.
bool answerFight(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, FightBook& book,
                 StandInTables& tables, trans::SUserData& user, const std::function<void(const std::string&)>& say);

}  // namespace standin
