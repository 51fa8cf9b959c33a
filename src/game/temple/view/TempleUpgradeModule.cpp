/*
 * Builds and drives the page that feeds bag runes into a chosen main rune. updateData loads the
 * current type's runes into userItem_list and redraws the texts, grid and hole strip; toPage sets
 * the type first and then calls it. Cells and userItem_list share their indices, so the index
 * captured by a touch handler names both the cell and its rune. `data` is a copy of the main rune,
 * so the actions look up the live record by guid before they decide. Feeding, locking and
 * levelling go out as "temple" commands, and updateEatGlyph later empties the eaten cell without
 * shifting the rest.
 */
#include "game/temple/view/TempleUpgradeModule.h"

#include <algorithm>
#include <cstdlib>

#include "core/Command.h"
#include "core/Services.h"
#include "display/LabelBatch.h"
#include "display/UIMgr.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/temple/view/TempleViewParts.h"
#include "game/temple/view/TempleViewRules.h"
#include "manager/MessageBoxes.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/ItemTables.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace temple_parts;
namespace tv = temple_view;

namespace {

// Button btn_i of the quality panel stands for entry i - 1, so btn_3 picks quality 4.
constexpr int kQualities[] = {2, 3, 4, 5};  // green, blue, purple, orange
constexpr double kCell = 72, kGapX = 5, kGapY = 7, kOffset = 10;

void sound(const char* path) {
  if (auto* s = core::Services::current().find<manager::SoundMgr>()) s->playEffect(path);
}
// The label is found again by its child name, so a repeated call rewrites it instead of stacking a
// second one on the holder.
void drawQualityLabel(const engine::NodePtr& holder, int quality) {
  if (!holder) return;
  auto batch = std::dynamic_pointer_cast<display::LabelBatch>(holder->getChildByName("label"));
  if (!batch) {
    batch = display::LabelBatch::create(3, 18);
    batch->setName("label");
    holder->addChild(batch);
  }
  const tv::QualityLabel l = tv::qualityLabel(quality);
  batch->setString(l.head, l.name, l.tail);
  batch->setFontColor(2, TempleData::getColor(quality));
}

}  // namespace

// The handlers sit on nodes that the page itself owns, so they capture this weak pointer; a shared
// one would form a cycle and keep the page alive.
std::weak_ptr<TempleUpgradeModule> TempleUpgradeModule::weakSelf() {
  return std::dynamic_pointer_cast<TempleUpgradeModule>(shared_from_this());
}

// The result is non-null even when the layout fails to load. build is skipped then and the node
// fields stay null, which the helpers and the `boxes` test in updateData put up with. The window
// must be set before build, which hands it on to the hole strip.
std::shared_ptr<TempleUpgradeModule> TempleUpgradeModule::createView(std::weak_ptr<TempleUI> w) {
  auto m = engine::makeNode<TempleUpgradeModule>();
  m->window = std::move(w);
  if (m->load(kLayoutFile, TempleUI::kName)) m->build();
  return m;
}

void TempleUpgradeModule::build() {
  auto g = server::findGlobal("glyph_lock_time_limit");
  // Without a usable design value a press of 2 s toggles the lock.
  sec = 2;
  if (g) {
    const std::string text = g->data.value_or("");
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // At least one number character must have been read, and the value must lie in 0 to below
    // 3600. "1.5" gives 1.5 s, while an empty text, "abc" or "3600" keeps the 2 s.
    if (end != text.c_str() && v >= 0 && v < 3600) sec = v;
  }
  con_dw = part("con_dw");
  swallow_btn = part("swallow_btn");
  onekey_lvup = part("onekey_lvup");
  lvup_txt = part("onekey_lvup.txt");
  sPanel = part("sPanel");
  lb = part("lb");
  bg_4 = part("bg_4");
  btn_prev = part("btn_prev");
  btn_next = part("btn_next");
  bg_2 = part("bg_2");
  cur_select = part("cur_select");
  exit_btn = part("exit_btn");
  // The result is dropped; the lookup is made for its report when the layout lacks this part.
  part("hint");
  setShown(sPanel, false);
  auto weak = weakSelf();
  auto onTap = [](const engine::NodePtr& n, std::function<void()> fn) {
    if (auto b = ui::createScaleButton(n)) ui::addTouchEnded(b, [fn = std::move(fn)](const display::TouchArgs&) { fn(); });
  };
  onTap(swallow_btn, [weak] {
    if (auto w = weak.lock()) w->onekeyTrain();
  });
  onTap(onekey_lvup, [weak] {
    if (auto w = weak.lock()) w->onekeyLvup();
  });
  onTap(btn_prev, [weak] {
    if (auto w = weak.lock()) w->toPage(tv::stepPage(w->curPage, -1));
  });
  onTap(btn_next, [weak] {
    if (auto w = weak.lock()) w->toPage(tv::stepPage(w->curPage, 1));
  });
  // The page does not hide itself: the window owns the switch between the rune tab and this page.
  onTap(exit_btn, [weak] {
    auto w = weak.lock();
    if (auto h = w ? w->window.lock() : nullptr) h->setUpgradeShow(false);
  });
  setTouch(bg_4, true);
  display::UIMgr::addTouchBegin(bg_4, [weak](const display::TouchArgs&) {
    if (auto w = weak.lock()) w->toggleQualityPanel();
  });
  // Pressing a button lights its img, and releasing it clears the light, closes the panel and
  // takes over the quality. The release also brings back swallow_btn, which toggleQualityPanel hid
  // when the panel opened.
  for (int i = 1; i <= 4; ++i) {
    const std::string b = "sPanel.btn_" + std::to_string(i);
    auto button = part(b);
    auto img = part(b + ".img");
    setShown(img, false);
    drawQualityLabel(button, kQualities[i - 1]);
    setTouch(button, true);
    display::UIMgr::addTouchBegin(button, [img](const display::TouchArgs&) { setShown(img, true); });
    const int quality = kQualities[i - 1];
    display::UIMgr::addTouchEnded(button, [weak, img, quality](const display::TouchArgs&) {
      setShown(img, false);
      auto w = weak.lock();
      if (!w) return;
      setShown(w->sPanel, false);
      w->changeType(quality);
      setShown(w->swallow_btn, true);
    });
  }
  if (auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(con_dw)) {
    view->addEventListener([weak](engine::ui::ScrollView*, engine::ui::ScrollView::EventType) {
      if (auto w = weak.lock()) w->onScrolled();
    });
  }
  boxes = TempleRuneBoxes::create(TempleData::UPGRADE_MODULE, window);
  if (auto place = part("boxes")) place->addChild(boxes);
  // The row must exist before setPageView below, which returns at once without it. It is centred
  // on bg_2, 12 units under its lower edge.
  dotRow = engine::Node::create();
  if (bg_2) {
    const engine::Size s = bg_2->getContentSize();
    dotRow->setPosition({s.width / 2, -12});
    bg_2->addChild(dotRow);
  }
  setPageView();
}

// The panel and swallow_btn trade places: opening one hides the other.
void TempleUpgradeModule::toggleQualityPanel() {
  const bool open = !(sPanel && sPanel->isVisible());
  setShown(sPanel, open);
  setShown(swallow_btn, !open);
}

// The list is asked for with 5, the highest entry of kQualities, so the one-key choice in
// selectedType does not narrow the grid. It must be refreshed before updateWDW, which fills the
// cells from it.
void TempleUpgradeModule::updateData() {
  const std::uint32_t type = templeData().getCurType();
  userItem_list = templeData().getGlyphListByQuality(5, type);
  updateText();
  updateType();
  updateWDW();
  if (boxes) boxes->setData(templeData().getEmbedListByType(type), type);
  setFrame(cur_select, "UpgradeModule/u" + TempleData::getRuneTypeIcon(type));
}

void TempleUpgradeModule::setData(const std::optional<trans::STempleGlyph>& rune) {
  data = rune;
  updateText();
}

// The price and the full test come from the live record, as the copy in `data` keeps the level it
// had when it was set. With no main rune, one that is gone or a full one, the text is "0" and the
// button is grey and takes no touch.
void TempleUpgradeModule::updateText() {
  const trans::STempleGlyph* live = data ? TempleData::getGlyphByGuid(data->guid) : nullptr;
  const bool on = live && !TempleData::isRuneFull(*live);
  setText(lvup_txt, on ? std::to_string(TempleData::getLvUpCostStr(live)) : "0");
  setTouch(onekey_lvup, on);
  setGrey(onekey_lvup, !on);
}

void TempleUpgradeModule::updateType() {
  drawQualityLabel(lb, selectedType);
  for (int i = 1; i <= 4; ++i) {
    if (!sPanel) break;
    setShown(ui::fieldPath(*sPanel, "btn_" + std::to_string(i) + ".img"), false);
  }
}

void TempleUpgradeModule::changeType(int quality) {
  selectedType = quality;
  updateType();
}

// Refills the grid in place. Icons go back to the window's pool first, so that cells about to be
// removed do not take one along and the refill can draw on them again. Then the cell count is
// fitted to whole lines of three, and cells are added or dropped at the end only, which keeps the
// index of the others.
void TempleUpgradeModule::updateWDW() {
  auto host = window.lock();
  for (auto& c : cells) {
    if (c.icon && host) host->disposeDwObject(c.icon);
    c.icon = nullptr;
    c.emptied = false;
  }
  const std::size_t lines = tv::gridLines(userItem_list.size(), 3, 4);
  const std::size_t count = lines * 3;
  while (cells.size() > count) {
    if (cells.back().node) cells.back().node->removeFromParent();
    cells.pop_back();
  }
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(con_dw);
  const double gridH = kOffset + static_cast<double>(lines) * (kCell + kGapY);
  // Four lines need 10 + 4 * 79 = 326. Three need 247 and are raised to 260.
  const double innerH = std::max(260.0, gridH);
  auto weak = weakSelf();
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= cells.size()) {
      Cell c;
      c.node = box();
      c.node->setName("cell_" + std::to_string(i + 1));
      image(c.node, "RuneBag/box_rune_bag_3.png", true, 37, 37);
      c.lock = image(c.node, "RuneBag/rune_lock.png", true, 60, 60, false);
      // Handlers are attached once, when the cell is made. They hold the index and not a rune, so
      // they stay right when a refill puts another rune into the cell.
      display::UIMgr::addTouchBegin(c.node, [weak, i](const display::TouchArgs&) {
        if (auto w = weak.lock()) w->gridBegan(i);
      });
      display::UIMgr::addTouchMoved(c.node, [weak](const display::TouchArgs&) {
        if (auto w = weak.lock()) w->press.moved();
      });
      display::UIMgr::addTouchCancel(c.node, [weak](const display::TouchArgs&) {
        if (auto w = weak.lock()) w->press.cancel(*w);
      });
      display::UIMgr::addTouchEnded(c.node, [weak, i](const display::TouchArgs& a) {
        auto w = weak.lock();
        if (w && a.sender) w->gridEnded(i, a.sender->getTouchBeganPosition(), a.sender->getTouchEndPosition());
      });
      if (view) view->addChild(c.node);
      cells.push_back(c);
    }
    const std::size_t col = i % 3, line = i / 3;
    cells[i].node->setPosition({kOffset + static_cast<double>(col) * (kCell + kGapX) + kCell / 2,
                                innerH - kOffset - static_cast<double>(line) * (kCell + kGapY) - kCell / 2});
    // Hidden first, because a reused cell may still show the lock of its former rune.
    setShown(cells[i].lock, false);
    if (i < userItem_list.size() && host) {
      const trans::STempleGlyph& r = userItem_list[i];
      cells[i].icon = host->addDwObject(server::findTempleGlyph(r.id), cells[i].node, 37, 37, r);
      setRuneLevelText(cells[i].icon, "Lv" + std::to_string(r.level));
      setShown(cells[i].lock, r.is_locked == 1);
    }
  }
  if (!view) return;
  view->setInnerContainerSize({240, innerH});
  // The remembered position is copied into the action, since a scroll event may overwrite
  // `percent` before it runs. The memory counts from the other end than the jump does: a stored 25
  // jumps to 75.
  if (percent) {
    const double s = *percent;
    performWithDelay(
        [weak, s] {
          auto w = weak.lock();
          if (auto v = w ? std::dynamic_pointer_cast<engine::ui::ScrollView>(w->con_dw) : nullptr)
            v->jumpToPercentVertical(100 - s);
        },
        0);
  } else {
    view->jumpToTop();
  }
}

// Each scroll event refreshes the memory that updateWDW restores after a refill, so the player
// keeps the place in the list.
void TempleUpgradeModule::onScrolled() {
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(con_dw);
  if (!view) return;
  percent = tv::upgradeScrollMemory(view->getInnerContainerPosition().y, view->getInnerContainerSize().height,
                                    view->getContentSize().height);
}

// gridBegan and gridEnded must both read this clock, as just the difference of the two readings
// has a meaning.
double TempleUpgradeModule::pressClock() {
  if (auto* d = core::Services::current().find<engine::Director>()) return d->getTotalTime();
  return static_cast<double>(gameData().getServerTime());
}

void TempleUpgradeModule::gridBegan(std::size_t i) {
  pressTime = pressClock();
  if (i >= userItem_list.size() || cells[i].emptied) return;
  auto weak = weakSelf();
  // The index is tested again inside the callback, because the list may have been refilled with
  // fewer runes while the finger was down. False reports that no tips were shown.
  press.begin(*this, static_cast<int>(i), [weak](int target) {
    auto w = weak.lock();
    if (!w || static_cast<std::size_t>(target) >= w->userItem_list.size()) return false;
    showRuneTips(w->userItem_list[static_cast<std::size_t>(target)]);
    return true;
  });
}

// The order of the checks decides what a touch does. A drag does nothing here, a long press
// toggles the lock, a press that press.end claims stops, and what is left is a feed. With sec = 2,
// a still press of 2.4 s sends the lock command and one of 0.3 s goes on towards feed.
void TempleUpgradeModule::gridEnded(std::size_t i, engine::Vec2 from, engine::Vec2 to) {
  if (!tv::isTap(to.x - from.x, to.y - from.y)) return;
  const bool holds = i < userItem_list.size() && !cells[i].emptied;
  // A long enough press toggles the lock and ends there: the rune just locked or
  // unlocked is not fed as well.
  if (holds && pressClock() - pressTime >= sec) {
    const trans::STempleGlyph& r = userItem_list[i];
    const trans::STempleGlyph* live = TempleData::getGlyphByGuid(r.guid);
    // The live record goes first, as the list copy may predate an earlier toggle. The command
    // carries the wanted state: a locked rune sends 0, an unlocked one 1.
    const bool locked = (live ? live->is_locked : r.is_locked) == 1;
    core::command().run("temple glyphlock", {core::Value(std::int64_t{r.guid}), core::Value(std::int64_t{locked ? 0 : 1})});
    press.end(*this);
    return;
  }
  if (press.end(*this)) return;
  // While one rune is on its way to the main rune, further taps are dropped; the flag falls when
  // the 0.5 s flight ends.
  if (flying) return;
  index = static_cast<int>(i);
  if (!holds) return;
  feed(i, true);
}

void TempleUpgradeModule::feed(std::size_t i, bool) {
  // Copied by value, because the confirm box may run the lambdas below after userItem_list has
  // been refilled.
  const trans::STempleGlyph food = userItem_list[i];
  sGlyph = food;
  jGlyph = server::findTempleGlyph(food.id);
  const trans::STempleGlyph* main = data ? TempleData::getGlyphByGuid(data->guid) : nullptr;
  const trans::STempleGlyph* liveFood = TempleData::getGlyphByGuid(food.guid);
  tv::FeedInput in;
  in.hasMain = main != nullptr;
  // An eaten rune stays in userItem_list until the next updateData, so a rune missing from the
  // live data counts as eaten too.
  in.foodEaten = templeData().isEaten(food.guid) || !liveFood;
  in.foodLocked = (liveFood ? liveFood->is_locked : food.is_locked) == 1;
  in.cap = TempleData::getMaxLevel();
  if (main) {
    in.mainLevel = main->level;
    // A full rune may stand below the general maximum. Lowering the cap to its own level makes it
    // count as capped: with a maximum of 60 and a rune full at 40, the cap becomes 40.
    if (TempleData::isRuneFull(*main)) in.cap = std::min(in.cap, main->level);
    in.mainQuality = TempleData::qualityOf(*main);
  }
  in.foodQuality = TempleData::qualityOf(food);
  const std::uint32_t mainGuid = main ? main->guid : 0;
  auto weak = weakSelf();
  // The flight uses a second icon on the window itself, so updateEatGlyph can empty the cell
  // meanwhile. The start point is turned from cell to world to window coordinates, which takes the
  // scroll offset into account.
  auto fly = [weak, i, food] {
    auto w = weak.lock();
    auto host = w ? w->window.lock() : nullptr;
    if (!host || i >= w->cells.size()) return;
    auto holder = box();
    // box() makes nodes that take touches, and the flying one must not catch those meant for the
    // page.
    holder->setTouchEnabled(false);
    const engine::Vec2 at = host->convertToNodeSpace(w->cells[i].node->convertToWorldSpace({37, 37}));
    holder->setPosition(at);
    host->addChild(holder, 50);
    auto icon = host->addDwObject(server::findTempleGlyph(food.id), holder, 37, 37, food);
    w->flying = true;
    std::weak_ptr<TempleUI> wh = host;
    holder->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5, {560, 236}), engine::CallFunc::create([weak, wh, icon, raw = holder.get()] {
          if (auto h = wh.lock()) h->disposeDwObject(icon);
          if (auto w2 = weak.lock()) w2->flying = false;
          raw->removeFromParent();
        })));
  };
  // Both guids are fixed at the tap, so a confirmation given later still concerns the two runes
  // the player was asked about.
  auto train = [mainGuid, food] {
    core::command().run("temple train", {core::Value(std::int64_t{mainGuid}), core::Value(std::int64_t{food.guid})});
  };
  // Commands are sent from the last two cases alone, and AskHigher sends its own from the confirm
  // callback, so declining leaves both runes as they were.
  switch (tv::feedCheck(in)) {
    case tv::Feed::Eaten: return;
    case tv::Feed::NoMain: showErrorTip("请选择神符"); return;
    case tv::Feed::Locked: showErrorTip("神符已锁定，不能被吞噬"); return;
    case tv::Feed::AtCap:
      sound("sound/ui/UI_TTfull.mp3");
      showErrorTip(kFull);
      return;
    case tv::Feed::AskHigher:
      manager::messageBoxes().showMsgBox("将要吞噬较高品质的神符，是否确定？", [fly, train] {
        fly();
        sound("sound/ui/UI_TTenergy.mp3");
        train();
      });
      return;
    case tv::Feed::Feed:
      fly();
      showGreenTip("神符经验 +" + core::numberText(jGlyph ? jGlyph->exp.value_or(0) : 0));
      train();
      sound("sound/ui/UI_TTenergy.mp3");
      return;
  }
}

// Marks the cell as emptied instead of erasing the list entry, so the other runes keep their index
// and place until the next updateWDW clears the flag. The hole strip is set again from current
// data, since the feed may have changed the main rune.
void TempleUpgradeModule::updateEatGlyph() {
  const std::uint32_t eaten = templeData().getEatGlyph();
  auto host = window.lock();
  for (std::size_t i = 0; i < userItem_list.size() && i < cells.size(); ++i) {
    if (userItem_list[i].guid != eaten) continue;
    if (cells[i].icon && host) host->disposeDwObject(cells[i].icon);
    cells[i].icon = nullptr;
    cells[i].emptied = true;
    setShown(cells[i].lock, false);
  }
  const std::uint32_t type = templeData().getCurType();
  if (boxes) boxes->setData(templeData().getEmbedListByType(type), type);
}

void TempleUpgradeModule::onekeyTrain() {
  const trans::STempleGlyph* main = data ? TempleData::getGlyphByGuid(data->guid) : nullptr;
  const bool any = !templeData().getGlyphListByQuality(selectedType, templeData().getCurType()).empty();
  std::uint32_t cap = TempleData::getMaxLevel();
  if (main && TempleData::isRuneFull(*main)) cap = std::min(cap, main->level);
  // oneKeyCheck must not answer Send without a main rune, because that case reads main->guid.
  switch (tv::oneKeyCheck(main != nullptr, any, main ? main->level : 0, cap)) {
    case tv::OneKey::NoMain: showErrorTip("请选择神符"); return;
    case tv::OneKey::Nothing: showErrorTip("没有可以吞噬的神符"); return;
    case tv::OneKey::AtCap:
      sound("sound/ui/UI_TTfull.mp3");
      showErrorTip(kFull);
      return;
    case tv::OneKey::Send:
      // Forgetting the scroll position lets the next refill start at the top, unless the player
      // scrolls again before it.
      percent.reset();
      core::command().run("temple onekeytrain",
                          {core::Value(std::int64_t{main->guid}), core::Value(std::int64_t{selectedType})});
      return;
  }
}

void TempleUpgradeModule::onekeyLvup() {
  const trans::STempleGlyph* main = data ? TempleData::getGlyphByGuid(data->guid) : nullptr;
  if (!main || TempleData::isRuneFull(*main)) return;
  // The box keeps the guid and not the pointer, as the record may be replaced or gone by the time
  // the player confirms.
  const std::uint32_t guid = main->guid;
  manager::messageBoxes().showMsgBox(
      fill("是否消耗%s钻石升级神符？", {std::to_string(TempleData::getLvUpCostStr(main))}), [guid] {
        const trans::STempleGlyph* live = TempleData::getGlyphByGuid(guid);
        // The price is tested when the player confirms.
        if (!live || !TempleData::CheckIsEnoughLvUp(live)) {
          showErrorTip("钻石不足");
          return;
        }
        core::command().run("temple onekeylvup", {core::Value(std::int64_t{guid})});
      });
}

// The dots are rebuilt on each page change, so exactly one has the current picture. The factor (p
// - 2.5) * 24 centres them at -36, -12, 12 and 36.
void TempleUpgradeModule::setPageView() {
  if (!dotRow) return;
  dotRow->removeAllChildren();
  dots.clear();
  auto weak = weakSelf();
  for (int p = 1; p <= 4; ++p) {
    auto dot = image(dotRow, p == curPage ? "temple_res_31.png" : "temple_res_30.png", false, (p - 2.5) * 24, 0);
    dot->setName("dot_" + std::to_string(p));
    dot->setTouchEnabled(true);
    display::UIMgr::addTouchBegin(dot, [weak, p](const display::TouchArgs&) {
      auto w = weak.lock();
      if (w && p != w->curPage) w->toPage(p);
    });
    dots.push_back(dot);
  }
}

// Page n uses entry n - 1 of kTypeOrder, and numbers outside 1 to 4 are ignored. The type must be
// set before updateData, which reads it back to choose the runes.
void TempleUpgradeModule::toPage(int n) {
  if (n < 1 || n > 4) return;
  curPage = n;
  templeData().setCurType(TempleData::kTypeOrder[static_cast<std::size_t>(n - 1)]);
  setPageView();
  updateData();
}

}  // namespace game
