#pragma once
// theFightList: every live fight under its fight id, and the battle offered by fight id
// to its two hosts. The client creates and removes its fight here and otherwise calls
// the fight object directly; the game server's host also replays a client's orders
// (addOrder, addEndSoldier, checkServer), runs fights by itself (autoFight), and saves
// and restores its live fights between calls (GetFightData, SetFightData).
//
// One instance per composition root (core::use<FightRegistry>(), theFightList()).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "server/battle/FightTypes.h"

namespace server {

class FightRegistry {
 public:
  // Creates a fight under the id (replacing any fight there), runs its initFight.
  CFightData& initFight(std::uint32_t fightId, const trans::SInteger& seed);
  void delFight(std::uint32_t fightId);
  CFightData* find(std::uint32_t fightId) const;
  std::size_t size() const { return fights_.size(); }

  // The operations below do nothing (and give the results named) for an unregistered id.
  void addFightUser(std::uint32_t fightId, const trans::SFightPlayerInfo& side);
  void setFightType(std::uint32_t fightId, std::uint32_t type);
  void autoFight(std::uint32_t fightId);
  std::optional<FightLogs> roundSkill(std::uint32_t fightId);
  std::optional<trans::SFightSkillObject> roundSkillSoldier(std::uint32_t fightId);
  bool checkEnd(std::uint32_t fightId) const;             // true
  std::uint32_t getWinCamp(std::uint32_t fightId) const;  // 0
  const std::map<std::uint32_t, trans::SFightEndInfo>* getFightEndInfo(
      std::uint32_t fightId) const;                                       // null
  std::uint32_t getRound(std::uint32_t fightId) const;                    // 0
  std::uint32_t getRoundOut(std::uint32_t fightId) const;                 // 0
  bool checkTotemSkill(std::uint32_t fightId, std::uint32_t guid) const;  // false
  std::optional<FightLogs> useTotemSkill(std::uint32_t fightId, std::uint32_t guid);
  void addOrder(std::uint32_t fightId, std::vector<trans::SFightOrder> orders);
  void addEndSoldier(std::uint32_t fightId, std::vector<trans::SFightPlayerSimple> sides);
  // The replay check: 0 when the host's replay of the client's orders ends with every
  // fighter at the hp the client reported, kErrFightCheck otherwise.
  std::optional<std::uint32_t> checkServer(std::uint32_t fightId);
  const std::vector<trans::SFightOrder>* getOrderList(std::uint32_t fightId) const;

  // Saving and restoring the live fights (the host does this between calls).
  std::map<std::uint32_t, trans::CFightData> GetFightData() const;
  void SetFightData(const std::map<std::uint32_t, trans::CFightData>* saved);

 private:
  std::map<std::uint32_t, std::unique_ptr<CFightData>> fights_;
};

FightRegistry& theFightList();

// The replay check on a fight already built from the fight record and seed, with the
// client's orders and end sides in its checkOrderList and soldierEndList.
std::uint32_t checkServer(CFightData& fight);

// Whether a recorded order, met where the fight's preview names previewGuid as the next
// actor, is a totem cast on request rather than that step (the check and the client's
// play of a record both ask it).
bool castOnRequest(CFightData& fight, const trans::SFightOrder& entry, std::uint32_t previewGuid);

// Whether the client's end sides name every fighter of the fight exactly once, each with
// the hp the fight gives it (no unknown, missing or repeated guid).
bool endSidesAgree(const CFightData& fight, const std::vector<trans::SFightPlayerSimple>& sides);

}  // namespace server
