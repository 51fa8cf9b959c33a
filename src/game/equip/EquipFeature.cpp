// Team equipment: the equipment model, its request commands and replies, the error
// listeners and the equipment windows. Stands behind the manager's worn-equipment port.
#include <memory>

#include "game/FeatureContext.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/equip/EquipmentData.h"
#include "game/equip/equipq.h"
#include "game/equip/err_equip.h"
#include "game/equip/rec_equip.h"
#include "game/equip/view/EquipmentUI.h"
#include "game/session/WaitedRequests.h"
#include "manager/ports/EquipmentTips.h"
#include "ui/UIClass.h"

namespace game {

// With the line-ups, after the heroes who wear it.
extern const int equipFeatureRank = 110;

namespace {

class BagWornEquipment final : public manager::ports::WornEquipment {
 public:
  std::vector<trans::SUserItem> wornEquipment() const override { return EquipmentData::getEquipmentList(); }
};

// A copy's equipment drop is shown beside the piece worn in its armour type and slot.
class CopyEquipment final : public copy_ports::CopyEquipPort {
 public:
  std::optional<trans::SUserItem> wornPiece(std::uint32_t equipType, std::uint32_t slot) const override {
    return equipmentData().getEquipmentForCondition(equipType, 0, slot);
  }
  std::uint32_t qualityCategory(std::uint32_t mainAttrFactor) const override {
    return EquipmentData::getEquipmentQuality(mainAttrFactor);
  }
};

}  // namespace

void registerEquipInduct();

void registerEquipFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  // The strengthening, the gems and the gem merges bring their failure in their reply's
  // `err`: the reply ends them either way, and the keys are theirs.
  using trans::AnyMessage;
  describePlain("equip", {
      {"PQEquipReplace", {"PREquipReplace"}, {"kErrItemGuidNotExist"}},
      {"PQEquipSelectSuit", {"PREquipSelectSuits"}, {"kErrEquipWrongType", "kErrEquipWrongData"}},
      {"PQEquipIntensify", {"PREquipIntensify"},
       {"kErrEquipWrongType", "kErrEquipWrongSubclass", "kErrEquipIntensifyFullLevel", "kErrEquipWrongIntensifyTimes", "kErrCoinLack"},
       false, [](const AnyMessage& asked, const AnyMessage& message) {
         const auto* q = asked.as<trans::PQEquipIntensify>();
         const auto* r = message.as<trans::PREquipIntensify>();
         return q && r && q->equip_type == r->equip_type && q->subclass == r->subclass;
       }},
      {"PQEquipStone", {"PREquipStone"},
       {"kErrEquipWrongType", "kErrEquipWrongSubclass", "kErrEquipWrongStoneIndex", "kErrEquipStoneIndexNotOpen",
        "kErrEquipWrongStoneType", "kErrItemGuidNotExist"},
       false, [](const AnyMessage& asked, const AnyMessage& message) {
         const auto* q = asked.as<trans::PQEquipStone>();
         const auto* r = message.as<trans::PREquipStone>();
         return q && r && q->equip_type == r->equip_type && q->subclass == r->subclass && q->index == r->index;
       }},
      {"PQEquipStoneMerge", {"PREquipStoneMerge"}, {"kErrEquipWrongData", "kErrItemDataNotExist", "kErrCoinLack"},
       false, [](const AnyMessage& asked, const AnyMessage& message) {
         const auto* q = asked.as<trans::PQEquipStoneMerge>();
         const auto* r = message.as<trans::PREquipStoneMerge>();
         return q && r && q->id == r->id;
       }},
      {"PQEquipStoneMergeAndInsert", {"PREquipStoneMerge"},
       {"kErrEquipWrongType", "kErrEquipWrongSubclass", "kErrEquipWrongStoneIndex", "kErrEquipWrongData",
        "kErrItemDataNotExist", "kErrCoinLack"},
       false, [](const AnyMessage& asked, const AnyMessage& message) {
         const auto* q = asked.as<trans::PQEquipStoneMergeAndInsert>();
         const auto* r = message.as<trans::PREquipStoneMerge>();
         return q && r && q->id == r->id;
       }},
  });
  // The craft: its command waits for it (EquipRequests).
  describeWaited("equip", {
      {"PQEquipMerge", {"PREquipMerge"},
       {"kErrEquipWrongType", "kErrEquipWrongSubclass", "kErrEquipWrongData", "kErrItemMergeLevel", "kErrItemDataNotExist", "kErrCoinLack"}},
  });
  ctx.emplace<EquipmentData>();
  ctx.emplace<EquipRequests>();
  ctx.emplace<RecEquip>(ctx.replies());
  ctx.emplace<ErrEquip>();
  ctx.root().provide<manager::ports::WornEquipment>(std::make_unique<BagWornEquipment>());
  ctx.root().provide<copy_ports::CopyEquipPort>(std::make_unique<CopyEquipment>());
  // A root without the window manager (model tests) registers no window.
  if (ctx.root().find<ui::UIClassRegistry>()) registerEquipWindows();
  registerEquipInduct();
}

}  // namespace game
