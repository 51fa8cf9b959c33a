#pragma once
// FormationUI: the side panel of the line-up window: the player's heroes or totems under
// two tabs, a tap puts a unit on the shown line-up or takes it off; a title line
// recommends units, and the bottom bar shows the fight values and the confirm button.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/formation/FormationData.h"
#include "platform/engine/Node.h"

namespace game {

class FormationUI {
 public:
  static inline const std::string kFolder = "image/ui/FormationUI/";
  static inline const std::string kLayout = kFolder + "FormationUI.ExportJson";
  static inline const std::string kBr0 = kFolder + "FormationBr0.ExportJson";
  static inline const std::string kBr1 = kFolder + "FormationBr1.ExportJson";
  static constexpr int kCols = 4;
  static constexpr int kMinRows = 4;
  static constexpr double kCellW = 86, kCellH = 90, kGapX = 26, kGapY = 44, kLeft = 72, kTop = 57;
  static constexpr double kTapFuzz = 10;
  static constexpr double kLongPress = 0.8;
  static constexpr const char* kTotemFull = "图腾上阵数量已满";
  static constexpr const char* kHeroFull = "英雄上阵数量已满";

  // One cell: the unit's guid and kind, or none for an empty frame.
  struct Item {
    engine::NodePtr node;
    std::optional<std::uint32_t> guid;
    std::uint32_t soldierId = 0;  // heroes
    std::uint32_t totemId = 0;    // totems
    bool up = false;
    bool recommended = false;
    bool dead = false;
    engine::NodePtr portrait;
    engine::NodePtr hpBar, rageBar;  // the tomb's and the world-tree attack's
    double hpPercent = 0, ragePercent = 0;
  };

  FormationUI();
  // Missing controls of the panel's layouts (the window reports them).
  const std::vector<std::string>& missing() const { return missing_; }

  void setType(std::uint32_t t) { type = type_ = t; }
  void setStyle(int style);
  void setAttr(std::uint32_t attr);
  void setAttrIndex(int index);
  void updateData();
  void updateFightValue();
  void updateRedPoint();
  // A tap on the i-th cell.
  void tapCell(std::size_t index);
  // The touch phases of a cell: a long press on a totem shows its tip, a lift near the
  // touch-down point taps.
  void touchDown(std::size_t index, engine::Vec2 point);
  void touchUp(std::size_t index, engine::Vec2 point);
  void longPress();
  bool tipShown() const { return tipShown_; }

  const Item* getSoldierNodeForId(std::uint32_t heroStaticId) const;
  const Item* getShenMingTotemNode() const;

  engine::NodePtr root;
  engine::NodePtr txt_title, btn_1, btn_2, con_icon, con_br, item_br, item_br_btn;
  engine::NodePtr txt_br_my, txt_br_recommend;
  engine::NodePtr redSoldier, redTotem;
  std::uint32_t type = 1;
  int style = FormationData::STYLE_ONE;
  std::uint32_t attr = 2;
  bool canFormation = false;
  std::vector<Item> items;
  std::size_t rows = 0;
  double innerHeight = 0;

 private:
  engine::NodePtr need(const engine::NodePtr& parent, const std::string& path, const std::string& owner);
  void fill(Item& item, std::uint32_t guid);
  void fillBars(Item& item, const engine::NodePtr& marks, std::uint32_t guid, std::uint32_t quality);
  std::uint32_t type_ = 1;
  engine::Vec2 downPoint_;
  std::optional<std::size_t> downCell_;
  bool tipShown_ = false;
  std::uint64_t longPressToken_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<std::string> missing_;
};

}  // namespace game
