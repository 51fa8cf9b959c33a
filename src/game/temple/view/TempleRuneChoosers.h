#pragma once
// The rune choosers of one hole, "EquipRuneBag" (an empty hole) and "ExchangeRuneBag" (a
// filled one, shown above the choice), and the rune bag "TempleRuneBagUI" (every rune of a
// type; a tap embeds into the first empty hole). Each keeps its own icon pool and shows the
// model as it was at its last refresh.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/temple/view/TempleRune.h"
#include "game/temple/view/TempleUI.h"
#include "ui/UIClass.h"

namespace game {

// A window with a grid of rune cells in its `con_dw`.
class RuneGridWindow : public ui::UIWindow {
 public:
  struct Cell {
    std::shared_ptr<engine::ui::Layout> node;
    std::shared_ptr<engine::ui::ImageView> frame, highlight, label, lock;
    std::shared_ptr<TempleGlyphNode> icon;
  };
  void onClose() override;
  std::vector<Cell> cells;
  std::vector<trans::STempleGlyph> userItem_list;
  RunePress press;
  RuneIconPool pool;
  engine::NodePtr con_dw;

  struct GridShape {
    std::size_t columns, minLines;
    double cellW, cellH, gapX, gapY, contentW, minContentH, extraH;
  };
  // Sets the number of cells and fills them from the list; `build` says whether each
  // cell's icon is drawn now.
  void fillGrid(const GridShape& shape, bool highlightGuid, std::uint32_t guid);
  void drawCell(std::size_t i, bool highlightGuid, std::uint32_t guid);
  void closeNextFrame();

 protected:
  virtual void onCellTap(std::size_t i) = 0;
  void cellBegan(std::size_t i);
  void cellEnded(std::size_t i, engine::Vec2 from, engine::Vec2 to);
  std::weak_ptr<RuneGridWindow> weakSelf();
};

// The two choosers of one hole.
class RuneChooser : public RuneGridWindow {
 public:
  static constexpr const char* kEquipNone = "请选择需要装备的神符";
  static constexpr const char* kExchangeNone = "请选择需要替换的神符";
  void ctor() override;
  void onShow() override;
  void refresh();
  void submit();

  bool exchange = false;
  std::uint32_t cur_select = 0;
  std::uint32_t index = 0;  // the hole number, 1 to 8
  std::optional<trans::STempleGlyph> data;
  std::optional<trans::STempleGlyph> equip_data;
  int idx = -1;
  std::vector<engine::NodePtr> texts;
  std::shared_ptr<engine::ui::Layout> pickedNode, equipNode;
  std::shared_ptr<TempleGlyphNode> pickedIcon, equipIcon;
  engine::NodePtr name_txt, lv_txt, e_name_txt, e_lv_txt, submit_btn;

 protected:
  void onCellTap(std::size_t i) override;
};

class EquipRuneBag : public RuneChooser {
 public:
  static constexpr const char* kName = "EquipRuneBag";
  static constexpr const char* kLayout = "image/ui/TempleUI/EquipRune.ExportJson";
  const char* typeName() const override { return "EquipRuneBag"; }
  void setData(std::uint32_t type, std::uint32_t hole);
};

class ExchangeRuneBag : public RuneChooser {
 public:
  static constexpr const char* kName = "ExchangeRuneBag";
  static constexpr const char* kLayout = "image/ui/TempleUI/ExchangeRune.ExportJson";
  const char* typeName() const override { return "ExchangeRuneBag"; }
  void ctor() override;
  void setData(const trans::STempleGlyph& held, std::uint32_t type, std::uint32_t hole);
};

class TempleRuneBagUI : public RuneGridWindow {
 public:
  static constexpr const char* kName = "TempleRuneBagUI";
  static constexpr const char* kLayout = "image/ui/TempleUI/TempleRuneBagUI.ExportJson";
  static constexpr const char* kTip = "%s系尚有空余神符格，点击神符即可装备";
  const char* typeName() const override { return "TempleRuneBagUI"; }
  void ctor() override;
  void onShow() override;
  void dispose() override;
  void setData(int openType, std::uint32_t type, int hole);
  void chooseType(std::uint32_t type);

  int open_type = TempleData::OPEN_BAG;
  std::uint32_t cur_select = 4;
  int index = -1;  // the 0-based first empty open hole, -1 for none
  bool gradual = false;
  std::vector<engine::NodePtr> typeButtons;  // entry t - 1 is the button of armour type t
  engine::NodePtr tips_txt, marker;

 protected:
  void onCellTap(std::size_t i) override;
};

void registerRuneChoosers();

}  // namespace game
