#include "server/battle/FightRegistry.h"

#include <set>

#include "core/Services.h"

namespace server {

FightRegistry& theFightList() {
  return core::use<FightRegistry>();
}

CFightData& FightRegistry::initFight(std::uint32_t fightId, const trans::SInteger& seed) {
  // A fight started again under its id is the same object set up anew: its lists and
  // buffers keep their storage (a host replaying a batch starts one fight after another).
  std::unique_ptr<CFightData>& fight = fights_[fightId];
  if (!fight) fight = std::make_unique<CFightData>();
  fight->fight_id = fightId;
  fight->initFight(seed);
  return *fight;
}

void FightRegistry::delFight(std::uint32_t fightId) {
  fights_.erase(fightId);
}

CFightData* FightRegistry::find(std::uint32_t fightId) const {
  auto it = fights_.find(fightId);
  return it == fights_.end() ? nullptr : it->second.get();
}

void FightRegistry::addFightUser(std::uint32_t fightId, const trans::SFightPlayerInfo& side) {
  if (CFightData* f = find(fightId)) f->addFightUser(side);
}

void FightRegistry::setFightType(std::uint32_t fightId, std::uint32_t type) {
  if (CFightData* f = find(fightId)) f->setFightType(type);
}

void FightRegistry::autoFight(std::uint32_t fightId) {
  if (CFightData* f = find(fightId)) f->autoFight();
}

std::optional<FightLogs> FightRegistry::roundSkill(std::uint32_t fightId) {
  if (CFightData* f = find(fightId)) return f->roundSkill();
  return std::nullopt;
}

std::optional<trans::SFightSkillObject> FightRegistry::roundSkillSoldier(std::uint32_t fightId) {
  if (CFightData* f = find(fightId)) return f->roundSkillSoldier();
  return std::nullopt;
}

bool FightRegistry::checkEnd(std::uint32_t fightId) const {
  CFightData* f = find(fightId);
  return f ? f->checkEnd() : true;
}

std::uint32_t FightRegistry::getWinCamp(std::uint32_t fightId) const {
  CFightData* f = find(fightId);
  return f ? f->getWinCamp() : 0;
}

const std::map<std::uint32_t, trans::SFightEndInfo>* FightRegistry::getFightEndInfo(
    std::uint32_t fightId) const {
  CFightData* f = find(fightId);
  return f ? &f->fightEndInfo : nullptr;
}

std::uint32_t FightRegistry::getRound(std::uint32_t fightId) const {
  CFightData* f = find(fightId);
  return f ? f->round : 0;
}

std::uint32_t FightRegistry::getRoundOut(std::uint32_t fightId) const {
  CFightData* f = find(fightId);
  return f && f->getRound() >= f->getFightMaxRound() ? 1 : 0;
}

bool FightRegistry::checkTotemSkill(std::uint32_t fightId, std::uint32_t guid) const {
  CFightData* f = find(fightId);
  SFightSoldier* s = f ? f->findSoldier(guid) : nullptr;
  return s && s->checkTotemSkill();
}

std::optional<FightLogs> FightRegistry::useTotemSkill(std::uint32_t fightId, std::uint32_t guid) {
  CFightData* f = find(fightId);
  SFightSoldier* s = f ? f->findSoldier(guid) : nullptr;
  if (!s) return std::nullopt;
  return f->useTotemSkill(*s);
}

void FightRegistry::addOrder(std::uint32_t fightId, std::vector<trans::SFightOrder> orders) {
  if (CFightData* f = find(fightId)) f->checkOrderList = std::move(orders);
}

void FightRegistry::addEndSoldier(std::uint32_t fightId,
                                  std::vector<trans::SFightPlayerSimple> sides) {
  if (CFightData* f = find(fightId)) f->soldierEndList = std::move(sides);
}

std::optional<std::uint32_t> FightRegistry::checkServer(std::uint32_t fightId) {
  if (CFightData* f = find(fightId)) return server::checkServer(*f);
  return std::nullopt;
}

const std::vector<trans::SFightOrder>* FightRegistry::getOrderList(std::uint32_t fightId) const {
  CFightData* f = find(fightId);
  return f ? &f->orderList : nullptr;
}

std::map<std::uint32_t, trans::CFightData> FightRegistry::GetFightData() const {
  std::map<std::uint32_t, trans::CFightData> r;
  for (const auto& [id, f] : fights_) r.emplace(id, f->toRecord());
  return r;
}

void FightRegistry::SetFightData(const std::map<std::uint32_t, trans::CFightData>* saved) {
  if (!saved) return;
  for (const auto& [key, rec] : *saved) {
    (void)key;
    std::unique_ptr<CFightData> f = CFightData::fromRecord(rec);
    std::uint32_t id = f->fight_id;
    fights_[id] = std::move(f);
  }
}

// ---------------------------------------------------------------------------------------
// The replay check.

bool endSidesAgree(const CFightData& fight, const std::vector<trans::SFightPlayerSimple>& sides) {
  std::map<std::uint32_t, std::uint32_t> reported;  // guid -> hp
  for (const trans::SFightPlayerSimple& s : sides)
    for (const trans::SFightSoldierSimple& f : s.soldier_list)
      if (!reported.emplace(f.guid, f.hp).second) return false;  // a guid named twice
  std::size_t compared = 0;
  std::set<std::uint32_t> seen;
  for (const SideRef& s : fight.userList) {
    for (const SoldierRef& f : s->soldier_list) {
      auto it = reported.find(f->guid);
      if (it == reported.end() || it->second != f->hp) return false;  // missing or differs
      if (seen.insert(f->guid).second) ++compared;
    }
  }
  // Every reported guid must be a fighter of the fight; an empty report never agrees.
  return compared > 0 && compared == reported.size();
}

bool castOnRequest(CFightData& fight, const trans::SFightOrder& entry, std::uint32_t previewGuid) {
  if (entry.guid != previewGuid) return true;
  // A totem of a side in manual play takes no turn of its own (its turn gives no order),
  // so an order naming it is a cast on request, even when the preview, made before the
  // side left automatic play, named that totem. A round-start entry (guid 0) names no
  // fighter, whatever guid the sides' entries carry.
  if (entry.guid == 0) return false;
  SFightSoldier* f = fight.findSoldier(entry.guid);
  SFightPlayerInfo* side = f && f->isTotem() ? f->side() : nullptr;
  return side && side->isAutoFight == 0;
}

std::uint32_t checkServer(CFightData& fight) {
  fight.flog("checkServer");
  std::size_t pos = 0;
  std::uint32_t previewGuid = 0;
  // A step right after a preview, with nothing changed in between, takes the preview's
  // turn; a switch of automatic play changes what the turn would be.
  CFightData::PreviewedTurn next;
  auto preview = [&fight, &next] {
    trans::SFightSkillObject p;
    next = fight.roundSkillSoldierUnread(p);
    return p.order.guid;
  };
  while (!fight.checkEnd() && fight.round <= fight.getFightMaxRound()) {
    if (pos >= fight.checkOrderList.size()) return trans::err::kErrFightCheck;
    trans::SFightOrder entry = fight.checkOrderList[pos];
    if (entry.guid == tc::kFightRoundAuto) {
      fight.setAutoFight(entry.order_id, entry.order_level);
      next = {};
    } else if (castOnRequest(fight, entry, previewGuid)) {
      fight.flog("client", entry.guid, "server", previewGuid);
      SFightSoldier* totem = fight.findSoldier(entry.guid);
      if (!totem || !totem->isTotem() || !totem->checkTotemSkill())
        return trans::err::kErrFightCheck;
      fight.useTotemSkill(*totem);
      previewGuid = preview();
    } else {
      fight.roundSkillUnread(next);
      previewGuid = preview();
    }
    ++pos;
  }
  return endSidesAgree(fight, fight.soldierEndList) ? 0 : trans::err::kErrFightCheck;
}

}  // namespace server
