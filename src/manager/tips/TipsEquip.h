#pragma once
// TipsEquip: the tip of one piece of team equipment (tip type 7). A fixed layout shows the
// piece's icon, name, armour type, tier, use level and score, its main and random
// attributes, and how far the player's own worn pieces of that armour type and tier have
// come towards each suit bonus. With a `quality` in the extra data a title with that
// quality's badge stands above the panel (540 high instead of 460).
//
// New data redraws into the same layout: the rows it fills get new texts, the rest are
// hidden, and an earlier title is replaced.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/Value.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace manager::tips {

class TipsEquip : public ui::UIWindow, public manager::TipsRender {
 public:
  static inline const std::string kClassName = "TipsEquip";
  static inline const std::string kContentLayout = "image/ui/EquipTipUI/content.ExportJson";
  static inline const std::string kTitleLayout = "image/ui/EquipTipUI/title.ExportJson";
  static inline const std::string kBgFrame = "equiptip_bg.png";
  static inline const std::string kCloseFrame = "close.png";
  static inline const std::string kCloseTrail = "TipsBase click btn_close";
  static constexpr double kWidth = 491;
  static constexpr double kTitledHeight = 540;
  static constexpr double kTitledBgHeight = 480;
  static constexpr double kPlainHeight = 460;
  static constexpr double kTitleY = 450;
  static constexpr double kCloseInset = 30;
  static constexpr int kCloseZ = 555;
  static constexpr int kContentZ = 99;
  static constexpr int kFirstAttrRow = 4;
  static constexpr int kLastAttrRow = 15;
  static constexpr int kSuitRows = 3;  // green, blue, purple beside the white line

  const char* typeName() const override { return "TipsEquip"; }

  void ctor() override;
  void onShow() override {}
  void dispose() override {}

  // TipsRender: the equipment record (value form) and the extra data (`quality`).
  void setData(const core::Value& data, const core::Value& extra) override;
  void render();
  // Fills the content from the record's item row; nothing without a row.
  void updateInfo();

  // --- fields -------------------------------------------------------------------------
  double width = kWidth;
  double height = kTitledHeight;
  double bgHeight = kPlainHeight;
  engine::NodePtr content;
  std::shared_ptr<engine::Scale9Sprite> bg;
  engine::NodePtr title;
  std::shared_ptr<engine::ui::ImageView> base_close;
  core::Value data;
  core::Value exData;

 protected:
  TipsEquip() = default;

 private:
  void onCloseReleased();
  engine::NodePtr contentField(const std::string& path) const;

  // The suit rows' own text colours, restored when a later piece has not reached the suit.
  std::array<std::optional<engine::Color3B>, kSuitRows> arrColours_{};
};

// Registers the class with the window manager's factories and the tips manager (TYPE_EQUIP).
ui::WindowClassPtr registerTipsEquip();

}  // namespace manager::tips
