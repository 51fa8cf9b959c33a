#pragma once
// EquipmentMadeUI: crafts the piece of the selected armour type, suit level and slot. The
// crafting view shows the worn piece, the recipe's materials and the price; with auto-buy
// on, missing materials are matched in the auction house, bought in one request and the
// piece crafted at once. The crafted piece waits in its own bag: the swap view then shows
// the worn piece beside it and the player keeps one of them. The craft waits on the
// session's ledger (game/session/WaitedRequests.h): its refusal or time-out gives the
// craft button back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/session/WaitedRequests.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class EquipmentMadeUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "EquipmentMadeUI";
  static inline const std::string kFolder = "image/ui/EquipmentUI/";
  static inline const std::string kLayout = kFolder + "EquipmentMadeUI.ExportJson";
  static inline const std::string kInfoLayout = kFolder + "EquipmentMadeInfo.ExportJson";
  static inline const std::string kComposeLayout = kFolder + "EquipmentMadeCompose.ExportJson";
  static inline const std::string kEffectFolder = "image/armature/ui/equipmentUI/";
  static inline const std::string kSuccessPicture = kFolder + "equipment_made_success.png";
  static inline const std::string kSound = "sound/ui/cast.mp3";

  const char* typeName() const override { return "EquipmentMadeUI"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;

  // Handlers (the tutorial calls onButtonTouch, getRightButton and rightButtonTouch).
  void onButtonTouch();
  void boxSelectTouch();
  void leftButtonTouch();
  void rightButtonTouch();
  engine::NodePtr getRightButton() const;

  void updateData();
  void updateDataInfo(const engine::NodePtr& panel, const std::optional<trans::SUserItem>& piece);
  void madeEquip();
  std::vector<trans::S3UInt32> checkMade() const;
  void sendMade();
  void questMatch();
  void updateMade();
  void updateReplace(std::int64_t isReplace);
  void updateBatchMatch(const trans::PRMarketBatchMatch& reply);
  void updateBatchBuy(const trans::PRMarketBatchBuy& reply);
  void showEffectMade();
  void showEffectSearch(const engine::NodePtr& cell);
  void removeAllSeachEffect();

  bool isMade = true;
  bool madeMatch = false;
  std::optional<std::vector<trans::SMarketMatch>> cargos;
  std::optional<core::TimerId> waitBuyId;

  engine::NodePtr leftItemViwe, rightItemViwe, madeItemView;
  std::array<bool, 2> buy{};  // the purchase marks of the material cells
  engine::NodePtr madeEffect;

  bool craftEnabled() const;

 private:
  void setCraftEnabled(bool on);
  engine::NodePtr madePart(std::string_view path) const;
  void stopWait();

  core::EventMgr::EventList events_;
  WaitedRequests::Id crafting_ = 0;  // the craft this window waits for
};

}  // namespace game
