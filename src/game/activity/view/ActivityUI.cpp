/*
 * Runs the activity window as two linked tables: the activities of the chosen family and the
 * reward lines of the chosen activity. The choice lives in ActivityData as a family and an index
 * from 1. ActivityUI::updateData reloads the first table, whose selected row reaches
 * changeSelected, and that hands the entry to ActivityInfo, which looks up its records and fills
 * the second table. A claim leaves as a command; the activityGetReward event then repaints the
 * affected cells without rebuilding the lists. Table cells are reused, so the update methods reset
 * a cell before filling it.
 */
#include "game/activity/view/ActivityUI.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/activity/ActivityRules.h"
#include "game/activity/ports/ActivityPorts.h"
#include "game/player/GameData.h"
#include "game/player/view/TeamCommon.h"
#include "game/production/BuildingData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/RedPoint.h"
#include "ui/RichText.h"
#include "ui/TableLists.h"
#include "ui/ports/CoinData.h"

namespace game {

namespace {

namespace c = trans::consts;

std::string layoutOf(const char* file) { return std::string(ActivityData::path1) + file; }

using ui::fieldIn;
using ui::setImage;
using ui::setShown;
using ui::setText;
using ui::setUsable;
void trail(const std::string& text) { manager::saveTrail("UI", text); }
// Null when no PopMgr is registered; WonderfulInfo::onButton tests for that.
manager::PopMgr* pops() { return core::Services::current().find<manager::PopMgr>(); }
void showWindow(const char* name) {
  core::command().run("ui show", {std::string(name), std::int64_t{manager::SPECIAL}});
}
void hideActivityWindow() { core::command().run("ui hide", {std::string(ActivityUI::kName)}); }

// Month, day, hour and minute are padded to two digits and the year is left out: 3 January, 9:05
// reads "01月03日09:05".
std::string dateText(std::int64_t t) {
  const auto d = gameData().getServerDate(t);
  return fmt::format("{:02}月{:02}日{:02}:{:02}", d.month, d.day, d.hour, d.min);
}

// A reward slot's tip: the item tip for an item, the coin's name and amount otherwise.
void showSlotTip(const trans::S3UInt32& coin, const engine::NodePtr& at) {
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  if (!tips || !at) return;
  // convertToWorldSpace takes a point in the node's own space, so half the size gives the world
  // position of its middle.
  const engine::Size s = at->getContentSize();
  const engine::Vec2 p = at->convertToWorldSpace({s.width / 2, s.height / 2});
  if (coin.cate == c::kCoinItem) {
    // An item without a table row shows no tip at all; it does not fall through to the text tip
    // below.
    if (auto row = server::findItem(coin.objid)) tips->showTips(p, manager::TipsMgr::TYPE_ITEM, core::Value::opaque(row));
    return;
  }
  const std::string name = ui::coinData().getCoinName(coin.cate, coin.objid).value_or("");
  tips->showTips(p, manager::TipsMgr::TYPE_STRING, core::Value(name + "*" + std::to_string(coin.val)));
}

// "cate%objid%val", each a whole number; none otherwise.
std::optional<trans::S3UInt32> parseCoin(const std::string& entry) {
  trans::S3UInt32 out;
  std::uint32_t* parts[] = {&out.cate, &out.objid, &out.val};
  std::size_t from = 0;
  for (int k = 0; k < 3; ++k) {
    const auto cut = entry.find('%', from);
    const std::string part = entry.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
    // Ten digits at most keep std::stoull from overflowing. 4294967296 also has ten digits, so the
    // 32-bit limit needs its own test after the conversion.
    if (part.empty() || part.size() > 10 || part.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const unsigned long long v = std::stoull(part);
    if (v > 0xFFFFFFFFull) return std::nullopt;
    *parts[k] = static_cast<std::uint32_t>(v);
    // The first two parts must be followed by '%' and the third must not be: "1%2" fails at k = 1
    // and "1%2%3%4" fails at k = 2.
    if ((cut == std::string::npos) != (k == 2)) return std::nullopt;
    // After the last part cut is npos and this wraps to 0, which does no harm because the loop
    // ends there.
    from = cut + 1;
  }
  return out;
}

void fillSlots(ActivityLineCell& cell, std::vector<trans::S3UInt32> coins) {
  // The tap callbacks made in makeCell read cell.coins at click time, so storing the list here
  // also retargets the tips. Coins beyond the number of slots are kept but not shown.
  cell.coins = std::move(coins);
  for (std::size_t k = 0; k < cell.slots.size(); ++k) {
    const auto& slot = cell.slots[k];
    const bool has = k < cell.coins.size();
    setShown(slot, has);
    // A surplus slot is merely hidden. Its old icon and count stay, and its tap finds no coin at
    // that place.
    if (!has) continue;
    const auto& coin = cell.coins[k];
    setImage(fieldIn(slot, "icon"), ui::coinData().getCoinUrl(coin.cate, coin.objid).value_or(""));
    setText(fieldIn(slot, "count"), activity::amountText(coin.val));
  }
}

}  // namespace

// --- ActRankItem -------------------------------------------------------------------------

std::shared_ptr<ActRankItem> ActRankItem::create() {
  auto item = std::make_shared<ActRankItem>();
  item->node = ui::getLayout(layoutOf("rankItem.ExportJson"));
  item->rank_btn = fieldIn(item->node, "rank_btn");
  item->rank_txt = fieldIn(item->node, "rank_txt");
  // The callback sits on the item's own button; a strong pointer there could make the item keep
  // itself alive.
  std::weak_ptr<ActRankItem> weak = item;
  TeamCommon::createButton(item->rank_btn, [weak] {
    if (auto self = weak.lock()) self->onButton();
  });
  return item;
}

// Keeps a copy of the record, asks for the player's rank and at once draws the rank the model
// already knows. The RankIndex event later redraws it through updateRank.
void ActRankItem::setData(const trans::SActivityData& data) {
  AData = data;
  auto& boards = activity_ports::activityBoardPort();
  // Must precede the rankindex command, so that the reply is taken as this line's and not as the
  // leaderboards'.
  boards.clearIsMe();
  // Any type other than the fight value one is ranked by gold number.
  rankType = data.type == c::kActivityDataTypeFightValue ? c::kRankingTypeFightValue : c::kRankingTypeGoldNum;
  core::command().run("rankindex", {core::Value(), std::int64_t{rankType}, std::int64_t{boards.time()},
                                    std::int64_t{gameData().id}});
  updateData();
}

void ActRankItem::updateData() {
  const auto index = activityData().getRankIndex(rankType);
  // The index counts from 0, so 0 shows "1"; a negative one means no rank and shows "--".
  setText(rank_txt, index >= 0 ? std::to_string(index + 1) : std::string("--"));
}

void ActRankItem::onButton() {
  // A tap does nothing before setData has run, or while there is no building of the rank type.
  if (!AData || !BuildingData::getDataByType(c::kBuildingTypeRank)) return;
  auto& boards = activity_ports::activityBoardPort();
  // The fight value board opens directly. The gold board also needs its activity to pass
  // checkIsInActivity; otherwise the tap has no effect.
  if (AData->type == c::kActivityDataTypeFightValue) {
    // Set before the window is shown, since the leaderboards open on the board stored here.
    boards.setBoard(c::kRankingTypeFightValue, c::kRankAttrReal);
    showWindow("RankUI");
  } else if (activityData().checkIsInActivity("altar_gold_num_activity")) {
    boards.setBoard(c::kRankingTypeGoldNum, c::kRankAttrReal);
    showWindow("RankUI");
  }
}

// --- WonderfulInfo ----------------------------------------------------------------------

std::shared_ptr<WonderfulInfo> WonderfulInfo::create() {
  auto item = std::make_shared<WonderfulInfo>();
  item->node = ui::getLayout(layoutOf("wonderfulItem.ExportJson"));
  item->btn = fieldIn(item->node, "btn");
  item->txtCondName = fieldIn(item->node, "txtCondName");
  std::weak_ptr<WonderfulInfo> weak = item;
  TeamCommon::createButton(item->btn, [weak] {
    if (auto self = weak.lock()) self->onButton();
  });
  return item;
}

void WonderfulInfo::setData(const trans::SActivityInfo& info) {
  infoData = info;
  // Cleared before the lookup, so a failed one cannot leave the former activity's records behind.
  // The records are then copied, because replies replace the model's lists and would leave
  // pointers into them dangling.
  openData.reset();
  AData.reset();
  auto& model = activityData();
  // Two steps: the info's name leads to the open record, and that record's data_id leads to the
  // activity data.
  if (const auto* run = model.findOpenData(info.name)) {
    openData = *run;
    if (const auto* d = model.findAData(run->data_id)) AData = *d;
  }
  updateData();
}

void WonderfulInfo::updateData() {
  // Without data the old text and picture stay. ActivityInfo::updateData shows this item after its
  // own lookup of the same records has succeeded.
  if (!AData) return;
  setText(txtCondName, AData->desc);
  // Stays for types not tested below; onButton sends those same types to TrialMainUI.
  const char* image = "test_btn.png";
  if (AData->type == c::kActivityDataTypeSinglearenaTimes) image = "area_btn.png";
  else if (AData->type == c::kActivityDataTypeTypeAltar) image = "card_btn.png";
  else if (AData->type == c::kActivityDataTypeTypeCopy) image = "copy_btn.png";
  if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(btn)) {
    b->loadTextureNormal(std::string(ActivityData::path2) + image);
  }
}

void WonderfulInfo::onButton() {
  if (!AData) return;
  auto* pop = pops();
  switch (AData->type) {
    case c::kActivityDataTypeTypeCopy: core::command().run("NCopyUI show default"); break;
    case c::kActivityDataTypeSinglearenaTimes:
      // If the arena window is already shown, closing this one is enough. Without a PopMgr it is
      // opened through the command.
      if (pop && pop->getIsShow("ArenaUI")) hideActivityWindow();
      else showWindow("ArenaUI");
      break;
    case c::kActivityDataTypeTypeAltar: showWindow("CardUI"); break;
    default:
      if (pop && pop->getIsShow("TrialMainUI")) hideActivityWindow();
      else showWindow("TrialMainUI");
  }
}

// --- ActivityInfo -----------------------------------------------------------------------

std::shared_ptr<ActivityInfo> ActivityInfo::create() {
  // The panel must be owned by a shared_ptr from the start, because makeCell calls weak_from_this
  // on it.
  auto panel = std::make_shared<ActivityInfo>();
  panel->node = engine::Node::create();
  // The table's list state is found through this node, so updateData asks tableOwner, not the
  // table, when it sets the row count.
  panel->tableOwner = engine::Node::create();
  panel->node->addChild(panel->tableOwner);
  panel->rankItem = ActRankItem::create();
  panel->wonderful = WonderfulInfo::create();
  if (panel->rankItem->node) {
    panel->node->addChild(panel->rankItem->node, 2);
    panel->rankItem->node->setPosition(0, kHeight);
    panel->rankItem->node->setVisible(false);
  }
  if (panel->wonderful->node) {
    panel->node->addChild(panel->wonderful->node, 2);
    panel->wonderful->node->setVisible(false);
  }
  std::weak_ptr<ActivityInfo> weak = panel;
  // Starts without rows; updateData sets the count and reloads. The callbacks hold the panel
  // weakly and do nothing once it is gone.
  panel->table = ui::createTableView(
      ui::TableData{},
      [weak](int) -> engine::NodePtr {
        auto self = weak.lock();
        if (!self) return nullptr;
        auto cell = self->makeCell();
        // The table gets the node alone. The cell object with its fields and coins lives in this
        // list, where the update callback finds it again.
        self->cells.push_back(cell);
        return cell->node;
      },
      [weak](const ui::TableData&, engine::Node& view, int row, int, int) {
        auto self = weak.lock();
        if (!self) return;
        ui::setTableCellIndex(view, row);
        for (auto& cell : self->cells) {
          // The table passes a bare node, so comparing addresses leads back to the cell object
          // that owns it.
          if (cell->node.get() == &view) self->updateItemData(*cell, row);
        }
      },
      {0, 0}, {kWidth, kHeight}, {kCellWidth, kCellHeight}, panel->tableOwner, nullptr, 1);
  return panel;
}

std::shared_ptr<ActivityLineCell> ActivityInfo::makeCell() {
  auto cell = std::make_shared<ActivityLineCell>();
  cell->node = ui::getLayout(layoutOf("conditionItem.ExportJson"));
  // A child missing from the layout is logged by name and the cell is still built, with that field
  // left null.
  for (const char* name : {"txtCondName", "curValue", "btnGet", "geted", "mail_return", "bg"}) {
    auto n = fieldIn(cell->node, name);
    if (!n) core::logMgr().error("activity: conditionItem has no ", name);
  }
  cell->txtCondName = fieldIn(cell->node, "txtCondName");
  cell->curValue = fieldIn(cell->node, "curValue");
  cell->btnGet = fieldIn(cell->node, "btnGet");
  cell->geted = fieldIn(cell->node, "geted");
  cell->mail_return = fieldIn(cell->node, "mail_return");
  cell->bg = fieldIn(cell->node, "bg");
  // All slots start with this picture; fillSlots replaces it once the row's coins are known.
  const std::string firstIcon = ui::coinData().getCoinUrl(c::kCoinItem, 26).value_or("");
  std::weak_ptr<ActivityLineCell> weakCell = cell;
  for (int k = 1; k <= 3; ++k) {
    auto slot = ui::getLayout(layoutOf("rewardItem.ExportJson"));
    if (auto holder = fieldIn(cell->node, "reward_" + std::to_string(k)); holder && slot) holder->addChild(slot);
    auto icon = fieldIn(slot, "icon");
    if (icon) {
      icon->setScale(0.6);
      setImage(icon, firstIcon);
    }
    // The icon is captured weakly, since its own click handler would otherwise hold the node that
    // holds the handler.
    TeamCommon::createButton(icon, [weakCell, k, icon = std::weak_ptr<engine::Node>(icon)] {
      auto c2 = weakCell.lock();
      // k counts from 1 and coins from 0. With two coins in the row, a tap on slot 3 fails this
      // test and shows nothing.
      if (c2 && static_cast<std::size_t>(k) <= c2->coins.size()) showSlotTip(c2->coins[k - 1], icon.lock());
    });
    cell->slots.push_back(slot);
  }
  std::weak_ptr<ActivityInfo> weak = weak_from_this();
  // The handler passes the cell itself, so a reused cell claims whatever line it shows at the
  // moment of the click.
  TeamCommon::createButton(cell->btnGet, [weak, weakCell] {
    auto self = weak.lock();
    auto c2 = weakCell.lock();
    if (self && c2) self->onClaim(*c2);
  });
  return cell;
}

// The position is not used; the panel depends on the entry alone. The entry is copied because the
// caller's list is rebuilt on each refresh.
void ActivityInfo::setData(int /*position*/, const trans::SActivityInfo& info) {
  infoData = info;
  updateData();
}

// Rebuilds the panel from infoData: look up the records, fill dataList with rank rows or condition
// lines, then show the table or the wonderful item. Safe to call again at any time, since
// everything derived is cleared first.
void ActivityInfo::updateData() {
  openData.reset();
  AData.reset();
  dataList.clear();
  isRankAct = false;
  auto& model = activityData();
  if (infoData) {
    if (const auto* run = model.findOpenData(infoData->name)) {
      openData = *run;
      if (const auto* d = model.findAData(run->data_id)) AData = *d;
    }
  }
  // Also reached when ActivityUI::updateData resets infoData for an empty family, which blanks the
  // whole panel.
  if (!openData || !AData) {
    setShown(rankItem->node, false);
    setShown(wonderful->node, false);
    setShown(table, false);
    return;
  }
  isRankAct = ActivityData::checkIsRankAct(AData->type);
  if (isRankAct) {
    // An entry holds either a line or a rank row, never both, and updateItemData chooses its
    // branch by which one is set.
    for (auto& row : ActivityData::getRankRewardList(AData->type)) dataList.push_back({std::nullopt, row});
    setShown(rankItem->node, true);
    // This also runs the rankindex command, so a rebuild of a rank activity's panel requests the
    // rank anew.
    rankItem->setData(*AData);
  } else {
    for (auto& line : model.getCondintionListBySort(*openData, *AData)) dataList.push_back({line, nullptr});
    setShown(rankItem->node, false);
  }
  // Such an activity shows its single button in place of the table, so the early return leaves the
  // table unloaded.
  if (ActivityData::checkIsWonderfulAct(AData->type)) {
    setShown(table, false);
    setShown(wonderful->node, true);
    // infoData has a value here, because openData could be found through it alone.
    wonderful->setData(*infoData);
    return;
  }
  setShown(wonderful->node, false);
  setShown(table, true);
  // The count must be in place before reloadData, which lays out the rows from it.
  if (auto* st = ui::tableListState(*tableOwner)) st->dataLen = dataList.size();
  if (auto t = std::dynamic_pointer_cast<engine::ui::TableView>(table)) t->reloadData();
}

// Fills one reused cell for row i, counted from 1. A condition line gets its progress, claim
// button and reward; a rank row gets its band, the mail mark and the coins of its Reward row.
void ActivityInfo::updateItemData(ActivityLineCell& cell, int i) {
  // Everything is reset before the range test can return, so a reused cell cannot keep another
  // row's button, count or claim data.
  setShown(cell.btnGet, false);
  setShown(cell.geted, false);
  setShown(cell.mail_return, false);
  setShown(cell.node, false);
  setText(cell.curValue, "");
  cell.factor.reset();
  // With dIndex at -1 and no factor, onClaim refuses this cell.
  cell.dIndex = -1;
  cell.position = -1;
  if (i < 1 || static_cast<std::size_t>(i) > dataList.size() || !openData || !AData) return;
  setShown(cell.node, true);
  const auto& entry = dataList[static_cast<std::size_t>(i) - 1];
  auto& model = activityData();
  const trans::SActivityReward* reward = nullptr;
  if (entry.line) {
    const auto& line = *entry.line;
    if (const auto* factor = model.findFactorData(line.first)) {
      setText(cell.txtCondName, ActivityData::factorText(*factor));
      // Kinds without a current value show no count, only the target.
      const std::string cur = line.curVar ? std::to_string(*line.curVar) : std::string("-");
      setText(cell.curValue, "(" + cur + "/" + std::to_string(factor->value) + ")");
      // Measured after the text is set, as the size depends on it. Half the width reaches the
      // right edge of a text anchored at its middle, and the count follows 4 units further on.
      if (cell.txtCondName && cell.curValue) {
        const auto s = cell.txtCondName->getContentSize();
        cell.curValue->setPositionX(cell.txtCondName->getPositionX() + s.width / 2 + 4);
      }
      if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(cell.curValue)) {
        t->setTextColor(line.meetCondition ? engine::Color4B{49, 255, 22, 255} : engine::Color4B{255, 0, 0, 255});
      }
      // onClaim does not test the condition itself; disabling the button here is what holds back a
      // claim on an unmet line.
      setUsable(cell.btnGet, line.meetCondition);
      ui::setButtonPoint(cell.btnGet, line.meetCondition);
      // line.index counts from 1 and the taken marks from 0, so the line with index 1 asks for
      // mark 0. The claim sends the same shifted number.
      const bool taken = ActivityData::lineTaken(openData->name, line.index - 1);
      setShown(cell.geted, taken);
      // A taken line loses its button even though its condition is still met.
      setShown(cell.btnGet, !taken);
      // A stored factor is what lets onClaim act; rank rows leave it empty.
      cell.factor = *factor;
    }
    // A reward guid of 0 means none and is not looked up.
    reward = line.second ? model.findRewardData(line.second) : nullptr;
    cell.dIndex = line.index - 1;
    cell.position = i - 1;
  } else if (entry.rank) {
    // A row without a band falls back to an empty pair, so the text is still built.
    const auto band = entry.rank->rank_value.value_or(server::Pair{});
    const auto text = ActivityData::getAchieveDescByType(AData->type).value_or("");
    // A band of 4 to 10 puts "4-10" in place of the "%s", and a band that starts at 1 puts "1".
    setText(cell.txtCondName, activity::substitute(text, {activity::rankBand(static_cast<std::int64_t>(band.first),
                                                                             static_cast<std::int64_t>(band.second))}));
    setShown(cell.mail_return, true);
    cell.position = i - 1;  // found again by position; it carries no claim
    std::vector<trans::S3UInt32> coins;
    // A rank row without a reward id looks up 0. If no row is found, the coin list stays empty and
    // fillSlots hides all slots.
    if (auto row = server::findReward(entry.rank->reward.value_or(0))) {
      for (const auto& t : row->coins) {
        if (t.cate > 0) coins.push_back({static_cast<std::uint32_t>(t.cate), static_cast<std::uint32_t>(t.objid),
                                         static_cast<std::uint32_t>(t.val)});
      }
    }
    fillSlots(cell, coins);
  }
  if (reward) {
    setImage(cell.bg, std::string(ActivityData::path2) + (reward->show == 1 ? "rich_item_bg.png" : "poor_item_bg.png"));
    std::vector<trans::S3UInt32> coins;
    for (const auto& e : reward->value_list) {
      // One malformed entry costs just itself: it is logged with the reward's guid and the
      // remaining coins move up a slot.
      if (auto coin = parseCoin(e)) coins.push_back(*coin);
      else core::logMgr().error("activity: reward ", reward->guid, " has a bad entry; skipped");
    }
    fillSlots(cell, coins);
  } else if (entry.line) {
    // A line whose reward was not found still needs this call, or the reused cell would show
    // another row's coins.
    fillSlots(cell, {});
  }
}

void ActivityInfo::onClaim(const ActivityLineCell& cell) {
  trail("[ActivityInfo] click [btnGet]");
  // Refuses rows that are out of range, rank rows and lines without a known factor.
  if (!cell.factor || !openData || cell.dIndex < 0) return;
  // The position is kept, not the cell, because the cell may show another row by the time the
  // reply arrives.
  qIndex = cell.position;
  core::command().run(ActivityData::kTakeReward, {std::int64_t{openData->guid}, std::int64_t{cell.dIndex}});
}

ActivityLineCell* ActivityInfo::cellAt(int position) {
  for (auto& cell : cells) {
    // A cell outside the table has no parent but can still carry an old position, so the position
    // alone could match the wrong cell.
    if (cell->node && cell->node->getParent() && cell->position == position) return cell.get();
  }
  return nullptr;
}

// Repaints the claimed row without rebuilding dataList; the taken mark is read from ActivityData
// during the repaint. If the row has scrolled out of view there is no cell to repaint.
void ActivityInfo::onGetReward() {
  if (qIndex < 0) return;
  // qIndex counts from 0 while table rows count from 1, hence the step.
  if (auto* cell = cellAt(qIndex)) updateItemData(*cell, qIndex + 1);
}

void ActivityInfo::updateRank() {
  if (rankItem) rankItem->updateData();
}

void ActivityInfo::onShow() {
  std::weak_ptr<ActivityInfo> weak = weak_from_this();
  // Kept in a member so that onClose can remove the same handler. ActivityUI calls onShow and
  // onClose as a pair for the panel.
  onRank_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto self = weak.lock()) self->onGetReward();
  });
  core::eventMgr().addListener(core::EventType::activityGetReward, onRank_);
}

void ActivityInfo::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::activityGetReward, onRank_);
  }
}

// --- ActivityUI -------------------------------------------------------------------------

std::string ActivityUI::getMenuResByFamily(std::uint32_t family) {
  // Gives the start of a picture name; selectTab appends "2.png" for the selected tab and "1.png"
  // for the others, as in "act_btn_text_achieve_2.png".
  if (family == 1) return "act_btn_text_return_";
  if (family == 2) return "act_btn_text_achieve_";
  return "act_btn_text_activity_";
}

std::string ActivityUI::timeText(const trans::SActivityInfo& info) {
  // Tested first, as an end_time of 0 would otherwise be printed as a date.
  if (activity::isPermanent(info)) return activity::kPermanentText;
  return dateText(info.start_time) + "--" + dateText(info.end_time);
}

void ActivityUI::ctor() {
  sceneName = "common";
  engine::director().getSpriteFrameCache().addSpriteFrames("image/ui/Common/Common0.plist");
  setImage(field("bg"), std::string(ActivityData::path2) + "bg.png");
  for (const char* name : {"txt_title", "txt_time", "txt_desc"}) field(name);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<ActivityUI>(weak.lock()); };
  TeamCommon::createButton(field("btn_close"), [] {
    trail("[ActivityUI] click [btn_close]");
    hideActivityWindow();
  });

  auto& model = activityData();
  showList = model.getFamilyForShow();
  for (int k = 1; k <= 3; ++k) {
    auto tab = field("tab_" + std::to_string(k));
    // Hidden tabs are stored too, so tabs[k] and showList[k] keep referring to the same family.
    tabs.push_back(tab);
    const bool shown = static_cast<std::size_t>(k) <= showList.size();
    setShown(tab, shown);
    if (!shown) continue;
    const std::uint32_t family = showList[static_cast<std::size_t>(k) - 1];
    TeamCommon::createButton(tab, [self, family] {
      if (auto w = self()) w->selectTab(family);
    });
  }

  listOwner = engine::Node::create();
  if (auto frame = field("list_bg")) frame->addChild(listOwner);
  table = ui::createTableView(
      ui::TableData{},
      [self](int) -> engine::NodePtr {
        auto w = self();
        if (!w) return nullptr;
        auto cell = std::make_shared<ActivityListCell>();
        cell->node = ui::getLayout(layoutOf("activityItem.ExportJson"));
        cell->txt_name = fieldIn(cell->node, "txt_name");
        cell->icon = fieldIn(cell->node, "icon");
        cell->selected = fieldIn(cell->node, "selected");
        // As in ActivityInfo, the table knows the node alone, and this list leads from the node
        // back to its cell.
        w->itemList.push_back(cell);
        return cell->node;
      },
      [self](const ui::TableData&, engine::Node& view, int row, int, int) {
        auto w = self();
        if (!w) return;
        ui::setTableCellIndex(view, row);
        for (auto& cell : w->itemList) {
          if (cell->node.get() == &view) w->updateItemData(*cell, row);
        }
      },
      {0, 0}, {kCellWidth, kListHeight}, {kCellWidth, kCellHeight}, listOwner, nullptr, 1);
  if (auto* st = ui::tableListState(*listOwner)) {
    // Clicks arrive through the list state with the row number, which touchCell checks against the
    // current list.
    st->touchCell = [self](engine::Node&, std::size_t item, int) {
      if (auto w = self()) w->touchCell(static_cast<int>(item));
    };
  }

  info = ActivityInfo::create();
  if (auto marker = field("info_pos")) {
    // The layout's info_pos marks the place: the panel takes its parent and position, one layer
    // above, and the marker itself is hidden.
    if (auto parent = marker->getParent()) {
      parent->addChild(info->node, marker->getLocalZOrder() + 1);
      info->node->setPosition(marker->getPosition());
    }
    marker->setVisible(false);
  }

  // A family that has no tab is replaced by the first one shown, while a family chosen before the
  // window opened is kept. Since the model is set here, selectTab sees no change and leaves the
  // stored index alone.
  if (std::find(showList.begin(), showList.end(), model.getCurFamily()) == showList.end() && !showList.empty()) {
    model.setCurFamily(showList.front());
  }
  selectTab(model.getCurFamily());
}

void ActivityUI::selectTab(std::uint32_t family) {
  auto& model = activityData();
  // Compared before the model is overwritten. A real change of family goes back to the first row,
  // as the old index belongs to another list.
  const bool changed = family != model.getCurFamily();
  model.setCurFamily(family);
  if (changed) model.setCurIndex(1);
  for (std::size_t k = 0; k < tabs.size() && k < showList.size(); ++k) {
    auto b = std::dynamic_pointer_cast<engine::ui::Button>(tabs[k]);
    if (!b) continue;
    const bool on = showList[k] == family;
    b->loadTextureNormal(std::string(ActivityData::path2) + getMenuResByFamily(showList[k]) + (on ? "2.png" : "1.png"));
    // The selected tab takes no touches, so it cannot be chosen again.
    b->setTouchEnabled(!on);
  }
  updateData();
}

void ActivityUI::onShow() {
  getRewardUpdate = false;
  // Asks for fresh lists on opening. Their replies dispatch activityListUpdate, which comes back
  // to updateData.
  core::command().run(ActivityData::kActivityList);
  core::command().run(ActivityData::kInfoList);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<ActivityUI>(weak.lock()); };
  onList_ = core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
    if (auto w = self()) w->updateData();
  });
  onReward_ = core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
    if (auto w = self()) w->onGetReward();
  });
  onRank_ = core::EventMgr::handler([self](const core::Value&, const core::EventName&) {
    if (auto w = self()) w->updateRank();
  });
  auto& events = core::eventMgr();
  events.addListener(core::EventType::activityListUpdate, onList_);
  events.addListener(core::EventType::activityGetReward, onReward_);
  events.addListener(core::EventType::RankIndex, onRank_);
  if (info) info->onShow();
  // Draws from the lists the model already holds, without waiting for the replies.
  performWithDelay(
      [self] {
        if (auto w = self()) w->updateData();
      },
      0);
}

void ActivityUI::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::activityListUpdate, onList_);
    events->removeListener(core::EventType::activityGetReward, onReward_);
    events->removeListener(core::EventType::RankIndex, onRank_);
  }
  if (info) info->onClose();
  // Family 0 and index 1 clear the choice, so the next opening does not resume at the row shown
  // last.
  if (auto* model = core::Services::current().find<ActivityData>()) {
    model->setCurFamily(0);
    model->setCurIndex(1);
  }
}

void ActivityUI::dispose() {
  itemList.clear();
  // Emptied explicitly, so the cells are released even if something else still holds the panel for
  // a while.
  if (info) info->cells.clear();
  info.reset();
}

// Takes the family's entries anew, reloads the table and makes sure the right side matches the
// selected row, whether or not that row is in view.
void ActivityUI::updateData() {
  auto& model = activityData();
  dataList = model.getInfoListByFamily(model.getCurFamily());
  const int count = static_cast<int>(dataList.size());
  // The new list can be shorter than the stored index; row 1 is then selected.
  if (model.getCurIndex() > count) model.setCurIndex(1);
  if (auto* st = ui::tableListState(*listOwner)) st->dataLen = dataList.size();
  auto t = std::dynamic_pointer_cast<engine::ui::TableView>(table);
  if (t) t->reloadData();
  const int index = model.getCurIndex();
  // A reload does not follow the selection, so the table is moved to it. The last row gives an
  // offset of 280 and rows before it one cell height less apiece: row 6 of 8 gives 280 - 2 *
  // kCellHeight.
  if (t && index != 1) t->setContentOffset({0, 280 - (count - index) * kCellHeight});
  // A selected row in view has already filled the right side through updateItemData. One out of
  // view has no cell, so this call fills the title, texts and panel without it.
  if (count > 0 && !cellAt(index)) changeSelected(nullptr, index);
  if (dataList.empty()) {
    setText(field("txt_title"), "");
    setText(field("txt_time"), "");
    if (auto desc = field("txt_desc")) desc->removeAllChildren();
    if (info) {
      // Dropping the entry before the refresh makes the panel hide all its parts, so no activity
      // of another family stays visible.
      info->infoData.reset();
      info->updateData();
    }
  }
}

ActivityListCell* ActivityUI::cellAt(int i) {
  for (auto& cell : itemList) {
    // Positions count from 1 here, unlike the 0-based ones in ActivityInfo. The parent test leaves
    // out cells that are not in the table.
    if (cell->node && cell->node->getParent() && cell->position == i) return cell.get();
  }
  return nullptr;
}

void ActivityUI::updateItemData(ActivityListCell& cell, int i) {
  cell.position = i;
  if (i < 1 || static_cast<std::size_t>(i) > dataList.size()) {
    setShown(cell.node, false);
    return;
  }
  setShown(cell.node, true);
  auto& model = activityData();
  const auto& entry = dataList[static_cast<std::size_t>(i) - 1];
  const auto* run = model.findOpenData(entry.name);
  const auto* data = run ? model.findAData(run->data_id) : nullptr;
  if (data) {
    setText(cell.txt_name, data->name);
    setImage(cell.icon, ActivityData::iconOf(data->type));
  }
  // The order of the tests matters: run and data are dereferenced for hasGeted, so both must be
  // found first.
  ui::setButtonPoint(cell.node, run && data && model.hasGeted(*run, *data), engine::Vec2{kCellWidth - 12, kCellHeight - 12});
  // Unmarked first, since the reused cell may have shown the selected row before.
  setShown(cell.selected, false);
  if (i == model.getCurIndex()) changeSelected(&cell, i);
}

// Fills the right side for row i. The cell may be null when the row is out of view; then the mark
// is skipped and the rest is still done.
void ActivityUI::changeSelected(ActivityListCell* cell, int i) {
  if (cell) setShown(cell->selected, true);
  if (i < 1 || static_cast<std::size_t>(i) > dataList.size()) return;
  const auto& entry = dataList[static_cast<std::size_t>(i) - 1];
  setText(field("txt_time"), timeText(entry));
  auto& model = activityData();
  const auto* run = model.findOpenData(entry.name);
  const auto* data = run ? model.findAData(run->data_id) : nullptr;
  setText(field("txt_title"), data ? data->name : std::string());
  if (auto desc = field("txt_desc")) {
    // The old rows must go first, because the new description is added to the same node.
    desc->removeAllChildren();
    // The server's text is plain: escaped, it can open no tag.
    if (data && !data->desc.empty()) {
      ui::RichTextLayout rows;
      rows.width = 480;
      // The style tag is joined after the escaping, so it is the one tag that gets parsed.
      ui::RichTextUtil::DisposeRichText("[style=255,255,255,20]" + ui::RichTextUtil::escape(data->desc), desc, rows);
    }
  }
  // During a reward repaint the panel is left alone: setData would rebuild and reload all its
  // lines, while ActivityInfo::onGetReward repaints the claimed one by itself.
  if (!getRewardUpdate && info) info->setData(i, entry);
  getRewardUpdate = false;
}

void ActivityUI::touchCell(int i) {
  if (i < 1 || static_cast<std::size_t>(i) > dataList.size()) return;
  // All cells are cleared because the former selection may be any of them.
  for (auto& cell : itemList) setShown(cell->selected, false);
  // Stored before the panel is filled, so a later reload marks the same row.
  activityData().setCurIndex(i);
  changeSelected(cellAt(i), i);
}

void ActivityUI::updateRank() {
  if (info) info->updateRank();
}

// Repaints the selected list cell so that its point follows the claim. That repaint passes through
// changeSelected, and the flag keeps it from resetting the panel.
void ActivityUI::onGetReward() {
  getRewardUpdate = true;
  const int index = activityData().getCurIndex();
  if (auto* cell = cellAt(index)) updateItemData(*cell, index);
  // Cleared here as well, since with the selected row out of view changeSelected is not reached,
  // and a flag left set would block the next panel update.
  getRewardUpdate = false;
}

void registerActivityWindows() { ui::createUIClass<ActivityUI>(ActivityUI::kName, layoutOf("main.ExportJson"), ui::kPopSmallToBig); }

}  // namespace game
