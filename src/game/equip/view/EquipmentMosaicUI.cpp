/*
 * Runs two pop-up windows for the gem slot currently selected in the shared equipment model: one
 * picks a bag gem to inlay, the other upgrades the gem already there. Both read the selected
 * armour type, slot and gem index from that model, so the selection must be set before either is
 * shown. The picker takes a list of fitting gems, feeds it to a table whose rows it builds and
 * fills on demand, and turns a tap into a command. The upgrade window recomputes its costs and a
 * stored refusal on each redraw, and its button acts on that stored result. Drawing of gem cells
 * is shared by both.
 */
#include "game/equip/view/EquipmentMosaicUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/UIMgr.h"
#include "game/equip/CraftRules.h"
#include "game/equip/EquipmentData.h"
#include "game/equip/view/EquipViewKit.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "platform/engine/ui/TextAtlas.h"
#include "server/tables/EquipTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/TableLists.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace E = core::EventType;
using namespace equip_view;
using TouchArgs = display::TouchArgs;

EquipmentData& model() { return equipmentData(); }

// The view is 260 high and a row 135, so slightly less than two full rows fit at once and the rest
// scrolls. Four cells spaced 110 apart take 440 of the 465 width.
constexpr engine::Vec2 kGridAt{16, 15};
constexpr engine::Size kGridSize{465, 260};
constexpr engine::Size kRowSize{465, 135};
const std::string kLevelSign = "image/ui/EquipmentUI/equipment_lv.png";
const std::string kLevelDigits = "image/ui/EquipmentUI/equipment_lv_number.png";

// Turns a table number into an unsigned id or count by dropping the fraction, so 3.9 gives 3.
// Negative values, values above the 32-bit range and NaN give 0, because casting those directly
// would be undefined.
std::uint32_t whole(double v) { return v >= 0 && v <= 4294967295.0 ? static_cast<std::uint32_t>(v) : 0; }

std::string pickerFrame(int quality) {
  return "image/ui/StoreUI/ItemBg/ItemBg_" + std::to_string(craft::frameIndex(quality)) + ".png";
}

// The level sign, the level digits and the name a gem cell carries.
struct GemCellMarks {
  engine::NodePtr sign, level, name;
};
// Builds the three mark nodes once per cell and attaches them to the cell's node. Their names are
// the link to marksOf, which finds them again on later redraws, so a name changed here has to
// change there too. A cell without a node gets an empty set.
GemCellMarks addMarks(const BagItemPtr& cell) {
  GemCellMarks m;
  if (!cell || !cell->node) return m;
  m.sign = engine::ui::ImageView::create(kLevelSign);
  m.sign->setPosition({30, 85});
  m.level = engine::ui::TextAtlas::create("", kLevelDigits, 12, 18, "0");
  m.level->setPosition({45, 85});
  m.level->setName("level");
  m.name = engine::ui::Text::create("", "", 18);
  m.name->setPosition({55, -15});
  m.name->setName("name");
  m.sign->setName("level_sign");
  for (const auto& n : {m.sign, m.level, m.name}) cell->node->addChild(n, 6);
  return m;
}
GemCellMarks marksOf(const BagItemPtr& cell) {
  if (!cell || !cell->node) return {};
  return {cell->node->getChildByName("level_sign"), cell->node->getChildByName("level"),
          cell->node->getChildByName("name")};
}

// A gem's look on a cell: icon, level and name coloured by its quality; none hides them.
int drawGem(const BagItemPtr& cell, std::uint32_t gemId) {
  // The quality is worked out before the null check on the cell, so a caller still gets a usable
  // frame and name colour when the cell could not be created. An id with no table row falls back
  // to quality 1, level 0 and an empty name.
  const GemCellMarks m = marksOf(cell);
  server::ItemPtr row = gemId ? server::findItem(gemId) : nullptr;
  const int quality = craft::frameIndex(row ? row->quality.value_or(1) : 1);
  if (!cell) return quality;
  cell->setItemIcon(gemId);
  showNode(cell->item_icon, gemId != 0);
  showNode(m.sign, gemId != 0);
  showNode(m.level, gemId != 0);
  showNode(m.name, gemId != 0);
  if (gemId) {
    setText(m.level, std::to_string(whole(row ? row->level.value_or(0) : 0)));
    setText(m.name, row ? row->name.value_or("") : "");
    colour(m.name, ItemData::getItemColor(quality));
  }
  return quality;
}

}  // namespace

// --- the gem picker ---------------------------------------------------------------------

void EquipmentMosaicSelect::ctor() {
  // The callbacks below outlive this call, so they hold a weak pointer and lock it on each use. A
  // strong one would let the window's own widgets keep it alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  display::UIMgr::addTouchBegin(field("button"), [weak](const TouchArgs&) {
    auto self = std::dynamic_pointer_cast<EquipmentMosaicSelect>(weak.lock());
    if (!self) return;
    manager::actionMgr().save("UI", "[EquipmentMosaicSelect] click [button]");
    self->close();
  });
  field("bg_one");
  // The table starts with empty data; updateData later sets the real length and reloads. makeRow
  // supplies the row nodes and fillCell draws one column of a row at a time.
  ui::createTableView(
      ui::TableData{},
      [weak](int) -> engine::NodePtr {
        auto self = std::dynamic_pointer_cast<EquipmentMosaicSelect>(weak.lock());
        return self ? self->makeRow() : nullptr;
      },
      [weak](const ui::TableData&, engine::Node& view, int row, int column, int) {
        if (auto self = std::dynamic_pointer_cast<EquipmentMosaicSelect>(weak.lock())) self->fillCell(view, row, column);
      },
      kGridAt, kGridSize, kRowSize, shared_from_this(), nullptr, kColumns);
  if (auto* st = ui::tableListState(*this)) {
    st->touchCell = [weak](engine::Node&, std::size_t n, int) {
      if (auto self = std::dynamic_pointer_cast<EquipmentMosaicSelect>(weak.lock())) self->onCellTouch(n);
    };
  }
}

void EquipmentMosaicSelect::onShow() { updateData(); }

// Detaches the cell nodes and drops both containers together, since rowCells_ is keyed by raw row
// addresses that mean nothing once the rows are gone.
void EquipmentMosaicSelect::dispose() {
  for (auto& cell : cells)
    if (cell && cell->node) cell->node->removeFromParent();
  cells.clear();
  rowCells_.clear();
}

// Builds one row of empty cells at x 0, 110, 220 and 330. Cells that fail to create are skipped,
// so the stored list can be shorter than kColumns, which fillCell checks for.
engine::NodePtr EquipmentMosaicSelect::makeRow() {
  auto row = engine::Node::create();
  row->setContentSize(kRowSize);
  std::vector<BagItemPtr> list;
  for (int i = 0; i < kColumns; ++i) {
    BagItemPtr cell = BagItem::create();
    if (!cell || !cell->node) continue;
    cell->node->setPosition({110.0 * i, 15});
    showNode(cell->btn_item_delect, false);
    addMarks(cell);
    row->addChild(cell->node);
    list.push_back(cell);
    cells.push_back(cell);
  }
  // The row's address is the key by which fillCell gets back from the node the table hands it to
  // the BagItem objects placed on it.
  rowCells_[row.get()] = std::move(list);
  return row;
}

void EquipmentMosaicSelect::fillCell(engine::Node& row, int rowNumber, int column) {
  ui::setTableCellIndex(row, rowNumber);
  auto it = rowCells_.find(&row);
  if (it == rowCells_.end() || column < 1 || column > static_cast<int>(it->second.size())) return;
  const BagItemPtr& cell = it->second[column - 1];
  // Rows and columns count from 1, and so does n: row 2, column 3 gives 4 * 1 + 3 = 7, which is
  // gems[6]. A position past the end of the list has no gem and is drawn blank, which also clears
  // what a reused row showed before.
  const std::size_t n = static_cast<std::size_t>(kColumns * (rowNumber - 1) + column);
  const trans::SUserItem* gem = n <= gems.size() ? &gems[n - 1] : nullptr;
  const int quality = drawGem(cell, gem ? gem->item_id : 0);
  cell->setItemCount(gem ? std::optional<std::int64_t>(gem->count) : std::nullopt);
  showNode(cell->item_num, gem != nullptr);
  showNode(cell->item_quality, gem != nullptr);
  if (gem) setImage(cell->item_quality, pickerFrame(quality));
  cell->index = static_cast<int>(n);
}

void EquipmentMosaicSelect::updateData() {
  auto& m = model();
  // The list must be replaced before reloadData, because fillCell and onCellTouch both index into
  // it by cell number.
  gems = craft::fittingGems(ItemData::getTable(c::kBagFuncCommon), m.selectOtherSubclass);
  cellCount = craft::pickerGrid(gems.size()).cells;
  if (auto* st = ui::tableListState(*this)) {
    st->dataLen = static_cast<std::size_t>(cellCount);
    if (st->tableView) st->tableView->reloadData();
  }
}

void EquipmentMosaicSelect::onCellTouch(std::size_t n) {
  manager::actionMgr().save("UI", "[EquipmentMosaicSelect] click [item" + std::to_string(n) + "]");
  // Blank cells after the last gem can be tapped too, so they are ignored here. The lower bound
  // keeps n - 1 from wrapping around on an unsigned zero.
  if (n < 1 || n > gems.size()) return;
  auto& m = model();
  // The gem is sent by its guid, which names the particular bag entry, not by item_id, which is
  // the kind of gem.
  core::command().run("equip stone",
                      {core::Value(std::int64_t{c::kObjectAdd}), core::Value(std::int64_t{m.selectType}),
                       core::Value(std::int64_t{m.selectOtherSubclass}), core::Value(std::int64_t{m.selectStoneIndex}),
                       core::Value(std::int64_t{gems[n - 1].guid})});
  // Closing waits for the next frame so that the window is not taken down inside its own table's
  // touch callback. It may already be gone by then, hence the weak pointer.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  core::timerMgr().runNextFrame([weak] {
    if (auto self = std::dynamic_pointer_cast<EquipmentMosaicSelect>(weak.lock())) self->close();
  });
}

// --- the gem upgrade --------------------------------------------------------------------

void EquipmentMosaicUp::ctor() {
  setImage(field("bg_two"), "image/ui/EquipmentUI/equipment_mosaic_up_bg.jpg");
  field("bg_one");
  // Makes one of the two gem cells with its frame background, delete button and count hidden;
  // updateData shows the count again on the left cell when there is a recipe. The result may lack
  // a node, so later uses check for it.
  auto cell = [this](const char* name, engine::Vec2 at) {
    BagItemPtr b = BagItem::create();
    if (!b || !b->node) return b;
    b->node->setName(name);
    b->node->setPosition(at);
    showNode(b->item_bg, false);
    showNode(b->btn_item_delect, false);
    showNode(b->item_num, false);
    addMarks(b);
    addChild(b->node, 4);
    return b;
  };
  left_item = cell("left_item", {70, 185});
  right_item = cell("right_item", {275, 185});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Wraps a member function as a touch handler that does nothing once the window has been
  // destroyed.
  auto on = [weak](void (EquipmentMosaicUp::*fn)()) {
    return [weak, fn](const TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<EquipmentMosaicUp>(weak.lock())) (self.get()->*fn)();
    };
  };
  display::UIMgr::addTouchEnded(field("button_close"), [weak](const TouchArgs&) {
    if (auto self = std::dynamic_pointer_cast<EquipmentMosaicUp>(weak.lock())) self->close();
  });
  display::UIMgr::addTouchEnded(field("button"), on(&EquipmentMosaicUp::onUpButtonTouch));
  setTouch(field("select_box"), true);
  display::UIMgr::addTouchEnded(field("select_box"), on(&EquipmentMosaicUp::onBoxTouch));
}

void EquipmentMosaicUp::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto redraw = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto self = std::dynamic_pointer_cast<EquipmentMosaicUp>(weak.lock())) self->updateData();
  });
  // One handler serves both events, so either redraws the window. The list is kept in events_
  // because onClose needs the same list to unsubscribe.
  events_ = {{E::UserSoldierEquipExt, redraw}, {E::UerEquipStoneMergeAndInsert, redraw}};
  core::eventMgr().addList(events_);
  updateData();
}

void EquipmentMosaicUp::onClose() {
  core::eventMgr().removeList(events_);
  events_.clear();
}

void EquipmentMosaicUp::updateData() {
  // The refusal belongs to the previous state and is cleared first; only the recipe branch below
  // sets it again.
  str_err.reset();
  auto& m = model();
  const std::string frames = "image/ui/bagUI/itembg/ItemBg_";
  int leftQuality = 1, rightQuality = 1;
  const auto* record = EquipmentData::getEquipmentSubclassData(m.selectType, m.selectOtherSubclass);
  if (record) {
    const std::uint32_t gem = EquipmentData::stoneAt(m.selectType, m.selectOtherSubclass, m.selectStoneIndex);
    leftQuality = drawGem(left_item, gem);
    server::ItemPtr gemRow = gem ? server::findItem(gem) : nullptr;
    setText(field("left_name"), gemRow ? gemRow->name.value_or("") : "");
    colour(field("left_name"), ItemData::getItemColor(leftQuality));
    // The recipe is looked up by the gem it consumes, and its id is the item id of the gem it
    // produces. That one number therefore draws the right cell and later goes out as stoneMergeId.
    if (server::StoneMergePtr recipe = EquipmentData::getStoneMergeForSuccess(gem)) {
      const std::uint32_t next = static_cast<std::uint32_t>(recipe->id);
      rightQuality = drawGem(right_item, next);
      server::ItemPtr nextRow = server::findItem(next);
      setText(field("right_name"), nextRow ? nextRow->name.value_or("") : "");
      colour(field("right_name"), ItemData::getItemColor(rightQuality));
      const server::Triple material = recipe->material.value_or(server::Triple{});
      const std::int64_t held = ItemData::getItemCount(gem);
      const auto needed = static_cast<std::int64_t>(whole(material.val));
      if (left_item) {
        showNode(left_item->item_num, true);
        // Shows held against needed, for example 3/4 when three gems are in the bag and the recipe
        // takes four.
        setText(left_item->item_num, std::to_string(held) + "/" + std::to_string(needed));
      }
      setText(field("success_val"), craft::successRateText(recipe->success_rate.value_or(0), isSelect));
      const server::Triple extra = recipe->extra_material.value_or(server::Triple{});
      const std::uint32_t cate = whole(extra.cate), objid = whole(extra.objid);
      const auto extraNeed = static_cast<std::int64_t>(whole(extra.val));
      const std::int64_t extraHeld = CoinData::getCoinByCate(cate, objid);
      auto icon = field("select_task_icon");
      if (auto url = coinData().getCoinUrl(cate, objid)) setImage(icon, *url);
      if (icon) icon->setScale(1.0 / 3.0);
      setText(field("select_task_val"), std::to_string(extraHeld) + "/" + std::to_string(extraNeed));
      stoneMergeId = next;
      // The refusal is stored, not shown, so the player sees it only on pressing the button. It
      // depends on isSelect as well as on both stocks, so it has to be recomputed whenever one of
      // them changes.
      str_err = craft::upgradeRefusal(held, needed, isSelect, extraHeld, extraNeed);
      // Undoes what the top-level branch hides and moves. The window can pass from one state to
      // the other while open, so the two branches must cover the same widgets.
      for (const char* name : {"right_name", "arrow", "success_title", "success_val", "button", "select_box",
                               "select_info", "select_task_icon", "select_task_val"})
        showNode(field(name), true);
      if (right_item) showNode(right_item->node, true);
      showNode(field("icon_full"), false);
      if (left_item && left_item->node) left_item->node->setPositionX(70);
      if (auto n = field("left_name")) n->setPositionX(125);
    } else if (gemRow && whole(gemRow->level.value_or(0)) == static_cast<std::uint32_t>(craft::kTopGemLevel)) {
      // A gem at the top level has nothing to become: the upgrade widgets give way to icon_full,
      // and the remaining gem and its name move 100 to the right, from 70 to 170 and from 125 to
      // 225.
      if (left_item) showNode(left_item->item_num, false);
      for (const char* name : {"right_name", "arrow", "success_title", "success_val", "button", "select_box",
                               "select_info", "select_task_icon", "select_task_val"})
        showNode(field(name), false);
      if (right_item) showNode(right_item->node, false);
      showNode(field("icon_full"), true);
      if (left_item && left_item->node) left_item->node->setPositionX(170);
      if (auto n = field("left_name")) n->setPositionX(225);
    }
  }
  // Both frames are set even when no gem was drawn, in which case the quality is still its
  // starting value of 1.
  if (left_item) setImage(left_item->item_quality, frames + std::to_string(leftQuality) + ".png");
  if (right_item) setImage(right_item->item_quality, frames + std::to_string(rightQuality) + ".png");
  showNode(field("select_box.select"), isSelect);
}

void EquipmentMosaicUp::onUpButtonTouch() {
  manager::actionMgr().save("UI", "[EquipmentMosaicUp] click [button]");
  // A stored refusal stops here and is shown as a tip, so no command is sent.
  if (str_err) {
    manager::floatingTips().showError(*str_err);
    return;
  }
  auto& m = model();
  // Sends the target gem found by the last updateData, with the guarantee choice as 1 or 0.
  // Nothing on screen changes here; the redraw comes with the events subscribed in onShow.
  core::command().run("equip stone insert",
                      {core::Value(std::int64_t{m.selectType}), core::Value(std::int64_t{m.selectOtherSubclass}),
                       core::Value(std::int64_t{m.selectStoneIndex}), core::Value(std::int64_t{stoneMergeId}),
                       core::Value(std::int64_t{isSelect ? 1 : 0})});
}

void EquipmentMosaicUp::onBoxTouch() {
  manager::actionMgr().save("UI", "[EquipmentMosaicUp] click [select_box]");
  // The choice is local to the window until the upgrade is sent. The redraw is needed because the
  // rate text, the refusal and the tick mark all depend on it.
  isSelect = !isSelect;
  updateData();
}

// Ties each window class to its name and layout, both with the same pop-up style.
void registerMosaicWindows() {
  ui::createUIClass<EquipmentMosaicSelect>(EquipmentMosaicSelect::kName, EquipmentMosaicSelect::kLayout,
                                           ui::kPopSmallToBig);
  ui::createUIClass<EquipmentMosaicUp>(EquipmentMosaicUp::kName, EquipmentMosaicUp::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
