/*
 * Applies the server's hero and fight-ability replies to the shared player data. The constructor
 * registers one handler per reply type; each handler changes the data or opens a result window
 * first and then dispatches events, so listeners read the new state. Ability replies also
 * recompute the player's fight value from the common line-up before their event goes out.
 */
#include "game/soldier/rec_soldier.h"

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/Patch.h"
#include "game/player/UserData.h"
#include "game/session/ReplyTable.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/ports/Neighbours.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

// May be null when no sound manager is registered, so callers test the result.
manager::SoundMgr* sounds() { return core::Services::current().find<manager::SoundMgr>(); }

}  // namespace

// The handlers are static, so the registrations hold no pointer to this object.
RecSoldier::RecSoldier(ReplyTable& call) {
  call.on<trans::PRSoldierList>(&onSoldierList);
  call.on<trans::PRSoldierSet>(&onSoldierSet);
  call.on<trans::PRSoldierRecruit>(&onSoldierRecruit);
  call.on<trans::PRSoldierEquipExt>(&onSoldierEquipExt);
  call.on<trans::PRFightExtAbleList>(&onFightExtAbleList);
  call.on<trans::PRFightExtAbleSet>(&onFightExtAbleSet);
}

// Replaces the whole table of that type: heroes absent from the reply disappear from it.
void RecSoldier::onSoldierList(const trans::PRSoldierList& r) {
  SoldierData::getTable(r.soldier_type) = r.soldier_map;
  core::eventMgr().dispatch(ET::UserSoldierUpdate);
  core::eventMgr().dispatch(ET::tombUiUpdata);
}

void RecSoldier::onSoldierSet(const trans::PRSoldierSet& r) {
  const trans::SUserSoldier& hero = r.soldier;
  // Only a common hero that arrives joins the line-up by itself.
  const bool firstHero = r.set_type == c::kObjectAdd && hero.soldier_type == c::kSoldierTypeCommon &&
                         (hero.guid == 1 || hero.guid == 2) && !SoldierData::getSoldier(hero.guid);
  // firstHero must be computed before this change, since it asks whether the guid is still
  // unknown; afterwards an added hero would already be found.
  changeMap(SoldierData::getTable(hero.soldier_type), hero.guid, r.set_type, hero);

  if (r.set_path == c::kPathSoldierLvUp) {
    if (auto* s = sounds()) s->playUI("ui_rolelevelup");
    // Without a remembered need the top bar's counter is left alone.
    if (auto need = soldierData().lvUpNeed) soldier_ports::roleTopPort().reduceValue("con_solution", *need);
    core::eventMgr().dispatch(ET::SoldierLevelUp, std::int64_t{hero.level});
  }
  if (r.set_path == c::kPathSoldierQualityUp) SoldierData::showStepSuccessUI(hero);
  if (r.set_path == c::kPathSoldierStarUp) {
    if (auto* s = sounds()) s->playSoldierTalk(std::to_string(hero.soldier_id));
    // The window has to be shown before getWindow can find it and hand it the hero; if it is
    // absent or is no HeroResultTarget, the data step is skipped.
    core::command().run("ui show", {core::Value("SoldierStarUpSuccess"),
                                    core::Value(std::int64_t{manager::SPECIAL})});
    if (auto* pop = core::Services::current().find<manager::PopMgr>()) {
      if (auto* w = dynamic_cast<HeroResultTarget*>(pop->getWindow("SoldierStarUpSuccess").get()))
        w->setData(hero);
    }
  }
  core::eventMgr().dispatch(ET::UserSoldierUpdate);
  // Runs after the table holds the hero and its update event has gone out, so the line-up refers
  // to a known guid.
  if (firstHero)
    soldier_ports::formationPort().upByGuid(c::kFormationTypeCommon, hero.guid, c::kAttrSoldier, true);
  core::eventMgr().dispatch(ET::UserCopyUpdate);
}

// An unknown recruit id opens no window, but both events still go out.
void RecSoldier::onSoldierRecruit(const trans::PRSoldierRecruit& r) {
  // Recruit rows count from 1: id 0 names none.
  if (auto row = r.id != 0 ? server::findSoldierRecruit(r.id) : nullptr) {
    const auto hero = static_cast<std::uint32_t>(row->soldier_id.value_or(0));
    auto* pop = core::Services::current().find<manager::PopMgr>();
    // With the roster open, the top bar is hidden first and the callback shows it again; otherwise
    // nothing was hidden and the callback is empty.
    if (pop && pop->getWindow("SoldierUI")) {
      soldier_ports::roleTopPort().setVisible(false);
      SoldierData::soldierGetUI([] { soldier_ports::roleTopPort().setVisible(true); }, hero);
    } else {
      SoldierData::soldierGetUI({}, hero);
    }
  }
  core::eventMgr().dispatch(ET::UserSoldierUpdate);
  core::eventMgr().dispatch(ET::UserSoldierRecruit);
}

void RecSoldier::onSoldierEquipExt(const trans::PRSoldierEquipExt& r) {
  // A second reply for the same key overwrites the earlier ability record.
  soldierData().equipExt_map.insert_or_assign(r.soldier.second, r.able);
  core::eventMgr().dispatch(ET::UserSoldierEquipExt);
}

void RecSoldier::onFightExtAbleList(const trans::PRFightExtAbleList& r) {
  gameData().user.fightextable_map[r.attr] = r.fightextable_list;
  updateFightValue();
  core::eventMgr().dispatch(ET::UserFightExtAbleUpdate);
}

// Changes a single entry matched by guid, where the list reply replaces all entries of an attr.
// Indexing the map creates an empty list for an attr not seen before.
void RecSoldier::onFightExtAbleSet(const trans::PRFightExtAbleSet& r) {
  const trans::SFightExtAbleInfo& e = r.fightextable;
  changeArrayByValue(gameData().user.fightextable_map[e.attr], &trans::SFightExtAbleInfo::guid,
                     r.set_type, e, e.guid);
  updateFightValue();
  core::eventMgr().dispatch(ET::UserFightExtAbleUpdate);
}

void RecSoldier::updateFightValue() {
  auto lineUp = soldier_ports::formationPort().commonLineUp();
  // An unknown line-up keeps the current fight value, while a known but empty one sets it to 0.
  if (!lineUp) return;
  double sum = 0;
  for (const auto& [guid, attr] : *lineUp) sum += SoldierData::getFightValue(guid, attr);
  // The sum is a double, so it can pass the 32-bit range; capping it first keeps the cast defined,
  // and 5000000000 becomes 4294967295.
  UserData::updateFightValue(static_cast<std::uint32_t>(std::min(sum, 4294967295.0)));
}

}  // namespace game
