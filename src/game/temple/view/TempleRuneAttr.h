#pragma once
// The rune attribute window "TempleRuneAttr": for one armour type a page a time, the eight
// holes with each rune's attributes and the type's summed attributes (holes can be filled,
// exchanged and opened here as in the rune tab), or the type's two suit bonuses with every
// step of each.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "game/temple/view/TempleRune.h"
#include "game/temple/view/TempleUI.h"
#include "ui/UIClass.h"

namespace game {

class TempleRuneAttr : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TempleRuneAttr";
  static constexpr const char* kLayout = "image/ui/TempleUI/TempleRuneAttr.ExportJson";
  const char* typeName() const override { return "TempleRuneAttr"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void refresh();
  void toPage(int page);
  void onPress(int k);
  void onTap(int k);

  int selectIndex = 1;
  int curPage = 1;
  std::uint32_t cur_select = 4;
  std::vector<trans::STempleGlyph> data_list;
  std::uint32_t len = 0;
  int index = 0;
  RunePress press;
  RuneIconPool pool;
  struct Item {
    std::shared_ptr<engine::ui::Layout> node;
    std::shared_ptr<engine::ui::ImageView> bg, box, lock, selected, add;
    engine::NodePtr name;
    std::shared_ptr<TempleGlyphNode> icon;
  };
  std::array<Item, TempleData::kHoleMax> items{};
  std::vector<engine::NodePtr> texts, dots, suitRows;
  std::vector<std::shared_ptr<engine::ui::ImageView>> tabs;
  engine::NodePtr rPanel, sPanel, expLine, dotRow;

 private:
  void drawRunePage();
  void drawSuitPage();
  std::weak_ptr<TempleRuneAttr> self();
  core::EventMgr::EventList events_;
};

void registerTempleRuneAttr();

}  // namespace game
