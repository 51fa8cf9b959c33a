#pragma once
// TipsItem: the tip of an item (tip type 5) on the tips base. An ordinary item shows its
// description as rich text under its name; an equipment item shows a fixed header layout
// with its tier, armour type, use level, attributes and the suit progress of the player's
// own worn pieces of that armour type and tier, and no rows.
//
// Data: the item's design row (server::ItemPtr as an opaque value). Extra data: the
// player's equipment record in its value form, optional and read only for equipment.
#include <optional>
#include <string>

#include "manager/tips/TipsBase.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace manager::tips {

class TipsItem : public TipsBase {
 public:
  static inline const std::string kClassName = "TipsItem";
  static inline const std::string kEquipLayout = "image/ui/EquipTipForItemUI/equipTip.ExportJson";
  static constexpr double kEquipWidth = 412;
  static constexpr double kNormalWidth = 330;
  static constexpr int kAttrRows = 6;
  static constexpr int kSuitRows = 4;  // green, blue, purple, orange beside the white line

  const char* typeName() const override { return "TipsItem"; }

  void render() override;
  void renderNormal(const server::ItemRecord& row);
  void renderEquip(const server::ItemRecord& row, const std::optional<trans::SUserItem>& record);

  // The item row the data carries, or none.
  static server::ItemPtr itemOf(const core::Value& data);

  // The equipment header layout of the last equipment form, or none.
  engine::NodePtr equipLayout;

 protected:
  TipsItem() = default;
};

// Registers the class with the window manager's factories and the tips manager (TYPE_ITEM).
ui::WindowClassPtr registerTipsItem();

}  // namespace manager::tips
