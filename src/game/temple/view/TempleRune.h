#pragma once
// The rune tab of the temple window (the four armour types with their pips, the buttons to
// the bag, the attribute window, the upgrade page and the shop) and the hole strip
// `TempleRuneBoxes` that draws one type's eight holes, in the tab and, in its second mode,
// in the upgrade page where it chooses the main rune and shows its detail.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/temple/view/TempleUI.h"
#include "platform/engine/ui/Layout.h"

namespace game {

// The press of a rune cell or hole: a long press shows the rune's tips and swallows the
// end of that press.
struct RunePress {
  int target = -1;  // the cell under the press, -1 once the finger moved
  bool tipShown = false;
  std::string pending;  // the scheduled tip's key on its node
  // The tip runs 0.8 s later with the cell still pressed; it tells whether it showed.
  void begin(engine::Node& on, int cell, std::function<bool(int cell)> tip);
  void moved() { target = -1; }
  // True when the end of the press is swallowed by a tip.
  bool end(engine::Node& on);
  // A touch taken away (scrolled off, another layer): the press ends without a tap and
  // leaves no tip flag behind for the next one.
  void cancel(engine::Node& on);
};

// The open-hole prompt of a type's next hole; `onNeither` runs when no cost is affordable.
void askOpenHole(std::uint32_t type, std::uint32_t open, std::function<void()> onNeither);

class TempleRuneBoxes : public TemplePanel {
 public:
  static constexpr const char* kLayoutFile = "TempleRuneBoxes.ExportJson";
  static constexpr const char* kCapTip = "战队%s级时神符等级上限将提升至%s";
  static std::shared_ptr<TempleRuneBoxes> create(int mode, std::weak_ptr<TempleUI> host);

  void setData(std::vector<trans::STempleGlyph> runes, std::uint32_t type);
  void UpdateData();
  void onPress(int k);
  void onTap(int k);
  void showCapTip();

  int type = TempleData::NORMAL_MODULE;
  std::weak_ptr<TempleUI> parent;
  std::uint32_t cur_select = 4;
  std::vector<trans::STempleGlyph> data_list;
  std::uint32_t len = 0;
  int index = 1;
  std::optional<trans::STempleGlyph> data;
  RunePress press;
  struct Hole {
    std::shared_ptr<engine::ui::Layout> node;
    std::shared_ptr<engine::ui::ImageView> bg, lock, selected, add;
    std::shared_ptr<TempleGlyphNode> icon;
  };
  std::array<Hole, TempleData::kHoleMax> holes{};
  std::vector<engine::NodePtr> texts;
  engine::NodePtr bg_1, con, progress, name_txt, sub_title_bg, sub_title, lv_img, lv, max_lv, exp_txt, full_txt,
      help_btn, txt_con;

 private:
  void build();
  void fillDetail();
};

class TempleRune : public TemplePanel {
 public:
  static constexpr const char* kLayoutFile = "TempleRuneUI.ExportJson";
  static constexpr const char* kItemFile = "TempleRuneItem.ExportJson";
  static std::shared_ptr<TempleRune> createView(std::weak_ptr<TempleUI> host);

  void updateData() override;
  void selectType(std::uint32_t t);
  void drawRow(std::size_t i);

  std::weak_ptr<TempleUI> host;
  std::uint32_t cur_select = 4;
  std::vector<trans::STempleGlyph> data_list;
  std::vector<engine::NodePtr> rows;  // row i shows the i-th type of the order
  std::shared_ptr<TempleRuneBoxes> boxes;
  engine::NodePtr attr_btn, look_btn, upgrade_btn, buy_btn, search_btn, type_icon, slider, list;

 private:
  void build();
};

}  // namespace game
