/*
 * Shows owned and recruitable heroes as scrolling cells and turns touches on them into level-up,
 * recruit and detail requests. setType and onShow copy the roster into row lists and call
 * updateData, which either refills the cells whose level changed or runs a full rebuild. A rebuild
 * reuses cached cells and queues the other rows, and frameWork, driven by a timer from onShow
 * until onClose, builds the queued ones and runs the blinking of level-up mode. cellDown and
 * cellUp act according to modelNormal and isScroll. Level-ups and recruits go out as commands, and
 * the SoldierLevelUp event brings back the light effect.
 */
#include "game/soldier/view/SoldierList.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/QualityData.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/Widget.h"
#include "ui/ScaleButton.h"
#include "ui/RedPoint.h"
#include "ui/UIClass.h"
#include "ui/ports/EffectLayer.h"
#include "utils/DateTools.h"

namespace game {

namespace c = trans::consts;
using namespace soldier_view;

namespace {

// Turns an optional table number into an unsigned count: a missing value gives 0, fractions are
// dropped and the range is clamped before the cast, so 12.7 becomes 12 and -3 becomes 0 instead of
// wrapping.
std::uint32_t whole(const server::Number& n) {
  return static_cast<std::uint32_t>(std::clamp<double>(std::floor(n.value_or(0)), 0, 4294967295.0));
}
std::string folder2() { return soldierDefine().prePath2; }
std::string folder() { return soldierDefine().prePath; }
void save(const std::string& text) { manager::actionMgr().save("UI", text); }
const char* modeText(bool on) { return on ? "true" : "false"; }

}  // namespace

// The prefix picks the layout to search: "lv.lvUp.lvLabel" looks for "lvUp.lvLabel" inside lvItem,
// "pro." paths go to progressItem, and the rest are searched from the cell's own node. A cell that
// lacks the sub-layout yields null, so callers must test the result.
engine::NodePtr SoldierItem::part(std::string_view path) const {
  if (path.rfind("lv.", 0) == 0) return lvItem ? ui::fieldPath(*lvItem, path.substr(3)) : nullptr;
  if (path.rfind("pro.", 0) == 0) return progressItem ? ui::fieldPath(*progressItem, path.substr(4)) : nullptr;
  return node ? ui::fieldPath(*node, path) : nullptr;
}

// Setup runs in ctor() after the node is owned by a shared pointer, because ctor() calls
// weak_from_this, which would still be empty inside a C++ constructor.
std::shared_ptr<SoldierList> makeSoldierList() {
  auto list = engine::makeNode<SoldierList>();
  list->ctor();
  return list;
}

double SoldierList::nowMs() const { return static_cast<double>(core::DateTools::getMiliSecond()); }

void SoldierList::ctor() {
  setPosition({-5, 0});
  top = ui::getLayout(folder() + "split.ExportJson");
  double topHeight = 0;
  if (top) {
    topHeight = top->getContentSize().height;
    // Header and scroll view share the fixed list height: a header 40 high sits at y 472 and
    // leaves a view of 472 below it.
    top->setPosition({0, kListHeight - topHeight});
    addChild(top, 2);
    // The callbacks hold the list weakly; a strong pointer kept by the list's own children would
    // form a cycle and the list would never be freed.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    for (const char* name : {"btnTo.btnf", "btnBack.btnf"}) {
      if (auto b = ui::fieldPath(*top, name)) {
        ui::createScaleButton(b);
        // The mode switches as soon as a finger goes down.
        ui::addTouchBegan(b, [weak](const display::TouchArgs&) {
          if (auto self = std::dynamic_pointer_cast<SoldierList>(weak.lock())) self->toModel();
        });
      }
    }
  }
  scrollView = engine::ui::ScrollView::create();
  scrollView->setDirection(engine::ui::ScrollView::Direction::kVertical);
  scrollView->setContentSize({kViewWidth, kListHeight - topHeight});
  scrollView->setTouchEnabled(true);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Scrolling marks the gesture as a drag, which cellUp later reads to tell it from a tap.
  scrollView->addEventListener([weak](engine::ui::ScrollView*, engine::ui::ScrollView::EventType type) {
    auto self = std::dynamic_pointer_cast<SoldierList>(weak.lock());
    if (self && type == engine::ui::ScrollView::EventType::kScrolling) self->viewScrolled();
  });
  display::UIMgr::addTouchEnded(scrollView, [weak](const display::TouchArgs&) {
    if (auto self = std::dynamic_pointer_cast<SoldierList>(weak.lock())) self->isScroll = false;
  });
  addChild(scrollView, 1);
  // The handler is made once and stored, so that onShow and onClose add and remove the same one.
  onLevelUp_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto self = std::dynamic_pointer_cast<SoldierList>(weak.lock())) self->onSoldierLevelUp();
  });
  setModelBtnState();
}

// --- content ------------------------------------------------------------------------------

void SoldierList::setType(std::uint32_t type) {
  // Keeps frameWork from building cells out of half-replaced lists; rebuild clears the flag once
  // the grid matches the rows again.
  paused = true;
  // Without this reset updateData would take its in-place path and the new type's rows would never
  // get a grid.
  qLevelUpGuid.reset();
  inductItem = nullptr;
  equipType = type;
  ReList = SoldierData::SoldiersByEquipType(type);
  reRecords.clear();
  for (const auto* h : ReList) reRecords.push_back(*h);
  notReList = SoldierData::getRecruitList(type);
  // This row supplies the level cap. When the team level has no row, fillOwned shows a cap of 0
  // and onLevelUp does nothing.
  jLevelBaseInfo = server::findLevel(gameData().teamLevel().value_or(0));
  saveLvTime = nowMs();
  updateData();
}

// Reloads the rows of the type last given to setType, then starts listening and ticking. onClose
// undoes both, so the two calls belong in pairs.
void SoldierList::onShow() {
  paused = true;
  qLevelUpGuid.reset();
  inductItem = nullptr;
  ReList = SoldierData::SoldiersByEquipType(equipType);
  reRecords.clear();
  for (const auto* h : ReList) reRecords.push_back(*h);
  notReList = SoldierData::getRecruitList(equipType);
  core::eventMgr().addListener(core::EventType::SoldierLevelUp, onLevelUp_);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // A nonzero handle means the timer already runs; a second one would build cells and step the
  // blinking twice per frame. The interval of 0 makes it fire every frame.
  if (!frameTimer_) {
    frameTimer_ = core::timerMgr().startTimer(
        [weak](double) {
          if (auto self = std::dynamic_pointer_cast<SoldierList>(weak.lock())) self->frameWork();
        },
        0);
  }
  updateData();
}

// While a level-up guid is remembered, rows are compared with the roster and refreshed in place,
// which keeps the scroll position and the cells. The guid stays set afterwards, so later calls
// take the same path until setType or onShow clears it.
void SoldierList::updateData() {
  if (qLevelUpGuid) {
    for (std::size_t i = 0; i < reRecords.size(); ++i) {
      const auto* now = SoldierData::getSoldier(reRecords[i].guid);
      // Only a changed level causes a redraw: a copy at level 7 against a roster at level 8 is
      // refilled, while 7 against 7 just renews the copy. A hero no longer in the roster keeps its
      // old row here.
      if (!now || now->level == reRecords[i].level) {
        if (now) reRecords[i] = *now;
        continue;
      }
      reRecords[i] = *now;
      for (auto& cell : reItems) {
        // Passing false leaves the blink phase alone, so levelling one hero does not restart the
        // blinking of the others.
        if (cell->sData && cell->sData->guid == now->guid) fillOwned(*cell, *now, false);
      }
    }
    return;
  }
  if (auto* tips = core::Services::current().find<manager::TipsMgr>()) tips->hideFightAdd();
  rebuild();
}

// Moves all cells to the caches, lays out a new grid and hands cached cells to the first rows.
// With 6 cached cells and 10 owned rows, rows 0 to 5 are filled now and rows 6 to 9 wait in
// delayReList, where frameWork builds one per frame.
void SoldierList::rebuild() {
  paused = true;
  for (auto& cell : reItems) cacheReItems.push_back(cell);
  for (auto& cell : notReItems) cacheNotReItems.push_back(cell);
  // Detaching a node does not destroy it, since the cached cell still owns it.
  for (auto& cell : cacheReItems) cell->node->removeFromParent();
  for (auto& cell : cacheNotReItems) cell->node->removeFromParent();
  reItems.clear();
  notReItems.clear();
  delayReList.clear();
  delayNotReList.clear();
  // This also drops the old section bar, which is not cached and is loaded again below when the
  // grid has a split.
  scrollView->getInnerContainer()->removeAllChildren();

  const double view = scrollView->getContentSize().height;
  grid = soldier_rules::layoutGrid(reRecords.size(), notReList.size(), view);
  splitOffY = grid.splitOffY;
  scrollView->setInnerContainerSize({kViewWidth, grid.height});
  if (splitOffY) {
    if (auto bar = ui::getLayout(folder() + "split.ExportJson")) {
      bar->setPosition({0, *splitOffY});
      soldier_view::setImage(ui::fieldPath(*bar, "bg"), "soldier_line2.png", true);
      // The bar comes from the same layout as the header, so the parts that belong to the mode
      // switch are hidden in it.
      for (const char* b : {"btnTo", "btnBack", "lvupImg"}) {
        if (auto n = ui::fieldPath(*bar, b)) n->setVisible(false);
      }
      scrollView->getInnerContainer()->addChild(bar);
    }
  }
  for (std::size_t i = 0; i < notReList.size(); ++i) {
    const auto at = grid.notOwned[i];
    if (!cacheNotReItems.empty()) {
      auto cell = cacheNotReItems.back();
      cacheNotReItems.pop_back();
      notReItems.push_back(cell);
      place(cell, at.x, at.y);
      fillNotOwned(*cell, notReList[i]);
      // A hero requested earlier now has its cell, so the pending jump can finish. The cell must
      // already be in the item list, because setDefaultSoldier searches there, scrolls and sets
      // defaultId back to 0.
      if (defaultId && cell->soldierId == defaultId) setDefaultSoldier(defaultId);
    } else {
      delayNotReList.push_back({i, at.x, at.y});
    }
  }
  for (std::size_t i = 0; i < reRecords.size(); ++i) {
    const auto at = grid.owned[i];
    if (!cacheReItems.empty()) {
      auto cell = cacheReItems.back();
      cacheReItems.pop_back();
      reItems.push_back(cell);
      place(cell, at.x, at.y);
      fillOwned(*cell, reRecords[i], true);
      if (defaultId && cell->soldierId == defaultId) setDefaultSoldier(defaultId);
    } else {
      delayReList.push_back({i, at.x, at.y});
    }
  }
  // Needs the new splitOffY and container size, so it comes after the layout.
  setTopBgStateByScroll();
  paused = false;
  isScroll = false;
}

// The offsets are kept on the cell because setDefaultSoldier scrolls to offY later. The node is
// detached first, as a node can have only one parent.
void SoldierList::place(const SoldierItemPtr& cell, double x, double y) {
  cell->offX = x;
  cell->offY = y;
  cell->node->setPosition({x, y});
  cell->node->removeFromParent();
  scrollView->getInnerContainer()->addChild(cell->node);
}

// Creates an empty cell with its touch handlers; the caller places and fills it. The owned flag
// decides which sub-layout is attached, so cells of the two kinds cannot stand in for each other
// and have separate caches.
SoldierItemPtr SoldierList::build(bool owned) {
  auto cell = std::make_shared<SoldierItem>();
  cell->owned = owned;
  cell->node = ui::getLayout(folder() + "soldierItem.ExportJson");
  // An empty node replaces a layout that failed to load, which lets the other methods use
  // cell->node without a null check.
  if (!cell->node) cell->node = engine::Node::create();
  soldier_view::setImage(cell->part("bg"), folder2() + "soldier_itembg1.png");
  if (owned) {
    cell->lvItem = ui::getLayout(folder() + "soldierItemLv.ExportJson");
    if (cell->lvItem) cell->node->addChild(cell->lvItem, 1);
    if (auto icon = cell->part("lv.lvUp.levelNeed.lvNeedIcon")) {
      if (auto url = coinData().getCoinUrl(c::kCoinWater, 0)) soldier_view::setImage(icon, *url);
      icon->setScale(0.3);
    }
    if (auto slot = std::dynamic_pointer_cast<engine::ui::Widget>(cell->part("lv.lvNormal")))
      slot->setTouchEnabled(false);
  } else {
    cell->progressItem = ui::getLayout(folder() + "soldierItemPro.ExportJson");
    if (cell->progressItem) cell->node->addChild(cell->progressItem, 1);
  }
  ui::ScaleButtonOptions options;
  options.scaleOnPress = false;
  ui::createScaleButton(cell->node, options);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The handlers live on a node that the cell owns, so a strong cell pointer in them would keep
  // both alive forever.
  std::weak_ptr<SoldierItem> weakCell = cell;
  auto down = [weak, weakCell](const display::TouchArgs&) {
    auto self = std::dynamic_pointer_cast<SoldierList>(weak.lock());
    if (auto it = weakCell.lock(); self && it) self->cellDown(it);
  };
  auto up = [weak, weakCell](const display::TouchArgs&) {
    auto self = std::dynamic_pointer_cast<SoldierList>(weak.lock());
    if (auto it = weakCell.lock(); self && it) self->cellUp(it);
  };
  ui::addTouchBegan(cell->node, down);
  ui::addTouchEnded(cell->node, up);
  // A cancelled touch is handled like a lifted finger, so pushed is cleared and the hold timer
  // stops. It is isScroll that keeps a drag from then counting as a tap.
  ui::addTouchCancel(cell->node, up);
  return cell;
}

// Spreads cell creation over frames, at most one owned and one recruitable cell per call, so a
// long list does not load all its layouts at once. The blinking part below runs only in level-up
// mode.
void SoldierList::frameWork() {
  if (paused) return;
  if (!delayReList.empty()) {
    const Waiting w = delayReList.front();
    delayReList.erase(delayReList.begin());
    if (w.index < reRecords.size()) {
      auto cell = build(true);
      reItems.push_back(cell);
      place(cell, w.x, w.y);
      fillOwned(*cell, reRecords[w.index], true);
      if (defaultId && cell->soldierId == defaultId) setDefaultSoldier(defaultId);
    }
  }
  if (!delayNotReList.empty()) {
    const Waiting w = delayNotReList.front();
    delayNotReList.erase(delayNotReList.begin());
    if (w.index < notReList.size()) {
      auto cell = build(false);
      notReItems.push_back(cell);
      place(cell, w.x, w.y);
      fillNotOwned(*cell, notReList[w.index]);
      if (defaultId && cell->soldierId == defaultId) setDefaultSoldier(defaultId);
    }
  }
  if (modelNormal) return;
  // Blinking of the level-up mode.
  const double now = nowMs();
  // While a finger is down the blinking cells hold their opening phase, with the level fully
  // visible. The clock is renewed every frame, so blinking resumes one interval after release.
  if (pushed) {
    saveLvTime = now;
    showNeed = isIn = false;
    for (auto& cell : reItems) {
      if (cell->blinks) setLevelPhase(*cell);
    }
    return;
  }
  if (now - saveLvTime < kBlinkMs) return;
  auto fade = [this](const engine::NodePtr& n) {
    if (!n) return;
    // A fade still running would fight with the new one over the opacity.
    n->stopAllActions();
    if (isIn) {
      n->runAction(engine::FadeIn::create(kFade));
    } else {
      n->runAction(engine::FadeOut::create(kFade));
    }
  };
  for (auto& cell : reItems) {
    if (!cell->blinks) continue;
    // The two halves of the cycle share one place in the cell: cost icon and count in one, level
    // values in the other. The label belongs to both, so it fades at every step.
    if (showNeed) {
      for (const char* p : {"lv.lvUp.lvLabel", "lv.lvUp.levelNeed.lvNeedIcon", "lv.lvUp.levelNeed.needCount"})
        fade(cell->part(p));
    } else {
      for (const char* p : {"lv.lvUp.lvLabel", "lv.lvUp.lvValue.Image_8", "lv.lvUp.lvValue.cur", "lv.lvUp.lvValue.max"})
        fade(cell->part(p));
    }
    fade(cell->part("enLevelUp"));
  }
  if (top) fade(ui::fieldPath(*top, "lvupImg"));
  isIn = !isIn;
  // showNeed changes only after a fade-out, when the shown half is gone. From false/false the
  // steps are level out, cost in, cost out, level in, so a cycle takes four intervals of 600 ms,
  // and each 0.6 s fade fills one interval.
  if (isIn) showNeed = !showNeed;
  saveLvTime = now;
}

// Puts a cell at the start of the blink cycle, level opaque and cost transparent, which matches
// showNeed and isIn both false. Running fades are stopped first, or they would overwrite the
// opacity set here.
void SoldierList::setLevelPhase(SoldierItem& cell) {
  auto set = [](const engine::NodePtr& n, std::uint8_t o) {
    if (!n) return;
    n->stopAllActions();
    n->setOpacity(o);
  };
  for (const char* p : {"lv.lvUp.lvLabel", "lv.lvUp.lvValue.Image_8", "lv.lvUp.lvValue.cur", "lv.lvUp.lvValue.max",
                        "lv.lvUp.lvValue"})
    set(cell.part(p), 255);
  for (const char* p : {"lv.lvUp.levelNeed.lvNeedIcon", "lv.lvUp.levelNeed.needCount"}) set(cell.part(p), 0);
}

// --- filling ------------------------------------------------------------------------------

void SoldierList::drawHead(SoldierItem& cell, const server::SoldierRecord& row, std::uint32_t quality, bool owned,
                           std::uint32_t level, std::uint32_t stars) {
  // Splits the quality into a grade, which selects the name colour, and a suffix that is added to
  // the hero's name.
  auto [grade, suffix] = SoldierData::getQualityAndNum(quality);
  setText(cell.part("name"), row.name.value_or("") + suffix);
  setColour(cell.part("name"), QualityData::getColor(grade));
  soldier_view::setImage(cell.part("occName"), SoldierData::getOccNameUrl(row));
  soldier_view::setImage(cell.part("occIcon"), SoldierData::getOccUrl(row));
  soldier_view::setImage(cell.part("head.bg"), SoldierData::getQualityFrameName(quality), true);
  soldier_view::setImage(cell.part("head.style"), SoldierData::getAvatarUrl(row));
  gray(cell.part("head"), !owned);
  if (auto lay = cell.part("head.starLay")) lay->setVisible(owned);
  setText(cell.part("head.level"), owned ? std::to_string(level) : "");
  if (auto bg = cell.part("head.levelBg")) bg->setVisible(owned);
  // Limits the stars to kMaxStar, the number of star nodes looked up below.
  const int shown = static_cast<int>(std::min<std::uint32_t>(stars, SoldierData::kMaxStar));
  for (int i = 1; i <= static_cast<int>(SoldierData::kMaxStar); ++i) {
    auto star = cell.part(fmt::format("head.starLay.star1_{}", i));
    if (!star) continue;
    star->setVisible(i <= shown);
    if (i <= shown) {
      // The position depends on how many stars are shown as well as on the index, so a recycled
      // cell has to place them again. The rule's y points the other way: a result of (10, 4) puts
      // the star at (70, 8).
      const auto at = soldier_rules::starArcPosition(i, shown);
      star->setPosition({60 + at.x, 12 - at.y});
    }
  }
}

// Fills a cell from a hero record for the current mode. Without a table row for the hero or its
// quality the cell keeps its previous content. fresh also restores the blinking parts and aligns
// their phase.
void SoldierList::fillOwned(SoldierItem& cell, const trans::SUserSoldier& hero, bool fresh) {
  auto row = server::findSoldier(hero.soldier_id);
  auto qRow = server::findSoldierQuality(hero.quality);
  if (!row || !qRow) return;
  // toModel passes the cell's own sData as hero, so this may be a self-assignment. Resetting sData
  // before hero is fully read would destroy the record in use.
  cell.sData = hero;
  cell.eData.reset();
  cell.soldierId = hero.soldier_id;
  auto [grade, suffix] = SoldierData::getQualityAndNum(hero.quality);
  soldier_view::setImage(cell.part("qBg"), folder2() + fmt::format("qbg_{}.png", grade));
  drawHead(cell, *row, hero.quality, true, hero.level, hero.star);

  auto L = server::findSoldierLv(hero.level);
  if (!L) return;
  const std::uint32_t cap = jLevelBaseInfo ? whole(jLevelBaseInfo->soldier_lv) : 0;
  // The values exist three times: in the normal panel, in the blinking part of the level-up panel
  // and in its steady part. All are written, so switching between them needs only visibility.
  for (const char* p : {"lv.lvNormal.lvValue.max", "lv.lvUp.lvValue.max", "lv.lvUp.lvValue2.max"})
    setText(cell.part(p), std::to_string(cap));
  for (const char* p : {"lv.lvNormal.lvValue.cur", "lv.lvUp.lvValue.cur", "lv.lvUp.lvValue2.cur"})
    setText(cell.part(p), std::to_string(hero.level));
  setText(cell.part("lv.lvUp.levelNeed.needCount"), std::to_string(L->cost ? static_cast<std::uint32_t>(L->cost->val) : 0));
  if (auto marker = cell.part("enLevelUp")) marker->setVisible(false);
  if (auto n = cell.part("lv.lvNormal")) n->setVisible(modelNormal);
  if (auto u = cell.part("lv.lvUp")) u->setVisible(!modelNormal);
  // The red point sits on the whole cell in normal mode and on the level panel in level-up mode.
  // Each branch clears the other point, since a cell lives on through mode changes.
  if (modelNormal) {
    const bool lit = SoldierData::enableStarUp(hero.star, row.get()) || SoldierData::enStepUp(&hero) ||
                     SoldierData::enBookDress(&hero);
    ui::setButtonPoint(cell.node, lit, engine::Vec2{8, 133});
    if (cell.lvItem) ui::setButtonPoint(cell.lvItem, false);
  } else {
    ui::setButtonPoint(cell.node, false);
    if (cell.lvItem)
      ui::setButtonPoint(cell.lvItem, SoldierData::enLevelUp(hero.level, L.get()), engine::Vec2{340, 60}, 20);
  }
  const auto look = soldier_rules::levelLook(hero.level, cap, modelNormal);
  soldier_view::setImage(cell.part("lv.lvNormal.lvLabel"), look.label, true);
  soldier_view::setImage(cell.part("lv.lvUp.lvLabel"), look.label, true);
  soldier_view::setImage(cell.part("lv.lvUp.lvLabel2"), look.label, true);
  if (auto marker = cell.part("enLevelUp")) marker->setVisible(look.enLevelUpMarker);
  cell.blinks = look.blinks;
  auto show = [&](const char* p, bool on) {
    if (auto n = cell.part(p)) n->setVisible(on);
  };
  // Blinking cells use lvLabel, lvValue and levelNeed; the others use the steady copies lvLabel2
  // and lvValue2, which frameWork never fades.
  if (look.blinks) {
    show("lv.lvUp.lvLabel2", false);
    show("lv.lvUp.lvValue2", false);
    if (fresh) {
      show("lv.lvUp.levelNeed", true);
      show("lv.lvUp.lvLabel", true);
      show("lv.lvUp.lvValue", true);
      // Brings the blinking cells back to one common phase, so that a newly filled cell does not
      // blink out of step with its neighbours.
      for (auto& other : reItems) {
        if (other->blinks) setLevelPhase(*other);
      }
      setLevelPhase(cell);
    }
  } else {
    show("lv.lvUp.levelNeed", false);
    show("lv.lvUp.lvLabel", false);
    show("lv.lvUp.lvValue", false);
    show("lv.lvUp.lvLabel2", true);
    show("lv.lvUp.lvValue2", true);
  }

  if (!modelNormal) return;
  show("lv.lvNormal.nNotItem", false);
  soldier_view::setImage(cell.part("lv.lvNormal.nItemIcon"), "soldier_book5.png", true);
  // Undoes the 0.6 scale left on a recycled cell whose previous hero wore a book.
  if (auto icon = cell.part("lv.lvNormal.nItemIcon")) icon->setScale(1);
  auto occu = server::findSoldierQualityOccu(hero.quality, row->occupation.value_or(0));
  // A quality and occupation without a cost gives book id 0, and the slot is marked only if the
  // item table knows the id.
  const std::uint32_t book = occu && occu->cost ? static_cast<std::uint32_t>(occu->cost->objid) : 0;
  if (occu && server::findItem(book)) {
    if (const auto* worn = ItemData::getSoldierSkillBook(hero.guid)) {
      if (auto url = ItemData::getItemUrl(worn->item_id)) soldier_view::setImage(cell.part("lv.lvNormal.nItemIcon"), *url);
      if (auto icon = cell.part("lv.lvNormal.nItemIcon")) icon->setScale(0.6);
    } else {
      // The limit is inclusive: with a limit of 20, a hero at level 20 qualifies and one at 19
      // does not. No mark from the rule leaves the slot's hint hidden.
      const bool enough = hero.level >= whole(occu->limit_lv);
      const auto mark = soldier_rules::bookSlotMark(ItemData::getItemCount(book) > 0,
                                                    ItemData::bookMergeRecursionCheck(book), enough);
      if (mark) {
        show("lv.lvNormal.nNotItem", true);
        soldier_view::setImage(cell.part("lv.lvNormal.nNotItem"), *mark, true);
      }
    }
  }
  soldier_view::setImage(cell.part("lv.lvNormal.nItemBg"), fmt::format("qualitybg{}.png", grade), true);
}

void SoldierList::fillNotOwned(SoldierItem& cell, const RecruitEntry& entry) {
  // An entry without a table row leaves the cell as it was.
  if (!entry.jData) return;
  const auto& row = *entry.jData;
  cell.eData = entry;
  cell.sData.reset();
  cell.soldierId = entry.id;
  soldier_view::setImage(cell.part("qBg"), folder2() + "qbg_1.png");
  drawHead(cell, row, whole(row.quality), false, 0, 0);
  auto recruit = SoldierData::getRecruitInfo(entry.id);
  ui::setButtonPoint(cell.part("qBg"), SoldierData::enRecruit(recruit.get()), engine::Vec2{8, 133});
  if (recruit && !recruit->cost_.empty()) {
    // The first cost entry is the hero's stones. Holding 15 of 60 is written as "15/60" beside the
    // progress bar.
    const auto& stones = recruit->cost_.front();
    const std::int64_t held = ItemData::getItemCount(static_cast<std::uint32_t>(stones.objid));
    const auto need = static_cast<std::uint32_t>(stones.val);
    setPercent(cell.part("pro.progress"), soldier_rules::stonePercent(held, need));
    setText(cell.part("pro.precent"), fmt::format("{}/{}", held, need));
    // Kept so that onRecruit can use it without another lookup.
    cell.recruitInfo = recruit;
  }
}

// --- header -------------------------------------------------------------------------------

void SoldierList::setModelBtnState() {
  if (!top) return;
  auto show = [this](const char* p, bool on) {
    if (auto n = ui::fieldPath(*top, p)) n->setVisible(on);
  };
  // The button of the inactive mode is made untouchable as well as hidden, so it cannot take a
  // press that flips the mode.
  auto enable = [this](const char* p, bool on) {
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(ui::fieldPath(*top, p))) w->setTouchEnabled(on);
  };
  soldier_view::setImage(ui::fieldPath(*top, "bg"), modelNormal ? "soldier_line1.png" : "soldier_line3.png", true);
  show("btnTo", modelNormal);
  enable("btnTo.btnf", modelNormal);
  show("btnBack", !modelNormal);
  enable("btnBack.btnf", !modelNormal);
  show("lvupImg", !modelNormal);
  const bool point = modelNormal && !SoldierData::starAndLevelUpMap().first.empty();
  ui::setButtonPoint(ui::fieldPath(*top, "btnTo"), point, engine::Vec2{100, 40}, 20);
}

// Decides whether the fixed header acts as the mode bar or as a plain section line for the part of
// the list scrolled under it.
void SoldierList::setTopBgStateByScroll() {
  if (!top) return;
  const double view = scrollView->getContentSize().height;
  // The inner container's y is 0 at the bottom, view - H at the top.
  const double visibleTop = view - scrollView->getInnerContainerPosition().y;
  if (!soldier_rules::headerIsModeBar(!reRecords.empty(), visibleTop, splitOffY)) {
    soldier_view::setImage(ui::fieldPath(*top, "bg"), "soldier_line2.png", true);
    for (const char* p : {"btnTo", "btnBack", "lvupImg"}) {
      if (auto n = ui::fieldPath(*top, p)) n->setVisible(false);
    }
    return;
  }
  setModelBtnState();
}

void SoldierList::viewScrolled() {
  isScroll = true;
  setTopBgStateByScroll();
}

// y is in container coordinates, the same as a cell's offY, and grid.height must come from the
// latest rebuild for the percentage to fit.
void SoldierList::scrollToY(double y) {
  const double view = scrollView->getContentSize().height;
  scrollView->jumpToPercentVertical(soldier_rules::scrollPercentFor(y, grid.height, view));
  setModelBtnState();
}

// Scrolls to a hero and publishes its node in inductItem. Zero means no hero. A hero without a
// cell is remembered in defaultId, and rebuild or frameWork call this again once the cell is
// filled.
void SoldierList::setDefaultSoldier(std::uint32_t soldierId) {
  if (soldierId == 0) return;
  for (const auto* items : {&reItems, &notReItems}) {
    for (const auto& cell : *items) {
      if (cell->soldierId != soldierId) continue;
      scrollToY(cell->offY);
      defaultId = 0;
      inductItem = cell->node;
      return;
    }
  }
  // The place of a waiting row is already known, so the view jumps there at once, but defaultId
  // stays set because inductItem still needs the node.
  for (const auto& w : delayReList) {
    if (w.index < reRecords.size() && reRecords[w.index].soldier_id == soldierId) {
      defaultId = soldierId;
      scrollToY(w.y);
      return;
    }
  }
  for (const auto& w : delayNotReList) {
    if (w.index < notReList.size() && notReList[w.index].id == soldierId) {
      defaultId = soldierId;
      scrollToY(w.y);
      return;
    }
  }
  // Found in no list, so the id is kept for a later rebuild that may contain the hero.
  defaultId = soldierId;
}

// --- actions ------------------------------------------------------------------------------

SoldierItemPtr SoldierList::itemOf(const engine::NodePtr& node) const {
  // A node in neither list, such as one whose cell has gone back to a cache, gives null, and
  // onRecruit and toInfo then do nothing.
  if (!node) return nullptr;
  for (const auto* items : {&reItems, &notReItems}) {
    for (const auto& cell : *items) {
      if (cell->node == node) return cell;
    }
  }
  return nullptr;
}

void SoldierList::toModel() {
  // Logged before the flip, so true here means that level-up mode is about to begin.
  save(fmt::format("SoldierList click top_btn isLvUp {}", modeText(modelNormal)));
  modelNormal = !modelNormal;
  setTopBgStateByScroll();
  // The mode decides which panel, red point and blinking a cell has, so every owned cell with a
  // record is refilled from its own copy.
  for (auto& cell : reItems) {
    if (cell->sData) fillOwned(*cell, *cell->sData, true);
  }
  if (!modelNormal) {
    showNeed = isIn = false;
    saveLvTime = nowMs();
  }
}

void SoldierList::cellDown(const SoldierItemPtr& cell) {
  save(fmt::format("SoldierList click item_islvup_ {}{}", modeText(!modelNormal), cell->soldierId));
  // Drops a drag mark left from an earlier gesture, which would make cellUp ignore this tap.
  isScroll = false;
  pushed = true;
  if (!modelNormal && cell->owned) {
    levelUpSender = cell;
    startHold();
  }
}

void SoldierList::cellUp(const SoldierItemPtr& cell) {
  save(fmt::format("SoldierList click click item_islvup_{}{}", modeText(!modelNormal), cell->soldierId));
  pushed = false;
  // Must be read before stopHold, which clears the flag.
  const bool longDone = lvLongClick;
  stopHold();
  if (isScroll) {
    isScroll = false;
    return;
  }
  if (!cell->owned) {
    save("SoldierList onRecruit item");
    onRecruit(cell->node);
  } else if (!modelNormal) {
    // After a hold that already levelled the hero, lifting the finger must not add one more level.
    // A short tap uses the roster's current record, since the cell's copy may be behind, and falls
    // back to the copy if the hero is not found.
    if (!longDone && cell->sData) {
      const auto* now = SoldierData::getSoldier(cell->sData->guid);
      onLevelUp(now ? *now : *cell->sData);
    }
  } else {
    toInfo(cell->node);
  }
}

void SoldierList::startHold() {
  // Ends an earlier hold first, so that two timers never run together; the new HoldRepeat starts
  // counting from scratch for this press.
  stopHold();
  hold_ = soldier_rules::HoldRepeat(kHoldThreshold);
  lvLongClick = false;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  holdTimer_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto self = std::dynamic_pointer_cast<SoldierList>(weak.lock())) self->holdTick();
      },
      kHoldPeriod);
}

void SoldierList::stopHold() {
  if (holdTimer_) holdTimer_ = core::timerMgr().killTimer(holdTimer_);
  lvLongClick = false;
}

void SoldierList::holdTick() {
  // Returning before hold_.tick() means that ticks during a drag do not count towards the repeat.
  if (isScroll || !levelUpSender || !levelUpSender->sData) return;
  if (!hold_.tick()) return;
  // Tells cellUp that this press has already levelled the hero.
  lvLongClick = true;
  const auto* now = SoldierData::getSoldier(levelUpSender->sData->guid);
  onLevelUp(now ? *now : *levelUpSender->sData);
}

void SoldierList::levelUpById(std::uint32_t soldierId) {
  if (const auto* hero = SoldierData::getSoldierBySId(soldierId)) onLevelUp(*hero);
}

// Shared by taps, holds and levelUpById. The checks run before anything is stored or sent, so a
// refused request leaves the remembered guid and fight value untouched.
void SoldierList::onLevelUp(const trans::SUserSoldier& hero) {
  auto L = server::findSoldierLv(hero.level);
  if (!L || !jLevelBaseInfo) return;
  // Reaching the cap is enough to refuse: with a cap of 30, level 29 may still rise and level 30
  // gets the tip.
  if (hero.level >= whole(jLevelBaseInfo->soldier_lv)) {
    manager::floatingTips().showError(kCapText);
    return;
  }
  const std::uint32_t cost = L->cost ? static_cast<std::uint32_t>(L->cost->val) : 0;
  if (coinData().checkLackCoin(c::kCoinWater, cost)) return;
  // Stored before the command runs: updateData and onSoldierLevelUp use the guid to find the hero,
  // and the fight value has to be the one from before the level-up to measure the gain.
  qLevelUpGuid = hero.guid;
  qLevelUpFight = SoldierData::getFightValue(hero.guid, c::kAttrSoldier);
  soldierData().lvUpNeed = cost;
  core::Value pair = core::Value::object();
  pair["first"] = core::Value(std::int64_t{c::kSoldierTypeCommon});
  pair["second"] = core::Value(std::int64_t{hero.guid});
  core::command().run("soldier soldierLvUp", {pair});
}

// The event's value is not read; the hero is the one remembered by onLevelUp. Nothing is shown if
// that hero has no cell at the moment.
void SoldierList::onSoldierLevelUp() {
  if (!qLevelUpGuid) return;
  engine::NodePtr frame;
  for (auto& cell : reItems) {
    if (cell->sData && cell->sData->guid == *qLevelUpGuid) frame = cell->part("head.bg");
  }
  if (!frame) return;
  const engine::Vec2 at = frame->convertToWorldSpace({0, 0});
  if (auto layer = ui::effectLayer().getLayer()) {
    // One light sprite serves all level-ups. light_ keeps it alive after it leaves the layer, so a
    // repeat moves it to the new cell, attaches it again if needed and plays from the first frame.
    auto a = std::dynamic_pointer_cast<display::ArmatureSprite>(light_);
    if (!a) {
      a = display::ArmatureSprite::addArmatureEx(kLightFolder, kLightName, "SoldierUI", layer, at.x, at.y,
                                                 [](display::ArmatureSprite& self) {
                                                   self.stop();
                                                   self.removeNextFrame();
                                                 },
                                                 0, 0);
      light_ = a;
    } else {
      a->setPosition(at);
      if (!a->getParent()) layer->addChild(a);
      a->gotoAndPlay(0);
    }
  }
  const auto fight = SoldierData::getFightValue(*qLevelUpGuid, c::kAttrSoldier);
  // Only a gain is shown: from 1200 to 1260 the tip says 60. Equal or lower values show nothing.
  if (fight > qLevelUpFight) {
    if (auto* tips = core::Services::current().find<manager::TipsMgr>())
      tips->showFightAdd({at.x, at.y - 50}, nullptr, static_cast<std::int64_t>(fight) - qLevelUpFight);
  }
}

void SoldierList::onRecruit(const engine::NodePtr& node) {
  auto cell = itemOf(node);
  if (!cell || !cell->eData) return;
  // Uses the recruit row stored when the cell was filled, or looks it up if there is none.
  auto recruit = cell->recruitInfo ? cell->recruitInfo : SoldierData::getRecruitInfo(cell->soldierId);
  if (!recruit || recruit->cost_.empty()) return;
  const auto& stones = recruit->cost_.front();
  // Money is the optional second cost entry; without it the need below is 0.
  const std::optional<server::Triple> money =
      recruit->cost_.size() > 1 ? std::optional<server::Triple>(recruit->cost_[1]) : std::nullopt;
  const std::int64_t held = ItemData::getItemCount(static_cast<std::uint32_t>(stones.objid));
  const auto step = soldier_rules::recruitStep(held, static_cast<std::uint32_t>(stones.val), money.has_value());
  if (step == soldier_rules::RecruitStep::OpenDetail) {
    openNotGetDetail(cell->eData->jData, equipType);
    if (closeRoster) closeRoster();
    return;
  }
  const std::uint32_t id = static_cast<std::uint32_t>(recruit->id);
  const std::int64_t moneyNeed = money ? static_cast<std::int64_t>(money->val) : 0;
  // Captures only plain numbers, so it still works if the cell is recycled while the message box
  // is open. The coins are checked when the player confirms, not when the box opens.
  okFun = [id, moneyNeed] {
    save("SoldierList click showMsgBox_okFun");
    if (coinData().checkLackCoin(c::kCoinMoney, moneyNeed)) return;
    core::command().run("soldier recruit", {core::Value(std::int64_t{id})});
  };
  if (step == soldier_rules::RecruitStep::AskMoney) {
    const std::string name = cell->eData->jData ? cell->eData->jData->name.value_or("") : "";
    std::weak_ptr<engine::Node> weak = weak_from_this();
    manager::messageBoxes().showMsgBox(
        fmt::sprintf(kRecruitAsk, std::to_string(moneyNeed), escapeMarkup(name)),
        [weak] {
          if (auto self = std::dynamic_pointer_cast<SoldierList>(weak.lock()); self && self->okFun) self->okFun();
        });
    return;
  }
  // Reached when the rule asks for neither the detail view nor a money confirmation, so the
  // request goes out directly.
  core::command().run("soldier recruit", {core::Value(std::int64_t{id})});
}

void SoldierList::toInfo(const engine::NodePtr& node) {
  auto cell = itemOf(node);
  if (!cell || !cell->sData) return;
  // Set before the detail view opens, so that the level is already there for it to read.
  soldierDefine().soldierLevel = cell->sData->level;
  openHeroDetail(*cell->sData, equipType);
  if (closeRoster) closeRoster();
}

// --- lifecycle ----------------------------------------------------------------------------

void SoldierList::onClose() {
  // Ends what must not run while the window is closed, but keeps the cells, so the rebuild in the
  // next onShow can reuse them.
  if (auto* tips = core::Services::current().find<manager::TipsMgr>()) tips->hideFightAdd();
  stopHold();
  // Storing the result of killTimer clears the handle, which lets onShow start a new timer.
  if (frameTimer_) frameTimer_ = core::timerMgr().killTimer(frameTimer_);
  core::eventMgr().removeListener(core::EventType::SoldierLevelUp, onLevelUp_);
  inductItem = nullptr;
}

// Final teardown: releases the light, the timers and the cells. The handles are tested first, so
// it can follow onClose without killing a timer twice.
void SoldierList::dispose() {
  if (light_) {
    light_->stopAllActions();
    light_->removeFromParent();
    light_ = nullptr;
  }
  if (frameTimer_) frameTimer_ = core::timerMgr().killTimer(frameTimer_);
  stopHold();
  // Shown cells join the cached ones so that a single loop detaches every node before the last
  // references go.
  for (auto& cell : reItems) cacheReItems.push_back(cell);
  for (auto& cell : notReItems) cacheNotReItems.push_back(cell);
  reItems.clear();
  notReItems.clear();
  for (auto* cache : {&cacheReItems, &cacheNotReItems}) {
    for (auto& cell : *cache) cell->node->removeFromParent();
    cache->clear();
  }
  // This shared pointer would otherwise keep the last pressed cell and its node alive.
  levelUpSender = nullptr;
  okFun = nullptr;
}

}  // namespace game
