/*
 * Runs the rune tab and its strip of holes, where runes are looked at, embedded, exchanged or
 * picked for upgrading. TempleRune keeps the chosen type in the shared temple model; its
 * updateData redraws the type rows and hands the embedded runes to TempleRuneBoxes one delayed
 * call later. The strip stores them and redraws itself after another delayed call, as a plain
 * strip or with the upgrade detail, depending on its mode. A touch on a hole first goes through
 * RunePress, which decides whether it becomes a held tip or a tap. Holes are numbered from 1 on
 * screen, while rune positions count from 0.
 */
#include "game/temple/view/TempleRune.h"

#include <algorithm>

#include "core/Command.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "game/player/AccountTips.h"
#include "game/temple/view/TempleRuneChoosers.h"
#include "game/temple/view/TempleViewParts.h"
#include "game/temple/view/TempleViewRules.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"

namespace game {

using namespace temple_parts;
namespace tv = temple_view;

// --- presses and holes ----------------------------------------------------------------------

void RunePress::begin(engine::Node& on, int cell, std::function<bool(int)> tip) {
  // Starts the wait for a held press. The delayed call keeps a raw pointer to this object, so the
  // object must live as long as the call can still run on the node.
  target = cell;
  tipShown = false;  // a press whose end never came swallows nothing of this one
  // One wait at a time: without this, the timer of an earlier press could fire during this one and
  // show the tip too early.
  if (!pending.empty()) on.unschedule(pending);
  pending = on.performWithDelay(
      [this, tip = std::move(tip)] {
        // The handle is dropped first because this call has already run; end and cancel would
        // otherwise unschedule a finished one.
        pending.clear();
        // Only a tip that reports true marks the press as used. A hold on an empty hole reports
        // false, so its release still counts as a tap.
        if (target >= 0 && tip && tip(target)) tipShown = true;
      },
      kTipsDelay);
}

// Returns true when the release belongs to a tip already shown and must not act as a tap.
// Otherwise it stops the waiting tip, so a quick tap does not bring one up afterwards.
bool RunePress::end(engine::Node& on) {
  if (tipShown) {
    tipShown = false;
    return true;
  }
  if (!pending.empty()) on.unschedule(pending);
  pending.clear();
  return false;
}

void RunePress::cancel(engine::Node& on) {
  tipShown = false;
  // A target below 0 makes the delayed call do nothing, in addition to the unscheduling below.
  target = -1;
  if (!pending.empty()) on.unschedule(pending);
  pending.clear();
}

// Asks whether to open the hole after the open ones: with 4 open, the prices and the stock in the
// text are those of hole 5. Nothing is sent until the player confirms.
void askOpenHole(std::uint32_t type, std::uint32_t open, std::function<void()> onNeither) {
  const std::uint32_t n = open + 1;
  const std::string text =
      fill("是否消耗%s或%s开启格子？[br]剩余拓展卷轴：%s",
           {TempleData::getOpenItemString(1, n), TempleData::getOpenItemString(2, n),
            std::to_string(TempleData::getPackNum(n))});
  manager::messageBoxes().showMsgBox(text, [type, onNeither = std::move(onNeither)] {
    // The hole of the then current count.
    const std::uint32_t next = TempleData::getBoxLenById(type).value_or(0) + 1;
    const auto pay = tv::openHolePay(TempleData::checkIsEnoughOpen(1, next), TempleData::checkIsEnoughOpen(2, next));
    // No payment means that neither of the two ways is affordable; the caller's fallback, if
    // given, runs instead of the command.
    if (!pay) {
      if (onNeither) onNeither();
      return;
    }
    // Sends the type and the way of paying, but not the hole number.
    core::command().run("temple openhole", {core::Value(std::int64_t{type}), core::Value(std::int64_t{*pay})});
  });
}

// --- hole strip ------------------------------------------------------------------------------

std::shared_ptr<TempleRuneBoxes> TempleRuneBoxes::create(int mode, std::weak_ptr<TempleUI> host) {
  // The strip is returned even when its layout fails to load. build is skipped then, and the hole
  // nodes that UpdateData checks for stay unset.
  auto b = engine::makeNode<TempleRuneBoxes>();
  b->type = mode;
  b->parent = std::move(host);
  if (b->load(kLayoutFile, TempleUI::kName)) b->build();
  return b;
}

void TempleRuneBoxes::build() {
  bg_1 = part("bg_1");
  setFile(bg_1, "rune_bg.png");
  con = part("con");
  setFile(part("con.bg_2"), "upgrade_exp_bg.png");
  progress = part("con.progress");
  txt_con = part("con.txt_con");
  name_txt = part("con.txt_con.name_txt");
  sub_title_bg = part("con.txt_con.sub_title_bg");
  sub_title = part("con.txt_con.sub_title");
  lv_img = part("con.txt_con.lv_img");
  lv = part("con.txt_con.lv");
  max_lv = part("con.txt_con.max_lv");
  exp_txt = part("con.txt_con.exp_txt");
  full_txt = part("con.txt_con.full_txt");
  help_btn = part("con.txt_con.help_btn");
  setText(exp_txt, "0/0");
  for (const auto& n : {sub_title, exp_txt, full_txt}) outline(n);
  // The touch handlers sit on nodes this strip holds, so they keep a weak reference; a strong one
  // would form a cycle and keep the strip alive.
  std::weak_ptr<TempleRuneBoxes> weak = std::dynamic_pointer_cast<TempleRuneBoxes>(shared_from_this());
  for (std::uint32_t k = 1; k <= TempleData::kHoleMax; ++k) {
    auto place = part("box_" + std::to_string(k));
    // Hole k lives at holes[k - 1]. Its lock, selection mark and plus sign are created hidden at
    // the same spot, and UpdateData shows at most one of them.
    Hole& h = holes[k - 1];
    h.node = box();
    h.node->setName("hole_" + std::to_string(k));
    h.bg = image(h.node, "box_rune_0.png", false, 37, 37);
    h.lock = image(h.node, "img_rune_locked.png", false, 37, 37, false);
    h.selected = image(h.node, "selected.png", false, 37, 37, false);
    h.add = image(h.node, "img_rune_add.png", false, 37, 37, false);
    if (place) {
      const engine::Size s = place->getContentSize();
      h.node->setPosition({s.width / 2, s.height / 2});
      place->addChild(h.node);
    }
    // Copied per round so that each handler keeps its own hole number.
    const int hole = static_cast<int>(k);
    display::UIMgr::addTouchBegin(h.node, [weak, hole](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->onPress(hole);
    });
    display::UIMgr::addTouchMoved(h.node, [weak](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->press.moved();
    });
    display::UIMgr::addTouchCancel(h.node, [weak](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->press.cancel(*w);
    });
    display::UIMgr::addTouchEnded(h.node, [weak, hole](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->onTap(hole);
    });
  }
  if (auto b = ui::createScaleButton(help_btn)) {
    ui::addTouchEnded(b, [weak](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->showCapTip();
    });
  }
}

// Stores the runes and puts off the drawing. The delayed call reads the members when it runs, so
// after two calls in a row both redraws show the later data.
void TempleRuneBoxes::setData(std::vector<trans::STempleGlyph> runes, std::uint32_t t) {
  data_list = std::move(runes);
  cur_select = t;
  std::weak_ptr<TempleRuneBoxes> weak = std::dynamic_pointer_cast<TempleRuneBoxes>(shared_from_this());
  performWithDelay(
      [weak] {
        if (auto w = weak.lock()) w->UpdateData();
      },
      0);
}

// Redraws the whole strip from data_list, cur_select and index. The open count and, in upgrade
// mode, the chosen rune must be settled before the loop, since the look of each hole depends on
// both.
void TempleRuneBoxes::UpdateData() {
  auto host = parent.lock();
  auto& model = templeData();
  // fillDetail adds fresh attribute texts on each redraw, so the old ones go first or they would
  // pile up on top of each other.
  for (auto& t : texts) t->removeFromParent();
  texts.clear();
  len = TempleData::getBoxLenById(cur_select).value_or(0);
  if (type == TempleData::UPGRADE_MODULE) {
    // Tapping hole 3 sets index to 3 and looks up position 2. An empty hole clears the choice, and
    // the host is told that too.
    const auto* r = tv::runeInHole(data_list, static_cast<std::uint32_t>(index - 1));
    data = r ? std::optional<trans::STempleGlyph>(*r) : std::nullopt;
    if (host) host->setUpgradeData(data);
  }
  for (std::uint32_t k = 1; k <= TempleData::kHoleMax; ++k) {
    Hole& h = holes[k - 1];
    if (!h.node) continue;
    // The old icon goes back through the host before the pointer is cleared; afterwards nothing
    // here could reach it.
    if (h.icon && host) host->disposeDwObject(h.icon);
    h.icon = nullptr;
    // Clears all three marks, because the switch below only turns one on and never turns another
    // off.
    for (const auto& o : {h.selected, h.add, h.lock}) setShown(o, false);
    h.node->setTouchEnabled(true);
    if (type == TempleData::NORMAL_MODULE) ui::setButtonPoint(h.node, model.checkIsEmpty(cur_select, k - 1));
    const auto* r = tv::runeInHole(data_list, k - 1);
    auto row = r ? server::findTempleGlyph(r->id) : nullptr;
    // Quality is passed on only for a rune in an open hole. With 3 open holes, a rune found at
    // hole 4 is given to holeLook without one.
    const std::optional<int> quality = r && k <= len ? std::optional<int>(TempleData::qualityOf(*r)) : std::nullopt;
    const tv::HoleLook look =
        tv::holeLook(k, len, quality, holeReachable(k), r && data && data->guid == r->guid);
    setFile(h.bg, look.background);
    // An icon needs the rune's table row and a living host besides the look; without them the hole
    // shows its background alone.
    if (look.icon && row && host) {
      h.icon = host->addDwObject(row, h.node, 42, 42, *r);
      setRuneLevelText(h.icon, "Lv" + std::to_string(r->level));
    }
    switch (look.overlay) {
      case tv::Overlay::Selected: setShown(h.selected, true); break;
      case tv::Overlay::Add: setShown(h.add, true); break;
      case tv::Overlay::LockOpenable:
        // Both lock states share one node, which is why the picture is set again each time before
        // it is shown.
        setFrame(h.lock, "Rune/txt_unlock.png");
        setShown(h.lock, true);
        break;
      case tv::Overlay::LockFar:
        setFile(h.lock, "img_rune_locked.png");
        setShown(h.lock, true);
        break;
      case tv::Overlay::None: break;
    }
  }
  const bool upgradeMode = type == TempleData::UPGRADE_MODULE;
  setShown(bg_1, !upgradeMode);
  setShown(con, upgradeMode);
  if (upgradeMode) fillDetail();
}

// Fills the upgrade detail for the chosen rune. Only the guid is taken from data; level and
// experience are read afresh from the model, so the panel does not depend on how old the strip's
// copy is.
void TempleRuneBoxes::fillDetail() {
  const trans::STempleGlyph* live = data ? TempleData::getGlyphByGuid(data->guid) : nullptr;
  auto row = live ? server::findTempleGlyph(live->id) : nullptr;
  // With no rune chosen, or one that is gone from the model or the table, the panel falls back to
  // blank texts and an empty bar. The normal path below shows the hidden parts again.
  if (!live || !row) {
    for (const auto& n : {full_txt, exp_txt, sub_title, lv_img}) setShown(n, false);
    for (const auto& n : {lv, max_lv, name_txt}) setText(n, "");
    setPercent(progress, 0);
    setText(exp_txt, "0/0");
    return;
  }
  auto cur = server::findTempleGlyphAttr(live->id, live->level);
  // Empty when the table has no row for the following level; the attribute lines and the
  // experience line each handle that case.
  auto next = server::findTempleGlyphAttr(live->id, static_cast<double>(live->level) + 1);
  const int quality = TempleData::qualityOf(*live);
  setShown(lv_img, true);
  setText(name_txt, row->name.value_or(""));
  setColour(name_txt, TempleData::getColor(quality));
  outline(name_txt);
  setFrame(sub_title_bg, "UpgradeModule/sub_title_bg_" + std::to_string(quality) + ".png");
  // One line per attribute: the name and value, under it the next level's or "(满级)".
  if (cur) {
    double y = 0;
    for (std::size_t i = 0; i < cur->attrs.size(); ++i) {
      const server::Pair& p = cur->attrs[i];
      auto e = server::findEffect(p.first);
      addText(texts, txt_con, e ? e->desc.value_or("") : std::string(), 20, y, 18, {255, 218, 0});
      addText(texts, txt_con, "+" + core::numberText(p.second), 110, y, 18, engine::Color3B::white());
      // Current and next bonuses are paired by position, so the size check covers a next row with
      // fewer attributes.
      if (next && i < next->attrs.size()) {
        addText(texts, txt_con, "下级", 20, y - 22, 18, {126, 255, 0});
        addText(texts, txt_con, "+" + core::numberText(next->attrs[i].second), 110, y - 22, 18, {126, 255, 0});
      } else {
        addText(texts, txt_con, "(满级)", 20, y - 22, 18, {126, 255, 0});
      }
      // Each attribute takes two text rows: the first at 0 and -22, the second at -48 and -70.
      y -= 48;
    }
  }
  const std::uint32_t cap = TempleData::getMaxLevel();
  setText(lv, std::to_string(live->level));
  setText(max_lv, "/" + std::to_string(cap));
  // Without a next level row the bar stays empty and the line reads the bare experience.
  const std::optional<double> nextExp = next ? next->exp : std::nullopt;
  setPercent(progress, tv::expPercent(live->exp, nextExp));
  setText(exp_txt, nextExp ? std::to_string(live->exp) + "/" + core::numberText(*nextExp) : std::to_string(live->exp));
  // Full is measured against the current cap and not the table's end. A rune at the cap can
  // therefore still list next-level bonuses while its experience line gives way to the full text.
  const bool full = live->level >= cap;
  setShown(exp_txt, !full);
  setShown(sub_title, !full);
  setShown(full_txt, full);
  // Must come after the earlier setPercent, whose value it replaces.
  if (full) setPercent(progress, 0);
}

void TempleRuneBoxes::showCapTip() {
  auto row = TempleData::getNextOpenLv();
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  // With no higher cap ahead there is nothing to announce.
  if (!row || !tips) return;
  tips->showTips({}, manager::TipsMgr::TYPE_STRING,
                 core::Value(fill(kCapTip, {core::numberText(row->level), core::numberText(row->glyph_lv.value_or(0))})));
}

void TempleRuneBoxes::onPress(int k) {
  trail("[TempleRuneBoxes] click [item]" + std::to_string(k));
  std::weak_ptr<TempleRuneBoxes> weak = std::dynamic_pointer_cast<TempleRuneBoxes>(shared_from_this());
  press.begin(*this, k, [weak](int target) {
    auto w = weak.lock();
    if (!w) return false;
    // Looked up when the tip is due, not when the finger went down, so a redraw in between is
    // taken into account.
    const auto* r = tv::runeInHole(w->data_list, static_cast<std::uint32_t>(target - 1));
    if (!r) return false;
    showRuneTips(*r);
    return true;
  });
}

// Acts on a released touch. With 4 open holes, a tap on 1 to 4 opens a bag or picks a rune; a tap
// further on offers to open the next hole if that one is reachable, and otherwise names the team
// level needed.
void TempleRuneBoxes::onTap(int k) {
  if (press.end(*this)) return;
  // Set before UpdateData can run, since upgrade mode finds the chosen rune through it.
  index = k;
  const auto hole = static_cast<std::uint32_t>(k);
  if (hole <= len) {
    const auto* r = tv::runeInHole(data_list, hole - 1);
    if (r) {
      if (type == TempleData::NORMAL_MODULE) {
        // Copied because r points into data_list, which a setData call would replace while the
        // window opens.
        const trans::STempleGlyph rune = *r;
        openWindow(ExchangeRuneBag::kName);
        // The window exists only after openWindow, so it is fetched and given its data here; if it
        // is not there, the tap ends quietly.
        if (auto w = std::dynamic_pointer_cast<ExchangeRuneBag>(manager::popMgr().getWindow(ExchangeRuneBag::kName)))
          w->setData(rune, cur_select, hole);
      } else {
        // In upgrade mode a filled hole opens no window; the redraw moves the selection and passes
        // the rune to the host.
        UpdateData();
      }
      return;
    }
    openWindow(EquipRuneBag::kName);
    if (auto w = std::dynamic_pointer_cast<EquipRuneBag>(manager::popMgr().getWindow(EquipRuneBag::kName)))
      w->setData(cur_select, hole);
    return;
  }
  if (holeReachable(hole)) {
    // Passes the open count and not the tapped hole, so the offer is for the next hole in order.
    askOpenHole(cur_select, len, [] { showErrorTip("物品不足"); });
    return;
  }
  // When no further hole is listed, the tap gives no message.
  if (auto next = TempleData::getNextOpenHole())
    showErrorTip(fill("需要战队达到%s级", {core::numberText(next->level.value_or(0))}));
}

// --- rune tab ----------------------------------------------------------------------------------

std::shared_ptr<TempleRune> TempleRune::createView(std::weak_ptr<TempleUI> h) {
  auto r = engine::makeNode<TempleRune>();
  r->host = std::move(h);
  if (r->load(kLayoutFile, TempleUI::kName)) r->build();
  return r;
}

void TempleRune::build() {
  auto& model = templeData();
  // The first type is chosen in both the view and the model, because updateData later reads the
  // choice back from the model.
  cur_select = TempleData::kTypeOrder[0];
  model.setCurType(cur_select);
  model.setCurSelected(4);
  attr_btn = part("attr_btn");
  look_btn = part("look_btn");
  upgrade_btn = part("upgrade_btn");
  buy_btn = part("buy_btn");
  search_btn = part("search_btn");
  type_icon = part("type_icon");
  slider = part("slider");
  list = part("list");
  std::weak_ptr<TempleRune> weak = std::dynamic_pointer_cast<TempleRune>(shared_from_this());
  // Ties an action to a button and does nothing for a part that yields no scale button.
  auto onTap = [](const engine::NodePtr& n, std::function<void()> fn) {
    if (auto b = ui::createScaleButton(n)) ui::addTouchEnded(b, [fn = std::move(fn)](const display::TouchArgs&) { fn(); });
  };
  onTap(look_btn, [] {
    openWindow(TempleRuneBagUI::kName);
    if (auto w = std::dynamic_pointer_cast<TempleRuneBagUI>(manager::popMgr().getWindow(TempleRuneBagUI::kName)))
      w->setData(TempleData::OPEN_BAG, templeData().getCurSelected(), 0);
  });
  onTap(upgrade_btn, [weak] {
    auto w = weak.lock();
    if (auto h = w ? w->host.lock() : nullptr) h->setUpgradeShow(true);
  });
  onTap(attr_btn, [] { openWindow("TempleRuneAttr"); });
  onTap(buy_btn, [] { openWindow("Store"); });
  // The button and the type icon share one handler, which adds up the bonuses of the type selected
  // at the moment of the touch. They travel as an array of two-value arrays.
  for (const auto& n : {search_btn, type_icon}) {
    setTouch(n, true);
    display::UIMgr::addTouchBegin(n, [weak](const display::TouchArgs&) {
      auto w = weak.lock();
      auto* tips = core::Services::current().find<manager::TipsMgr>();
      if (!w || !tips) return;
      core::Value attrs = core::Value::array();
      for (const server::Pair& p : templeData().getGlyphAttrByType(w->cur_select))
        attrs.push(core::Value::array({core::Value(p.first), core::Value(p.second)}));
      tips->showTips({}, manager::TipsMgr::TYPE_RUNE_TOTAL_ATTR, attrs, core::Value(std::int64_t{w->cur_select}));
    });
  }
  boxes = TempleRuneBoxes::create(TempleData::NORMAL_MODULE, host);
  if (auto place = part("boxes")) place->addChild(boxes);
  // The four types, top to bottom.
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(list);
  const double height = view ? view->getContentSize().height : 0;
  for (std::size_t i = 0; i < TempleData::kTypeOrder.size(); ++i) {
    auto row = ui::getLayout(std::string(TempleUI::kFolder) + kItemFile);
    if (!row) continue;
    ui::initLayout(row);
    const double h = row->getContentSize().height;
    // Positions count up from the bottom: with a height of 400 and rows of 100, the four rows
    // stand at 300, 200, 100 and 0.
    row->setPosition({0, height - h * static_cast<double>(i + 1)});
    setTouch(row, true);
    // Lets touches on a row pass on, so the list can still be dragged from there.
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(row)) w->setSwallowTouches(false);
    const std::uint32_t t = TempleData::kTypeOrder[i];
    display::UIMgr::addTouchEnded(row, [weak, t](const display::TouchArgs&) {
      if (auto w = weak.lock()) w->selectType(t);
    });
    if (view) view->addChild(row);
    rows.push_back(row);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) drawRow(i);
}

// Writes the choice to the model first; updateData takes cur_select from there, so the other order
// would redraw the old type.
void TempleRune::selectType(std::uint32_t t) {
  templeData().setCurType(t);
  updateData();
}

// Draws what does not depend on the selection. rows[i] is taken to be the type kTypeOrder[i], so
// both must keep the same order.
void TempleRune::drawRow(std::size_t i) {
  const auto& row = rows[i];
  const std::uint32_t t = TempleData::kTypeOrder[i];
  auto rowPart = [&row](std::string_view name) { return ui::fieldPath(*row, name); };
  setShown(rowPart("select_bg"), false);
  setText(rowPart("txt"), TempleData::getRuneTypeName(t));
  setFrame(rowPart("icon"), "Rune/s" + TempleData::getRuneTypeIcon(t));
  ui::setButtonPoint(row, templeData().checkBoxIsEmpty(t));
}

// Refreshes the tab from the model. drawRow hides every selection mark, so the loop that marks the
// chosen row has to come after it.
void TempleRune::updateData() {
  auto& model = templeData();
  for (std::size_t i = 0; i < rows.size(); ++i) drawRow(i);
  if (rows.empty()) return;
  cur_select = model.getCurType();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool on = TempleData::kTypeOrder[i] == cur_select;
    setShown(ui::fieldPath(*rows[i], "item_bg"), !on);
    setShown(ui::fieldPath(*rows[i], "select_bg"), on);
  }
  setFile(type_icon, "b" + TempleData::getRuneTypeIcon(cur_select));
  data_list = model.getEmbedListByType(cur_select);
  std::weak_ptr<TempleRune> weak = std::dynamic_pointer_cast<TempleRune>(shared_from_this());
  // Weak because the tab may be closed before the call runs. The strip's own setData waits once
  // more, so the holes change two delayed calls after the rows.
  performWithDelay(
      [weak] {
        auto w = weak.lock();
        if (!w || !w->boxes) return;
        // The model as it is when the hand-over runs.
        w->boxes->setData(templeData().getEmbedListByType(w->cur_select), w->cur_select);
      },
      0);
  // Every type's row gets its pips, not just the selected one. Pip k takes its frame from that
  // type's open count and the quality of the rune at position k - 1, if there is one.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::uint32_t t = TempleData::kTypeOrder[i];
    const std::uint32_t open = TempleData::getBoxLenById(t).value_or(0);
    const auto embedded = model.getEmbedListByType(t);
    for (std::uint32_t k = 1; k <= TempleData::kHoleMax; ++k) {
      const auto* r = tv::runeInHole(embedded, k - 1);
      const std::optional<int> q = r ? std::optional<int>(TempleData::qualityOf(*r)) : std::nullopt;
      setFrame(ui::fieldPath(*rows[i], "pt_" + std::to_string(k)), tv::pipFrame(k, open, q));
    }
  }
}

}  // namespace game
