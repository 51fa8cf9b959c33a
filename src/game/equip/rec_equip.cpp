#include "game/equip/rec_equip.h"

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/equip/EquipmentData.h"
#include "game/equip/err_equip.h"
#include "game/player/GameData.h"
#include "game/session/ReplyTable.h"
#include "game/session/WaitedRequests.h"
#include "game/player/ports/Neighbours.h"
#include "manager/FloatingTips.h"
#include "trans/AnyMessage.h"
#include "trans/Catalogue.h"

namespace game {

namespace {

namespace E = core::EventType;

// One suit level per armour type; anything longer is a bad reply.
constexpr std::size_t kSuitListCap = EquipmentData::kTypes;

void redText(const char* text) { manager::floatingTips().showError(text); }

void dispatch(const core::EventName& name, core::Value payload = {}) { core::eventMgr().dispatch(name, payload); }

}  // namespace

RecEquip::RecEquip(ReplyTable& call) {
  call.on<trans::PREquipMerge>(&RecEquip::onEquipMerge);
  call.on<trans::PREquipReplace>(&RecEquip::onEquipReplace);
  call.on<trans::PREquipSelectSuits>(&RecEquip::onEquipSelectSuits);
  call.on<trans::PREquipIntensify>(&RecEquip::onEquipIntensify);
  call.on<trans::PREquipStone>(&RecEquip::onEquipStone);
  call.on<trans::PREquipSubclass>(&RecEquip::onEquipSubclass);
  call.on<trans::PREquipStoneMerge>(&RecEquip::onEquipStoneMerge);
}

void RecEquip::onEquipMerge(const trans::PREquipMerge& r) {
  // The craft asked ends on the ledger; one whose wait ran out is crafted all the same,
  // and the crafting window, where open, shows it.
  if (!answerWaited(trans::AnyMessage(r)))
    core::logMgr().log("net", "PREquipMerge: no craft waited for it");
  dispatch(E::UserEquipMerge, std::int64_t{r.item.item_id});
}

void RecEquip::onEquipReplace(const trans::PREquipReplace& r) {
  dispatch(E::UserMergeReplace, std::int64_t{r.is_replace});
}

void RecEquip::onEquipSelectSuits(const trans::PREquipSelectSuits& r) {
  auto list = r.select_suits;
  if (list.size() > kSuitListCap) {
    core::logMgr().log("net", "PREquipSelectSuits: " + std::to_string(list.size()) + " suit levels, kept " +
                                  std::to_string(kSuitListCap));
    list.resize(kSuitListCap);
  }
  gameData().user.equip_suit_level = std::move(list);
  dispatch(E::UserItemUpdate);
}

void RecEquip::onEquipIntensify(const trans::PREquipIntensify& r) {
  if (r.err == 0) {
    dispatch(E::EquipIntensify, std::int64_t{r.times});
  } else if (r.err == trans::err::kErrCoinLack) {
    redText(kStoneLack);
  } else {
    dispatch(core::EventName(r.err));
  }
}

void RecEquip::onEquipStone(const trans::PREquipStone& r) {
  if (r.err == 0) {
    dispatch(E::EquipMosaic, std::int64_t{r.index});
  } else {
    dispatch(core::EventName(r.err));
  }
}

void RecEquip::onEquipSubclass(const trans::PREquipSubclass& r) {
  trans::SUserEquipSubclass record = r.subclass_info;
  if (record.equip_type < 1 || record.equip_type > EquipmentData::kTypes || record.subclass < 1 ||
      record.subclass > EquipmentData::kSlots) {
    // A bad reply is skipped on the network channel (a default record is no fault to report).
    core::logMgr().log("net", "PREquipSubclass: no slot " + std::to_string(record.subclass) + " of armour type " +
                                  std::to_string(record.equip_type) + "; skipped");
    return;
  }
  if (record.stones.size() > EquipmentData::kStoneSlots) record.stones.resize(EquipmentData::kStoneSlots);
  EquipmentData::updateEquipmentSubclassData(record);
  dispatch(E::UserSoldierEquipExt);
}

void RecEquip::onEquipStoneMerge(const trans::PREquipStoneMerge& r) {
  if (r.err > 0) {
    dispatch(core::EventName(r.err));
    // A refusal with a text of its own has shown it; this one is for a failed chance.
    if (!ErrEquip::textOf(r.err)) redText(kMergeFailed);
  } else {
    ports::effectsPort().showSuccess(kMergeDone);
  }
  dispatch(E::UerEquipStoneMergeAndInsert);
}

}  // namespace game
