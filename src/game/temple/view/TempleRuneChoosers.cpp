/*
 * Builds the three windows in which a player picks a rune for a temple hole, on one shared grid
 * base that draws its icons from a pool kept by each window. setData passes in the type and hole,
 * the rune list is fetched from the temple model, and fillGrid lays it out so that cell i shows
 * userItem_list[i]. A touch runs from cellBegan through cellEnded to onCellTap. In the two
 * choosers a tap only marks a choice and submit sends it, while in the bag the tap itself runs the
 * "temple embed" command. Handlers hold the window weakly, and closing is put off to the next
 * frame.
 */
#include "game/temple/view/TempleRuneChoosers.h"

#include <algorithm>

#include "core/Command.h"
#include "display/UIMgr.h"
#include "game/player/AccountTips.h"
#include "game/player/UserData.h"
#include "game/temple/view/TempleViewParts.h"
#include "game/temple/view/TempleViewRules.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/BattleTables.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace temple_parts;
namespace tv = temple_view;

namespace {

// The fields are columns, minLines, cellW, cellH, gapX, gapY, contentW, minContentH and extraH.
// With two lines the grid is 2 * 70 + 5 = 145 high, and the extra 20 makes 165, which beats the
// minimum of 140.
constexpr RuneGridWindow::GridShape kChooserGrid{5, 2, 74, 70, 5, 5, 375, 140, 20};
// With four lines this gives 4 * 72 + 3 * 12 = 324, plus 35 is 359, so the minimum of 260 only
// counts for a shorter grid.
constexpr RuneGridWindow::GridShape kBagGrid{5, 4, 70, 72, 11, 12, 375, 260, 35};

// When the red point's frame is gone, the common sheet has to be dropped from the cache first,
// because the cache skips a sheet it still counts as loaded.
void loadWindowSheets() {
  auto& frames = engine::director().getSpriteFrameCache();
  if (!frames.getSpriteFrameByName("tip_red.png")) frames.removeSpriteFramesFromFile("image/ui/Common/Common0.plist");
  frames.addSpriteFrames("image/ui/Common/Common0.plist");
  frames.addSpriteFrames(TempleUI::kSheet);
}

// The attribute text of a rune in message-box markup.
std::string attrMarkup(const trans::STempleGlyph& rune) {
  std::string out;
  for (const AttrLine& l : attrLines(rune)) out += "[font=CHAT_4]" + l.name + "[font=CHAT_3]" + l.value;
  return out;
}
// A rune without a table row, or a row without a name, gives an empty string, so callers can join
// the result without a check.
std::string runeName(const trans::STempleGlyph& rune) {
  auto row = server::findTempleGlyph(rune.id);
  return row ? row->name.value_or("") : std::string();
}

}  // namespace

// --- grid ---------------------------------------------------------------------------------

std::weak_ptr<RuneGridWindow> RuneGridWindow::weakSelf() {
  // The cast brings the shared node pointer back to the grid type. It needs a window already owned
  // by a shared_ptr, so it can be used from ctor() but not from a C++ constructor.
  return std::dynamic_pointer_cast<RuneGridWindow>(shared_from_this());
}

// Icons go back through the pool first, which stops them and takes them off their cells; clear
// then drops the pool's references. The cells remain with null icons, so a later fill can draw
// into them again.
void RuneGridWindow::onClose() {
  for (auto& c : cells) {
    if (c.icon) pool.give(c.icon);
    c.icon = nullptr;
  }
  pool.clear();
}

// Removal waits for the next frame because the callers run inside a touch or message-box callback
// of this window. The weak pointer covers a window that is gone by then.
void RuneGridWindow::closeNextFrame() {
  std::weak_ptr<RuneGridWindow> weak = weakSelf();
  performWithDelay(
      [weak] {
        if (auto w = weak.lock()) manager::popMgr().removeWindow(w);
      },
      0);
}

// Fits the number of cells to the current list, reusing those that exist, then redraws them all.
// It can be called again at will, and needs con_dw to be set for new cells to become visible.
void RuneGridWindow::fillGrid(const GridShape& shape, bool highlightGuid, std::uint32_t guid) {
  for (auto& c : cells) {
    // Icons are returned before the cell count changes; otherwise the icons of removed cells would
    // be lost to the pool.
    if (c.icon) pool.give(c.icon);
    c.icon = nullptr;
  }
  const std::size_t lines = tv::gridLines(userItem_list.size(), shape.columns, shape.minLines);
  const std::size_t count = lines * shape.columns;
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(con_dw);
  const double gridH = static_cast<double>(lines) * shape.cellH + static_cast<double>(lines - 1) * shape.gapY;
  // For example, three lines of the chooser grid give 15 cells and 3 * 70 + 2 * 5 + 20 = 240 of
  // height.
  const double contentH = std::max(shape.minContentH, gridH + shape.extraH);
  if (view) view->setInnerContainerSize({shape.contentW, contentH});
  // Surplus cells go from the end, so the remaining ones keep the index that their touch handlers
  // captured.
  while (cells.size() > count) {
    if (cells.back().node) cells.back().node->removeFromParent();
    cells.pop_back();
  }
  std::weak_ptr<RuneGridWindow> weak = weakSelf();
  for (std::size_t i = 0; i < count; ++i) {
    // Only missing cells are built. Their handlers capture the index and not the rune, so a reused
    // cell acts on whatever the list holds at the time of the touch.
    if (i >= cells.size()) {
      Cell c;
      c.node = box(74, 74);
      c.node->setName("cell_" + std::to_string(i + 1));
      c.frame = image(c.node, "RuneBag/box_rune_bag_3.png", true, 37, 37);
      c.highlight = image(c.node, "RuneBag/box_rune_bag_4.png", true, 37, 37, false);
      c.label = image(c.node, "RuneBag/txt_equiped.png", true, 37, 12, false);
      c.lock = image(c.node, "RuneBag/rune_lock.png", true, 60, 60, false);
      display::UIMgr::addTouchBegin(c.node, [weak, i](const display::TouchArgs&) {
        if (auto w = weak.lock()) w->cellBegan(i);
      });
      display::UIMgr::addTouchMoved(c.node, [weak](const display::TouchArgs&) {
        if (auto w = weak.lock()) w->press.moved();
      });
      display::UIMgr::addTouchCancel(c.node, [weak](const display::TouchArgs&) {
        if (auto w = weak.lock()) w->press.cancel(*w);
      });
      display::UIMgr::addTouchEnded(c.node, [weak, i](const display::TouchArgs& a) {
        auto w = weak.lock();
        // The two positions are read from the sender, so a release without one cannot be judged as
        // a tap and is dropped.
        if (!w || a.sender == nullptr) return;
        w->cellEnded(i, a.sender->getTouchBeganPosition(), a.sender->getTouchEndPosition());
      });
      if (view) view->addChild(c.node);
      cells.push_back(c);
    }
    const std::size_t col = i % shape.columns, line = i / shape.columns;
    cells[i].node->setPosition({static_cast<double>(col) * (shape.cellW + shape.gapX) + shape.cellW / 2,
                                contentH - static_cast<double>(line) * (shape.cellH + shape.gapY) - shape.cellH / 2});
  }
  for (std::size_t i = 0; i < count; ++i) drawCell(i, highlightGuid, guid);
}

// Clears the cell before filling it, so repeated calls leave one icon at most. An index past the
// list leaves the bare frame; an index past the cells is not allowed.
void RuneGridWindow::drawCell(std::size_t i, bool highlightGuid, std::uint32_t guid) {
  Cell& c = cells[i];
  if (c.icon) pool.give(c.icon);
  c.icon = nullptr;
  setShown(c.label, false);
  setShown(c.highlight, false);
  setShown(c.lock, false);
  if (i >= userItem_list.size()) return;
  const trans::STempleGlyph& r = userItem_list[i];
  auto row = server::findTempleGlyph(r.id);
  // The pool returns null for a rune without a table row, which setRuneLevelText accepts; the
  // labels are still set.
  c.icon = pool.take(row, winName, c.node, 37, 37, r);
  setRuneLevelText(c.icon, "Lv" + std::to_string(r.level));
  setShown(c.label, r.embed_type > 0);
  // The mark goes by guid and not by position, so it stays on the same rune when a refresh
  // reorders the list.
  setShown(c.highlight, highlightGuid && r.guid == guid);
}

void RuneGridWindow::cellBegan(std::size_t i) {
  if (i >= userItem_list.size()) return;
  std::weak_ptr<RuneGridWindow> weak = weakSelf();
  // The press object calls back with the cell's index. The list may have been refilled since the
  // touch began, so the index is checked again and false reports that no tips were shown.
  press.begin(*this, static_cast<int>(i), [weak](int target) {
    auto w = weak.lock();
    if (!w || target < 0 || static_cast<std::size_t>(target) >= w->userItem_list.size()) return false;
    showRuneTips(w->userItem_list[static_cast<std::size_t>(target)]);
    return true;
  });
}

void RuneGridWindow::cellEnded(std::size_t i, engine::Vec2 from, engine::Vec2 to) {
  // The press is ended before the other tests, so that it is finished even when the touch was a
  // drag or hit an empty cell. If it reports true, the touch is used up and does not also count as
  // a tap.
  if (press.end(*this)) return;
  if (!tv::isTap(to.x - from.x, to.y - from.y)) return;
  // Past this check i is a valid list index, which is why the onCellTap overrides read the list
  // directly.
  if (i >= userItem_list.size()) return;
  onCellTap(i);
}

// --- choosers ---------------------------------------------------------------------------

void RuneChooser::ctor() {
  loadWindowSheets();
  setFile(field("bg.bg_1"), "img_equip_bg.png");
  setFile(field("mark"), "exchange_bag_mask.png");
  // The exchange window has already set its button from a differently named control, so the base
  // must not overwrite it here.
  if (!exchange) submit_btn = field("sumbit_btn");
  name_txt = field("name_txt");
  lv_txt = field("lv_txt");
  outline(name_txt);
  outline(lv_txt);
  con_dw = field("con_dw");
  pickedNode = box();
  pickedNode->setTouchEnabled(false);
  // In the exchange window the upper place at 300 belongs to the rune already held, so the picked
  // one moves down to 150.
  pickedNode->setPosition({90, exchange ? 150.0 : 300.0});
  addChild(pickedNode, 5);
  std::weak_ptr<RuneGridWindow> weak = weakSelf();
  if (auto b = ui::createScaleButton(submit_btn)) {
    ui::addTouchEnded(b, [weak](const display::TouchArgs&) {
      if (auto w = std::dynamic_pointer_cast<RuneChooser>(weak.lock())) w->submit();
    });
  }
}

void RuneChooser::onShow() { refresh(); }

// Rebuilds the whole window from the model: attribute texts are made anew, the list is fetched
// again, and the picked rune is looked up by guid. The widgets must exist, so it may only run
// after ctor().
void RuneChooser::refresh() {
  for (auto& t : texts) t->removeFromParent();
  texts.clear();
  userItem_list = templeData().getRuneListByType(cur_select, true);
  fillGrid(kChooserGrid, data.has_value(), data ? data->guid : 0);
  // equip_data comes from the exchange window's setData and equipNode from its ctor, so this block
  // is skipped in the plain chooser.
  if (exchange && equip_data && equipNode) {
    if (equipIcon) pool.give(equipIcon);
    equipIcon = pool.take(server::findTempleGlyph(equip_data->id), winName, equipNode, 37, 37, *equip_data);
    setRuneLevelText(equipIcon, "Lv" + std::to_string(equip_data->level));
    setText(e_lv_txt, "Lv" + std::to_string(equip_data->level));
    setText(e_name_txt, runeName(*equip_data));
    setColour(e_name_txt, TempleData::getColor(TempleData::qualityOf(*equip_data)));
    double y = 0;
    for (const AttrLine& l : attrLines(*equip_data)) {
      addText(texts, equipNode, l.name, 100, 50 + y, 18, engine::Color3B::white());
      addText(texts, equipNode, l.value, 180, 50 + y, 18, {255, 252, 0});
      // Attribute lines step down by 22, so the first three stand at 50, 28 and 6.
      y -= 22;
    }
  }
  if (!data) return;
  // data is a copy made at the tap; the model's own entry is used for display so that the level
  // and attributes are current.
  const trans::STempleGlyph* live = TempleData::getGlyphByGuid(data->guid);
  if (!live) return;
  if (pickedIcon) pool.give(pickedIcon);
  pickedIcon = pool.take(server::findTempleGlyph(live->id), winName, pickedNode, 37, 37, *live);
  setRuneLevelText(pickedIcon, "Lv" + std::to_string(live->level));
  setText(lv_txt, "Lv" + std::to_string(live->level));
  setText(name_txt, runeName(*live));
  setColour(name_txt, TempleData::getColor(TempleData::qualityOf(*live)));
  double y = 0;
  for (const AttrLine& l : attrLines(*live)) {
    addText(texts, pickedNode, l.name, 100, 50 + y, 18, engine::Color3B::white());
    addText(texts, pickedNode, l.value, 180, 50 + y, 18, {255, 252, 0});
    y -= 22;
  }
}

void RuneChooser::onCellTap(std::size_t i) {
  // The rune is copied, not referenced, because refresh replaces userItem_list right after.
  data = userItem_list[i];
  refresh();
}

// Sends the picked rune to the server command, or asks first when a rune of the same kind sits in
// another hole. That rune is then replaced where it is, and the hole the window was opened for is
// left alone.
void RuneChooser::submit() {
  if (!data) {
    showErrorTip(exchange ? kExchangeNone : kEquipNone);
    return;
  }
  const trans::STempleGlyph* live = TempleData::getGlyphByGuid(data->guid);
  // The model's entry is preferred; the copy from the tap serves when the guid is no longer found.
  const trans::STempleGlyph picked = live ? *live : *data;
  const auto embedded = templeData().getEmbedListByType(cur_select);
  // index counts holes from 1 while the model and the command count from 0, so hole 3 is passed as
  // 2. A result of -1 means no clash.
  idx = tv::sameAttrHole(embedded, picked, static_cast<int>(index) - 1);
  const auto type = std::int64_t{cur_select};
  const auto guid = std::int64_t{picked.guid};
  if (idx == -1) {
    // The fight value is stored before the command runs, as the baseline from which
    // TempleUI::updateData works out the gain to show.
    templeData().setCurFightValue(UserData::getFightValue());
    core::command().run("temple embed", {core::Value(type), core::Value(std::int64_t{index} - 1), core::Value(guid)});
    closeNextFrame();
    return;
  }
  const auto* held = tv::runeInHole(embedded, static_cast<std::uint32_t>(idx));
  if (!held) return;
  const std::string text = "[font=CHAT_2]你已装备了同名神符[font=GLYPH_Q_" +
                           std::to_string(TempleData::qualityOf(*held)) + "]" + runeName(*held) + "  " +
                           attrMarkup(*held) + "[br][font=CHAT_2]是否将其替换为[font=GLYPH_Q_" +
                           std::to_string(TempleData::qualityOf(picked)) + "]" + runeName(picked) + "  " +
                           attrMarkup(picked);
  // The callback copies the type, hole and guid, so the answer still takes effect if this window
  // has closed while the box was open; only the closing needs the window.
  std::weak_ptr<RuneGridWindow> weak = weakSelf();
  const std::int64_t hole = idx;
  manager::messageBoxes().showMsgBox(text, [weak, type, hole, guid] {
    showGreenTip("成功替换");
    core::command().run("temple embed", {core::Value(type), core::Value(hole), core::Value(guid)});
    if (auto w = weak.lock()) w->closeNextFrame();
  });
}

void EquipRuneBag::setData(std::uint32_t type, std::uint32_t hole) {
  cur_select = type;
  index = hole;
  refresh();
}

void ExchangeRuneBag::ctor() {
  // The flag and the button must be set before the base ctor, which reads both to choose the
  // layout and to attach the submit handler.
  exchange = true;
  submit_btn = field("submit_btn");
  RuneChooser::ctor();
  setFile(field("bg.bg_2"), "img_exchange_bg.png");
  e_name_txt = field("e_name_txt");
  e_lv_txt = field("e_lv_txt");
  outline(e_name_txt);
  outline(e_lv_txt);
  equipNode = box();
  equipNode->setTouchEnabled(false);
  equipNode->setPosition({90, 300});
  addChild(equipNode, 5);
}

void ExchangeRuneBag::setData(const trans::STempleGlyph& held, std::uint32_t type, std::uint32_t hole) {
  // Refresh shows this copy as handed in and does not look it up again, so a changed rune needs
  // another setData.
  equip_data = held;
  cur_select = type;
  index = hole;
  refresh();
}

// --- rune bag ---------------------------------------------------------------------------------

void TempleRuneBagUI::ctor() {
  loadWindowSheets();
  con_dw = field("con_dw");
  tips_txt = field("tips_txt");
  field("bg_1");
  typeButtons.resize(4);
  std::weak_ptr<RuneGridWindow> weak = weakSelf();
  for (std::uint32_t t = 1; t <= 4; ++t) {
    // The layout numbers its buttons in the opposite order: type 1 is btn_4 and type 4 is btn_1.
    // typeButtons is ordered by type, with type t at entry t - 1.
    auto b = field("btn_" + std::to_string(5 - t));
    field("btn_" + std::to_string(5 - t) + ".icon");
    typeButtons[t - 1] = b;
    if (b) b->setExtra("index", static_cast<int>(t));
    if (auto s = ui::createScaleButton(b)) {
      ui::addTouchEnded(s, [weak, t](const display::TouchArgs&) {
        if (auto w = std::dynamic_pointer_cast<TempleRuneBagUI>(weak.lock())) w->chooseType(t);
      });
    }
  }
  // The marker starts without a parent; chooseType hangs it on the button of the chosen type.
  marker = image(nullptr, "rune_bag_select.png", false, 0, 0);
}

// This only arms the staggered drawing; the next chooseType uses it up.
void TempleRuneBagUI::onShow() { gradual = true; }

void TempleRuneBagUI::dispose() {
  if (marker) marker->removeFromParent();
  marker = nullptr;
}

void TempleRuneBagUI::setData(int openType, std::uint32_t type, int hole) {
  open_type = openType;
  index = hole;
  chooseType(type);
}

void TempleRuneBagUI::chooseType(std::uint32_t type) {
  // Other values leave the window as it was and would index outside typeButtons below.
  if (type < 1 || type > 4) return;
  auto& model = templeData();
  model.setCurSelected(type);
  cur_select = type;
  // Runes go into the first empty hole of the type. With none, index is negative and onCellTap
  // sends nothing.
  index = model.getEmptyIndex(type);
  if (model.checkHasEmptyByType(type)) {
    setText(tips_txt, fill(kTip, {TempleData::getTypeName(type)}));
    setShown(tips_txt, true);
  } else {
    setShown(tips_txt, false);
  }
  // One marker node moves between the buttons, so it is detached before being added again. The
  // order of -1 draws it behind the button's own content.
  if (auto b = typeButtons[type - 1]; b && marker) {
    marker->removeFromParent();
    const engine::Size s = b->getContentSize();
    marker->setPosition({s.width / 2, s.height / 2});
    b->addChild(marker, -1);
  }
  userItem_list = model.getRuneListByType(type, false);
  fillGrid(kBagGrid, false, 0);
  if (gradual) {
    // The first fill after opening builds one cell per frame.
    gradual = false;
    std::weak_ptr<RuneGridWindow> weak = weakSelf();
    // fillGrid has just drawn the icons; they are handed back and drawn again one by one, cell 0
    // after 1/60 s and cell 11 after 12/60 = 0.2 s. The timer checks the index because the grid
    // may have shrunk meanwhile.
    for (std::size_t i = 0; i < userItem_list.size() && i < cells.size(); ++i) {
      if (cells[i].icon) pool.give(cells[i].icon);
      cells[i].icon = nullptr;
      setShown(cells[i].label, false);
      scheduleOnce(
          [weak, i](double) {
            if (auto w = weak.lock(); w && i < w->cells.size()) w->drawCell(i, false, 0);
          },
          static_cast<double>(i + 1) / 60.0, "cell_" + std::to_string(i));
    }
  }
  for (std::uint32_t t = 1; t <= 4; ++t) ui::setButtonPoint(typeButtons[t - 1], model.checkHasEmptyByType(t));
}

void TempleRuneBagUI::onCellTap(std::size_t i) {
  // A rune that clashes with one in another hole is refused with a tip, before the test for a free
  // hole, so the tip also appears when the type is full.
  const trans::STempleGlyph r = userItem_list[i];
  if (tv::sameAttrHole(templeData().getEmbedListByType(cur_select), r, index) != -1) {
    showErrorTip("不能镶嵌同一类型神符");
    return;
  }
  if (index < 0) return;
  // As in the choosers, the baseline has to be stored before the command changes the fight value.
  templeData().setCurFightValue(UserData::getFightValue());
  core::command().run("temple embed", {core::Value(std::int64_t{cur_select}), core::Value(std::int64_t{index}),
                                       core::Value(std::int64_t{r.guid})});
  closeNextFrame();
}

void registerRuneChoosers() {
  ui::createUIClass<EquipRuneBag>(EquipRuneBag::kName, EquipRuneBag::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<ExchangeRuneBag>(ExchangeRuneBag::kName, ExchangeRuneBag::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<TempleRuneBagUI>(TempleRuneBagUI::kName, TempleRuneBagUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
