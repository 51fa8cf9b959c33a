/*
 * Runs the collection tab: the list of groups on one side, and on the other either the panel of an
 * active group or the unseal page. A selection in TempleGroupList reaches TempleCollect through a
 * callback, which stores the row in jGroup and calls SetModuleUpdate to choose between the two.
 * updateData refreshes the chosen side and then the list, and it goes back through SetModuleUpdate
 * while the unseal page is showing, since the group may have become active meanwhile. The list
 * also keeps the model's selected group and new marks up to date. Two popups, the attribute
 * summary and an item window, are drawn from shared data and registered at the end.
 */
#include "game/temple/view/TempleCollect.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/player/AccountTips.h"
#include "game/player/AlteractData.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "game/player/UserData.h"
#include "game/soldier/SoldierData.h"
#include "game/temple/view/TempleCollectRules.h"
#include "game/temple/view/TempleViewParts.h"
#include "game/totem/TotemData.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/PrizeEffects.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace temple_parts;
namespace tv = temple_view;
namespace c = trans::consts;

namespace {

// Ids and amounts come from the tables as doubles. Anything not above 0, NaN included, becomes 0,
// and 5000000000 is clamped to 4294967295 instead of being cast out of range.
std::uint32_t whole(double v) {
  if (!(v > 0)) return 0;
  return v >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(v);
}

constexpr const char* kNewMarkOwner = "TempleGroupList";
constexpr int kAlterHero = 18;
constexpr int kAlterTotem = 17;

void onRelease(const engine::NodePtr& n, std::function<void()> fn) {
  if (auto b = ui::createScaleButton(n)) ui::addTouchEnded(b, [fn = std::move(fn)](const display::TouchArgs&) { fn(); });
}

// An effect without a row or a description gives an empty name, so its bonus is still listed.
std::string effectName(double id) {
  auto e = server::findEffect(id);
  return e ? e->desc.value_or("") : std::string();
}

}  // namespace

// --- group list -----------------------------------------------------------------------------

std::weak_ptr<TempleGroupList> TempleGroupList::weakSelf() {
  return std::dynamic_pointer_cast<TempleGroupList>(shared_from_this());
}

std::shared_ptr<TempleGroupList> TempleGroupList::create(Callback callback) {
  auto l = engine::makeNode<TempleGroupList>();
  l->select_callback = std::move(callback);
  for (const auto& [id, row] : *server::GetDataList<server::TempleGroupTable>()) l->group_list.push_back(row);
  // The first group stands selected from the start; its row is highlighted on show.
  if (!l->group_list.empty()) l->cur_select = whole(l->group_list.front()->id);
  auto weak = l->weakSelf();
  auto t = engine::ui::TableView::create(kViewSize);
  l->tableView = t;
  t->setDirection(engine::ui::ScrollView::Direction::kVertical);
  t->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::kTopDown);
  t->setNumberOfCellsHandler([weak](engine::ui::TableView*) -> std::size_t {
    auto w = weak.lock();
    return w ? w->group_list.size() : 0;
  });
  t->setCellSizeHandler([](engine::ui::TableView*, std::size_t) { return engine::Size{kViewSize.width, kRowHeight}; });
  t->setCellAtIndexHandler([weak](engine::ui::TableView* table, std::size_t i) -> engine::ui::TableViewCellPtr {
    auto w = weak.lock();
    return w ? w->cellAt(table, i) : nullptr;
  });
  t->setCellTouchedHandler([weak](engine::ui::TableView* table, engine::ui::TableViewCell* cell) {
    if (auto w = weak.lock()) w->tableCellTouched(table, cell);
  });
  t->setScrollHandler([weak](engine::ui::TableView*) {
    if (auto w = weak.lock()) w->onScrolled();
  });
  l->addChild(t);
  l->setContentSize(kViewSize);
  // The scroll handler is already installed, so the first reload is shielded as well; otherwise it
  // could store a position the player never chose.
  l->reloading_ = true;
  t->reloadData();
  l->reloading_ = false;
  return l;
}

engine::ui::TableViewCellPtr TempleGroupList::cellAt(engine::ui::TableView* table, std::size_t index) {
  auto cell = table->dequeueCell();
  engine::NodePtr row = cell ? cell->getChildByTag(1) : nullptr;
  if (!cell || !row) {
    cell = engine::ui::TableViewCell::create();
    row = ui::getLayout(kRowLayout);
    // Without a layout the cell goes back blank and carries no child with tag 1. When it is
    // reused, the test above fails and the layout is tried again.
    if (!row) {
      core::logMgr().error("temple collection: no layout", kRowLayout);
      return cell;
    }
    ui::initLayout(row);
    // The row takes no touches itself; a tap is handled for the whole cell by tableCellTouched.
    setTouch(row, false);
    row->setTag(1);
    cell->addChild(row);
  }
  if (index < group_list.size()) drawRow(row, group_list[index]);
  return cell;
}

void TempleGroupList::drawRow(const engine::NodePtr& row, const server::TempleGroupPtr& group) {
  const std::uint32_t id = whole(group->id);
  const tv::GroupRowLook look = tv::groupRowLook(id == cur_select, TempleData::checkHasTempleGroup(id));
  auto bg = ui::fieldPath(*row, "bg");
  auto txt = ui::fieldPath(*row, "txt");
  setFile(bg, look.background);
  setShown(ui::fieldPath(*row, "select"), look.selectMark);
  setText(txt, group->name.value_or(""));
  setColour(txt, look.text);
  // The red point covers both kinds of group: one that can rise a level and one that can be
  // activated.
  ui::setButtonPoint(row, TempleData::CheckIsCanLvUp(id) || TempleData::CheckIsCanAct(id));
  ui::setNewAct(row, templeData().checkHasNewAct(id), engine::Vec2{30, 31}, 5, kNewMarkOwner);
}

void TempleGroupList::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
  if (!cell || cell->getIdx() < 0 || static_cast<std::size_t>(cell->getIdx()) >= group_list.size()) return;
  const auto group = group_list[static_cast<std::size_t>(cell->getIdx())];
  const std::uint32_t id = whole(group->id);
  trail("TempleGroupList click " + std::to_string(id));
  // The first group has cur_select from creation while selected is still null, so a tap on it
  // before the delayed step of onShow still counts. After that, a tap on the current group does
  // nothing.
  if (id == cur_select && selected) return;
  cur_select = id;
  selected = group;
  auto& model = templeData();
  // New marks go in two steps. Tapping group 3 clears its group mark but keeps the marks of its
  // members, which the unseal page still shows; tapping group 5 next clears both kinds for 3 and
  // the group mark of 5. An oldGroup of 0 means nothing was tapped before.
  if (oldGroup != 0) {
    model.removeActSoldier(oldGroup);
    model.removeActGroup(oldGroup);
  }
  model.setCurSelectGroup(id);
  model.removeActGroup(id);
  oldGroup = id;
  // Every shown row takes its look again: the selection moved.
  for (const auto& shownCell : tableView->getShownCells()) {
    const auto i = static_cast<std::size_t>(shownCell->getIdx());
    if (auto row = shownCell->getChildByTag(1); row && i < group_list.size()) drawRow(row, group_list[i]);
  }
  // drawRow has just set the marks from the model, where the tapped group may still have new
  // members, so its mark is taken off after the loop and not before.
  if (auto row = cell->getChildByTag(1)) ui::setNewAct(row, false);
  // Called last, so the receiver finds the model and the list already on the new group.
  if (select_callback) select_callback(group);
}

void TempleGroupList::onShow() {
  if (group_list.empty()) return;
  auto weak = weakSelf();
  // The zero delay puts the selection after the current call; the list is held weakly because it
  // may be gone by then.
  performWithDelay(
      [weak] {
        auto w = weak.lock();
        if (!w) return;
        for (std::size_t i = 0; i < w->group_list.size(); ++i) {
          if (whole(w->group_list[i]->id) != w->cur_select) continue;
          auto cell = w->tableView->cellAtIndex(i);
          // If the selected row is off screen, nothing is marked and the callback is not run.
          if (!cell) return;  // not on screen
          if (auto row = cell->getChildByTag(1)) setShown(ui::fieldPath(*row, "select"), true);
          // The test must come before selected is assigned: the model is told about the preset
          // group on the first show only, while later shows just repeat the mark and the callback.
          if (!w->selected) templeData().setCurSelectGroup(w->cur_select);
          w->selected = w->group_list[i];
          if (w->select_callback) w->select_callback(w->group_list[i]);
          return;
        }
      },
      0);
}

void TempleGroupList::onScrolled() {
  // Offsets set by a reload are not the player's scrolling and must not replace the stored
  // position.
  if (reloading_ || !tableView) return;
  if (auto s = tv::storedScroll(tableView->getContentOffset().y, tv::groupListRange(group_list.size()))) percent = s;
}

void TempleGroupList::updateData() {
  if (!tableView) return;
  reloading_ = true;
  tableView->reloadData();
  const double range = tv::groupListRange(group_list.size());
  // Restored from the stored share of the range; with nothing stored, or with a list too short to
  // scroll, the offset stays as the reload left it.
  if (percent && range > 0) tableView->setContentOffset({0, tv::restoredOffset(*percent, range)});
  reloading_ = false;
}

engine::NodePtr TempleGroupList::rowAt(std::size_t k) const {
  auto cell = tableView ? tableView->cellAtIndex(k) : nullptr;
  return cell ? cell->getChildByTag(1) : nullptr;
}

// --- portraits ------------------------------------------------------------------------------

std::shared_ptr<TempleItem> TempleItem::create() {
  auto i = engine::makeNode<TempleItem>();
  i->setContentSize(kSize);
  i->setAnchorPoint({0.5, 0.5});
  return i;
}

void TempleItem::setData(const server::Pair& member) {
  // The item can be filled again: its old children go first, and the pointers to them are cleared
  // so that none refers to a part of the previous member.
  removeAllChildren();
  frame = avatar = unget = star_bg = nullptr;
  name = nullptr;
  data = member;
  owned = false;
  const std::uint32_t id = whole(member.second);
  const bool hero = whole(member.first) == c::kCoinSoldier;
  server::SoldierPtr soldierRow = hero ? server::findSoldier(id) : nullptr;
  server::TotemPtr totemRow = hero ? nullptr : server::findTotem(id);
  // A member found in neither table leaves the item blank, and onAvatar ignores it. The test also
  // guards the rows read below, since just one of the two is looked up.
  empty = !soldierRow && !totemRow;
  if (empty) return;
  const double cx = kSize.width / 2, cy = kSize.height / 2;
  auto back = image(shared_from_this(), "bg_role_new.png", true, cx, cy);
  std::string frameName = SoldierData::getQualityFrameName(2);
  std::int64_t stars = 0;
  avatar = image(shared_from_this(), "", false, cx, cy);
  if (hero) {
    if (const auto* s = SoldierData::getSoldierBySId(id)) {
      owned = true;
      stars = s->star;
      frameName = SoldierData::getQualityFrameName(s->quality);
    }
    setTempleAvatar(avatar, SoldierData::getAvatarUrl(*soldierRow));
  } else {
    if (const auto* t = TotemData::getTotemById(id)) {
      owned = true;
      stars = t->level;
      frameName = TotemData::getQualityFrameName(static_cast<int>(t->level));
    }
    avatar->setScale(TotemData::AVATAR_SCALE);
    setTempleAvatar(avatar, TotemData::getAvatarUrl(totemRow));
  }
  // Added after the background and the avatar, so the frame lies over the picture.
  frame = image(shared_from_this(), frameName, true, cx, cy);
  name = display::UIFactory::getText(hero ? soldierRow->name.value_or("") : totemRow->name.value_or(""),
                                     shared_from_this(), cx, kSize.height + 14, {18});
  outline(name);
  star_bg = image(shared_from_this(), "star_bg.png", false, cx, -6);
  if (owned) {
    // The stars are children of star_bg, so their centre is given in its coordinates and not in
    // those of the item.
    setTempleStars(star_bg, stars, star_bg->getContentSize().width / 2, star_bg->getContentSize().height / 2);
  } else {
    for (const engine::NodePtr& n : {engine::NodePtr(back), engine::NodePtr(avatar), engine::NodePtr(frame)})
      setGrey(n, true);
    unget = image(shared_from_this(), "unget.png", false, cx, cy);
    // Portraits of owned members get no touch handler; a tap is useful only where the member is
    // still to be obtained.
    avatar->setTouchEnabled(true);
    std::weak_ptr<TempleItem> weak = std::dynamic_pointer_cast<TempleItem>(shared_from_this());
    display::UIMgr::addTouchEnded(avatar, [weak](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->onAvatar();
    });
  }
}

void TempleItem::onAvatar() {
  if (owned || empty) return;
  trail("TempleItem click avatar");
  const std::uint32_t id = whole(data.second);
  if (whole(data.first) == c::kCoinSoldier) {
    // The pick is stored in the shared alteract data; GetTotemTipsUI::updateData reads its kind
    // and id from that same object.
    alteractData().showByData(kAlterHero, id, c::kCoinSoldier);
  } else {
    alteractData().showByData(kAlterTotem, id, c::kCoinTotem);
  }
}

// --- tab ----------------------------------------------------------------------------------------

std::weak_ptr<TempleCollect> TempleCollect::weakSelf() {
  return std::dynamic_pointer_cast<TempleCollect>(shared_from_this());
}

std::shared_ptr<TempleCollect> TempleCollect::createView() {
  auto t = engine::makeNode<TempleCollect>();
  // As with the other views here, a failed layout still returns an object, but without a list or
  // an unseal page; the methods below test for both before using them.
  if (t->load(kLayoutFile, TempleUI::kName)) t->build();
  return t;
}

void TempleCollect::build() {
  auto weak = weakSelf();
  name_list = TempleGroupList::create([weak](const server::TempleGroupPtr& row) {
    auto w = weak.lock();
    if (!w || !row) return;
    // The list repeats its callback whenever it is shown. Comparing ids keeps that from rebuilding
    // the portraits and scrolling them back to the left for the group already on display.
    if (w->jGroup && w->jGroup->id == row->id) return;
    w->jGroup = row;
    w->SetModuleUpdate();
  });
  if (auto list = part("list")) list->addChild(name_list);
  act_module = TempleActModule::create();
  // Both sides start hidden; the first callback from the list decides which one appears.
  // IsActModuleShow reads this visibility, so it is the tab's state and not just looks.
  act_module->setVisible(false);
  if (auto holder = part("act")) holder->addChild(act_module);
  cPanel = part("cPanel");
  setShown(cPanel, false);
  group_name = part("cPanel.group_name");
  scroll = part("cPanel.scroll");
  btn_prev = part("cPanel.btn_prev");
  btn_next = part("cPanel.btn_next");
  lv_txt = part("cPanel.lv_txt");
  lv_img = part("cPanel.lv_img");
  un_collect_img = part("cPanel.un_collect_img");
  collect_txt = part("cPanel.collect_txt");
  upgrade_btn = part("cPanel.upgrade_btn");
  detail_btn = part("cPanel.detail_btn");
  star_1 = part("cPanel.star_1");
  star_2 = part("cPanel.star_2");
  star_3 = part("cPanel.star_3");
  attr_con = part("cPanel.attr_con");
  for (const auto& n : {group_name, lv_txt, star_1, star_2, star_3}) outline(n);
  // The arrows only show that more portraits lie aside; they never act.
  for (const auto& n : {btn_prev, btn_next}) {
    setGrey(n, true);
    setTouch(n, false);
  }
  onRelease(upgrade_btn, [weak] {
    if (auto w = weak.lock()) w->onUpgrade();
  });
  onRelease(detail_btn, [weak] {
    if (auto w = weak.lock()) w->onDetail();
  });
}

void TempleCollect::onShow() {
  // This starts the chain that fills the tab: the list reports its selected group, and the
  // callback set in build passes it to SetModuleUpdate.
  if (name_list) name_list->onShow();
}

void TempleCollect::onClose() {
  // Unregisters the unseal page's events, so a closed tab is no longer redrawn by soldier or item
  // changes.
  if (act_module) act_module->onClose();
}

bool TempleCollect::IsActModuleShow() const { return act_module && act_module->isVisible(); }

void TempleCollect::updateNameList() {
  if (name_list) name_list->updateData();
}

// Chooses the side for jGroup. An active group gets new portraits and the panel; any other gets
// the unseal page. Calling it again for the same group is allowed and is how updateData notices an
// activation.
void TempleCollect::SetModuleUpdate() {
  if (!jGroup) return;
  const std::uint32_t id = whole(jGroup->id);
  if (TempleData::checkHasTempleGroup(id)) {
    setShown(cPanel, true);
    if (act_module) {
      // The hidden page gives up its events first; otherwise it would go on reloading its table
      // for a group that is already active.
      act_module->onClose();
      act_module->setVisible(false);
    }
    for (auto& item : item_list) item->removeFromParent();
    item_list.clear();
    const tv::PortraitRow place = tv::portraitRow(jGroup->members.size());
    auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(scroll);
    if (view) {
      // The content is never narrower than the view. With a start of 20, a step of 100 and seven
      // members it needs 720, so a view 500 wide scrolls, while one 800 wide keeps 800.
      const double width = std::max(view->getContentSize().width,
                                    place.start + tv::kPortraitStep * static_cast<double>(jGroup->members.size()));
      view->setInnerContainerSize({width, view->getContentSize().height});
      view->jumpToLeft();
    }
    for (std::size_t i = 0; i < jGroup->members.size(); ++i) {
      auto item = TempleItem::create();
      item->setData(jGroup->members[i]);
      // Items are anchored at their centre, so half a width is added to bring the first one's left
      // edge to place.start.
      item->setPosition({place.start + tv::kPortraitStep * static_cast<double>(i) + TempleItem::kSize.width / 2,
                         scroll ? scroll->getContentSize().height / 2 : 0});
      if (scroll) scroll->addChild(item);
      item_list.push_back(item);
    }
    setShown(btn_prev, place.arrows);
    setShown(btn_next, place.arrows);
    setText(group_name, jGroup->name.value_or(""));
    // updateData can call this method in turn, but only while the unseal page is visible. That
    // page was hidden above, so the two do not loop.
    updateData();
  } else {
    setShown(cPanel, false);
    if (act_module) {
      // Events are registered before the data goes in; onShow does nothing if they already are, so
      // repeated refreshes do not add handlers.
      act_module->setVisible(true);
      act_module->onShow();
      act_module->setData(jGroup);
    }
  }
}

void TempleCollect::listBonuses(const server::TempleGroupLevelUpPtr& cur, const server::TempleGroupLevelUpPtr& next) {
  if (!cur) return;
  const std::size_t n = cur->attrs.size();
  const int columns = tv::attrColumns(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t col = columns == 2 ? i % 2 : 0;
    const std::size_t line = columns == 2 ? i / 2 : i;
    const double x = 10 + static_cast<double>(col) * 230;
    const double y = 110 - static_cast<double>(line) * 26;
    const server::Pair& p = cur->attrs[i];
    // Bonuses of the two levels are paired by position and not by effect id, so both rows must
    // list their effects in the same order. An entry the next level lacks stays empty.
    std::optional<double> nextBonus;
    if (next && i < next->attrs.size()) nextBonus = next->attrs[i].second;
    addText(txt_list, attr_con, effectName(p.first), x, y, 18, {255, 236, 200})->setAnchorPoint({0, 0.5});
    addText(txt_list, attr_con, "+" + core::numberText(p.second), x + 80, y, 18, {255, 255, 255})
        ->setAnchorPoint({0, 0.5});
    // The note is told separately whether a next level exists, so the top level can be told from a
    // next level that lacks this entry.
    addText(txt_list, attr_con, tv::nextNote(next != nullptr, nextBonus), x + 130, y, 16, tv::kGreen)
        ->setAnchorPoint({0, 0.5});
  }
}

void TempleCollect::updateData() {
  // Old bonus texts are removed before any early return, since listBonuses appends to the list and
  // would draw over them.
  for (auto& t : txt_list) t->removeFromParent();
  txt_list.clear();
  if (!jGroup) return;
  const std::uint32_t id = whole(jGroup->id);
  // While the unseal page shows, the choice of side is made again. If the group has become active,
  // SetModuleUpdate has already run this method once for the panel.
  if (IsActModuleShow()) {
    SetModuleUpdate();
    // A group that has just become active was drawn by the panel's own refresh.
    if (TempleData::checkHasTempleGroup(id)) return;
  }
  // Hidden first and shown again by state below, so a group at its top level leaves no
  // un_collect_img behind for the next one.
  for (const auto& n : {lv_txt, lv_img, un_collect_img}) setShown(n, false);
  tv::ThreePart line;
  if (const auto* g = TempleData::getTempleGroupById(id)) {
    setText(lv_txt, std::to_string(g->level));
    setShown(lv_txt, true);
    setShown(lv_img, true);
    // Shown again here because a previously selected group at its top level may have hidden it.
    setShown(upgrade_btn, true);
    const auto cur = server::findTempleGroupLevelUp(id, g->level);
    // The absence of a row for level + 1 marks the top level: a group at level 4 with no row for 5
    // loses the upgrade button, and its star line gets no target.
    const auto next = server::findTempleGroupLevelUp(id, static_cast<double>(g->level) + 1);
    line = tv::starLine(TempleData::getGroupStar(jGroup),
                        next ? std::optional<double>(next->star.value_or(0)) : std::nullopt);
    if (!next) {
      setShown(upgrade_btn, false);
      setShown(un_collect_img, true);
    }
    setShown(collect_txt, true);
    listBonuses(cur, next);
  } else {
    setShown(cPanel, false);
  }
  setText(star_1, line.head);
  setText(star_2, line.value);
  setColour(star_2, line.colour);
  setText(star_3, line.tail);
  // The list is redrawn as well, because its red points depend on the same stars and levels.
  updateNameList();
}

void TempleCollect::onUpgrade() {
  trail("TempleCollect click upgrade_btn");
  if (!jGroup) return;
  const std::uint32_t id = whole(jGroup->id);
  // Tested before sending, so too few stars bring an error text and no request. The button itself
  // stays touchable, which lets the player learn the reason.
  if (!TempleData::CheckIsCanLvUp(id)) {
    showErrorTip(tv::kStarShort);
    return;
  }
  // Stored before the request, so it is the fight value from before the level-up.
  templeData().setCurFightValue(UserData::getFightValue());
  core::command().run("temple lvup", {core::Value(std::int64_t{id})});
}

void TempleCollect::onDetail() {
  trail("TempleCollect click detail_btn");
  openWindow(TempleAttrSummary::kName);
}

// --- attribute summary ------------------------------------------------------------------------

void TempleAttrSummary::ctor() {
  bg_1 = field("bg_1");
  bg_2 = field("bg_2");
  list = field("list");
  tips_txt = field("tips_txt");
  // The layout's own sizes and position are kept because onShow enlarges the backgrounds. Growing
  // from the current size instead would make the window taller at each opening.
  if (bg_1) bg1Size = bg_1->getContentSize();
  if (bg_2) bg2Size = bg_2->getContentSize();
  if (tips_txt) tipsAt = tips_txt->getPosition();
}

void TempleAttrSummary::delayInit() {
  if (bg_1) display::UIFactory::getTitleTriangle(bg_1);
}

void TempleAttrSummary::onShow() {
  for (auto& t : txt_list) t->removeFromParent();
  txt_list.clear();
  const auto rows = tv::summaryLines(TempleData::getTotalAttr());
  lines = rows.size();
  const double listTop = list ? list->getContentSize().height : 0;
  for (std::size_t l = 0; l < rows.size(); ++l) {
    for (std::size_t j = 0; j < rows[l].size(); ++j) {
      const double x = 20 + static_cast<double>(j) * 190;
      // Lines run down from the top of the list, with texts centred on their line. For a line
      // height of 30 and a list 200 high, the first is at 185 and the second at 155.
      const double y = listTop - tv::kSummaryLine / 2 - static_cast<double>(l) * tv::kSummaryLine;
      addText(txt_list, list, effectName(rows[l][j].first), x, y, 18, {255, 236, 200})->setAnchorPoint({0, 0.5});
      addText(txt_list, list, core::numberText(rows[l][j].second), x + 110, y, 18, tv::kGreen)
          ->setAnchorPoint({0, 0.5});
    }
  }
  // The window grows by one line height per line of attributes; with none it returns to its layout
  // size, even after a longer list was shown.
  const double grow = tv::kSummaryLine * static_cast<double>(lines);
  for (const auto& [bg, size] : {std::pair{bg_1, bg1Size}, std::pair{bg_2, bg2Size}})
    if (bg) bg->setContentSize({size.width, size.height + grow});
  // Moved down by the same amount, so the tip stays below the longer list.
  if (tips_txt) tips_txt->setPosition({tipsAt.x, tipsAt.y - grow});
}

// --- item window --------------------------------------------------------------------------------

void GetTotemTipsUI::ctor() {
  title = field("title");
  bg_item = field("bg_item");
  icon_item = field("bg_item.icon_item");
  bg_name = field("bg_name");
  txt_name = field("bg_name.txt_name");
  item_count = field("item_count");
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(title))
    i->loadTexture("image/ui/AlternativesTipsUI/moreimg/txt_title.png");
}

void GetTotemTipsUI::updateData() {
  const auto& pick = alteractData();
  // With nothing picked the window keeps what it shows; if just some of the fields are set, the
  // missing kind or id counts as 0.
  if (!pick.cate && !pick.item_id && !pick.item_type) return;
  const std::uint32_t cate = pick.cate.value_or(0);
  const std::uint32_t itemId = pick.item_id.value_or(0);
  // Quality 4 is used for the background and the name plate when the pick has no item id or the id
  // has no item row, as with a pick known by its kind alone.
  int quality = 4;
  if (auto item = itemId ? server::findItem(itemId) : nullptr) quality = ItemData::getQuality(item.get(), nullptr);
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(bg_item)) i->loadTexture(ItemData::getItemBgUrl(quality));
  // Without a picture for this pick the icon is left as it is.
  if (auto url = coinData().getCoinUrl(cate, itemId))
    if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(icon_item)) i->loadTexture(*url);
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(bg_name))
    i->loadTexture("image/ui/bagUI/itembg/bg_name_" + std::to_string(quality) + ".png");
  setText(txt_name, coinData().getCoinName(cate, itemId).value_or(""));
  setColour(txt_name, CoinData::getCoinC3B(cate, itemId));
  setText(item_count, std::to_string(CoinData::getCoinByCate(cate, itemId)));
}

// Ties the window names to their classes and layouts; TempleCollect::onDetail opens the summary
// through the same kName, so the names must stay in step.
void registerTempleCollectWindows() {
  ui::createUIClass<TempleAttrSummary>(TempleAttrSummary::kName, TempleAttrSummary::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<GetTotemTipsUI>(GetTotemTipsUI::kName, GetTotemTipsUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
