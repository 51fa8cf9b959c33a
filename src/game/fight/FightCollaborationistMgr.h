#pragma once
// FightCollaborationistMgr: player entries the client builds itself from design rows
// (the opening show). A MonsterFightConf row becomes an entry of monsters (in the row's
// order) and totems, shaped as the server would send them.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/tables/BattleTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Records.h"

namespace game::fight {

class FightCollaborationistMgr {
 public:
  // The entry of the row starting at the guid, and the next free guid; nothing for a
  // missing row.
  static std::optional<std::pair<trans::SFightPlayerInfo, std::uint32_t>> createUser(double index,
                                                                                     std::uint32_t guid,
                                                                                     std::uint32_t camp);
  static trans::SFightSoldier createSoldier();
  static trans::SFightExtAble monsterToFightExt(const server::MonsterRecord& monster);
  static std::vector<trans::SFightSkill> getMonsterSkill(const server::MonsterRecord& monster);
  static std::vector<trans::SFightOdd> getMonsterOdd(const server::MonsterRecord& monster);
  static void getTotemFightInfo(const server::TotemRecord& totem, double wakeLevel, double speedLevel,
                                trans::SFightSoldier& unit);
  // "kind%p1%p2...": the kind and the numbers; nothing for fewer than two parts.
  static std::optional<std::pair<int, std::vector<double>>> ParsePositionParam(const std::string& text);
  static bool CheckTotemFormaitonAddPosition(double type, double totemStation, double station);
  static void getTotemFormationMonsterAddOdd(const server::MonsterFightConfRecord& row, double station,
                                             std::vector<trans::SFightOdd>& odds);
  // A status entry from an Odd row; nothing when the row is missing.
  static std::optional<trans::SFightOdd> oddEntry(double id, double level);
};

}  // namespace game::fight
