#pragma once
// The two gem windows of the inlay mode, both on the selected armour type, equipment slot
// (selectOtherSubclass) and gem slot (selectStoneIndex):
// - EquipmentMosaicSelect lists the bag's gems that fit the slot and inlays the one tapped;
// - EquipmentMosaicUp upgrades the inlaid gem into the next of its line, at the recipe's
//   rate or, with the guarantee material, for certain.
// The server decides; both only refresh from its replies.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/player/view/BagItem.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class EquipmentMosaicSelect : public ui::UIWindow {
 public:
  static inline const std::string kName = "EquipmentMosaicSelect";
  static inline const std::string kLayout = "image/ui/EquipmentUI/EquipmentMosaicSelect.ExportJson";
  static constexpr int kColumns = 4;

  const char* typeName() const override { return "EquipmentMosaicSelect"; }
  void ctor() override;
  void onShow() override;
  void dispose() override;

  void updateData();
  // A tap on cell n (from 1).
  void onCellTouch(std::size_t n);

  std::vector<trans::SUserItem> gems;
  std::vector<BagItemPtr> cells;  // every cell made, released on dispose
  int cellCount = 0;

 private:
  engine::NodePtr makeRow();
  void fillCell(engine::Node& row, int rowNumber, int column);
  std::map<const engine::Node*, std::vector<BagItemPtr>> rowCells_;
};

class EquipmentMosaicUp : public ui::UIWindow {
 public:
  static inline const std::string kName = "EquipmentMosaicUp";
  static inline const std::string kLayout = "image/ui/EquipmentUI/EquipmentMosaicUp.ExportJson";

  const char* typeName() const override { return "EquipmentMosaicUp"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void updateData();
  void onUpButtonTouch();
  void onBoxTouch();

  bool isSelect = false;
  std::optional<std::string> str_err;
  std::uint32_t stoneMergeId = 0;
  BagItemPtr left_item, right_item;

 private:
  core::EventMgr::EventList events_;
};

void registerMosaicWindows();

}  // namespace game
