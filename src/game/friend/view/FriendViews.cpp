/*
 * Draws the friend list and its side panels from the shared model that friendData() returns, and
 * sends taps back to that model or to the command runner. FriendUI owns the table of FriendItem
 * rows, the tabs and a map of side panels; a row tap opens a panel beside the list, and
 * FriendDetail can in turn unfold a gift grid, FriendItemSend. Data comes back through events: a
 * panel subscribes in onShow, redraws from the model when one fires, and unsubscribes in onClose.
 * Handlers hold weak pointers, so a late tap, timer or reply finds either a live view or nothing.
 * Rows and cells are reused for other data, so filling one first has to undo what it showed
 * before.
 */
#include "game/friend/view/FriendViews.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/friend/FriendData.h"
#include "game/friend/ports/ChatHostPort.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/OpenFuncData.h"
#include "game/player/TeamData.h"
#include "game/player/view/BagItem.h"
#include "manager/ActionMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/FieldOf.h"
#include "ui/RedPoint.h"
#include "ui/ScrollLists.h"
#include "ui/TableLists.h"
#include "ui/TextInput.h"
#include "ui/UIClass.h"
#include "utils/DateTools.h"

namespace game {

namespace c = trans::consts;
namespace r = friend_rules;

namespace {

constexpr const char* kMainGate = "需要15级以上才可使用";
constexpr const char* kNotFriend = "不是好友不能赠送物品！";
constexpr const char* kGiftHelp =
    "对每个好友每天最多能送10个物品，每个玩家每天最多能接受25个物品 ";
constexpr double kRowWidth = 460, kRowHeight = 100;
constexpr double kButtonStep = 50;
constexpr std::uint32_t kSingleArena = 20;

using ui::setText;
void trail(const std::string& text) { manager::actionMgr().save("UI", text); }
void show(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// Gives a node a click handler that takes no argument. A null node, or one that is not a Widget,
// is skipped silently, so callers can pass the result of a name lookup without testing it.
void makeTappable(const engine::NodePtr& n, std::function<void()> handler) {
  auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
  if (!w) return;
  w->setTouchEnabled(true);
  w->addClickEventListener([handler = std::move(handler)](engine::ui::Widget*) { handler(); });
}
// Dims a widget and turns off its touch together; passing false undoes both.
void grey(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) {
    w->setBright(!on);
    w->setTouchEnabled(!on);
  }
}
// A missing team level counts as 0 in the checks that use this value.
std::uint32_t teamLevel() { return gameData().teamLevel().value_or(0); }
bool arenaOpen() {
  return OpenFuncData::checkIsOpen(OpenFuncData::TYPE_BUILDING, kSingleArena, false).open;
}
// The host closes its side panels, or the chat window its detail panel.
void closeFromHost(const std::weak_ptr<FriendUI>& parents) {
  // The lock fails when the panel was never given a FriendUI, or when that FriendUI is already
  // destroyed; the panel is then taken to be hosted by the chat window.
  if (auto p = parents.lock()) {
    p->hideOtherAllWin();
  } else {
    ports::chatHostPort().addFriendDetail(std::nullopt);
  }
}

}  // namespace

// --- FriendPanel --------------------------------------------------------------------

bool FriendPanel::load(const std::string& file) {
  // On failure layout stays null, and part() then returns null for any path. The create()
  // functions still return the panel in that case, without handlers, so their callers get a
  // non-null but empty panel.
  layout = ui::getLayout(kFriendPrePath + file);
  if (!layout) {
    core::logMgr().error("friend panels: no layout", file);
    return false;
  }
  addChild(layout);
  setContentSize(layout->getContentSize());
  return true;
}

engine::NodePtr FriendPanel::part(std::string_view path) const {
  return layout ? ui::fieldPath(*layout, path) : nullptr;
}

void FriendPanel::onTap(std::string_view path, std::function<void()> handler) {
  makeTappable(part(path), std::move(handler));
}

// --- FriendItem ---------------------------------------------------------------------

FriendItemPtr FriendItem::create(std::weak_ptr<FriendUI> panel) {
  // Builds one reusable row. It gets a plain empty node when the layout is missing, so callers may
  // position and parent row->node without a check.
  auto row = std::make_shared<FriendItem>();
  row->panel_ = std::move(panel);
  // The row keeps a weak pointer to itself for callbacks made later, in updateData and
  // startCountdown.
  row->self_ = row;
  row->node = ui::getLayout(kFriendPrePath + "Friend_item1.ExportJson");
  if (!row->node) {
    core::logMgr().error("FriendItem: no layout");
    row->node = engine::Node::create();
    return row;
  }
  // The row owns its node, the node owns the buttons, and the buttons own these handlers. A shared
  // pointer here would close that circle and keep the row alive forever.
  std::weak_ptr<FriendItem> weak = row;
  for (const char* name : {"btn_send2", "btn_black_delect", "btn_ask_accept", "btn_ask_refuse",
                           "btn_ask_black", "btn_recom_add"}) {
    makeTappable(row->part(name), [weak, n = std::string(name)] {
      if (auto s = weak.lock()) s->onButton(n);
    });
  }
  // The avatar lies inside the row: the list's cell tap covers it, so it takes no touch
  // of its own (two handlers would open and close the panel at once).
  if (auto face = std::dynamic_pointer_cast<engine::ui::Widget>(row->part("icon_face")))
    face->setTouchEnabled(false);
  return row;
}

engine::NodePtr FriendItem::part(std::string_view name) const {
  return node ? ui::fieldPath(*node, name) : nullptr;
}

// Fills the row for a player, or empties it when entry is nullopt. The row may have shown somebody
// else, so the old player, the old timer, the optional widgets and the badge are cleared first;
// the code further down only switches things on.
void FriendItem::updateData(const std::optional<trans::SUserFriend>& entry, bool isRecommended) {
  onClose();
  for (auto name : r::rowOptionalWidgets()) show(part(name), false);
  ui::setButtonPoint(part("icon_face"), false);
  if (!entry) return;
  friend_data = entry;
  role_id = entry->friend_id;
  recommended = isRecommended;
  auto& model = friendData();
  // The kind comes from the tab selected in the model plus the recommended flag, and it decides
  // the widgets, the background, the badge and what a tap on the row opens.
  kind = r::rowKind(model.current_type, isRecommended);
  bool cooling = false;
  // The cooldown is looked up for friend rows alone; for other kinds cooling stays false and no
  // timer is started.
  if (kind == r::RowKind::Friend) cooling = model.getCanSenActivity(role_id).has_value();
  const bool asked = std::find(model.FriendAskMakeFriend.begin(), model.FriendAskMakeFriend.end(),
                               role_id) != model.FriendAskMakeFriend.end();
  for (auto name : r::rowWidgets(kind, cooling, asked)) show(part(name), true);
  if (auto bg = std::dynamic_pointer_cast<engine::ui::ImageView>(part("bg")))
    bg->loadTexture(r::rowBackground(kind), engine::ui::TextureResType::kLocal);
  if (r::rowShowsUnread(kind)) {
    // A count of 0 needs no else branch, because the badge was already switched off at the top.
    const auto unread = model.getNewChatById(role_id);
    if (unread > 0) ui::setButtonPointWithNum(part("icon_face"), true, std::to_string(unread));
  }
  drawLabels();
  if (cooling) startCountdown();
  // A nameless entry asks for the player's summary; it fills the row only while the row
  // still shows this player.
  const bool nameless = entry->friend_name.empty();
  if (nameless) {
    std::weak_ptr<FriendItem> weak = self_;
    const std::uint32_t id = role_id;
    model.updateCachetData(id, [weak, id](const trans::SUserSimple& s) {
      auto row = weak.lock();
      if (row && row->friend_data && row->role_id == id) row->setRoleData(s);
    });
  }
}

// Writes the list entry's values, replaced as a whole by the player summary once that has arrived.
// The two sources describe the legion differently: the entry carries its name and the summary a
// guild id, so getLegionName gets one or the other.
void FriendItem::drawLabels() {
  if (!friend_data) return;
  std::string name = friend_data->friend_name;
  std::uint32_t level = friend_data->friend_level;
  std::string legion = FriendData::getLegionName(std::nullopt, friend_data->friend_gname);
  std::uint32_t avatar = friend_data->friend_avatar;
  if (role_data) {
    name = role_data->name;
    level = role_data->team_level;
    legion = FriendData::getLegionName(role_data->guild_id, std::nullopt);
    avatar = role_data->avatar;
  }
  if (auto face = std::dynamic_pointer_cast<engine::ui::ImageView>(part("icon_face"))) {
    face->loadTexture(TeamData::getAvatarUrlById(avatar), engine::ui::TextureResType::kLocal);
    face->setScale(0.75);
  }
  setText(part("name"), name);
  setText(part("txt_ask_name"), name);
  setText(part("level"), r::levelText(level));
  setText(part("legion"), legion);
}

void FriendItem::setRoleData(const trans::SUserSimple& simple) {
  role_data = simple;
  drawLabels();
}

void FriendItem::startCountdown() {
  auto* timers = core::Services::current().find<core::TimerMgr>();
  // The first tick runs at once, so the label shows the remaining time immediately and not one
  // second later.
  tick();
  if (!timers || !friend_data) return;
  std::weak_ptr<FriendItem> weak = self_;
  // The id is kept in countdown so that onClose can stop the timer when the row is emptied or
  // given to another player.
  countdown = timers->startTimer(
      [weak](double) {
        if (auto s = weak.lock()) s->tick();
      },
      1.0);
}

// Reads the remaining time from the model anew on each call and keeps no counter of its own, so a
// late or skipped tick cannot make the label drift.
void FriendItem::tick() {
  if (!friend_data) return;
  auto left = friendData().getCanSenActivity(role_id);
  if (left && *left > 0) {
    setText(part("bg_left_time.txt_left_time"), core::DateTools::secondToString(*left));
    return;
  }
  // The time is up or the limit is gone. The timer is stopped before the event goes out, because
  // listeners such as FriendUI redraw their lists and may refill this very row.
  if (auto* timers = core::Services::current().find<core::TimerMgr>())
    countdown = timers->killTimer(countdown);
  core::eventMgr().dispatch(core::EventType::FriendLimitChange);
}

// Stops the countdown and forgets the player. updateData also uses it as its reset, so it has to
// work on a row that was never filled. An empty friend_data afterwards marks the row as blank, and
// the tap handlers check for that.
void FriendItem::onClose() {
  if (countdown != core::TimerId{}) {
    // Rows can be closed while the services are being torn down, so their absence is accepted here
    // and the id is simply dropped.
    if (auto* root = core::Services::currentOrNull()) {
      if (auto* timers = root->find<core::TimerMgr>()) countdown = timers->killTimer(countdown);
    }
    countdown = {};
  }
  friend_data.reset();
  role_data.reset();
  role_id = 0;
}

void FriendItem::onButton(const std::string& name) {
  trail("FriendItem click " + name);
  if (!friend_data) return;
  // Only the send button goes through the guard; a tap it rejects is dropped without a message.
  // The guard gets seconds, so a clock reading of 12500 ms is passed as 12.5.
  if (name == "btn_send2" &&
      !guard.accept(static_cast<double>(core::use<core::DeviceClock>().timeMsec()) / 1000.0))
    return;
  friendData().btnHandler(name, *friend_data);
}

// Friends and strangers open the detail panel and blacklisted players open the black panel; other
// kinds, blank rows and recommended rows ignore the tap. The FriendUI is locked first, since the
// row may outlive it.
void FriendItem::onRowTap() {
  if (!friend_data || recommended) return;
  auto p = panel_.lock();
  if (!p) return;
  if (kind == r::RowKind::Friend || kind == r::RowKind::Stranger) {
    p->showOtherWin("detailui", role_id);
  } else if (kind == r::RowKind::Black) {
    p->showOtherWin("black", role_id);
  }
}

// --- FriendAdd ----------------------------------------------------------------------

std::shared_ptr<FriendAdd> FriendAdd::create() {
  auto p = engine::makeNode<FriendAdd>();
  if (!p->load("Friend_add.ExportJson")) return p;
  p->input = ui::TextInput::replace(p->part("txt_make_input"), 100, false, "请输入好友名称");
  // The panel owns its layout and therefore the handlers, so they capture it weakly.
  std::weak_ptr<engine::Node> weak = p->weak_from_this();
  p->onTap("btn_make_add", [weak] {
    if (auto s = std::dynamic_pointer_cast<FriendAdd>(weak.lock())) s->onMakeAdd();
  });
  p->onTap("btn_make_cancel", [weak] {
    trail("FriendAdd click btn_make_cancel");
    auto s = std::dynamic_pointer_cast<FriendAdd>(weak.lock());
    if (!s) return;
    if (auto host = s->parents.lock()) host->hideOtherWin("addui");
  });
  return p;
}

void FriendAdd::onMakeAdd() {
  trail("FriendAdd click btn_make_add");
  // The text is sent exactly as typed. Empty text sends nothing, and that also covers a panel
  // without an input field.
  const std::string text = input ? input->getText() : std::string();
  if (text.empty()) return;
  core::command().run("frined make_name", {text});
}

// --- FriendRecomUI ------------------------------------------------------------------

std::shared_ptr<FriendRecomUI> FriendRecomUI::create() {
  auto p = engine::makeNode<FriendRecomUI>();
  if (!p->load("Friend_invite.ExportJson")) return p;
  for (const char* name : {"btn_review", "btn_addall"}) {
    p->onTap(name, [n = std::string(name)] {
      trail("FriendRecomUI click " + n);
      friendData().btnHandler(n);
    });
  }
  std::weak_ptr<engine::Node> weak = p->weak_from_this();
  // The handler is built once and kept, because removeListener is given the same object that
  // addListener received. Building it does not subscribe; onShow does.
  p->onChange_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto s = std::dynamic_pointer_cast<FriendRecomUI>(weak.lock())) s->fill();
  });
  return p;
}

// Covers a panel destroyed without onClose. The services may already be gone by then, hence the
// lookups that can return null.
FriendRecomUI::~FriendRecomUI() {
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* events = root->find<core::EventMgr>())
      events->removeListener(core::EventType::FriendRecomChange, onChange_);
  }
}

void FriendRecomUI::onShow() {
  core::eventMgr().addListener(core::EventType::FriendRecomChange, onChange_);
  fill();
}

// Matches the rows to the recommended list. The pool grows when needed and shrinks only in
// onClose; surplus rows are hidden and emptied, so they keep neither a player nor a running timer.
void FriendRecomUI::fill() {
  auto list = part("list");
  const auto& recommended = friendData().recommend_list;
  while (rows.size() < recommended.size()) {
    // The row copies the pointer to the FriendUI when it is made, so parents has to be set before
    // the first fill. FriendUI::showOtherWin does this before it calls onShow.
    auto row = FriendItem::create(parents);
    if (list) list->addChild(row->node);
    rows.push_back(row);
  }
  const double top = list ? list->getContentSize().height : 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto& row = rows[i];
    // Positions count from the bottom edge, so the first row takes the highest place: in a list
    // 400 high, row 0 stands at 300 and row 1 at 200.
    row->node->setPosition(0, top - static_cast<double>(i + 1) * kRowHeight);
    row->node->setVisible(i < recommended.size());
    if (i < recommended.size()) {
      row->updateData(recommended[i], true);
    } else {
      row->updateData(std::nullopt, true);
    }
  }
}

void FriendRecomUI::onClose() {
  core::eventMgr().removeListener(core::EventType::FriendRecomChange, onChange_);
  friendData().clearnAskMakeList();
  // Each row is closed before its node is detached, so that no timer goes on ticking for a row
  // nobody can see.
  for (auto& row : rows) {
    row->onClose();
    row->node->removeFromParent();
  }
  rows.clear();
}

// --- FriendItemSend -----------------------------------------------------------------

std::shared_ptr<FriendItemSend> FriendItemSend::create() {
  auto p = engine::makeNode<FriendItemSend>();
  if (!p->load("Friend_senditem.ExportJson")) return p;
  std::weak_ptr<engine::Node> weak = p->weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<FriendItemSend>(weak.lock()); };
  p->onTap("btn_send", [self] {
    trail("FriendItemSend click btn_send");
    auto s = self();
    if (s && s->friend_data) friendData().btnHandler("btn_send", s->friend_data->friend_id);
  });
  if (auto help = std::dynamic_pointer_cast<engine::ui::Widget>(p->part("Button_28"))) {
    help->setTouchEnabled(true);
    // Raw touch events are used instead of a click because the tip stays up only while the button
    // is held. A cancelled touch counts as a release; otherwise the tip would remain when the
    // finger slides off the button.
    help->addTouchEventListener([self](engine::ui::Widget*, engine::ui::TouchEventType type) {
      auto s = self();
      if (!s) return;
      if (type == engine::ui::TouchEventType::kBegan) s->onHelp(true);
      if (type == engine::ui::TouchEventType::kEnded || type == engine::ui::TouchEventType::kCanceled)
        s->onHelp(false);
    });
  }
  p->onChange_ = core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
    if (auto s = self()) s->refresh();
  });
  // The grid takes the place the layout keeps for it.
  if (auto list = p->part("list")) {
    // Position and size are read before the placeholder is removed, because buildTable creates the
    // grid later from these two values.
    p->listAt_ = list->getBoundingBox().origin;
    p->listSize_ = list->getContentSize();
    list->removeFromParent();
  }
  return p;
}

FriendItemSend::~FriendItemSend() {
  // After onClose, or if onShow never ran, there is nothing to unsubscribe.
  if (!listening_) return;
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* events = root->find<core::EventMgr>()) {
      events->removeListener(core::EventType::FriendLimitChange, onChange_);
      events->removeListener(core::EventType::UserItemUpdate, onChange_);
    }
  }
}

// Stores a copy of the entry and redraws, because the count text depends on which friend is
// chosen.
void FriendItemSend::setFriendData(const trans::SUserFriend& f) {
  friend_data = f;
  refresh();
}

void FriendItemSend::onShow() {
  core::eventMgr().addListener(core::EventType::FriendLimitChange, onChange_);
  core::eventMgr().addListener(core::EventType::UserItemUpdate, onChange_);
  listening_ = true;
  // When the panel is opened from FriendDetail::showSendItem, no friend is set yet at this point.
  // The count is then asked for with id 0, and the setFriendData call that follows replaces it.
  refresh();
}

void FriendItemSend::onClose() {
  // Closing while the help button is held would otherwise leave the tip on screen, since the
  // release event might not reach this panel any more.
  onHelp(false);
  core::eventMgr().removeListener(core::EventType::FriendLimitChange, onChange_);
  core::eventMgr().removeListener(core::EventType::UserItemUpdate, onChange_);
  listening_ = false;
  releaseCells();
  friendData().updateOrClearLimitSelcetData();
}

// The map is keyed by the raw addresses of row nodes, so it has to be emptied together with the
// table; a later node could get an old address and be matched to cells that are not its own.
void FriendItemSend::releaseCells() {
  if (tableView) tableView->closeTableview();
  tableView = nullptr;
  rowCells_.clear();
}

// Creates the grid on the first refresh and does nothing once it exists. Without a layout, or with
// an area that has no positive width and height, no grid is built, so the other methods test
// tableView before they use it.
void FriendItemSend::buildTable() {
  if (tableView || !layout || listSize_.width <= 0 || listSize_.height <= 0) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<FriendItemSend>(weak.lock()); };
  auto slider = std::dynamic_pointer_cast<engine::ui::Slider>(part("slider"));
  const engine::Size row{kGiftRow * r::kGiftColumns, kGiftRow};
  tableView = ui::TableView::create(
      ui::TableData{},
      [self]() -> engine::NodePtr {
        auto s = self();
        return s ? s->makeRow() : nullptr;
      },
      [self](const ui::TableData&, engine::Node& view, int rowNumber, int column, int) {
        if (auto s = self()) s->fillCell(view, rowNumber, column);
      },
      listAt_, listSize_, row, layout, slider, static_cast<int>(r::kGiftColumns));
  // The grid takes over the name and the layout field of the placeholder that create() removed.
  tableView->setName("list");
  ui::setFieldOf(*layout, "list", tableView);
  tableView->setClippingEnabled(true);
  tableView->setBounceEnabled(false);  // it stops at its ends, as the layout's list does
  // The table counts items from 1 and this class from 0, so item 1 becomes index 0. Item 0 is
  // dropped first, because subtracting 1 from an unsigned zero would wrap to a huge index.
  tableView->touchCell = [self](engine::Node&, std::size_t item, int) {
    if (auto s = self(); s && item >= 1) s->onCell(item - 1);
  };
}

// Makes one grid row with a fixed number of empty cells; fillCell later assigns items to them,
// again and again as rows are reused.
engine::NodePtr FriendItemSend::makeRow() {
  auto row = engine::Node::create();
  row->setContentSize({kGiftRow * r::kGiftColumns, kGiftRow});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The cell stands in the middle of its step; its own touch is off, the table reports taps.
  std::vector<std::shared_ptr<BagItem>> made;
  for (std::size_t c = 0; c < r::kGiftColumns; ++c) {
    auto cell = BagItem::create();
    cell->node->setScale(kCellScale);
    // Centres the scaled cell in its square step. If the step were 100 and the scaled width 80,
    // the inset would be 10 and the cell with c = 2 would start at 210. The lower bound of 0 keeps
    // a cell wider than its step from getting a negative inset.
    const double inset = std::max(0.0, (kGiftRow - cell->node->getContentSize().width * kCellScale) / 2);
    cell->node->setPosition(static_cast<double>(c) * kGiftRow + inset, inset);
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(cell->node)) w->setTouchEnabled(false);
    std::weak_ptr<BagItem> weakCell = cell;
    makeTappable(cell->btn_item_delect, [weak, weakCell] {
      auto s = std::dynamic_pointer_cast<FriendItemSend>(weak.lock());
      auto held = weakCell.lock();
      // The index is read when the tap happens, not when the row is made, because fillCell gives
      // the cell a new one on each reuse. A negative index means the cell is empty.
      if (s && held && held->index >= 0) s->onCellDelete(static_cast<std::size_t>(held->index));
    });
    row->addChild(cell->node);
    made.push_back(cell);
  }
  // The node tree holds only the cells' nodes. This map keeps the BagItem objects alive and lets
  // fillCell find them again from the row node it is handed.
  rowCells_[row.get()] = std::move(made);
  return row;
}

// Both rowNumber and column count from 1, hence the subtraction when picking the cell. A row
// missing from the map or a column outside it is ignored.
void FriendItemSend::fillCell(engine::Node& row, int rowNumber, int column) {
  ui::setTableCellIndex(row, rowNumber);
  auto it = rowCells_.find(&row);
  if (it == rowCells_.end() || column < 1 || static_cast<std::size_t>(column) > it->second.size()) return;
  BagItem& cell = *it->second[static_cast<std::size_t>(column - 1)];
  // Every cell of a row the table draws is in the grid; one past the last item is empty.
  const auto item = rowNumber >= 1 ? r::giftCellItem(static_cast<std::size_t>(rowNumber),
                                                     static_cast<std::size_t>(column), items.size())
                                   : std::nullopt;
  // The index ties the cell to its place in items; cellOf and the delete button read it, and -1
  // marks a cell without an item.
  cell.index = item ? static_cast<int>(*item) : -1;
  drawCell(cell, item);
}

std::size_t FriendItemSend::cellsMade() const {
  std::size_t n = 0;
  for (const auto& [row, made] : rowCells_) n += made.size();
  return n;
}

// Finds the visible cell that shows an item. Only cells on screen are searched, because a row
// scrolled out of view keeps its last index and could be mistaken for the right one. A null result
// means the item is out of view; callers then skip the redraw, and fillCell draws the cell when it
// is next filled.
std::shared_ptr<BagItem> FriendItemSend::cellOf(std::size_t index) const {
  if (!tableView) return nullptr;
  for (const auto& shown : tableView->getShownCells()) {
    auto view = shown->getChildByTag(ui::kTableContentTag);
    auto it = view ? rowCells_.find(view.get()) : rowCells_.end();
    if (it == rowCells_.end()) continue;
    for (const auto& cell : it->second)
      if (cell->index >= 0 && static_cast<std::size_t>(cell->index) == index) return cell;
  }
  return nullptr;
}

// Reloads the items from the bag and redraws the whole grid and the send count. The items have to
// be replaced before reloadData, because the fill callback reads them.
void FriendItemSend::refresh() {
  items = ItemData::getItemListForCanExchange(c::kBagFuncCommon);
  cellCount = r::giftCells(items.size());
  buildTable();
  if (tableView) {
    // The grid keeps the rows in view across a refresh (a choice, a bag change).
    const double fromTop = tableView->getContentOffset().y - tableView->minContainerOffset().y;
    tableView->dataLen = cellCount;
    tableView->reloadData();
    // The distance from the minimum offset is what survives the reload. With a minimum of -300 and
    // an offset of -200 the distance is 100; if the minimum then becomes -400, the new offset is
    // -300.
    tableView->setContentOffset({0, tableView->minContainerOffset().y + fromTop});
    const double top = tableView->minContainerOffset().y;
    // Converts the offset to a slider position from 0 at the minimum offset to 100 at offset 0: a
    // minimum of -400 and an offset of -300 give 25. When the minimum is not negative there is
    // nothing to scroll, and the test also avoids a division by zero.
    const double percent = top < 0 ? 100 * (1 - tableView->getContentOffset().y / top) : 0;
    tableView->setSliderCell(percent);
  }
  auto& model = friendData();
  const std::uint32_t id = friend_data ? friend_data->friend_id : 0;
  setText(part("txt_count"), r::giftCountText(model.getCanSendItemCount(id), model.getMaxSendTimes()));
}

// Draws a cell for an item, or as empty when i is missing or past the end. Cells are reused, so
// the empty and unselected cases have to be written out too, or the previous item's picture, count
// or selection mark would remain.
void FriendItemSend::drawCell(BagItem& cell, std::optional<std::size_t> i) {
  const trans::SUserItem* item = i && *i < items.size() ? &items[*i] : nullptr;
  auto chosen = item ? friendData().getSlectItemCount(*item) : std::nullopt;
  // A selection with a count of 0 is drawn like no selection, without mark, delete button or
  // number.
  const bool picked = chosen && *chosen > 0;
  if (cell.item_quality) {
    cell.item_quality->setVisible(item != nullptr);
    if (item) {
      auto row = server::findItem(item->item_id);
      if (auto q = std::dynamic_pointer_cast<engine::ui::ImageView>(cell.item_quality))
        q->loadTexture(ItemData::getItemBgUrl(ItemData::getQuality(row.get(), item)),
                       engine::ui::TextureResType::kLocal);
    }
  }
  cell.setItemIcon(item ? item->item_id : 0);
  cell.setItemCount(item ? std::optional<std::int64_t>(item->count) : std::nullopt);
  if (auto sel = ui::fieldPath(*cell.node, "item_select")) {
    sel->setVisible(picked);
    if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(sel); img && picked)
      img->loadTexture("image/ui/bagUI/bag_select.png", engine::ui::TextureResType::kLocal);
  }
  show(cell.btn_item_delect, picked);
  show(cell.item_num_line, picked);
  if (picked && cell.item_num_line)
    setText(ui::fieldPath(*cell.item_num_line, "item_num_select"), std::to_string(*chosen));
}

void FriendItemSend::onCell(std::size_t index) {
  // The grid also has blank cells after the last item, and taps on those end here. Choosing an
  // item needs a friend to send it to; taking it back in onCellDelete does not.
  if (index >= items.size() || !friend_data) return;
  trail("FriendItemSend click BagItem");
  friendData().addLimitSellectData(items[index], *friend_data);
  // The model is changed first because drawCell reads the chosen count back from it. Redrawing
  // this one cell avoids a reload of the grid.
  if (auto cell = cellOf(index)) drawCell(*cell, index);
}

void FriendItemSend::onCellDelete(std::size_t index) {
  if (index >= items.size()) return;
  trail("FriendItemSend click btn_item_delect");
  friendData().delLimitSellectData(items[index]);
  if (auto cell = cellOf(index)) drawCell(*cell, index);
}

void FriendItemSend::onHelp(bool down) {
  // onClose also comes through here, possibly while the services are shutting down, so a missing
  // tips manager is accepted.
  auto* tips = core::Services::currentOrNull() ? core::Services::current().find<manager::TipsMgr>()
                                               : nullptr;
  if (!down) {
    if (tips) tips->hideTips();
    return;
  }
  trail("FriendItemSend down Button_28");
  auto help = part("Button_28");
  if (!tips || !help) return;
  // The tip is placed in world coordinates, so the button's corner is converted out of its
  // parent's space. A corner at (300, 240) puts the tip at (300, 140).
  const engine::Vec2 at = help->convertToWorldSpace({0, 0});
  tips->showTips({at.x, at.y - 100}, manager::TipsMgr::TYPE_STRING, core::Value(kGiftHelp));
}

namespace {

// A player panel shows the friend entry when there is one with a name, else the
// player's summary, asked for once and shown if the panel still shows that player.
template <class Panel>
void showPlayer(Panel& panel, std::uint32_t roleId) {
  // The id is set before the summary is requested, because the reply handler compares it with the
  // id it was asked for and drops a reply for a player no longer shown.
  panel.role_id = roleId;
  // The previous player's summary has to go, since refresh() lets a summary override the friend
  // entry and would draw the old name over the new one.
  panel.role_data.reset();
  const auto* record = friendData().getFriendDataByRoleId(roleId);
  // The panel keeps its own copy, so it does not depend on the model's record staying in place.
  panel.friend_data = record ? std::optional<trans::SUserFriend>(*record) : std::nullopt;
  if (!record || record->friend_name.empty()) {
    std::weak_ptr<engine::Node> weak = panel.weak_from_this();
    friendData().updateCachetData(roleId, [weak, roleId](const trans::SUserSimple& s) {
      auto self = std::dynamic_pointer_cast<Panel>(weak.lock());
      if (self && self->role_id == roleId) self->setRoleData(s);
    });
  }
  // Draws what is already known without waiting; a summary that arrives later causes another
  // refresh through setRoleData.
  panel.refresh();
}

}  // namespace

// --- FriendDetail -------------------------------------------------------------------

std::shared_ptr<FriendDetail> FriendDetail::create() {
  auto p = engine::makeNode<FriendDetail>();
  if (!p->load("Friend_gift.ExportJson")) return p;
  std::weak_ptr<engine::Node> weak = p->weak_from_this();
  // Level and arena state are read once, when the panel is created, so its buttons do not change
  // while it exists. Closing it through FriendUI discards it, and the next one reads them afresh.
  const std::uint32_t level = teamLevel();
  const bool arena = arenaOpen();
  for (auto name : r::allDetailButtons()) {
    const std::string n(name);
    p->enabled_[n] = r::detailButtonEnabled(name, level, arena);
    // The locked pointer also keeps the panel alive while onButton runs, which matters because
    // some buttons close the host and so remove this panel.
    p->onTap(n, [weak, n] {
      if (auto s = std::dynamic_pointer_cast<FriendDetail>(weak.lock())) s->onButton(n);
    });
    grey(p->part(n), !p->enabled_[n]);
  }
  return p;
}

// A name that is not in the map counts as disabled.
bool FriendDetail::enabled(const std::string& name) const {
  auto it = enabled_.find(name);
  return it != enabled_.end() && it->second;
}

void FriendDetail::setRoleId(std::uint32_t roleId) { showPlayer(*this, roleId); }

void FriendDetail::setRoleData(const trans::SUserSimple& simple) {
  role_data = simple;
  refresh();
}

// Redraws texts, buttons, badge and background. It does nothing without a player, so it has no
// effect after onClose. The summary is written after the friend entry, so it wins where both
// exist.
void FriendDetail::refresh() {
  if (!role_id) return;
  auto& model = friendData();
  if (friend_data && !friend_data->friend_name.empty()) {
    setText(part("txt_name"), friend_data->friend_name);
    setText(part("txt_level"), r::levelText(friend_data->friend_level));
    setText(part("txt_legion"), FriendData::getLegionName(std::nullopt, friend_data->friend_gname));
  }
  if (role_data) {
    setText(part("txt_name"), role_data->name);
    setText(part("txt_level"), r::levelText(role_data->team_level));
    setText(part("txt_legion"), FriendData::getLegionName(role_data->guild_id, std::nullopt));
  }
  const bool isFriend = model.getFriendDataByRoleIdType(*role_id) != nullptr;
  shown = r::detailButtons(isFriend);
  for (auto name : r::allDetailButtons()) show(part(name), false);
  // Visible buttons are stacked without gaps from y = 320 downwards in steps of 50: 320, 270, 220.
  // A button missing from the layout still uses up its step.
  double y = 320;
  for (auto name : shown) {
    if (auto b = part(name)) {
      b->setVisible(true);
      b->setPositionY(y);
    }
    y -= kButtonStep;
  }
  const auto unread = model.getNewChatById(*role_id);
  if (unread > 0) {
    ui::setButtonPointWithNum(part("btn_gift_chat"), true, std::to_string(unread));
  } else {
    ui::setButtonPoint(part("btn_gift_chat"), false);
  }
  show(part("bg1"), !is_showsend);
  show(part("bg2"), is_showsend);
  setContentSize(getSize());
  // With the gift grid open, the friend entry is looked up again. If it is gone, showSendItem,
  // which works as a toggle, closes the grid; if not, the grid gets the fresh entry.
  if (is_showsend) {
    const auto* record = model.getFriendDataByRoleId(*role_id);
    if (!record) {
      showSendItem();
    } else if (sendui) {
      sendui->setFriendData(*record);
    }
  }
}

engine::Size FriendDetail::getSize() const {
  return {r::detailWidth(is_showsend), r::kDetailHeight};
}

// Opens the gift grid, or closes it when it is open. Opening needs a friend entry for the player;
// without one only an error tip appears and the state stays as it was.
void FriendDetail::showSendItem() {
  if (!is_showsend) {
    const auto* record = role_id ? friendData().getFriendDataByRoleId(*role_id) : nullptr;
    if (!record) {
      showErrorTip(kNotFriend);
      return;
    }
    if (!sendui) sendui = FriendItemSend::create();
    // The grid starts where the narrow panel ends, and the content size set at the end of this
    // method grows to take it in.
    sendui->setPosition(r::kDetailNarrow, 0);
    if (!sendui->getParent()) addChild(sendui);
    is_showsend = true;
    // onShow subscribes and builds the grid; the friend follows right after, so the count shown in
    // the end is the one for this friend.
    sendui->onShow();
    sendui->setFriendData(*record);
  } else {
    is_showsend = false;
    if (sendui) {
      // onClose has to run while the grid still exists, as it unsubscribes and releases the cells;
      // after that the panel is detached and dropped, and the next opening creates a new one.
      sendui->onClose();
      sendui->removeFromParent();
      sendui.reset();
    }
  }
  show(part("bg1"), !is_showsend);
  show(part("bg2"), is_showsend);
  setContentSize(getSize());
}

void FriendDetail::onButton(const std::string& name) {
  trail("FriendDetail click " + name);
  if (!role_id || !enabled(name)) return;
  // The id is copied out because closing the panel resets role_id.
  const std::uint32_t id = *role_id;
  if (name == "btn_gift_gift") {
    showSendItem();
    return;
  }
  friendData().btnHandler(name, id);
  // These three actions close the side panels, or the detail panel in the chat window; the
  // remaining ones leave them open. The handler runs first, while the panel is still in place.
  if (name == "btn_gift_chat" || name == "btn_gift_black" || name == "btn_gift_delect") closeHost();
}

void FriendDetail::closeHost() { closeFromHost(parents); }

void FriendDetail::onClose() {
  // Calling the toggle with the flag set closes the gift grid, so its listeners and cells are
  // released before the player is forgotten.
  if (is_showsend) showSendItem();
  role_id.reset();
  friend_data.reset();
  role_data.reset();
}

// --- FriendBlack --------------------------------------------------------------------

std::shared_ptr<FriendBlack> FriendBlack::create() {
  auto p = engine::makeNode<FriendBlack>();
  if (!p->load("Friend_black.ExportJson")) return p;
  // The state is worked out once at creation and checked again in the tap handler.
  p->challengeEnabled = r::detailButtonEnabled("btn_black_challenge", teamLevel(), arenaOpen());
  grey(p->part("btn_black_challenge"), !p->challengeEnabled);
  grey(p->part("btn_black_look"), true);
  std::weak_ptr<engine::Node> weak = p->weak_from_this();
  p->onTap("btn_black_challenge", [weak] {
    trail("FriendBlack click btn_black_challenge");
    auto s = std::dynamic_pointer_cast<FriendBlack>(weak.lock());
    if (s && s->role_id && s->challengeEnabled)
      friendData().btnHandler("btn_black_challenge", *s->role_id);
  });
  return p;
}

void FriendBlack::setRoleId(std::uint32_t roleId) { showPlayer(*this, roleId); }

void FriendBlack::setRoleData(const trans::SUserSimple& simple) {
  role_data = simple;
  refresh();
}

void FriendBlack::refresh() {
  if (friend_data) {
    setText(part("name"), friend_data->friend_name);
    setText(part("level"), r::levelText(friend_data->friend_level));
    setText(part("legion"), FriendData::getLegionName(std::nullopt, friend_data->friend_gname));
  }
  // Drawn after the friend entry so that the summary replaces its values.
  if (role_data) {
    setText(part("name"), role_data->name);
    setText(part("level"), r::levelText(role_data->team_level));
    setText(part("legion"), FriendData::getLegionName(role_data->guild_id, std::nullopt));
  }
}

// --- FriendUI -----------------------------------------------------------------------

std::shared_ptr<FriendUI> FriendUI::create() {
  // Building is a separate step after construction because it uses weak_from_this and
  // shared_from_this, which need a shared pointer that already owns the object.
  auto p = engine::makeNode<FriendUI>();
  p->build();
  return p;
}

FriendUI::~FriendUI() {
  // Only a panel destroyed without onClose still has listeners to remove, and only if the event
  // manager still exists.
  if (listening_) {
    if (auto* root = core::Services::currentOrNull()) {
      if (root->find<core::EventMgr>()) listen(false);
    }
  }
}

void FriendUI::build() {
  if (!load("Friend_main.ExportJson")) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<FriendUI>(weak.lock()); };
  for (const char* name : {"btn_main_add", "btn_main_invit"}) {
    onTap(name, [self, n = std::string(name)] {
      if (auto s = self()) s->onMainButton(n);
    });
  }
  // Each tab has two buttons, one per look, named with the look first and the tab second:
  // btn_top13 and btn_top23 both belong to tab 3 and do the same. drawTabs shows at most one of
  // the pair.
  for (int i = 1; i <= 4; ++i) {
    for (int look : {1, 2}) {
      onTap("btn_top" + std::to_string(look) + std::to_string(i), [self, i] {
        if (auto s = self()) s->onTab(i);
      });
    }
  }
  onRefresh_ = core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
    if (auto s = self()) s->refresh();
  });
  // A change of tab also closes the side panels, as they belong to a player picked from the
  // previous list.
  onType_ = core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
    if (auto s = self()) {
      s->hideOtherAllWin();
      s->refresh();
    }
  });
  auto list = part("list");
  const engine::Vec2 at = list ? list->getPosition() : engine::Vec2{0, 60};
  const engine::Size size = list ? list->getContentSize() : engine::Size{kRowWidth, 460};
  tableView = ui::createTableView(
      ui::TableData{},
      [self](int) -> engine::NodePtr {
        auto s = self();
        if (!s) return nullptr;
        auto row = FriendItem::create(s);
        // The table is given only the node, so the row object is kept alive here; the fill and
        // touch callbacks find it again by comparing node addresses.
        s->rows.push_back(row);
        return row->node;
      },
      [self](const ui::TableData&, engine::Node& view, int row, int, int) {
        auto s = self();
        if (!s) return;
        ui::setTableCellIndex(view, row);
        for (auto& item : s->rows) {
          if (item->node.get() != &view) continue;
          const auto i = static_cast<std::size_t>(row);
          // Table rows count from 1, so row 1 shows datalist[0]. A row outside the list is filled
          // with nullopt, which empties it.
          item->updateData(i >= 1 && i <= s->datalist.size()
                               ? std::optional<trans::SUserFriend>(s->datalist[i - 1])
                               : std::nullopt,
                           false);
        }
      },
      at, size, {kRowWidth, kRowHeight}, shared_from_this(), nullptr, 1);
  if (auto* st = ui::tableListState(*this)) {
    st->touchCell = [self](engine::Node& view, std::size_t, int) {
      auto s = self();
      if (!s) return;
      trail("FriendUI click FriendItem");
      for (auto& item : s->rows) {
        if (item->node.get() == &view) item->onRowTap();
      }
    };
  }
}

// The index counts from 1, like the value stored when the row was filled. A row out of use may
// still carry an old index, so it must also have a parent and a player to be returned.
FriendItemPtr FriendUI::rowAt(std::size_t index) const {
  for (const auto& row : rows) {
    auto i = ui::tableCellIndex(*row->node);
    if (i && static_cast<std::size_t>(*i) == index && row->node->getParent() && row->friend_data)
      return row;
  }
  return nullptr;
}

// Adds or removes the same set of listeners, so the two directions cannot get out of step. Data
// changes lead to a plain refresh, a change of tab to onType_.
void FriendUI::listen(bool on) {
  auto& events = core::eventMgr();
  for (auto name : {core::EventType::FriendUpdata, core::EventType::FriendLimitChange,
                    std::string_view(FriendData::kChatUpdate)}) {
    if (on) {
      events.addListener(name, onRefresh_);
    } else {
      events.removeListener(name, onRefresh_);
    }
  }
  if (on) {
    events.addListener(core::EventType::FriendTypeChange, onType_);
  } else {
    events.removeListener(core::EventType::FriendTypeChange, onType_);
  }
  listening_ = on;
}

void FriendUI::onShow() {
  core::command().run("friend list");
  core::command().run("friend limit_list");
  // Subscribing comes before the tab choice, because that choice reaches this panel through the
  // FriendTypeChange event.
  listen(true);
  // Waiting friend requests take precedence: the panel then opens on the tab that holds them.
  if (friendData().AskedAwaitNum() > 0) onTab(FriendData::TYPE_ASKED);
  refresh();
}

void FriendUI::onClose() {
  // Listeners go first, so that events raised while closing cannot refresh a list that is being
  // taken apart.
  listen(false);
  hideOtherAllWin();
  // Stops the rows' countdowns before the table and the row objects are released.
  for (auto& row : rows) row->onClose();
  if (auto* st = ui::tableListState(*this)) st->closeTableview();
  tableView.reset();
  rows.clear();
}

std::shared_ptr<FriendPanel> FriendUI::sidePanel(const std::string& key) const {
  auto it = side_.find(key);
  return it == side_.end() ? nullptr : it->second;
}

// Returns whether there was a panel to close; one that was merely hidden counts too, as it stays
// in the map.
bool FriendUI::hideOtherAllWin() {
  const bool any = !side_.empty();
  // The keys are copied first because hideOtherWin erases from the map, which would invalidate an
  // iterator walking over it.
  std::vector<std::string> keys;
  for (const auto& [k, p] : side_) keys.push_back(k);
  for (const auto& k : keys) hideOtherWin(k);
  return any;
}

void FriendUI::hideOtherWin(const std::string& key) {
  auto it = side_.find(key);
  if (it == side_.end()) return;
  auto panel = it->second;
  // The entry is erased before onClose, so a nested call for the same key finds nothing and
  // returns. The local pointer keeps the panel alive until it has been detached.
  side_.erase(it);
  panel->onClose();
  panel->removeFromParent();
}

// Shows the panel for a key and hides the others, or closes it when it is already visible. On that
// closing path roleId is not used: with the detail panel open for player 7, a tap on player 9
// closes it, and the next tap opens it for 9.
void FriendUI::showOtherWin(const std::string& key, std::optional<std::uint32_t> roleId) {
  for (auto& [k, p] : side_) {
    if (k != key) p->setVisible(false);
  }
  if (auto existing = sidePanel(key); existing && existing->getParent() && existing->isVisible()) {
    hideOtherWin(key);
    return;
  }
  auto panel = sidePanel(key);
  if (!panel) {
    if (key == "addui") panel = FriendAdd::create();
    if (key == "detailui") panel = FriendDetail::create();
    if (key == "recomui") panel = FriendRecomUI::create();
    if (key == "black") panel = FriendBlack::create();
    // An unknown key opens nothing, though the other panels have been hidden by then.
    if (!panel) return;
    // Set before onShow, because the panels hand it to their rows or use it to close themselves.
    panel->parents = std::dynamic_pointer_cast<FriendUI>(shared_from_this());
    panel->setPosition(getContentSize().width, 0);
    addChild(panel, ui::kTableViewZOrder + 1);
    side_[key] = panel;
  }
  panel->setVisible(true);
  panel->onShow();
  if (roleId) panel->setRoleId(*roleId);
}

void FriendUI::onMainButton(const std::string& name) {
  trail("FriendUI click" + name);
  if (!gameData().checkLevel(FriendData::kAddLevel)) {
    showErrorTip(kMainGate);
    return;
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The model gets a callback that opens a panel by key, so it can decide which one to show
  // without knowing this class. The weak pointer lets the callback come after the list is gone.
  friendData().btnHandler(name, FriendButtonArg::panel([weak](const std::string& key) {
    if (auto s = std::dynamic_pointer_cast<FriendUI>(weak.lock())) s->showOtherWin(key);
  }));
}

void FriendUI::onTab(int type) {
  trail("FriendUI click btn_top");
  scrollShare.reset();
  // Set before the type changes, because that change leads to refresh(), which reads the flag and
  // then starts the new list without a remembered place.
  forgetScroll_ = true;
  friendData().setCurrentType(type);
}

void FriendUI::drawTabs() {
  auto& model = friendData();
  for (int i = 1; i <= 4; ++i) {
    const bool visible = std::find(tabs.begin(), tabs.end(), i) != tabs.end();
    // Visible tabs close up to the left by their place in the list: with tabs 1 and 3 visible, tab
    // 1 stands at 60 and tab 3 at 170. For a tab not in the list the place is meaningless, but the
    // tab is hidden.
    const auto place = std::find(tabs.begin(), tabs.end(), i) - tabs.begin();
    std::uint32_t count = 0;
    if (i == FriendData::TYPE_ASKED) count = static_cast<std::uint32_t>(model.AskedAwaitNum());
    if (i == FriendData::TYPE_FRIEND) count = model.getNewFriendChat(FriendData::TYPE_FRIEND);
    if (i == FriendData::TYPE_STRANGER) count = model.getNewFriendChat(FriendData::TYPE_STRANGER);
    for (int look : {1, 2}) {
      auto tab = part("btn_top" + std::to_string(look) + std::to_string(i));
      if (!tab) continue;
      const bool selected = model.current_type == i;
      // Look 2 is the selected appearance and look 1 the normal one, so exactly one of the two
      // passes this test.
      tab->setVisible(visible && (look == 2) == selected);
      tab->setPositionX(60 + static_cast<double>(place) * 110);
      if (count > 0) {
        ui::setButtonPointWithNum(tab, true, std::to_string(count));
      } else {
        ui::setButtonPoint(tab, false);
      }
    }
  }
}

void FriendUI::refresh() {
  // Filling rows can raise FriendLimitChange through a countdown that has just ended, and that
  // event calls refresh again; the flag stops such a nested call.
  if (refreshing_) return;
  auto& model = friendData();
  tabs = r::visibleTabs(model.AskedAwaitNum(), model.getCurrentDataList(FriendData::TYPE_STRANGER).size());
  // The set of tabs depends on waiting requests and strangers, so the current tab can vanish, for
  // instance after the last request is answered. A different result means another tab has to be
  // selected.
  const int keep = r::tabAfterRefresh(model.current_type, tabs);
  if (keep != model.current_type) {
    // As if the friends tab were tapped: the change event refreshes again.
    onTab(keep);
    return;
  }
  // Set only after the possible tab switch above, since that switch relies on a nested refresh to
  // draw the new list.
  refreshing_ = true;
  drawTabs();
  // The list keeps its place as a share of its scroll range; a tab choice starts at the top.
  if (forgetScroll_) {
    forgetScroll_ = false;
    scrollShare.reset();
  } else if (tableView && !datalist.empty()) {
    // Measured before datalist is replaced, because the share belongs to the old scroll range.
    // With a minimum of -400, a maximum of 0 and an offset of -300, the share is 0.25.
    const double range = tableView->maxContainerOffset().y - tableView->minContainerOffset().y;
    if (range > 0)
      scrollShare = (tableView->getContentOffset().y - tableView->minContainerOffset().y) / range;
  }
  datalist = model.getCurrentDataList();
  // Both the list and its length have to be in place before reloadData, which fills the rows from
  // them.
  if (auto* st = ui::tableListState(*this)) st->dataLen = datalist.size();
  if (tableView) {
    tableView->reloadData();
    if (scrollShare) {
      // The range is taken again because the new list may be longer or shorter; the stored share
      // is then turned into an offset within it.
      const double range = tableView->maxContainerOffset().y - tableView->minContainerOffset().y;
      tableView->setContentOffset(
          {0, tableView->minContainerOffset().y + r::scrollOffsetFor(*scrollShare, range)});
    }
  }
  refreshing_ = false;
}

}  // namespace game
