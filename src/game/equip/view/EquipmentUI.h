#pragma once
// EquipmentUI: the equipment window. Left: four armour-type tabs, four suit-level tabs and
// the six slot tiles of the chosen suit. Right: one panel by mode: info (suit totals,
// score, set bonuses, "use this suit"), strengthen (raise a slot) and inlay (gems in the
// slot's gem slots). All state is the equipment model's shared selection; the window
// reads it, writes it and runs the "equip" commands.
//
// EquipmentTips: the read-only overview of another player's suit (the model's tip suit).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "game/player/view/BagItem.h"
#include "platform/engine/Node.h"
#include "ui/UIClass.h"

namespace game {

class EquipmentUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "EquipmentUI";
  static inline const std::string kFolder = "image/ui/EquipmentUI/";
  static inline const std::string kLayout = kFolder + "EquipmentUI.ExportJson";
  static inline const std::string kInfoLayout = kFolder + "EquipmentInfo.ExportJson";
  static inline const std::string kSelectLayout = kFolder + "EquipmentSelect.ExportJson";
  static inline const std::string kStrengLayout = kFolder + "EquipmentStreng.ExportJson";
  static inline const std::string kMosaicLayout = kFolder + "EquipmentMosaic.ExportJson";
  static inline const std::string kNumberLayout = kFolder + "Equipment_number.ExportJson";
  static inline const std::string kEffectFolder = "image/armature/ui/equipmentUI/";
  static inline const std::string kOwner = "equipmentUI";
  static constexpr const char* kNoMosaic = "40级开启镶嵌功能";
  static constexpr const char* kFullLevel = "强化等级已达上限";
  static constexpr int kRows = 14;
  // The set lines: full (6 of 6) and not yet.
  static constexpr engine::Color3B kSetDone{49, 255, 22};
  static constexpr engine::Color3B kSetDim{65, 59, 54};

  const char* typeName() const override { return "EquipmentUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  // Handlers (the tutorial calls some of them by name).
  void onTypeButtonTouch(const engine::NodePtr& tab);
  void onLevelButtonTouch(const engine::NodePtr& tab);
  void onSubclassButtonTouchBegin(const engine::NodePtr& tile);
  void onSubclassButtonTouchEnd(const engine::NodePtr& tile);
  void onItemClicked(const engine::NodePtr& tile);
  void onButtonUserTouche();
  void onButtonStrengTouche();
  void onButtonMosaicTouche();
  void onButtonBackTouche();
  void onButtonStrengLeftTouche();
  void onButtonStrengRightTouche();
  void onMosaicItemTouche(std::uint32_t gemSlot);
  void onMosaicItemUpTouche(std::uint32_t gemSlot);
  void onMosaicItemBtnTouche(std::uint32_t gemSlot);
  // Runs the press check once (the per-frame job).
  void checkPress();

  void updateData();
  void updateLeft();
  void updateRight();
  void updateInfo();
  void updateStreng();
  void updateMosaic();
  void updateSelect();

  std::array<engine::NodePtr, 4> button_type{}, button_level{};
  std::array<engine::NodePtr, 6> item{};
  engine::NodePtr bg, button_user, ico_useing, text_info;
  engine::NodePtr infoview, selectView, strengView, mosaicView;
  std::int64_t beginTime = 0;  // device milliseconds of the last press on a tile
  engine::NodePtr beginItem;
  engine::NodePtr effect1, effect2, effect3, effect4;
  bool pressChecking = false;

  // The cells the window adds to its panels.
  BagItemPtr left_item, right_item, mosaic_item;
  std::array<BagItemPtr, 4> gem_item{};
  engine::NodePtr holdBox;

  // The marks of the gem cells: "+", upgrade arrow, remove button, level, lock number, lock.
  struct GemMarks {
    engine::NodePtr plus, up, del, level, lockNum, lock;
  };
  std::array<GemMarks, 4> gemMarks{};

 private:
  void buildInfo();
  void buildPanels();
  void setStrengListen(bool on);
  void setMosaicListen(bool on);
  void playStreng(std::int64_t times);
  void playMosaic(std::uint32_t gemSlot);
  void strengthen(bool five);
  int tileIndex(const engine::NodePtr& tile) const;

  std::array<engine::NodePtr, 6> badges_{}, reds_{}, strips_{};
  std::array<engine::NodePtr, 4> typeReds_{}, levelReds_{};
  std::array<std::string, 4> setLabels_{};
  std::array<engine::Vec2, 4> levelHome_{};
  core::EventMgr::EventList events_;
  core::EventMgr::EventList strengEvents_, mosaicEvents_;
  bool strengListening_ = false, mosaicListening_ = false;
};

class EquipmentTips : public ui::UIWindow {
 public:
  static inline const std::string kName = "EquipmentTips";
  static inline const std::string kLayout = EquipmentUI::kFolder + "EquipmentTips.ExportJson";
  static constexpr engine::Color3B kSetDone{180, 254, 21};
  static constexpr engine::Color3B kSetDim{131, 119, 109};

  const char* typeName() const override { return "EquipmentTips"; }
  void ctor() override;
  void onShow() override;

  void updateData();
  void updateLeft();
  void updateRight();

 private:
  std::array<std::string, 4> setLabels_{};
};

// Registers both window classes and the badge's layout class.
void registerEquipWindows();

}  // namespace game
