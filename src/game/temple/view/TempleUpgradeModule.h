#pragma once
// The rune upgrade page of the temple window: the hole strip in its upgrade mode (it picks
// the main rune and shows its detail), the grid of bag runes that can be fed to it, the
// one-key feed up to a chosen quality, the diamond level-up and the pages of the four
// armour types.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/temple/view/TempleRune.h"
#include "game/temple/view/TempleUI.h"

namespace game {

class TempleUpgradeModule : public TemplePanel {
 public:
  static constexpr const char* kLayoutFile = "TempleUpgradeModule.ExportJson";
  static constexpr const char* kFull = "神符已达等级上限，请先提升战队等级";
  static std::shared_ptr<TempleUpgradeModule> createView(std::weak_ptr<TempleUI> window);

  void updateData() override;
  void setData(const std::optional<trans::STempleGlyph>& rune);
  void updateEatGlyph();
  void toPage(int n);
  void setPageView();
  void changeType(int quality);
  void updateText();
  void updateType();
  void updateWDW();
  void onekeyTrain();
  void onekeyLvup();
  void gridBegan(std::size_t i);
  void gridEnded(std::size_t i, engine::Vec2 from, engine::Vec2 to);
  void toggleQualityPanel();
  void onScrolled();

  std::weak_ptr<TempleUI> window;
  std::optional<trans::STempleGlyph> data;
  int selectedType = 2;  // kQualityGreen
  int curPage = 1;
  std::vector<trans::STempleGlyph> userItem_list;
  int index = 0;
  std::optional<trans::STempleGlyph> sGlyph;
  server::TempleGlyphPtr jGlyph;
  std::optional<double> percent;
  double sec = 0;
  double pressTime = 0;  // the frame clock's seconds at the touch-down
  RunePress press;
  bool flying = false;
  // Seconds of the frame clock (the server's whole seconds without an engine).
  static double pressClock();
  std::shared_ptr<TempleRuneBoxes> boxes;
  struct Cell {
    std::shared_ptr<engine::ui::Layout> node;
    std::shared_ptr<engine::ui::ImageView> lock;
    std::shared_ptr<TempleGlyphNode> icon;
    bool emptied = false;  // its rune was eaten since the last refill
  };
  std::vector<Cell> cells;
  std::vector<engine::NodePtr> dots;
  engine::NodePtr con_dw, swallow_btn, onekey_lvup, lvup_txt, sPanel, lb, bg_4, btn_prev, btn_next, bg_2, cur_select,
      exit_btn, dotRow;

 private:
  void build();
  void feed(std::size_t i, bool showExp);
  std::weak_ptr<TempleUpgradeModule> weakSelf();
};

}  // namespace game
