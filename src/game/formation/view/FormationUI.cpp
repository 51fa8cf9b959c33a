/*
 * Fills a scrolling grid with the player's heroes or totems and turns touches on its cells into
 * changes of the shared formationData(). updateData lays out the cells and fill dresses each one;
 * a touch passes from touchDown to touchUp and then tapCell, unless longPress has shown a tip in
 * between. After a change tapCell refreshes only the touched cell, the red points and the fight
 * values, then sends an event for the others. The shared data must hold its type before the panel
 * is built, and setType has to come before updateData, which works with the panel's own copy.
 */
#include "game/formation/view/FormationUI.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ProgramMgr.h"
#include "game/formation/LineUpBars.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/soldier/SoldierData.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/TipsMgr.h"
#include "trans/Record.h"
#include "game/formation/view/Pictures.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"
#include "ui/FieldOf.h"
#include "ui/ScaleButton.h"
#include "ui/UIClass.h"

namespace game {

namespace {

namespace c = trans::consts;

void trail(const std::string& text) { manager::saveTrail("UI", text); }

void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node)) t->setString(text);
}

}  // namespace

// A null parent counts as a missing control too, so one absent layout lists each control asked of
// it. Callers get null and have to check before use.
engine::NodePtr FormationUI::need(const engine::NodePtr& parent, const std::string& path, const std::string& owner) {
  engine::NodePtr n = parent ? ui::fieldPath(*parent, path) : nullptr;
  if (!n) missing_.push_back(owner + ":" + path);
  return n;
}

FormationUI::FormationUI() {
  root = ui::getLayout(kLayout);
  if (!root) {
    // An empty node stands in for the layout, so root is never null and the lookups below merely
    // add to the missing list.
    missing_.push_back(kLayout);
    root = engine::Node::create();
  }
  txt_title = need(root, "txt_title", "FormationUI");
  btn_1 = need(root, "btn_1", "FormationUI");
  btn_2 = need(root, "btn_2", "FormationUI");
  con_icon = need(root, "con_icon", "FormationUI");
  con_br = need(root, "con_br", "FormationUI");
  auto& data = formationData();
  // Read once, from the shared type at construction; a later setType does not change it.
  canFormation = data.getCanFormation(data.type);
  if (txt_title) txt_title->setVisible(canFormation);
  for (int i = 1; i <= 2; ++i) {
    auto& tab = i == 1 ? btn_1 : btn_2;
    if (!tab) continue;
    // The scale button replaces the plain control in the member, so the handler and the red point
    // below are attached to the button that is really shown.
    tab = ui::createScaleButton(tab);
    ui::addTouchEnded(tab, [this, i](const display::TouchArgs&) { setAttrIndex(i); });
    auto red = formation_view::picture("red_point.png");
    red->setPosition({8, 70});
    red->setVisible(false);
    tab->addChild(red, 200);
    (i == 1 ? redSoldier : redTotem) = red;
  }
}

void FormationUI::setStyle(int s) {
  // The test on item_br lets the first call through: style already starts as STYLE_ONE, and
  // without it the bar would not be built for that style.
  if (item_br && s == style) return;
  style = s;
  if (item_br) item_br->removeFromParent();
  auto& data = formationData();
  // The wider bar needs both the second style and a known opponent value, so oppFightValue has to
  // be set before this call. With the small bar txt_br_recommend stays null, which
  // updateFightValue checks.
  const bool withOpp = style == FormationData::STYLE_TWO && data.oppFightValue.has_value();
  const std::string path = withOpp ? kBr1 : kBr0;
  item_br = ui::getLayout(path);
  if (!item_br) {
    missing_.push_back(path);
    item_br = engine::Node::create();
  }
  txt_br_my = need(item_br, "txt_br_my", path);
  txt_br_recommend = withOpp ? need(item_br, "txt_br_recommend", path) : nullptr;
  item_br_btn = need(item_br, "btn", path);
  if (item_br_btn) {
    item_br_btn = ui::createScaleButton(item_br_btn);
    ui::addTouchEnded(item_br_btn, [](const display::TouchArgs&) {
      trail("[FormationUI] click [item_br.btn]");
      core::command().run("formation confirm");
    });
  }
  if (con_br) con_br->addChild(item_br, 10);
  // The tutorial names them so (ui.item_br.btn); the button is the scale button made above.
  ui::setFieldOf(*root, "item_br", item_br);
  if (item_br_btn) ui::setFieldOf(*item_br, "btn", item_br_btn);
}

// Any value other than the totem kind falls back to heroes, so attr holds one of just two values.
void FormationUI::setAttr(std::uint32_t a) { attr = a == c::kAttrTotem ? c::kAttrTotem : c::kAttrSoldier; }

void FormationUI::setAttrIndex(int index) {
  trail(fmt::format("[FormationUI] click [btn_{}]", index));
  const std::uint32_t a = index == 2 ? c::kAttrTotem : c::kAttrSoldier;
  // The choice goes into the shared data as well, where the line-up board also writes it before it
  // asks for the panel.
  formationData().attr = a;
  setAttr(a);
  updateData();
  // Jumps only after updateData, because that call may change the inner height the top is measured
  // from.
  if (auto scroll = std::dynamic_pointer_cast<engine::ui::ScrollView>(con_icon)) scroll->jumpToTop();
}

void FormationUI::updateData() {
  auto& data = formationData();
  setText(txt_title, FormationData::getRecommendText(type_, attr));
  updateFightValue();
  std::vector<std::uint32_t> guids;
  if (attr == c::kAttrSoldier) {
    for (const auto* h : SoldierData::getSortedSoldierList()) guids.push_back(h->guid);
  } else {
    for (const auto& t : FormationData::ownTotems()) guids.push_back(t.guid);
  }
  // For the three protection types the port may drop units from the list, so the grid is sized
  // only after this step.
  if (type_ >= c::kFormationTypeTreeProtect1 && type_ <= c::kFormationTypeTreeProtect3)
    guids = formation_ports::panelsPort().filterList(type_, attr, std::move(guids));
  // Rounds up to whole rows of four, with at least four rows: 17 units give (17 + 3) / 4 = 5 rows
  // and 20 cells, while 3 units still give 16 cells, the rest of them empty frames.
  rows = std::max<std::size_t>(kMinRows, (guids.size() + kCols - 1) / kCols);
  const std::size_t cells = rows * kCols;
  double viewH = 0;
  if (con_icon) viewH = con_icon->getContentSize().height;
  // Five rows need 5 * (90 + 44) + 57 = 727. The height is never below that of the view, so a
  // short list still starts at the top edge.
  innerHeight = std::max(static_cast<double>(rows) * (kCellH + kGapY) + kTop, viewH);
  engine::NodePtr holder = con_icon;
  if (auto scroll = std::dynamic_pointer_cast<engine::ui::ScrollView>(con_icon)) {
    scroll->setInnerContainerSize({con_icon->getContentSize().width, innerHeight});
    holder = scroll->getInnerContainer();
  }
  // Cells are kept between updates and only added or removed at the end. The index caught by the
  // touch handlers therefore stays equal to the cell's place in items; removing one from the
  // middle would break that.
  while (items.size() < cells) {
    Item item;
    auto cell = engine::ui::Widget::create();
    cell->setContentSize({kCellW, kCellH});
    cell->setTouchEnabled(true);
    cell->addChild(formation_view::picture("bg_role_new.png"), 0);
    const std::size_t i = items.size();
    ui::createScaleButton(cell);
    ui::addTouchBegan(cell, [this, i](const display::TouchArgs& a) {
      touchDown(i, a.sender ? a.sender->getTouchBeganPosition() : engine::Vec2{});
    });
    ui::addTouchEnded(cell, [this, i](const display::TouchArgs& a) {
      trail(fmt::format("[FormationUI] click [item.{}]", i + 1));
      touchUp(i, a.sender ? a.sender->getTouchEndPosition() : downPoint_);
    });
    // A cancelled touch ends the press as a lift would, so the next tap is not lost.
    ui::addTouchCancel(cell, [this](const display::TouchArgs&) {
      // Raising the token makes the waiting long press void.
      ++longPressToken_;
      downCell_.reset();
    });
    item.node = cell;
    if (holder) holder->addChild(cell);
    items.push_back(std::move(item));
  }
  while (items.size() > cells) {
    if (items.back().node) items.back().node->removeFromParent();
    items.pop_back();
  }
  // Positions count down from the top since y grows upwards. With an inner height of 727, cell 5
  // is in column 1 of row 1: x = 72 + 112 = 184, y = 727 - 57 - 134 = 536. Cells past the last
  // unit get guid 0.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const double x = kLeft + static_cast<double>(i % kCols) * (kCellW + kGapX);
    const double y = innerHeight - kTop - static_cast<double>(i / kCols) * (kCellH + kGapY);
    items[i].node->setPosition({x, y});
    fill(items[i], i < guids.size() ? guids[i] : 0);
  }
  (void)data;
  updateRedPoint();
}

// Cells are reused, so all state of the former unit is reset first. Everything drawn for a unit
// hangs under one child named "marks", which lets a single removal clear it while the background
// picture stays.
void FormationUI::fill(Item& item, std::uint32_t guid) {
  auto& data = formationData();
  item.guid.reset();
  item.soldierId = item.totemId = 0;
  item.up = item.recommended = item.dead = false;
  item.portrait = item.hpBar = item.rageBar = nullptr;
  item.hpPercent = item.ragePercent = 0;
  if (auto mark = item.node->getChildByName("marks")) mark->removeFromParent();
  if (guid == 0) return;
  auto marks = engine::Node::create();
  marks->setName("marks");
  item.node->addChild(marks, 1);
  // Set before the table lookups: a unit whose table row is missing keeps its guid and still
  // reacts to taps, though it shows no picture.
  item.guid = guid;
  std::string frame, portrait;
  int stars = 0;
  if (attr == c::kAttrSoldier) {
    const auto* hero = SoldierData::getSoldier(guid);
    if (!hero) return;
    item.soldierId = hero->soldier_id;
    auto row = server::findSoldier(hero->soldier_id);
    if (!row) {
      core::logMgr().log("formation", "英雄数据不存在：", hero->soldier_id);
      return;
    }
    frame = SoldierData::getQualityFrameName(hero->quality);
    portrait = SoldierData::getAvatarUrl(*row);
    stars = hero->star;
    item.recommended = FormationData::isRecommend(type_, attr, static_cast<std::uint32_t>(row->equip_type.value_or(0)));
  } else {
    for (const auto& t : FormationData::ownTotems()) {
      if (t.guid != guid) continue;
      item.totemId = t.id;
      stars = static_cast<int>(t.level);
      // Frame pictures count from 0: level 3 uses qu_totem_2.png, and levels 0 and 1 both use
      // qu_totem_0.png.
      frame = fmt::format("qu_totem_{}.png", std::max(1u, t.level) - 1);
      if (auto row = server::findTotem(t.id)) {
        portrait = fmt::format("image/icon/totem/{}.png", row->avatar.value_or(0));
        item.recommended = FormationData::isRecommend(type_, attr, static_cast<std::uint32_t>(row->type.value_or(0)));
      }
    }
  }
  item.up = data.getIsUp(type_, guid, attr);
  auto f = formation_view::picture(frame);
  f->setPosition({43, 45});
  marks->addChild(f, 1);
  if (!portrait.empty()) {
    auto p = formation_view::picture(portrait);
    p->setPosition(attr == c::kAttrSoldier ? engine::Vec2{43, 62} : engine::Vec2{43, 45});
    if (attr == c::kAttrTotem) p->setScale(0.85);
    marks->addChild(p, 2);
    item.portrait = p;
  }
  if (item.up) {
    auto m = formation_view::picture("head_mark.png");
    m->setPosition({68, 25});
    marks->addChild(m, 6);
  }
  if (item.recommended) {
    auto m = formation_view::picture("formation_recommend.png");
    m->setPosition({15, 85});
    marks->addChild(m, 5);
  }
  auto bar = formation_view::picture(kFolder + "star_bg.png");
  bar->setPosition({43, -10});
  marks->addChild(bar, 4);
  // At most five stars are drawn, centred on x = 32 with steps of 12: three stars stand at 20, 32
  // and 44, five run from 8 to 56.
  const int count = std::min(stars, 5);
  for (int i = 0; i < count; ++i) {
    auto s = formation_view::picture(kFolder + "star.png");
    s->setPosition({32.0 - 6.0 * (count - 1) + 12.0 * i, 15});
    bar->addChild(s);
  }
  if (attr == c::kAttrSoldier) {
    if (const auto* hero = SoldierData::getSoldier(guid)) fillBars(item, marks, guid, hero->quality);
  }
}

// Adds nothing for types without bars. A dead hero gets the death mark and a grey portrait instead
// of bars, and its percentages stay at the 0 that fill has set.
void FormationUI::fillBars(Item& item, const engine::NodePtr& marks, std::uint32_t guid, std::uint32_t quality) {
  const auto bar = lineup_bars::ownBar(type_, guid);
  if (!bar) return;
  item.dead = bar->dead;
  if (item.dead) {
    auto d = formation_view::picture(kFolder + "hasdead.png");
    d->setPosition({43, 90});
    marks->addChild(d, 10);
    auto* programs = core::Services::current().find<display::ProgramMgr>();
    if (programs && item.portrait) programs->setGray(item.portrait.get());
    return;
  }
  auto progress = [&](const std::string& image, double y, double pct) {
    auto bg = formation_view::picture(kFolder + "pgs_bg.png");
    bg->setPosition({43, 45 + y});
    auto fill = engine::ui::LoadingBar::create(kFolder + image);
    fill->setPosition({37.5, 4.5});
    fill->setPercent(pct);
    bg->addChild(fill);
    marks->addChild(bg, 10);
    return bg;
  };
  item.hpPercent = bar->hasBlock ? lineup_bars::percent(bar->hp, bar->maxHp) : 0;
  item.hpBar = progress("health.png", 50, item.hpPercent);
  // Rage is shown only for a hero with a combat block and a quality above white; the health bar is
  // drawn in either case, empty without a block.
  if (bar->hasBlock && quality > c::kQualityWhite) {
    item.ragePercent = lineup_bars::percent(bar->rage, bar->maxRage);
    item.rageBar = progress("power.png", 40, item.ragePercent);
  }
}

void FormationUI::touchDown(std::size_t index, engine::Vec2 point) {
  tipShown_ = false;
  downPoint_ = point;
  downCell_.reset();
  // Each press takes a new token, and a lift, a cancel or the next press raises it again. A timer
  // whose token is no longer current does nothing.
  const auto token = ++longPressToken_;
  // On an empty frame downCell_ stays unset, so the lift that follows is ignored.
  if (index >= items.size() || !items[index].guid) return;
  downCell_ = index;
  // The timer holds a bare this; the weak pointer to alive_ tells it whether the panel still
  // exists when the delay ends.
  std::weak_ptr<bool> alive = alive_;
  core::timerMgr().callLater(
      [this, alive, token] {
        if (alive.lock() && token == longPressToken_) longPress();
      },
      kLongPress);
}

void FormationUI::longPress() {
  // Heroes have no tip here, so a long press on one still counts as a tap when it is lifted.
  if (!downCell_ || attr != c::kAttrTotem || *downCell_ >= items.size() || !items[*downCell_].guid) return;
  const std::uint32_t guid = *items[*downCell_].guid;
  for (const auto& t : FormationData::ownTotems()) {
    if (t.guid != guid) continue;
    tipShown_ = true;
    core::Value glyphs = core::Value::array();
    for (const auto& g : FormationData::ownGlyphs()) glyphs.push(trans::toValue(g));
    if (auto* tips = core::Services::current().find<manager::TipsMgr>())
      tips->showTips(downPoint_, manager::TipsMgr::TYPE_TOTEM, trans::toValue(t), std::move(glyphs));
    return;
  }
}

void FormationUI::touchUp(std::size_t index, engine::Vec2 point) {
  // The lift that ends a shown tip is swallowed; otherwise reading a totem's tip would also put it
  // on the line-up or take it off.
  if (tipShown_) {
    tipShown_ = false;
    return;
  }
  ++longPressToken_;
  const auto down = std::exchange(downCell_, std::nullopt);
  // The press must end on the cell where it began, and within kTapFuzz on both axes: a move of
  // exactly 10 is still a tap, 11 is a scroll.
  if (!down || *down != index) return;
  if (std::abs(point.x - downPoint_.x) > kTapFuzz || std::abs(point.y - downPoint_.y) > kTapFuzz) return;
  tapCell(index);
}

void FormationUI::tapCell(std::size_t index) {
  if (index >= items.size() || !items[index].guid) return;
  auto& data = formationData();
  const std::uint32_t guid = *items[index].guid;
  bool changed = false;
  bool up = false;
  if (data.getIsUp(type_, guid, attr)) {
    // Without the right to edit, a unit cannot be taken off; putting one on is decided by
    // checkCanUp alone.
    if (!canFormation) return;
    changed = data.downByGuid(type_, guid, attr);
  } else if (data.checkCanUp(type_, guid, attr)) {
    changed = up = data.upByGuid(type_, guid, attr, false);
  } else {
    manager::floatingTips().showError(attr == c::kAttrTotem ? kTotemFull : kHeroFull);
  }
  // A refused change leaves the cell and the values as they were and sends no event.
  if (!changed) return;
  fill(items[index], guid);
  updateRedPoint();
  updateFightValue();
  core::Value payload = core::Value::object(
      {{"type", core::Value(type_)}, {"attr", core::Value(attr)}, {"guid", core::Value(guid)}});
  // Sent last, when the shared line-up and this panel already agree, so that listeners see the
  // finished state.
  core::eventMgr().dispatch(up ? core::EventType::UserFormationUp : core::EventType::UserFormationDown, payload);
}

void FormationUI::updateFightValue() {
  auto& data = formationData();
  setText(txt_br_my, std::to_string(data.lastFightValue.value_or(0)));
  if (txt_br_recommend && data.oppFightValue) setText(txt_br_recommend, std::to_string(*data.oppFightValue));
}

void FormationUI::updateRedPoint() {
  auto& data = formationData();
  // Both tabs are checked whichever of them is open, since a free place may exist for the kind not
  // shown.
  if (redSoldier) redSoldier->setVisible(data.checkCanUpSoldier(type_));
  if (redTotem) redTotem->setVisible(data.checkCanUpTotem(type_));
}

const FormationUI::Item* FormationUI::getSoldierNodeForId(std::uint32_t heroStaticId) const {
  for (const auto& i : items)
    if (i.guid && i.soldierId == heroStaticId && heroStaticId != 0) return &i;
  return nullptr;
}

// Finds the totem with id 80201 only if the cells were last filled with totems, as fill resets
// totemId to 0 for heroes.
const FormationUI::Item* FormationUI::getShenMingTotemNode() const {
  for (const auto& i : items)
    if (i.guid && i.totemId == 80201) return &i;
  return nullptr;
}

}  // namespace game
