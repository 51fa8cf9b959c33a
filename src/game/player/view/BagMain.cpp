/*
 * Runs the bag window: tabs, a scrolling grid of stacks and a detail panel for the chosen one. The
 * tab and the chosen position live in the shared itemData(), the displayed stacks in
 * userItem_list. updateData is the hub: a tab change, an item event and opening all lead to it,
 * and it rebuilds the list, corrects the position, sets userItem, then refreshes panel and grid. A
 * press on a cell takes a shorter path, changing only selection and panel. The panel's two buttons
 * act on userItem.
 */
#include "game/player/view/BagMain.h"

#include <fmt/format.h>

#include <cmath>

#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/UIFactory.h"
#include "game/player/AlteractData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/TeamData.h"
#include "game/player/view/BagSale.h"
#include "game/player/view/NodeSetters.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "ui/RedPoint.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"
#include "ui/TableLists.h"

namespace game {

namespace c = trans::consts;
using namespace player_view;

namespace {

void touchable(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
std::uint32_t useEffect(const server::ItemRecord* row) {
  return row && row->buff ? static_cast<std::uint32_t>(row->buff->cate) : 0;
}
// The search resumes behind the inserted text, so a replacement containing `from` is not expanded
// again. `from` must not be empty, since an empty pattern matches everywhere and the loop would
// not end.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

}  // namespace

engine::NodePtr BagMain::info(std::string_view path) const {
  // Null until onShow has loaded the panel, and again after dispose, so users of this lookup must
  // cope with null.
  return infoview ? ui::fieldPath(*infoview, path) : nullptr;
}

void BagMain::ctor() {
  isUpRoleTopView = true;
  sceneName = "common";
  setImage(field("bag_label"), "image/ui/bagUI/bag_label.png");
  std::vector<std::shared_ptr<engine::ui::ImageView>> tabs;
  for (const char* name : {"btn_all", "btn_consumables", "btn_soul", "btn_material"}) {
    if (auto tab = fieldAs<engine::ui::ImageView>(name)) tabs.push_back(tab);
  }
  // Image prefixes are paired with tabs by position, so one tab missing from the layout would
  // shift the rest; the menu is set up only with all four.
  if (tabs.size() == 4) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    display::SubMenuOptions options;
    options.initialIndex = itemData().select_index;
    display::UIFactory::initSubMenu(
        tabs, {"bag_all_", "bag_consumables_", "bag_soul_", "bag_material_"},
        [weak](int index) {
          itemData().select_index = index;
          if (auto self = std::dynamic_pointer_cast<BagMain>(weak.lock()))
            self->setCurrentState(index);
          return false;
        },
        options);
  }
  // The grid: rows of four cells, refilled on every scroll and refresh.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The table's callbacks hold the window weakly, as the window itself keeps the table; a strong
  // capture would keep both alive. The row height 115 must match the size given in makeRow.
  tableView = ui::createTableView(
      ui::TableData{},
      [weak](int) -> engine::NodePtr {
        auto self = std::dynamic_pointer_cast<BagMain>(weak.lock());
        return self ? self->makeRow() : nullptr;
      },
      [weak](const ui::TableData&, engine::Node& view, int row, int column, int) {
        if (auto self = std::dynamic_pointer_cast<BagMain>(weak.lock()))
          self->fillCell(view, row, column);
      },
      kGridAt, kGridSize, {kGridSize.width, 115}, shared_from_this(), nullptr, kColumns);
  if (auto* st = ui::tableListState(*this)) {
    st->dataLen = dataLen;
    st->touchCell = [weak](engine::Node&, std::size_t item, int column) {
      auto self = std::dynamic_pointer_cast<BagMain>(weak.lock());
      if (!self) return;
      // `item` counts from 1. A press on a padding cell beyond the list leaves userItem empty,
      // which blanks the panel; the stored position is brought back into range by the next
      // updateData.
      const int p = static_cast<int>(item);
      self->updateSelect(p);
      itemData().item_index = p;
      self->userItem.reset();
      if (p >= 1 && p <= static_cast<int>(self->userItem_list.size()))
        self->userItem = self->userItem_list[p - 1];
      self->updateRight();
      manager::actionMgr().save("UI", fmt::format("[BagMain] click [item{}]", column));
    };
  }
}

// Builds a blank row; fillCell supplies the content each time the table shows it. The cells are
// found again through rowCells_, keyed by the row node, and take no touches themselves because
// presses arrive through touchCell.
engine::NodePtr BagMain::makeRow() {
  auto row = engine::Node::create();
  row->setContentSize({kGridSize.width, 115});
  std::vector<BagItemPtr> cells;
  for (int i = 0; i < kColumns; ++i) {
    auto cell = BagItem::create();
    touchable(cell->node, false);
    cell->node->setPosition(110.0 * i + 5, 2);
    row->addChild(cell->node);
    cells.push_back(cell);
    item_contat.push_back(cell);
  }
  rowCells_[row.get()] = std::move(cells);
  return row;
}

void BagMain::fillCell(engine::Node& row, int rowNumber, int column) {
  ui::setTableCellIndex(row, rowNumber);
  auto it = rowCells_.find(&row);
  if (it == rowCells_.end() || column < 1 || column > kColumns) return;
  BagItem& cell = *it->second[column - 1];
  // Positions run from 1 across the rows: with four columns, row 2 column 3 is position 7, stored
  // at userItem_list[6]. Beyond the list `owned` is null, and the steps below then clear the cell,
  // which may still show another stack from before scrolling.
  const int p = kColumns * (rowNumber - 1) + column;
  const trans::SUserItem* owned =
      p <= static_cast<int>(userItem_list.size()) ? &userItem_list[p - 1] : nullptr;
  server::ItemPtr record = owned ? server::findItem(owned->item_id) : nullptr;
  const int quality = ItemData::getQuality(record.get(), owned);
  if (cell.item_num_line) cell.item_num_line->setVisible(false);
  if (cell.btn_item_delect) cell.btn_item_delect->setVisible(false);
  if (cell.item_quality) {
    cell.item_quality->setVisible(record != nullptr);
    if (record) setImage(cell.item_quality, ItemData::getItemBgUrl(quality));
  }
  const bool package = owned && ItemData::checkPackage(*owned);
  ui::setButtonPoint(cell.node, package, engine::Vec2{100, 100}, 5);
  if (owned) {
    cell.userItem = *owned;
  } else {
    cell.userItem.reset();
  }
  cell.setItemIcon(owned ? owned->item_id : 0);
  cell.setItemCount(owned ? std::optional<std::int64_t>(owned->count) : std::nullopt);
  cell.index = p;
}

void BagMain::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  core::timerMgr().runNextFrame([weak] {
    auto self = std::dynamic_pointer_cast<BagMain>(weak.lock());
    if (!self) return;
    self->onItems_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
      if (auto me = std::dynamic_pointer_cast<BagMain>(weak.lock())) me->updateData();
    });
    core::eventMgr().addListener(core::EventType::UserItemUpdate, self->onItems_);
    // The panel is built on the first showing and kept, so its button handlers are attached once;
    // dispose drops it.
    if (!self->infoview) {
      self->infoview = ui::getLayout(kInfoLayout);
      if (self->infoview) {
        self->infoview->setPosition(128, 10);
        self->addChild(self->infoview, ui::kTableViewZOrder + 1);
        if (auto sale = self->info("btn_sale")) {
          ui::createScaleButton(sale);
          ui::addTouchEnded(sale, [weak](const display::TouchArgs&) {
            if (auto me = std::dynamic_pointer_cast<BagMain>(weak.lock())) me->onSale();
          });
        }
        if (auto gain = self->info("btn_gain")) {
          ui::createScaleButton(gain);
          ui::addTouchEnded(gain, [weak](const display::TouchArgs&) {
            if (auto me = std::dynamic_pointer_cast<BagMain>(weak.lock())) me->onGain();
          });
        }
      }
    }
    if (auto desc = self->info("item_info_down.item_descript")) desc->removeAllChildren();
    self->updateData();
    core::timerMgr().runNextFrame([weak] {
      if (auto me = std::dynamic_pointer_cast<BagMain>(weak.lock())) me->updateData();
    });
  });
}

void BagMain::onClose() {
  // Removal needs the very handler that was registered, which is why it is kept in onItems_.
  if (onItems_) core::eventMgr().removeListener(core::EventType::UserItemUpdate, onItems_);
  onItems_ = nullptr;
}

void BagMain::dispose() {
  m_selectRect.reset();
  noneBg.reset();
  noneTips.reset();
  item_contat.clear();
  rowCells_.clear();
  infoview.reset();
}

void BagMain::setCurrentState(int tab) {
  itemData().select_state = tab;
  updateData();
}

void BagMain::setSelectItemIndex(int position) {
  itemData().item_index = position;
}

void BagMain::updateData() {
  auto& items = itemData();
  userItem_list = ItemData::getItemListForClientType(c::kBagFuncCommon, items.select_state);
  ui::setButtonPoint(field("btn_consumables"), ItemData::checkBagPackage(), engine::Vec2{5, 70});
  // At least kMinCells positions are shown, so a small bag still fills the grid with blank cells.
  dataLen = std::max(kMinCells, userItem_list.size());
  if (!userItem_list.empty()) {
    // A stack that has gone can leave the position past the end: position 7 in a list of 5 becomes
    // 5, so the last stack is chosen.
    if (items.item_index > static_cast<int>(userItem_list.size()))
      items.item_index = static_cast<int>(userItem_list.size());
    if (items.item_index < 1) items.item_index = 1;
    setNoneBg(false);
  } else {
    items.item_index = 1;
    setNoneBg(true);
  }
  userItem.reset();
  if (items.item_index <= static_cast<int>(userItem_list.size()))
    userItem = userItem_list[items.item_index - 1];
  // userItem must be set before both calls: the panel shows it, and the grid's selection frame is
  // looked up by its guid.
  updateRight();
  updateLeft();
}

void BagMain::setNoneBg(bool show) {
  // Picture and text are made when an empty list first needs them, and only once the panel exists
  // to hold them; later calls just switch visibility.
  if (show && !noneBg && infoview) {
    noneBg = display::UIFactory::getSprite("image/ui/bagUI/bg_none.png", infoview, 200, 300);
    display::TextOptions options;
    options.size = 22;
    options.colour = {255, 194, 116};
    noneTips = display::UIFactory::getText(std::string(kEmptyText), info("item_info_down"), 180,
                                           150, options);
  }
  if (noneBg) noneBg->setVisible(show);
  if (noneTips) noneTips->setVisible(show);
  if (auto up = info("item_info_up")) up->setVisible(!show);
}

BagItemPtr BagMain::cellAt(int position) const {
  // The inverse of the numbering in fillCell: position 7 gives row 2 and cells[2]. The result is
  // null when that row is scrolled out of view.
  if (position < 1) return nullptr;
  const int row = (position - 1) / kColumns + 1;
  const int column = (position - 1) % kColumns;
  for (const auto& [node, cells] : rowCells_) {
    if (!node->getParent()) continue;  // a recycled row off the table
    auto shown = ui::tableCellIndex(*node);
    if (shown && *shown == row) return cells[column];
  }
  return nullptr;
}

// Moves the one selection frame. Without a position the stack is found by guid, which still works
// after the list was rebuilt in another order.
void BagMain::updateSelect(std::optional<int> position) {
  if (!position && userItem) {
    for (std::size_t i = 0; i < userItem_list.size(); ++i) {
      if (userItem_list[i].guid == userItem->guid) position = static_cast<int>(i) + 1;
    }
  }
  BagItemPtr cell = position ? cellAt(*position) : nullptr;
  if (!cell || !cell->userItem) {
    if (m_selectRect) m_selectRect->setVisible(false);
    return;
  }
  if (!m_selectRect) m_selectRect = display::UIFactory::getSprite("image/ui/bagUI/bag_select.png");
  m_selectRect->removeFromParent();
  m_selectRect->setAnchorPoint({0, 0});
  m_selectRect->setPosition(-3, -2);
  cell->node->addChild(m_selectRect, 10);
  m_selectRect->setVisible(true);
}

void BagMain::updateLeft() {
  if (auto* st = ui::tableListState(*this)) st->dataLen = dataLen;
  // The reload stands between the other two steps: it needs the new length, and updateSelect reads
  // the userItem that fillCell puts in the cells.
  if (tableView) tableView->reloadData();
  updateSelect();
}

void BagMain::updateRight() {
  if (!infoview) return;
  // A record exists only when userItem does, which the description block relies on when it reads
  // the flags.
  server::ItemPtr record = userItem ? server::findItem(userItem->item_id) : nullptr;
  const std::int64_t price =
      record && record->coin ? static_cast<std::int64_t>(record->coin->val) : 0;
  const int quality = userItem ? ItemData::getQuality(record.get(), &*userItem) : 1;
  if (auto bg = info("item_info_up.item_icon_bg")) {
    bg->setVisible(quality > 1);
    setImage(bg, ItemData::getItemBgUrl(quality));
  }
  setImage(info("item_info_up.item_name_bg"),
           fmt::format("image/ui/bagUI/itembg/bg_name_{}.png", quality));
  setText(info("item_info_up.item_count"), std::to_string(userItem ? userItem->count : 0));
  setText(info("item_info_up.item_price"), std::to_string(price));
  auto name = info("item_info_up.item_name");
  setText(name, record ? record->name.value_or("") : "");
  setColour(name, ItemData::getItemColor(quality));
  ItemData::setItemUlr(info("item_info_up.item_icon"), userItem && record ? userItem->item_id : 0);

  // The description.
  if (auto desc = info("item_info_down.item_descript")) {
    desc->removeAllChildren();
    if (record) {
      std::string text = record->desc.value_or("");
      // The word `replace` in a description marks a line break; the markup starts the next line in
      // the same font.
      replaceAll(text, "replace", "[br][font=ITEM_1]");
      std::string markup = "[font=ITEM_1]" + text;
      const std::int64_t limit = static_cast<std::int64_t>(record->limitlevel.value_or(0));
      if (limit > 0 && !gameData().checkLevel(limit))
        markup += "[br][font=ITEM_2]使用等级：" + std::to_string(limit);
      if (userItem->flags & c::kFlagCoinBind)
        markup += "[br][font=TIP_C_1]该物品已绑定，不能进行交易";
      ui::RichTextLayout rows;
      rows.firstRowHeight = 33;
      rows.width = 350;
      ui::RichTextUtil::DisposeRichText(markup, desc, rows);
    }
  }

  // The buttons.
  auto sale = info("btn_sale");
  auto gain = info("btn_gain");
  const std::uint32_t effect = useEffect(record.get());
  if (!userItem) {
    touchable(sale, false);
    touchable(gain, false);
    if (sale) sale->setVisible(false);
    if (gain) gain->setVisible(false);
  } else {
    if (sale) sale->setVisible(true);
    touchable(sale, true);
    touchable(gain, true);
    setImage(gain, effect != 0 ? "bag_user.png" : "bag_get.png",
             engine::ui::TextureResType::kPlist);
    // The button shows if canShow accepts the item or it has one of the three use effects that
    // onGain handles; other effects alone leave it hidden.
    const bool gainShown = AlteractData::canShow(c::kCoinItem, userItem->item_id) ||
                           effect == c::kItemUseAddRewardRandom ||
                           effect == c::kItemUseAddRewardIndex ||
                           effect == c::kItemUseAddChengJiuAvtar;
    if (gain) gain->setVisible(gainShown);
    if (sale) sale->setPositionX(gainShown ? 271 : 207);
  }

  // The attribute lines.
  int line = 1;
  auto fill = [&](double effectId, double base, std::uint32_t factor) {
    // An attribute past the sixth line, with effect 0 or without an effect record is skipped and
    // uses up no line.
    if (line > 6 || effectId == 0) return;
    auto e = server::findEffect(effectId);
    if (!e) return;
    auto l = info(fmt::format("item_info_down.info_{}", line));
    setText(l, e->desc.value_or("") + ":");
    if (l) {
      // The factor is in ten-thousandths and the result is rounded down: base 35 with factor 5000
      // is 35 * 1.5 = 52.5, shown as +52.
      setText(ui::fieldOf(*l, "value"), "+" + std::to_string(static_cast<std::int64_t>(
                                                  std::floor(base * (1 + factor / 10000.0)))));
      l->setVisible(true);
    }
    ++line;
  };
  if (record && userItem) {
    for (const auto& a : record->attrs) fill(a.first, a.second, userItem->main_attr_factor);
    for (std::uint16_t slot : userItem->slave_attrs) {
      // Slots count from 1, and 0 is skipped; slot 2 reads record->slave_attrs[1], and a slot
      // beyond the record's list is passed over.
      if (slot == 0 || slot > record->slave_attrs.size()) continue;
      const auto& a = record->slave_attrs[slot - 1];
      fill(a.first, a.second, userItem->slave_attr_factor);
    }
  }
  for (; line <= 6; ++line) {
    if (auto l = info(fmt::format("item_info_down.info_{}", line))) l->setVisible(false);
  }
}

void BagMain::onSale() {
  manager::actionMgr().save("UI", "[BagMain] click [infoview.btn_sale]");
  if (!userItem) return;
  BagSale::setData(*userItem, BagSale::TypeSale);
  if (auto* pop = core::Services::current().find<manager::PopMgr>())
    pop->popUpWindow(BagSale::kName, false, manager::SPECIAL);
}

void BagMain::onGain() {
  manager::actionMgr().save("UI", "[BagMain] click [infoview.btn_gain]");
  if (!userItem) return;
  const std::uint32_t id = userItem->item_id;
  // This test comes first: an item that canShow accepts goes to checkLackCoin, and its use effect
  // is not considered.
  if (AlteractData::canShow(c::kCoinItem, id)) {
    coinData().checkLackCoin(c::kCoinItem, CoinData::kForceNeed, id);
    return;
  }
  auto record = server::findItem(id);
  if (!record || !TeamData::checkCanAddStrength(id)) return;
  auto* pop = core::Services::current().find<manager::PopMgr>();
  const std::uint32_t effect = useEffect(record.get());
  // Two effects share the BagSale window, opened in TypeUse mode instead of onSale's TypeSale,
  // while kItemUseAddRewardIndex has its own window, BagUse. Other effects open nothing here.
  if (effect == c::kItemUseAddRewardRandom || effect == c::kItemUseAddChengJiuAvtar) {
    BagSale::setData(*userItem, BagSale::TypeUse);
    if (pop) pop->popUpWindow(BagSale::kName, false, manager::SPECIAL);
  } else if (effect == c::kItemUseAddRewardIndex) {
    BagUse::setData(*userItem);
    if (pop) pop->popUpWindow(BagUse::kName, false, manager::SPECIAL);
  }
}

void registerBagMain() {
  ui::createUIClass<BagMain>(BagMain::kName, BagMain::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
