/*
 * Fills the window from the shared model behind openTargetData() and turns presses into selection
 * changes or server requests. ctor() binds the tabs; onShow() has the model refresh, adds two
 * event listeners and schedules a first updateData(). updateData() copies and sorts the chosen
 * group into index_datalist before it redraws the tabs and the content, because the content is
 * drawn from that copy. The list and the purchase view take the same place, are built on first
 * need, and each is hidden when the other is drawn. The press handlers draw nothing themselves.
 */
#include "game/opentarget/view/ActivityOpenTargetUI.h"

#include <algorithm>
#include <string>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/opentarget/OpenTargetRules.h"
#include "game/player/CoinData.h"
#include "game/player/view/TeamCommon.h"
#include "game/session/Session.h"
#include "manager/ActionMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Records.h"
#include "ui/ControlEdits.h"
#include "ui/RedPoint.h"
#include "ui/TableLists.h"

namespace game {

namespace {

namespace rules = opentarget;
using rules::num;

constexpr const char* kDoneFrame = "ActivityOpenTarget/fla_done.png";
constexpr const char* kDoneName = "fla_done";
constexpr engine::Vec2 kDayPoint{0, 51};
constexpr engine::Vec2 kGroupPoint{110, 43};
constexpr engine::Vec2 kClaimPoint{115, 36};
constexpr engine::Vec2 kDonePos{96, 4};
constexpr engine::Vec2 kPeriodPos{550, 50};
constexpr double kPointScale = 0.9;
constexpr double kSlotScale = 0.7;
constexpr double kBuySlotY = 122;

using ui::fieldIn;
using ui::setImage;
using ui::setShown;
using ui::setText;
using ui::setUsable;
void trail(const std::string& text) { manager::saveTrail("UI", text); }
void redPoint(const engine::NodePtr& button, bool on, engine::Vec2 at) {
  if (!button) return;
  if (auto dot = ui::setButtonPoint(button, on, at)) dot->setScale(kPointScale);
}
trans::S3UInt32 coinOf(const server::Triple& t) {
  return {static_cast<std::uint32_t>(t.cate), static_cast<std::uint32_t>(t.objid), static_cast<std::uint32_t>(t.val)};
}

// A reward cell: no count line, no delete button, its tip on a touch.
BagItemPtr rewardCell(double scale) {
  auto cell = BagItem::create();
  // An incomplete cell is handed back as it is; placeAt and showReward test for the missing node
  // and skip it.
  if (!cell || !cell->node) return cell;
  setShown(cell->item_num_line, false);
  setShown(cell->btn_item_delect, false);
  cell->showTips(true);
  cell->node->setScale(scale);
  return cell;
}

// The cell stands where the layout's marker does, the marker hidden.
void placeAt(const BagItemPtr& cell, const engine::NodePtr& marker) {
  if (!cell || !cell->node || !marker) return;
  if (auto parent = marker->getParent()) {
    // The cell joins the marker's own parent, so the marker's position can be copied unchanged;
    // one z-order higher keeps it above the marker's level.
    parent->addChild(cell->node, marker->getLocalZOrder() + 1);
    cell->node->setPosition(marker->getPosition());
  }
  marker->setVisible(false);
}

// An empty coin hides the cell but leaves its old reward in place, so a hidden cell must be given
// a coin before it is seen again.
void showReward(const BagItemPtr& cell, const std::optional<trans::S3UInt32>& coin) {
  if (!cell || !cell->node) return;
  cell->node->setVisible(coin.has_value());
  if (coin) cell->setReward(*coin);
}

// Gives a callback that yields the window, or null once it is destroyed, so buttons and timers
// neither keep it alive nor touch it afterwards. weak_from_this() is empty until a shared_ptr owns
// the object, so this can't be used in a C++ constructor.
template <class Self>
auto weakSelf(Self* self) {
  std::weak_ptr<engine::Node> weak = self->weak_from_this();
  return [weak] { return std::dynamic_pointer_cast<Self>(weak.lock()); };
}

}  // namespace

void ActivityOpenTargetUI::ctor() {
  sceneName = "common";
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/Common/Common0.plist");
  setImage(field("bg"), std::string(kFolder) + "bg.png");
  if (auto tips2 = field("tips2")) tips2->setPosition(kPeriodPos);
  setShown(field("tips1"), false);
  auto self = weakSelf(this);
  TeamCommon::createButton(field("btn_close"), [] {
    trail("ActivityOpenTargetUI click btn_close");
    core::command().run("ui hide", {std::string(kName)});
  });
  // Days and groups count from 1 in the layout and the model, but the arrays count from 0: day 3
  // is "size_tab_3" and dayTabs[2].
  for (int d = 1; d <= kDays; ++d) {
    Tab& tab = dayTabs[static_cast<std::size_t>(d - 1)];
    const std::string base = "size_tab_" + std::to_string(d);
    tab.holder = field(base);
    tab.normal = field(base + ".normal");
    tab.selected = field(base + ".select");
    // Both faces of a tab get the same press, since only the face that matches the selection is
    // visible.
    auto press = [self, d] {
      if (auto w = self()) w->onDayTab(d);
    };
    TeamCommon::createButton(tab.normal, press);
    TeamCommon::createButton(tab.selected, press);
  }
  for (int g = 1; g <= kGroups; ++g) {
    Tab& tab = groupTabs[static_cast<std::size_t>(g - 1)];
    const std::string base = "top_tab_" + std::to_string(g);
    tab.holder = field(base);
    tab.normal = field(base + ".normal");
    tab.selected = field(base + ".select");
    field(base + ".normal.txt");
    field(base + ".select.txt");
    auto press = [self, g] {
      if (auto w = self()) w->onGroupTab(g);
    };
    TeamCommon::createButton(tab.normal, press);
    TeamCommon::createButton(tab.selected, press);
  }
  listHolder = field("list_bg");
  field("slider");
}

void ActivityOpenTargetUI::onShow() {
  // The listeners are added after this call, so an event delivered during it does not reach them;
  // the delayed updateData() below does the first drawing regardless.
  openTargetData().updateForce();
  auto self = weakSelf(this);
  // The handlers are kept in members because onClose() has to pass the same ones to
  // removeListener.
  onUpdate_ = core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
    if (auto w = self()) w->updateData();
  });
  onDay_ = core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
    if (!openTargetData().getIsOpen()) core::command().run("ui hide", {std::string(kName)});
  });
  auto& events = core::eventMgr();
  events.addListener(core::EventType::actOpenTargetUpdate, onUpdate_);
  events.addListener(core::EventType::DAY_EVENT, onDay_);
  performWithDelay(
      [self] {
        if (auto w = self()) w->updateData();
      },
      0);
}

void ActivityOpenTargetUI::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::actOpenTargetUpdate, onUpdate_);
    events->removeListener(core::EventType::DAY_EVENT, onDay_);
  }
}

void ActivityOpenTargetUI::dispose() {
  // The list state is closed while the table is still held. Dropping table and buyView also lets
  // initTableView() and buildBuyView() build again, as both return early while theirs is set.
  if (auto* st = listHolder ? ui::tableListState(*listHolder) : nullptr) st->closeTableview();
  table.reset();
  items.clear();
  buySlots = {};
  buyView.reset();
}

void ActivityOpenTargetUI::updateData() {
  auto& model = openTargetData();
  setText(field("tips2"), model.getActivitTimeStr());
  // Cleared first, so a missing group (null) leaves an empty list and not the rows of the previous
  // tab. The assignment copies the group, which leaves the model's own order out of the sorting.
  index_datalist.clear();
  if (const auto* group = model.getJOpenTarget(model.selectDay, model.selectIndex)) index_datalist = *group;
  model.getSorJopenTarget(index_datalist);
  updateDataSizeBtn();
  updateDataTopBtn();
  updateDataSelect();
}

void ActivityOpenTargetUI::updateDataSizeBtn() {
  auto& model = openTargetData();
  const int open = model.getCurOpenDay();
  for (int d = 1; d <= kDays; ++d) {
    const Tab& tab = dayTabs[static_cast<std::size_t>(d - 1)];
    const bool point = model.getCangetDay(d);
    // Both faces carry the point, so it stays right whichever one is shown after a change of
    // selection.
    redPoint(tab.normal, point, kDayPoint);
    redPoint(tab.selected, point, kDayPoint);
    // Days that have not opened yet can't be pressed: with open = 3, tabs 1 to 3 are usable and 4
    // to 7 are not.
    setUsable(tab.normal, d <= open);
    const bool chosen = d == model.selectDay;
    setShown(tab.normal, !chosen);
    setShown(tab.selected, chosen);
  }
}

// The mark is created the first time it is needed and found again by its name, so repeated updates
// reuse one sprite. A button that was never done gets no sprite at all.
void ActivityOpenTargetUI::setDoneFla(const engine::NodePtr& button, bool on) {
  if (!button) return;
  auto mark = button->getChildByName(kDoneName);
  if (!mark && on) {
    auto sprite = engine::Sprite::createWithSpriteFrameName(kDoneFrame);
    if (!sprite) return;
    sprite->setName(kDoneName);
    sprite->setScale(0.5);
    sprite->setPosition(kDonePos);
    button->addChild(sprite, 10);
    mark = sprite;
  }
  if (mark) mark->setVisible(on);
}

void ActivityOpenTargetUI::updateDataTopBtn() {
  auto& model = openTargetData();
  day_datalist = model.getJOpenTargetDay(model.selectDay);
  for (int g = 1; g <= kGroups; ++g) {
    const Tab& tab = groupTabs[static_cast<std::size_t>(g - 1)];
    // Group g sits at index g - 1. On a day with three groups, g = 4 gives null and its tab is
    // hidden; the skip below also keeps front() from being called on an empty group.
    const auto* group = static_cast<std::size_t>(g) <= day_datalist.size()
                            ? &day_datalist[static_cast<std::size_t>(g - 1)]
                            : nullptr;
    const bool shown = group && !group->empty();
    setShown(tab.holder, shown);
    if (!shown) continue;
    const std::string name = group->front()->name.value_or("");
    const bool point = model.getCangetIndex(model.selectDay, g);
    const bool done = model.getDoneIndex(model.selectDay, g);
    for (const auto& button : {tab.normal, tab.selected}) {
      setText(fieldIn(button, "txt"), name);
      redPoint(button, point, kGroupPoint);
      setDoneFla(button, done);
    }
    const bool chosen = g == model.selectIndex;
    setShown(tab.normal, !chosen);
    setShown(tab.selected, chosen);
  }
}

// The type of the first row decides for the whole group: a purchase row shows the purchase view,
// anything else the list.
void ActivityOpenTargetUI::updateDataSelect() {
  if (index_datalist.empty()) return;  // an empty group leaves the content as it was
  if (num(index_datalist.front()->a_type) == OpenTargetData::typeBuy) {
    updateDataBuy();
  } else {
    updateDataNomael();
  }
}

// Builds the view once. If the layout can't be loaded, buyView stays null and the next draw tries
// again.
void ActivityOpenTargetUI::buildBuyView() {
  if (buyView) return;
  buyView = ui::getLayout(kBuyLayout);
  if (!buyView) return;
  if (auto parent = listHolder ? listHolder->getParent() : nullptr) {
    // Added under the list's parent with the list's z-order and position, so it stands exactly
    // where the list was.
    parent->addChild(buyView, listHolder->getLocalZOrder());
    buyView->setPosition(listHolder->getPosition());
  }
  setImage(fieldIn(buyView, "bg"), std::string(kFolder) + "bg_buy.png");
  buyBtn = fieldIn(buyView, "btn_get");
  buyDone = fieldIn(buyView, "fla_buyed");
  priceOld = fieldIn(buyView, "price_old");
  priceNow = fieldIn(buyView, "price_now");
  for (int i = 1; i <= kBuySlots; ++i) {
    auto cell = rewardCell(1.0);
    placeAt(cell, fieldIn(buyView, "item_" + std::to_string(i)));
    buySlots[static_cast<std::size_t>(i - 1)] = cell;
  }
  auto self = weakSelf(this);
  TeamCommon::createButton(buyBtn, [self] {
    if (auto w = self()) w->onBuy();
  });
}

void ActivityOpenTargetUI::updateDataBuy() {
  auto& model = openTargetData();
  setShown(listHolder, false);
  buildBuyView();
  if (!buyView) return;
  setShown(buyView, true);
  setShown(buyBtn, false);
  setShown(buyDone, false);
  // Kept for onBuy(), which gets no argument and must act on the row that was drawn, even if
  // index_datalist is refilled later.
  buyRow = index_datalist.front();
  const auto& row = *buyRow;
  if (OpenTargetData::hasBuyItem(row)) {
    setShown(buyDone, true);
  } else {
    setShown(buyBtn, true);
    setUsable(buyBtn, model.getCanBuyItem(row));
  }
  // At most two items are shown: a row with three gives n = 2, a row with one gives n = 1 and
  // hides the second cell. The x depends on n as well as on the slot, so positions are set anew on
  // each draw.
  const int n = static_cast<int>(std::min<std::size_t>(row.item.size(), kBuySlots));
  for (int i = 1; i <= kBuySlots; ++i) {
    const auto& cell = buySlots[static_cast<std::size_t>(i - 1)];
    showReward(cell, i <= n ? std::optional(coinOf(row.item[static_cast<std::size_t>(i - 1)])) : std::nullopt);
    if (i <= n && cell && cell->node) cell->node->setPosition(rules::buySlotX(n, i), kBuySlotY);
  }
  // The old price is not read from the row but is twice the current one: 80 shows as 160 and 80. A
  // row without coin_1 shows 0 for both. Widening to 64 bits comes before the doubling.
  const std::int64_t price = row.coin_1 ? static_cast<std::int64_t>(row.coin_1->val) : 0;
  setText(priceOld, std::to_string(price * 2));
  setText(priceNow, std::to_string(price));
}

void ActivityOpenTargetUI::onBuy() {
  trail("TargetBuyUI click btn_get");
  if (!buyRow) return;
  const auto& row = *buyRow;
  // Asked again at the press, because the model may have changed since the button was drawn.
  if (!openTargetData().getCanBuyItem(row)) return;
  // The arguments go category, amount, object id, unlike the order in coinOf. A row without a
  // price skips this check.
  if (row.coin_1 && coinData().checkLackCoin(static_cast<std::uint32_t>(row.coin_1->cate),
                                             static_cast<std::int64_t>(row.coin_1->val),
                                             static_cast<std::uint32_t>(row.coin_1->objid)))
    return;
  trans::PQOpenTargetBuy q;
  q.day = static_cast<std::uint32_t>(row.day);
  // The request's guid carries the row's id; together with the day it names the target, here and
  // in onClaim().
  q.guid = static_cast<std::uint32_t>(row.id);
  session().send_msg(q);
}

std::shared_ptr<ActivityOpenTargetItem> ActivityOpenTargetUI::createItem() {
  auto item = std::make_shared<ActivityOpenTargetItem>();
  item->node = ui::getLayout(ActivityOpenTargetItem::kLayout);
  // Without a layout the item is returned but not stored in items, and its null node is what the
  // table's factory passes on.
  if (!item->node) return item;
  item->bg = fieldIn(item->node, "bg");
  setImage(item->bg, std::string(kFolder) + "bg_item.png");
  item->btn_get = fieldIn(item->node, "btn_get");
  item->fla_getted = fieldIn(item->node, "fla_getted");
  item->txt_rate = fieldIn(item->node, "txt_rate");
  item->txt_desc = fieldIn(item->node, "txt_desc");
  for (int k = 1; k <= ActivityOpenTargetItem::kSlots; ++k) {
    auto cell = rewardCell(kSlotScale);
    placeAt(cell, fieldIn(item->node, "item_" + std::to_string(k)));
    item->slots[static_cast<std::size_t>(k - 1)] = cell;
  }
  // The item owns the button and the button owns this callback, so a strong pointer here would
  // form a cycle and the item would never be freed.
  std::weak_ptr<ActivityOpenTargetItem> weakItem = item;
  auto self = weakSelf(this);
  TeamCommon::createButton(item->btn_get, [self, weakItem] {
    auto w = self();
    auto it = weakItem.lock();
    if (w && it) w->onClaim(*it);
  });
  // This list is what keeps the item alive. The table's factory takes only the node from the
  // returned pointer; without this entry the item would die there, its claim button would do
  // nothing and the table could not find it to fill it.
  items.push_back(item);
  return item;
}

void ActivityOpenTargetUI::updateItemBox(ActivityOpenTargetItem& item, int row) {
  auto& model = openTargetData();
  item.row.reset();
  for (const auto& cell : item.slots) showReward(cell, std::nullopt);
  setShown(item.btn_get, false);
  setShown(item.fla_getted, false);
  if (row < 1 || static_cast<std::size_t>(row) > index_datalist.size()) return;
  const auto& data = index_datalist[static_cast<std::size_t>(row - 1)];
  if (data->reward.empty()) return;
  setText(item.txt_rate, model.getRateStr(*data));
  item.row = data;
  // Three states: claimable shows a usable button with a red point, taken shows the mark alone,
  // and the rest show a disabled button. The point is switched off explicitly there because a
  // reused line may still carry one from its former row.
  if (model.getCangetItem(*data)) {
    setShown(item.btn_get, true);
    setUsable(item.btn_get, true);
    redPoint(item.btn_get, true, kClaimPoint);
  } else if (OpenTargetData::hasGetItem(*data)) {
    setShown(item.fla_getted, true);
  } else {
    setShown(item.btn_get, true);
    setUsable(item.btn_get, false);
    redPoint(item.btn_get, false, kClaimPoint);
  }
  for (std::size_t k = 0; k < item.slots.size(); ++k) {
    // Rewards past the fourth have no slot and are not drawn; with two rewards the last two cells
    // stay hidden from the reset above.
    if (k < data->reward.size()) showReward(item.slots[k], coinOf(data->reward[k]));
  }
  setText(item.txt_desc, data->desc.value_or(""));
}

void ActivityOpenTargetUI::onClaim(const ActivityOpenTargetItem& item) {
  trail("TargetItem click btn_get");
  if (!item.row) return;
  trans::PQOpenTargetTake q;
  q.day = static_cast<std::uint32_t>(item.row->day);
  q.guid = static_cast<std::uint32_t>(item.row->id);
  session().send_msg(q);
}

// Creates the table once, with empty data; updateDataNomael() sets the row count before each
// reload. The slider is null if that field is missing or of another type.
void ActivityOpenTargetUI::initTableView() {
  if (table || !listHolder) return;
  auto self = weakSelf(this);
  auto slider = std::dynamic_pointer_cast<engine::ui::Slider>(field("slider"));
  table = ui::createTableView(
      ui::TableData{},
      [self](int) -> engine::NodePtr {
        auto w = self();
        if (!w) return nullptr;
        return w->createItem()->node;
      },
      [self](const ui::TableData&, engine::Node& view, int row, int, int) {
        auto w = self();
        if (!w) return;
        ui::setTableCellIndex(view, row);
        for (auto& item : w->items) {
          // The table hands over only the node, so the item that belongs to it is found by
          // comparing addresses.
          if (item->node.get() == &view) w->updateItemBox(*item, row);
        }
      },
      {0, 0}, {kListWidth, kListHeight}, {kCellWidth, kCellHeight}, listHolder, slider, 1);
  if (!table) return;
  std::weak_ptr<engine::Node> holder = listHolder;
  table->setScrollHandler([self, holder](engine::ui::TableView*) {
    if (auto h = holder.lock()) {
      if (auto* st = ui::tableListState(*h)) st->DidScroll();
    }
    if (auto w = self()) w->rememberScroll();
  });
}

// Stores the distance from the top as a share of the scroll range, so it can be applied to a list
// of another length. With a minimum offset of -255 and a current one of -155, the distance passed
// on is 100.
void ActivityOpenTargetUI::rememberScroll() {
  if (scrolling_ || !table) return;
  const double range = rules::listScrollRange(index_datalist.size());
  // The table fills top-down: its minimum offset shows the first line.
  percent = rules::scrollShare(table->getContentOffset().y - table->minContainerOffset().y, range);
}

void ActivityOpenTargetUI::updateDataNomael() {
  setShown(buyView, false);
  initTableView();
  setShown(listHolder, true);
  if (!table) return;
  if (auto* st = ui::tableListState(*listHolder)) st->dataLen = index_datalist.size();
  // Reloading and setting the offset can call the scroll handler, which would overwrite percent.
  // The value is therefore saved, rememberScroll() is held off by scrolling_, and percent is put
  // back at the end. It survives even when the list is too short to scroll.
  const std::optional<double> keep = percent;
  scrolling_ = true;
  table->reloadData();
  const double range = rules::listScrollRange(index_datalist.size());
  if (keep && range > 0) {
    table->setContentOffset({0, table->minContainerOffset().y + rules::offsetForShare(*keep, range)});
  }
  scrolling_ = false;
  percent = keep;
}

void ActivityOpenTargetUI::onDayTab(int day) {
  trail("ActivityOpenTargetUI click size_tab");
  // Forgotten before the selection changes, so that a redraw set off by setSelectDay() does not
  // apply the old tab's scroll position to the new list.
  percent.reset();
  openTargetData().setSelectDay(day);
}

void ActivityOpenTargetUI::onGroupTab(int index) {
  trail("ActivityOpenTargetUI click top_tab");
  percent.reset();
  openTargetData().setSelectIndex(index);
}

void registerOpenTargetWindows() {
  ui::createUIClass<ActivityOpenTargetUI>(ActivityOpenTargetUI::kName, ActivityOpenTargetUI::kLayout,
                                          ui::kPopSmallToBig);
}

}  // namespace game
