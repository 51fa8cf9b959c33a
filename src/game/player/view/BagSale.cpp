/*
 * Drives two windows that end in an item command. In the first, setData parks the item and mode in
 * ItemData, onShow copies them and starts the count at the full stack, the count buttons redraw
 * through renderUpdate, and confirm sells or uses the item. In the second, the input lives in a
 * service holder, updateData fills up to four cells from the design tables, choose stores a
 * 1-based position and confirm sends it. Both need setData before they are shown. Touch handlers
 * hold weak references, so one that outlives its window does nothing.
 */
#include "game/player/view/BagSale.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "game/player/StrengthData.h"
#include "game/player/view/NodeSetters.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "ui/ScaleButton.h"

namespace game {

namespace c = trans::consts;
using namespace player_view;

namespace {

void trail(const std::string& text) {
  manager::actionMgr().save("UI", text);
}
manager::TipsMgr* tipsMgrOrNull() {
  return core::Services::current().find<manager::TipsMgr>();
}

}  // namespace

// --- BagSale ----------------------------------------------------------------------------

void BagSale::setData(const trans::SUserItem& item, const std::string& mode) {
  itemData().setBagSaleData(item, mode);
}

void BagSale::ctor() {
  setImage(field("sale_bg"), "image/ui/bagUI/bag_bg_sale.png");
  maxCount = 20;
  saleCount = 1;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The effects are captureless lambdas, because they must convert to plain function pointers;
  // each gets the window as its argument. A button missing from the layout is skipped. The click
  // is recorded before the effect runs, so a press that changes nothing at a limit still leaves a
  // trail entry.
  auto wire = [&](const char* name, const char* crumb, void (*effect)(BagSale&)) {
    auto btn = field(name);
    if (!btn) return;
    ui::createScaleButton(btn);
    ui::addTouchEnded(btn, [weak, crumb, effect](const display::TouchArgs&) {
      auto self = std::dynamic_pointer_cast<BagSale>(weak.lock());
      if (!self) return;
      trail(crumb);
      effect(*self);
    });
  };
  wire("add", "[BagMain] click [sale.add]", [](BagSale& s) {
    if (s.saleCount == s.maxCount) return;
    ++s.saleCount;
    s.renderUpdate();
  });
  wire("sub", "[BagMain] click [sale.sub]", [](BagSale& s) {
    if (s.saleCount == 1) return;
    --s.saleCount;
    s.renderUpdate();
  });
  wire("max_btn", "[BagMain] click [sale.max_btn]", [](BagSale& s) {
    s.saleCount = s.maxCount;
    s.renderUpdate();
  });
  wire("min_btn", "[BagMain] click [sale.min_btn]", [](BagSale& s) {
    s.saleCount = 1;
    s.renderUpdate();
  });
  wire("sale_btn", "[BagMain] click [sale.sale_btn]", [](BagSale& s) { s.confirm(); });
  if (auto icon = field("item_icon")) {
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(icon)) w->setTouchEnabled(true);
    display::UIMgr::addTouchEnded(icon, [weak](const display::TouchArgs&) {
      auto self = std::dynamic_pointer_cast<BagSale>(weak.lock());
      if (!self || !self->userItem) return;
      trail("[BagMain] click [ sale.itemBox ]");
      auto row = server::findItem(self->userItem->item_id);
      auto* tips = tipsMgrOrNull();
      auto box = self->field("item_icon");
      if (!row || !tips || !box) return;
      const engine::Vec2 at = box->convertToWorldSpace({0, 0});
      // A coin tip of an item is the item tip of its design record.
      const trans::S3UInt32 coin{c::kCoinItem, self->userItem->item_id, self->userItem->count};
      tips->showTips({at.x, at.y - 100}, manager::TipsMgr::TYPE_COIN, trans::toValue(coin));
    });
  }
}

// With a stack of 12 at price 50 in sale mode, updateData sets maxCount to 12 and draws a total of
// 50 for the count of 1; then the count becomes 12 and the total 600. The jump to maxCount has to
// follow updateData, which is what reads the stack size. When nothing was stored, the previous
// item and mode stay.
void BagSale::onShow() {
  if (const auto& input = itemData().bagSaleData()) {
    userItem = input->item;
    type = input->mode;
  }
  saleCount = 1;
  updateData();
  saleCount = maxCount;
  renderUpdate();
}

void BagSale::updateData() {
  if (!userItem) return;
  auto row = server::findItem(userItem->item_id);
  const int quality = ItemData::getQuality(row.get(), &*userItem);
  setImage(field("box_bg"), fmt::format("image/ui/bagUI/itembg/ItemBg_{}.png", quality));
  auto name = field("text_name");
  setText(name, row ? row->name.value_or("") : "");
  setColour(name, ItemData::getItemColor(quality));
  if (auto url = ItemData::getItemUrl(userItem->item_id)) setImage(field("item_icon"), *url);
  maxCount = userItem->count;
  const bool sale = type == TypeSale;
  setImage(field("sale_btn"), sale ? "bag_sale.png" : "bag_user.png",
           engine::ui::TextureResType::kPlist);
  setText(field("sale_label_num"), sale ? "出售数量" : "使用数量");
  for (const char* n : {"price", "price_num", "sum", "sum_num"}) {
    if (auto p = field(n)) p->setVisible(sale);
  }
  if (sale) {
    // An item with no design row or no coin gets price 0. The 64-bit price also keeps the product
    // in renderUpdate in 64 bits.
    salePrice = row && row->coin ? static_cast<std::int64_t>(row->coin->val) : 0;
    setText(field("price_num"), fmt::format("{}", salePrice));
    renderUpdate();
  }
}

void BagSale::renderUpdate() {
  setText(field("sale_num"), std::to_string(saleCount));
  if (type == TypeSale) setText(field("sum_num"), std::to_string(salePrice * saleCount));
}

// A sale sends the bag type and a one-element array of guid and count: 3 pieces of guid 501 give
// [{first: 501, second: 3}]. A use sends the guid and count directly. The window is hidden right
// after the command runs, without looking at a result.
void BagSale::confirm() {
  if (!userItem) return;
  auto& cmd = core::command();
  if (type == TypeSale) {
    cmd.run("item sell",
            {static_cast<std::int64_t>(userItem->bag_type),
             core::Value::array({core::Value::object(
                 {{"first", static_cast<std::int64_t>(userItem->guid)}, {"second", saleCount}})})});
  } else {
    auto row = server::findItem(userItem->item_id);
    // A strength item is refused while strength is full; this return skips the hide below, so the
    // window stays open with its count.
    if (row && row->coin && row->coin->cate == c::kCoinStrength && StrengthData::isStrengthFull()) {
      manager::floatingTips().showError(kTooMuch);
      return;
    }
    // Set before the command, so code that runs during it already sees which item was used.
    itemData().lastUsedItemId = userItem->item_id;
    cmd.run("item use", {static_cast<std::int64_t>(c::kBagFuncCommon),
                         static_cast<std::int64_t>(userItem->guid), saleCount});
  }
  cmd.run("ui hide", {kName});
}

// --- BagUse -----------------------------------------------------------------------------

void BagUse::setData(const trans::SUserItem& item) {
  core::Services::current().installIfMissing<BagUseInput, BagUseInput>().item = item;
}

// Scans the whole table and adds one entry per row of this chest, holding the first coin of its
// reward. A row whose reward is missing or has no coins still adds a default entry, because
// confirm sends the position in this list and dropping a row would shift the later choices.
std::vector<trans::S3UInt32> BagUse::choicesOf(std::uint32_t chestId) {
  std::vector<trans::S3UInt32> out;
  auto table = server::GetDataList<server::ItemOpenTable>();
  if (!table) return out;
  for (const auto& [key, row] : *table) {
    if (!row->open_id || *row->open_id != chestId) continue;
    auto reward = server::findReward(row->reward.value_or(0));
    trans::S3UInt32 first;
    if (reward && !reward->coins.empty()) {
      const auto& t = reward->coins.front();
      first = {static_cast<std::uint32_t>(t.cate), static_cast<std::uint32_t>(t.objid),
               static_cast<std::uint32_t>(t.val)};
    }
    out.push_back(first);
  }
  return out;
}

void BagUse::ctor() {
  setImage(field("bg"), "image/ui/bagUI/bag_bg_user.png");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (int i = 1; i <= 4; ++i) {
    auto cell = BagItem::create();
    cell->node->setScale(kCellScale);
    cell->index = i;
    display::TextOptions options;
    options.size = 26;
    options.colour = {255, 221, 179};
    cell->itemName = display::UIFactory::getText(std::string(), cell->node, 55, -20, options);
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(cell->node))
      w->setTouchEnabled(true);
    display::UIMgr::addTouchBegin(cell->node, [weak, i](const display::TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<BagUse>(weak.lock())) self->choose(i);
    });
    addChild(cell->node, 2);
    itemList.push_back(cell);
  }
  m_selectRect = engine::Sprite::createWithSpriteFrameName("bag_select_user_.png");
  m_selectRect->setScale(kCellScale);
  m_selectRect->setAnchorPoint({0, 0});
  m_selectRect->setVisible(false);
  addChild(m_selectRect, 3);
  if (auto ok = field("button_ok")) {
    ui::createScaleButton(ok);
    ui::addTouchEnded(ok, [weak](const display::TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<BagUse>(weak.lock())) self->confirm();
    });
  }
}

// updateData indexes itemList for four cells, so it must not run after this.
void BagUse::dispose() {
  itemList.clear();
}

void BagUse::updateData() {
  if (auto* input = core::Services::current().find<BagUseInput>()) userItem = input->item;
  // The cells are hidden first and only those with a choice are shown again. With two choices,
  // cells 3 and 4 stay hidden with no data, and choose ignores them.
  for (auto& cell : itemList) cell->node->setVisible(false);
  if (!userItem) return;
  const auto choices = choicesOf(userItem->item_id);
  int colour = 1;
  for (int p = 1; p <= 4; ++p) {
    auto& cell = itemList[p - 1];
    cell->index = p;
    // Places the cells 135 apart: x is 60, 195, 330 and 465.
    cell->node->setPosition(135.0 * p - 75, 130);
    cell->data.reset();
    if (p > static_cast<int>(choices.size())) continue;
    const trans::S3UInt32& r = choices[p - 1];
    if (cell->item_num_line) cell->item_num_line->setVisible(false);
    if (cell->btn_item_delect) cell->btn_item_delect->setVisible(false);
    cell->setItemCount(static_cast<std::int64_t>(r.val));
    if (auto url = coinData().getCoinUrl(r.cate, r.objid)) setImage(cell->item_icon, *url);
    cell->node->setVisible(true);
    cell->data = r;
    if (r.cate >= c::kCoinEquipWhite && r.cate <= c::kCoinEquipOrange) {
      colour = static_cast<int>(r.cate) - 20;
    } else if (r.cate == c::kCoinItem) {
      if (auto row = server::findItem(r.objid)) colour = static_cast<int>(row->quality.value_or(1));
    }
    setText(cell->itemName, coinData().getCoinName(r.cate, r.objid).value_or(""));
    setColour(cell->itemName, ItemData::getItemColor(colour));
  }
}

// Runs on touch down. The position is stored before the tips manager is looked up, so a selection
// counts even when no tip can be shown.
void BagUse::choose(int position) {
  if (position < 1 || position > static_cast<int>(itemList.size())) return;
  auto& cell = itemList[position - 1];
  if (!cell->node->isVisible()) return;
  index = position;
  trail(fmt::format("[BagMain] click [BagUse.item_{}]", position));
  m_selectRect->setPosition(cell->node->getPositionX() - 3, cell->node->getPositionY() - 1);
  m_selectRect->setVisible(true);
  auto* tips = tipsMgrOrNull();
  if (!cell->data || !tips) return;
  const engine::Vec2 at = cell->node->convertToWorldSpace({0, 0});
  const engine::Vec2 point{at.x, at.y - 100};
  // Items show the item tip, other categories the text of name, "*" and amount.
  tips->showTips(point, manager::TipsMgr::TYPE_COIN, trans::toValue(*cell->data));
}

// Needs a chosen position and an item, otherwise it shows the prompt and stays open. The command
// carries a count of 1 and then the 1-based position, so picking the third cell sends 1 and 3
// after the guid.
void BagUse::confirm() {
  if (!index || *index <= 0 || !userItem) {
    manager::floatingTips().showError(kChoose);
    return;
  }
  itemData().lastUsedItemId = userItem->item_id;
  core::command().run("item use", {static_cast<std::int64_t>(c::kBagFuncCommon),
                                   static_cast<std::int64_t>(userItem->guid), std::int64_t{1},
                                   static_cast<std::int64_t>(*index)});
  trail("[BagMain] click [BagUse.button_ok]");
  // Removal waits for the next frame, so the button's touch handler can finish first. The callback
  // captures nothing and looks the manager up when it runs, so it does not depend on this window
  // still existing.
  core::timerMgr().runNextFrame([] {
    if (auto* pop = core::Services::current().find<manager::PopMgr>())
      pop->removeWindowByName(kName);
  });
}

void registerBagSaleAndUse() {
  ui::createUIClass<BagSale>(BagSale::kName, BagSale::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<BagUse>(BagUse::kName, BagUse::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
