/*
 * Runs the equipment window and the suit tip window. Touch handlers write the player's choice into
 * the shared EquipmentData (suit type, suit level, slot, gem slot and a mode number) and then call
 * updateData, which redraws from that model, so drawing code takes no arguments from the handlers.
 * The mode selectStrengType picks the right side: 1 is strengthening, 2 is gems, other values show
 * the suit totals. Changes to equipment go out as commands, and the listeners added in onShow
 * redraw the window when user data events arrive. The tip window reuses the same tile, totals and
 * set helpers, but reads the tips type and level instead of the selection.
 */
#include "game/equip/view/EquipmentUI.h"

#include "game/equip/view/EquipmentMadeUI.h"
#include "game/equip/view/EquipmentMosaicUI.h"

#include <fmt/format.h>

#include "core/Clock.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "display/UIMgr.h"
#include "game/equip/EquipmentData.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace E = core::EventType;
using TouchArgs = display::TouchArgs;

EquipmentData& model() { return equipmentData(); }

// Looks up a child by dotted path and passes a null parent through as null. The helpers below also
// ignore null nodes, so nested calls such as setText(part(part(a, "b"), "c"), s) need no checks
// when a layout lacks a part.
engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
void showNode(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
// Tries a plain text node first, then an atlas text node. A node of another kind, or null, is left
// alone without an error.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
  else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) a->setString(text);
}
// Reads plain text nodes alone; an atlas text node gives an empty string here, although setText
// can write to one.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string();
}
void setImage(const engine::NodePtr& n, const std::string& file) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(file);
}
void colour(const engine::NodePtr& n, engine::Color3B c) {
  if (n) n->setColor(c);
}
void setTouch(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
// The selected look of a tab: disabled and dimmed.
void selectLook(const engine::NodePtr& n, bool selected) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) {
    w->setEnabled(!selected);
    w->setBright(!selected);
  }
}
void save(const std::string& text) { manager::actionMgr().save("UI", "[EquipmentUI] " + text); }

std::string pieceName(std::uint32_t level, std::uint32_t type, std::uint32_t slot) {
  return "T" + std::to_string(level) + EquipmentData::getEquipTypeName(type) + EquipmentData::getEquipmentSubclassName(slot);
}
// Frame pictures are numbered 1 to 5, and a quality outside that range falls back to 1. Quality 5
// gives equipment_bg_item_5.png, while 0 or 9 gives equipment_bg_item_1.png.
std::string frameOf(int quality) {
  return EquipmentUI::kFolder + "equipment_bg_item_" + std::to_string(quality < 1 || quality > 5 ? 1 : quality) + ".png";
}

// A tile of a suit: the worn piece, or the empty look.
void drawTile(const engine::NodePtr& tile, const std::optional<trans::SUserItem>& piece, std::uint32_t type,
              std::uint32_t level, std::uint32_t slot) {
  // Tiles are reused when another suit is chosen, so the empty look has to overwrite icon, name
  // and frame. Returning without that would leave the previous suit's piece on show.
  if (!piece) {
    setImage(part(tile, "icon"), EquipmentUI::kFolder + "equipment_equip_no.png");
    setText(part(tile, "text_name"), "");
    setImage(tile, frameOf(1));
    return;
  }
  ItemData::setItemUlr(part(tile, "icon"), piece->item_id);
  const int q = EquipmentData::qualityIndex(*piece);
  setText(part(tile, "text_name"), pieceName(level, type, slot));
  colour(part(tile, "text_name"), ItemData::getItemColor(q, 1));
  setImage(tile, frameOf(q));
}

// The totals rows and the set lines of a suit panel (the info panel, the suit tip).
void drawTotals(const engine::NodePtr& all, const engine::NodePtr& suit, const EquipmentData::Totals& totals) {
  const auto rows = EquipmentData::ordered(totals);
  engine::NodePtr last;
  for (int i = 1; i <= EquipmentUI::kRows; ++i) {
    auto row = part(all, "info_" + std::to_string(i));
    const bool on = i <= static_cast<int>(rows.size());
    showNode(row, on);
    // Rows beyond the list are hidden but not cleared. This check must stay ahead of rows[i - 1],
    // which would otherwise read past the end.
    if (!on) continue;
    setText(row, rows[i - 1].first + ":");
    setText(part(row, "value"), std::to_string(rows[i - 1].second));
    last = row;
  }
  // The set lines stand under the last filled row, or at the top without pieces.
  if (suit && all) {
    // The suit panel is placed by its bottom edge, hence the subtracted height. With all at y 100
    // and 200 high, suit 80 high and the last row at y 150 inside all, the line is 100 + 150 - 20
    // = 230 and suit goes to 150. Without rows the line is 300 and suit goes to 220.
    const double top = all->getPositionY() + all->getContentSize().height;
    const double y = last ? all->getPositionY() + last->getPositionY() - 20 : top;
    suit->setPositionY(y - suit->getContentSize().height);
  }
}

// Fills the four set lines, one for each colour in kColours. The flag other goes straight to the
// count, and lets the tip window ask for its own pieces. labels[0] is not used, because the first
// line's label is built from the level.
void drawSets(const engine::NodePtr& suitPanel, const std::array<std::string, 4>& labels, std::uint32_t type,
              std::uint32_t level, bool other, engine::Color3B done, engine::Color3B dim) {
  // The order must match the layout lines sets_1 to sets_4 and the labels array, since one index
  // drives all three.
  static constexpr std::uint32_t kColours[] = {c::kCoinEquipWhite, c::kCoinEquipGreen, c::kCoinEquipBlue,
                                               c::kCoinEquipPurple};
  for (int i = 0; i < 4; ++i) {
    auto line = part(suitPanel, "sets_" + std::to_string(i + 1));
    const int count = model().getEquipmentCountForQuality(type, level, kColours[i], other);
    // For level 3 this gives "T3套装(  /6):". The gap before the slash stays blank because the count
    // is written to a separate node, text_count.
    const std::string label = i == 0 ? "T" + std::to_string(level) + "套装(  /6):" : labels[i];
    std::string bonus;
    // The bonus text comes from the first odds entry of the suit row. It stays empty when the row
    // is missing, has no odds, or names an odd that has no description.
    if (auto row = EquipmentData::getEquipSuit(level, kColours[i], type); row && !row->odds.empty())
      if (auto odd = server::findOdd(row->odds.front().first, row->odds.front().second))
        bonus = odd->description.value_or("");
    setText(part(line, "text_info"), label + bonus);
    setText(part(line, "text_count"), std::to_string(count));
    // A line takes the done colour once the count reaches kSlots; with fewer pieces it is dimmed,
    // though its bonus text can still be read.
    const engine::Color3B look = count >= EquipmentData::kSlots ? done : dim;
    colour(part(line, "text_info"), look);
    colour(part(line, "text_count"), look);
  }
}

// Calls a window method from a delayed or touch callback. If the window is gone or is not a W,
// nothing happens; otherwise the locked pointer keeps it alive until the method returns.
template <class W>
void onWindow(const std::weak_ptr<engine::Node>& weak, void (W::*fn)()) {
  if (auto self = std::dynamic_pointer_cast<W>(weak.lock())) (self.get()->*fn)();
}

}  // namespace

// --- EquipmentUI: opening and closing ---------------------------------------------------

void EquipmentUI::ctor() {
  sceneName = "common";
  bg = field("bg");
  button_user = field("button_user");
  ico_useing = field("ico_useing");
  text_info = field("text_info");
  // The callbacks capture a weak pointer, so a registered handler does not keep the window alive
  // and has to lock it before use.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (int i = 0; i < 4; ++i) {
    button_type[i] = field("button_type_" + std::to_string(i + 1));
    button_level[i] = field("button_level_" + std::to_string(i + 1));
    // Remembers the layout position before anything moves the tab. updateLeft starts from this
    // point on each redraw; starting from the current position would push the tab further each
    // time.
    if (button_level[i]) levelHome_[i] = button_level[i]->getPosition();
    for (auto* tab : {&button_type[i], &button_level[i]}) {
      if (!*tab) continue;
      auto red = engine::ui::ImageView::create("image/ui/Common/red_point.png");
      // The dot sits 8 units inside the top right corner: on a tab of 120 by 50 it goes to (112,
      // 42). It stays hidden until updateLeft has checked the tab.
      red->setPosition({(*tab)->getContentSize().width - 8, (*tab)->getContentSize().height - 8});
      red->setVisible(false);
      (*tab)->addChild(red, 10);
      (tab == &button_type[i] ? typeReds_ : levelReds_)[i] = red;
    }
    display::UIMgr::addTouchEnded(button_type[i], [weak, i](const TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock())) self->onTypeButtonTouch(self->button_type[i]);
    });
    display::UIMgr::addTouchEnded(button_level[i], [weak, i](const TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock())) self->onLevelButtonTouch(self->button_level[i]);
    });
  }
  // A starting look for the time before the first draw, which comes a frame after onShow.
  // updateLeft then sets the tabs from the model.
  selectLook(button_type[0], true);
  selectLook(button_level[0], true);
  for (int i = 0; i < 6; ++i) {
    item[i] = field("item_" + std::to_string(i + 1));
    if (!item[i]) continue;
    setTouch(item[i], true);
    badges_[i] = ui::getLayout(kNumberLayout);
    if (badges_[i]) {
      badges_[i]->setPosition({item[i]->getContentSize().width - 40, 8});
      item[i]->addChild(badges_[i], 5);
    }
    // An empty holder for the small gem marks. updateLeft clears and refills it, so nothing else
    // should be added to it.
    strips_[i] = engine::Node::create();
    strips_[i]->setPosition({12, 12});
    item[i]->addChild(strips_[i], 5);
    reds_[i] = engine::ui::ImageView::create("image/ui/Common/red_point.png");
    reds_[i]->setPosition({item[i]->getContentSize().width - 8, item[i]->getContentSize().height - 8});
    item[i]->addChild(reds_[i], 10);
    // A tile needs both touch events: the press starts the hold timer, and the release decides
    // whether it was a click.
    display::UIMgr::addTouchBegin(item[i], [weak, i](const TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock())) self->onSubclassButtonTouchBegin(self->item[i]);
    });
    display::UIMgr::addTouchEnded(item[i], [weak, i](const TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock())) self->onSubclassButtonTouchEnd(self->item[i]);
    });
  }
  display::UIMgr::addTouchBegin(button_user, [weak](const TouchArgs&) { onWindow(weak, &EquipmentUI::onButtonUserTouche); });
}

void EquipmentUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // One handler serves the five events below, and each of them leads to a full redraw, whatever
  // value the event carries.
  auto redraw = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    onWindow(weak, &EquipmentUI::updateData);
  });
  for (std::string_view name : {E::UserMergeReplace, E::UserEquipMerge, E::UserItemMerge, E::UserItemUpdate,
                           E::UserSoldierEquipExt})
    events_.emplace_back(name, redraw);
  core::eventMgr().addList(events_);
  // The two effect lists are only built here. setStrengListen and setMosaicListen register them
  // while a panel needs them, and the members keep the same list for the later removal.
  strengEvents_ = {{E::EquipIntensify, core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
                      if (auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock())) self->playStreng(v.intOr(0));
                    })}};
  mosaicEvents_ = {{E::EquipMosaic, core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
                      auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock());
                      // A value that is not a number is ignored. A negative one is raised to 0
                      // before the unsigned cast, and playMosaic then rejects 0; without the clamp
                      // -1 would wrap to a huge slot.
                      if (self && v.isNumber()) self->playMosaic(static_cast<std::uint32_t>(std::max<std::int64_t>(v.intOr(0), 0)));
                    })}};
  // The info panel and the first draw come a frame later, so the opening stays light.
  core::timerMgr().runNextFrame([weak] {
    auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock());
    if (!self) return;
    // The info panel must exist before updateData, because updateInfo stops early without it and
    // the totals would stay undrawn.
    self->buildInfo();
    const std::uint32_t inUse = EquipmentData::suitInUse(model().selectType);
    // Opens on the suit in use. A result outside 1 to kLevels, such as 0, selects level 1, so the
    // later draws get a level that has a tab.
    model().selectLevel = inUse >= 1 && inUse <= EquipmentData::kLevels ? inUse : 1;
    self->updateData();
  });
}

void EquipmentUI::onClose() {
  core::eventMgr().removeList(events_);
  events_.clear();
  // Goes through the setter rather than removeList, so the listening flag matches the event
  // manager when the window is shown again.
  setStrengListen(false);
  setMosaicListen(false);
  // The timer is keyed by this window, so it has to be stopped when the window closes in the
  // middle of a press.
  if (pressChecking) core::timerMgr().killPerFrame(this);
  pressChecking = false;
  // The mode and the chosen slot live in the shared model and outlast the window. Resetting them
  // makes the next opening start on the info panel.
  model().selectStrengType = 0;
  model().selectOtherSubclass = 0;
  if (auto* tips = core::Services::current().find<manager::TipsMgr>()) tips->hideTips();
}

// Detaches the four panels and clears their pointers. buildInfo and buildPanels test infoview and
// selectView, so clearing these is also what allows them to build again.
void EquipmentUI::dispose() {
  for (auto* panel : {&infoview, &selectView, &strengView, &mosaicView}) {
    if (*panel) (*panel)->removeFromParent();
    *panel = nullptr;
  }
}

void EquipmentUI::buildInfo() {
  if (infoview || !bg) return;
  infoview = ui::getLayout(kInfoLayout);
  if (!infoview) return;
  infoview->setPosition({430, 40});
  bg->addChild(infoview, 2);
  // The layout's own labels have to be read before the first drawSets, which writes label plus
  // bonus into the same nodes. Read later, they would already contain a bonus. Index 1 holds the
  // text of sets_2, and so on.
  for (int i = 1; i < 4; ++i) setLabels_[i] = textOf(part(infoview, "info_suit.sets_" + std::to_string(i + 1) + ".text_info"));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  display::UIMgr::addTouchBegin(part(infoview, "button_streng"),
                                [weak](const TouchArgs&) { onWindow(weak, &EquipmentUI::onButtonStrengTouche); });
  display::UIMgr::addTouchBegin(part(infoview, "button_mosaic"),
                                [weak](const TouchArgs&) { onWindow(weak, &EquipmentUI::onButtonMosaicTouche); });
}

void EquipmentUI::buildPanels() {
  // updateSelect calls this on each draw of the strengthen or gem side, so the panels are made on
  // first use and this check skips the later calls.
  if (!bg || selectView) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  selectView = ui::getLayout(kSelectLayout);
  strengView = ui::getLayout(kStrengLayout);
  mosaicView = ui::getLayout(kMosaicLayout);
  for (const auto& panel : {selectView, strengView, mosaicView}) {
    if (!panel) continue;
    panel->setPosition({430, 40});
    panel->setVisible(false);
    // The strengthen and gem panels lie one layer above the selection panel, which stays visible
    // behind them as their background.
    bg->addChild(panel, panel == selectView ? 2 : 3);
  }
  display::UIMgr::addTouchBegin(part(selectView, "button_back"),
                                [weak](const TouchArgs&) { onWindow(weak, &EquipmentUI::onButtonBackTouche); });
  display::UIMgr::addTouchBegin(part(strengView, "left_button"),
                                [weak](const TouchArgs&) { onWindow(weak, &EquipmentUI::onButtonStrengLeftTouche); });
  display::UIMgr::addTouchBegin(part(strengView, "right_button"),
                                [weak](const TouchArgs&) { onWindow(weak, &EquipmentUI::onButtonStrengRightTouche); });
  // Makes an item cell for a panel. With no panel or no node the cell is returned unattached, so
  // users of the result still have to check it. The count and the delete button are hidden because
  // these cells show a single item.
  auto cell = [](const engine::NodePtr& panel, engine::Vec2 at) {
    BagItemPtr b = BagItem::create();
    if (!b || !b->node || !panel) return b;
    b->node->setPosition(at);
    panel->addChild(b->node, 4);
    showNode(b->item_num, false);
    showNode(b->btn_item_delect, false);
    return b;
  };
  left_item = cell(strengView, {80, 300});
  right_item = cell(strengView, {380, 300});
  // The text is created even without strengView, so updateStreng can write to it in either case;
  // it is attached only when the panel exists.
  holdBox = engine::ui::Text::create("", "", 20);
  if (strengView) {
    holdBox->setPosition({240, 40});
    strengView->addChild(holdBox, 4);
  }
  mosaic_item = cell(mosaicView, {230, 330});
  for (std::uint32_t j = 1; j <= 4; ++j) {
    // Gem slots are counted from 1 and the arrays from 0. The cells stand 110 apart, at x 60, 170,
    // 280 and 390.
    BagItemPtr g = cell(mosaicView, {60.0 + 110.0 * (j - 1), 120});
    gem_item[j - 1] = g;
    if (!g || !g->node) continue;
    GemMarks& m = gemMarks[j - 1];
    m.plus = engine::ui::ImageView::create(kFolder + "equipment_mosaic_add.png");
    m.up = engine::ui::Button::create(kFolder + "equipment_mosaic_up.png");
    m.del = engine::ui::Button::create(kFolder + "equipment_mosaic_del.png");
    m.level = engine::ui::Text::create("", "", 18);
    m.lockNum = engine::ui::Text::create(std::to_string(j), "", 20);
    m.lock = engine::ui::ImageView::create(kFolder + "equipment_mosaic_lock.png");
    // The positions pair up by index with the marks in the loop below, so both lists must keep the
    // same order: plus, up, del, level, lockNum, lock.
    const engine::Vec2 spots[] = {{48, 48}, {84, 84}, {84, 12}, {14, 12}, {48, 60}, {48, 36}};
    int k = 0;
    for (const auto& mark : {m.plus, m.up, m.del, m.level, m.lockNum, m.lock}) {
      mark->setPosition(spots[k++]);
      g->node->addChild(mark, 6);
    }
    setTouch(g->node, true);
    // The cell and its two buttons have separate handlers. j is captured by value, so each
    // callback keeps its own gem slot after the loop has moved on.
    display::UIMgr::addTouchBegin(g->node, [weak, j](const TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock())) self->onMosaicItemTouche(j);
    });
    display::UIMgr::addTouchBegin(m.up, [weak, j](const TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock())) self->onMosaicItemUpTouche(j);
    });
    display::UIMgr::addTouchBegin(m.del, [weak, j](const TouchArgs&) {
      if (auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock())) self->onMosaicItemBtnTouche(j);
    });
  }
}

// --- handlers ---------------------------------------------------------------------------

int EquipmentUI::tileIndex(const engine::NodePtr& tile) const {
  for (int i = 0; i < 6; ++i)
    if (tile && item[i] == tile) return i + 1;
  return 0;
}

void EquipmentUI::onTypeButtonTouch(const engine::NodePtr& tab) {
  for (int i = 0; i < 4; ++i) {
    if (tab && tab == button_type[i]) {
      // Types run against the tab order: index 0 gives type 4 and index 3 gives type 1. updateLeft
      // uses the same 4 - i, and the two must change together.
      model().selectType = static_cast<std::uint32_t>(4 - i);  // tab 1 is plate
      save("click [button_type_" + std::to_string(model().selectType) + "]");
      updateData();
    }
  }
}

void EquipmentUI::onLevelButtonTouch(const engine::NodePtr& tab) {
  for (int i = 0; i < 4; ++i) {
    if (tab && tab == button_level[i]) {
      model().selectLevel = static_cast<std::uint32_t>(i + 1);
      save("click [button_level_" + std::to_string(i + 1) + "]");
      updateData();
    }
  }
}

void EquipmentUI::onSubclassButtonTouchBegin(const engine::NodePtr& tile) {
  const int slot = tileIndex(tile);
  if (slot == 0) return;
  // The slot is stored on touch down because both outcomes of the press, the tip in checkPress and
  // the click in onItemClicked, read it from the model.
  model().selectSubclass = static_cast<std::uint32_t>(slot);
  save("down [item_" + std::to_string(slot) + "]");
  beginTime = core::use<core::DeviceClock>().timeMsec();
  beginItem = tile;
  pressChecking = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Runs checkPress on each frame until the hold time is over or the finger lifts; both ends stop
  // the timer under the same key.
  core::timerMgr().callPerFrame(this, [weak](double) { onWindow(weak, &EquipmentUI::checkPress); });
}

void EquipmentUI::checkPress() {
  // The setting is in seconds and the clock in milliseconds, so 0.5 would become 500.
  const auto delay = static_cast<std::int64_t>(core::Config::TIPS_DELAY_TIME * 1000);
  if (core::use<core::DeviceClock>().timeMsec() - beginTime < delay) return;
  // The timer is stopped before the tip is shown, otherwise the tip would be requested again on
  // every later frame.
  core::timerMgr().killPerFrame(this);
  pressChecking = false;
  auto& m = model();
  const std::uint32_t slot = m.selectSubclass;
  if (slot < 1 || slot > 6) return;
  EquipmentData::showEquipmentTips(item[slot - 1], m.getEquipmentForCondition(m.selectType, m.selectLevel, slot));
}

void EquipmentUI::onSubclassButtonTouchEnd(const engine::NodePtr& tile) {
  const int slot = tileIndex(tile);
  if (pressChecking) core::timerMgr().killPerFrame(this);
  pressChecking = false;
  if (slot) save("up [item_" + std::to_string(slot) + "]");
  const auto delay = static_cast<std::int64_t>(core::Config::TIPS_DELAY_TIME * 1000);
  // Counts as a click only if the release is on the tile where the press began and comes before
  // the hold time. checkPress uses the same limit, so a long press that brought up the tip does
  // not also click.
  if (tile && tile == beginItem && core::use<core::DeviceClock>().timeMsec() - beginTime < delay) onItemClicked(tile);
}

void EquipmentUI::onItemClicked(const engine::NodePtr&) {
  auto& m = model();
  // Outside the two work modes a click leads to making equipment, and does nothing below
  // kMadeLevel. In mode 1 or 2 the same click picks the slot to work on instead.
  if (m.selectStrengType == 0) {
    if (EquipmentData::teamLevel() >= EquipmentData::kMadeLevel) m.MadeEquipment();
    return;
  }
  m.selectOtherSubclass = m.selectSubclass;
  updateData();
}

void EquipmentUI::onButtonUserTouche() {
  save("click [button_user]");
  EquipmentData::selectSuit(model().selectType, model().selectLevel);
}

void EquipmentUI::onButtonStrengTouche() {
  save("click [infoview.button_streng]");
  model().selectStrengType = 1;
  // Slot 0 means nothing is picked yet, so the panel first shows its prompt. Keeping the old slot
  // would jump straight to a piece chosen in the other mode.
  model().selectOtherSubclass = 0;
  updateData();
}

void EquipmentUI::onButtonMosaicTouche() {
  save("click [infoview.button_mosaic]");
  // The level check comes before any change to the model, so a refused tap leaves the current
  // panel as it was.
  if (EquipmentData::teamLevel() < EquipmentData::kMosaicLevel) {
    manager::floatingTips().showError(kNoMosaic);
    return;
  }
  model().selectStrengType = 2;
  model().selectOtherSubclass = 0;
  updateData();
}

void EquipmentUI::onButtonBackTouche() {
  save("click [selectView.button_back]");
  model().selectStrengType = 0;
  model().selectOtherSubclass = 0;
  updateData();
}

// Checks the request locally and then sends the command for one step or up to five. A missing
// piece, a slot at its cap or too few coins ends it early, and in these cases nothing is saved to
// the action log.
void EquipmentUI::strengthen(bool five) {
  auto& m = model();
  const std::uint32_t type = m.selectType, slot = m.selectOtherSubclass;
  if (!m.getEquipmentForCondition(type, m.selectLevel, slot)) return;
  std::int64_t times = five ? 5 : 1;
  // The cap and the cost depend on the slot's record. Without one both checks are skipped, and the
  // command carries the plain 1 or 5.
  if (const auto* record = EquipmentData::getEquipmentSubclassData(type, slot)) {
    // The cap is twice the team level, so level 30 allows 60. updateStreng works out the same
    // value for display and for its buttons, so the rule has to be changed in both places.
    const std::int64_t cap = std::int64_t{EquipmentData::teamLevel()} * 2;
    const std::int64_t cur = record->level;
    if (cur >= cap) {
      manager::floatingTips().showError(kFullLevel);
      return;
    }
    // Shortens the last batch to end exactly on the cap: at 57 of 60 it sends 3. At 55 the sum is
    // 60, which is not above the cap, so 5 stays.
    if (five && cur + 5 > cap) times = cap - cur;
    if (auto row = server::findIntensify(slot, static_cast<double>(cur)); row && row->cost) {
      // A batch is priced over the shortened number of steps, a single step by the current level's
      // row. Using the row for a batch would check the price of one step only.
      const std::int64_t need = five ? EquipmentData::getEquipmentIntensifyVal(slot, cur, times, cap)
                                     : static_cast<std::int64_t>(row->cost->val);
      // A true answer means the player lacks the coin, so the tap ends here without a command.
      if (coinData().checkLackCoin(static_cast<std::uint32_t>(row->cost->cate), need,
                                   static_cast<std::uint32_t>(row->cost->objid)))
        return;
    }
  }
  save(five ? "click [strengView.right_button]" : "click [strengView.left_button]");
  // The arguments are read by position: steps, type, slot.
  core::command().run("equip intensify", {core::Value(times), core::Value(std::int64_t{type}), core::Value(std::int64_t{slot})});
}

void EquipmentUI::onButtonStrengLeftTouche() { strengthen(false); }
void EquipmentUI::onButtonStrengRightTouche() { strengthen(true); }

void EquipmentUI::onMosaicItemTouche(std::uint32_t gemSlot) {
  save("click [mosaicView.item]");
  auto& m = model();
  m.selectStoneIndex = gemSlot;
  // The picker opens only for a slot that is open and empty. A filled slot is handled by its own
  // up and delete buttons, and a locked one does nothing beyond recording the index.
  if (EquipmentData::isStoneSlotOpen(EquipmentData::teamLevel(), gemSlot) &&
      EquipmentData::stoneAt(m.selectType, m.selectOtherSubclass, gemSlot) == 0)
    core::command().run("ui show", {core::Value("EquipmentMosaicSelect"), core::Value(std::int64_t{manager::MODEL})});
}

void EquipmentUI::onMosaicItemUpTouche(std::uint32_t gemSlot) {
  save("click [mosaicView.item_btn]");
  // The gem slot is stored before the window is asked for, so the model already names the right
  // slot when it opens.
  model().selectStoneIndex = gemSlot;
  core::command().run("ui show", {core::Value("EquipmentMosaicUp"), core::Value(std::int64_t{manager::MODEL})});
}

void EquipmentUI::onMosaicItemBtnTouche(std::uint32_t gemSlot) {
  save("click [mosaicView.item_delect]");
  auto& m = model();
  m.selectStoneIndex = gemSlot;
  // Removal uses the general stone command with kObjectDel as its action, followed by type,
  // equipment slot and gem slot in that order.
  core::command().run("equip stone", {core::Value(std::int64_t{c::kObjectDel}), core::Value(std::int64_t{m.selectType}),
                                      core::Value(std::int64_t{m.selectOtherSubclass}), core::Value(std::int64_t{gemSlot})});
}

// --- drawing ----------------------------------------------------------------------------

void EquipmentUI::updateData() {
  updateLeft();
  updateRight();
}

void EquipmentUI::updateLeft() {
  auto& m = model();
  const std::uint32_t type = m.selectType, level = m.selectLevel;
  const std::uint32_t inUse = EquipmentData::suitInUse(type);
  const std::uint32_t team = EquipmentData::teamLevel();
  for (int i = 0; i < 4; ++i) {
    const auto tabType = static_cast<std::uint32_t>(4 - i);
    const auto tabLevel = static_cast<std::uint32_t>(i + 1);
    selectLook(button_type[i], tabType == type);
    selectLook(button_level[i], tabLevel == level);
    showNode(typeReds_[i], EquipmentData::CheckSolderEquipTempForType(tabType));
    showNode(levelReds_[i], EquipmentData::CheckSolderEquipTempForLevel(tabLevel));
    showNode(part(button_level[i], "icon"), tabLevel == inUse);
    // The chosen tab sits lower and further right, the ones after it further right.
    if (button_level[i]) {
      // Offsets start from the home position. With level 2 chosen, tab 1 stays put, tab 2 moves by
      // (10, -6), and tabs 3 and 4 move right by 20.
      engine::Vec2 p = levelHome_[i];
      if (tabLevel == level) {
        p.x += 10;
        p.y -= 6;
      } else if (tabLevel > level) {
        p.x += 20;
      }
      button_level[i]->setPosition(p);
    }
  }
  for (std::uint32_t slot = 1; slot <= 6; ++slot) {
    const auto& tile = item[slot - 1];
    if (!tile) continue;
    showNode(reds_[slot - 1], EquipmentData::checkSoldierEquipTemp(type, level, slot));
    const auto piece = m.getEquipmentForCondition(type, level, slot);
    drawTile(tile, piece, type, level, slot);
    // Strengthening is looked up by type and slot, not by piece, so it can be above 0 while the
    // tile is empty. That is why the badge text also asks for a piece; level 12 reads "/12".
    const std::uint32_t streng = EquipmentData::intensifyLevel(type, slot);
    setText(part(badges_[slot - 1], "number"), piece && streng > 0 ? fmt::format("/{}", streng) : "");
    if (auto& strip = strips_[slot - 1]) {
      // The marks are made anew on each draw. Without this clearing they would pile up and gems of
      // the former suit would remain.
      strip->removeAllChildren();
      for (std::uint32_t j = 1; piece && j <= EquipmentData::kStoneSlots; ++j) {
        // Stops at the first closed gem slot, which relies on the slots opening in order; an open
        // slot after a closed one would not be drawn.
        if (!EquipmentData::isStoneSlotOpen(team, j)) break;
        auto mark = engine::ui::ImageView::create(kFolder + "equipment_stone_empty.png");
        // The mark starts as the empty picture and takes the gem's icon only if a gem is set, so
        // an open slot without a gem still shows.
        if (const std::uint32_t gem = EquipmentData::stoneAt(type, slot, j)) ItemData::setItemUlr(mark, gem);
        mark->setScale(0.25);
        mark->setPosition({18.0 * (j - 1), 0});
        strip->addChild(mark);
      }
    }
  }
  setText(text_info, "点击装备可更换");
}

void EquipmentUI::updateRight() {
  switch (model().selectStrengType) {
    case 1:
      updateStreng();
      break;
    case 2:
      updateMosaic();
      break;
    default:
      updateInfo();
  }
}

void EquipmentUI::updateInfo() {
  // This clean-up stands before the infoview check, so the other panels are hidden and the effect
  // listeners stopped even if an event redraws the window before buildInfo has run.
  showNode(selectView, false);
  showNode(strengView, false);
  showNode(mosaicView, false);
  setStrengListen(false);
  setMosaicListen(false);
  if (!infoview) return;
  showNode(infoview, true);
  auto& m = model();
  const std::uint32_t type = m.selectType, level = m.selectLevel;
  auto all = part(infoview, "info_all");
  setText(part(all, "info.value"), "T" + std::to_string(level));
  drawTotals(all, part(infoview, "info_suit"), m.getEquipmentAllInfo(type, level));
  setText(part(infoview, "title_score_num"), std::to_string(EquipmentData::getEquipmentScoreForSuit(type, level)));
  drawSets(part(infoview, "info_suit"), setLabels_, type, level, false, kSetDone, kSetDim);
  const bool empty = EquipmentData::getEquipmentListForSuit(type, level).empty();
  showNode(part(infoview, "info_no"), empty);
  showNode(part(all, "info"), !empty);
  // The badge and the use button exclude each other: a suit already in use shows the badge and
  // offers no button.
  if (EquipmentData::suitInUse(type) == level) {
    showNode(button_user, false);
    showNode(ico_useing, true);
  } else {
    showNode(ico_useing, false);
    auto white = EquipmentData::getEquipSuit(level, c::kCoinEquipWhite, type);
    // The level limit is taken from the white row of the suit. If the row or its limit is missing,
    // it counts as 0 and the team level does not hold the button back.
    const double limit = white ? white->limit_level.value_or(0) : 0;
    showNode(button_user, limit <= EquipmentData::teamLevel() && EquipmentData::checkSelectSuit(type, level));
  }
}

void EquipmentUI::updateSelect() {
  // Shared first step of updateStreng and updateMosaic. It must run before they touch their
  // panels, because the panels are created here on first use.
  buildPanels();
  showNode(infoview, false);
  showNode(button_user, false);
  showNode(ico_useing, false);
  showNode(selectView, true);
  const bool chosen = model().selectOtherSubclass != 0;
  const bool streng = model().selectStrengType == 1;
  // The background depends on whether a slot is picked, while the prompt and title further down
  // depend on the mode and appear only until a slot is picked.
  setImage(part(selectView, "bg"), kFolder + (chosen ? "equipment_streng_up_bg.jpg" : "equipment_streng_bg.jpg"));
  showNode(part(selectView, "info"), !chosen);
  showNode(part(selectView, "title"), !chosen);
  if (!chosen) {
    setImage(part(selectView, "info"), kFolder + (streng ? "equipment_streng_info.png" : "equipment_mosaic_info.png"));
    setImage(part(selectView, "title"), kFolder + (streng ? "equipment_streng_title.png" : "equipment_mosaic_title.png"));
  }
}

void EquipmentUI::updateStreng() {
  updateSelect();
  showNode(mosaicView, false);
  setMosaicListen(false);
  auto& m = model();
  const std::uint32_t type = m.selectType, slot = m.selectOtherSubclass;
  if (slot == 0) {
    showNode(strengView, false);
    setStrengListen(false);
    return;
  }
  // Redraws repeat this call, which is harmless because the setter ignores a state it already has.
  setStrengListen(true);
  const auto piece = m.getEquipmentForCondition(type, m.selectLevel, slot);
  if (!piece || !strengView) {
    showNode(strengView, false);
    return;
  }
  showNode(strengView, true);
  const std::int64_t cap = std::int64_t{EquipmentData::teamLevel()} * 2;
  const auto* record = EquipmentData::getEquipmentSubclassData(type, slot);
  const std::int64_t cur = record ? record->level : 0;
  // The right side previews the next level, held at the cap: 12 of 60 shows 13, and 60 of 60 shows
  // 60 again. A slot without a record counts as level 0 and previews 1.
  const std::int64_t next = record ? std::min(cur + 1, cap) : 1;
  for (const auto& cell : {left_item, right_item}) {
    if (!cell) continue;
    cell->setItemIcon(piece->item_id);
    showNode(cell->item_quality, false);
  }
  // At the cap both buttons stop taking touches; strengthen repeats the check on its own.
  for (const char* b : {"left_button", "right_button"}) setTouch(part(strengView, b), cur < cap);
  setText(part(strengView, "left_value"), fmt::format("{}/{}", cur, cap));
  setText(part(strengView, "right_value"), fmt::format("{}/{}", next, cap));
  server::ItemPtr row = server::findItem(piece->item_id);
  // Fills up to three attribute rows of one side, whose name forms the node path, such as
  // left_info_1. Without an intensify row the piece's plain attributes are listed; without an item
  // row the list is empty and the three rows are hidden.
  auto rows = [&](const char* side, const server::IntensifyPtr& streng) {
    EquipmentData::Totals totals;
    if (row && streng) EquipmentData::getEquipmentMainAttrInfo(*piece, *row, totals, &streng->attrs);
    else if (row) EquipmentData::getEquipmentMainAttrInfo(*piece, *row, totals);
    const auto list = EquipmentData::ordered(totals);
    for (int i = 1; i <= 3; ++i) {
      auto r = part(strengView, fmt::format("{}_info_{}", side, i));
      const bool on = i <= static_cast<int>(list.size());
      showNode(r, on);
      if (!on) continue;
      setText(r, list[i - 1].first + ":");
      setText(part(r, "value"), std::to_string(list[i - 1].second));
    }
  };
  auto curRow = server::findIntensify(slot, static_cast<double>(cur));
  auto nextRow = server::findIntensify(slot, static_cast<double>(next));
  rows("left", curRow);
  // The left side is drawn in any case, but the preview and the prices need both level rows. If
  // either is missing, the right rows are hidden so that no earlier preview stays on screen.
  if (curRow && nextRow) {
    rows("right", nextRow);
    if (curRow->cost) {
      const auto stone = static_cast<std::uint32_t>(curRow->cost->objid);
      for (const char* b : {"left_button.icon", "right_button.icon"}) ItemData::setItemUlr(part(strengView, b), stone);
      setText(part(strengView, "left_button.value"), std::to_string(static_cast<std::int64_t>(curRow->cost->val)));
      // The price for five steps is given the cap as well as the current level, as in strengthen.
      setText(part(strengView, "right_button.value"),
              std::to_string(EquipmentData::getEquipmentIntensifyVal(slot, cur, 5, cap)));
      setText(holdBox, std::to_string(ItemData::getItemCount(stone)));
    }
  } else {
    for (int i = 1; i <= 3; ++i) showNode(part(strengView, fmt::format("right_info_{}", i)), false);
  }
}

void EquipmentUI::updateMosaic() {
  updateSelect();
  showNode(strengView, false);
  setStrengListen(false);
  auto& m = model();
  const std::uint32_t type = m.selectType, slot = m.selectOtherSubclass;
  // Slot 0 skips the lookup and counts as no piece, so one branch below covers both an unpicked
  // slot and an empty one.
  const auto piece = slot ? m.getEquipmentForCondition(type, m.selectLevel, slot) : std::nullopt;
  if (!piece || !mosaicView) {
    showNode(mosaicView, false);
    setMosaicListen(false);
    return;
  }
  setMosaicListen(true);
  showNode(mosaicView, true);
  setText(part(mosaicView, "text_val"), EquipmentData::getEquipmentSubclassMosaicName(slot) + "宝石");
  if (mosaic_item) {
    mosaic_item->setItemIcon(piece->item_id);
    setImage(mosaic_item->item_quality, ItemData::getItemBgUrl(EquipmentData::qualityIndex(*piece)));
  }
  const std::uint32_t team = EquipmentData::teamLevel();
  for (std::uint32_t j = 1; j <= 4; ++j) {
    const auto& cell = gem_item[j - 1];
    if (!cell) continue;
    const GemMarks& marks = gemMarks[j - 1];
    const std::uint32_t gem = EquipmentData::stoneAt(type, slot, j);
    const bool open = EquipmentData::isStoneSlotOpen(team, j);
    if (gem) {
      cell->setItemIcon(gem);
      server::ItemPtr row = server::findItem(gem);
      // A gem whose item row is missing is drawn with quality 1 and level 0 rather than being
      // skipped.
      const int q = static_cast<int>(row ? row->quality.value_or(1) : 1);
      setImage(cell->item_quality, ItemData::getItemBgUrl(q));
      setText(marks.level, std::to_string(static_cast<int>(row ? row->level.value_or(0) : 0)));
    } else {
      setImage(cell->item_quality, ItemData::getItemBgUrl(1));
      showNode(cell->item_icon, false);
      setText(marks.level, "");
    }
    // A cell has three looks: a gem shows delete and perhaps up, an open empty slot shows the
    // plus, and a closed empty slot shows the lock with its number. Each test includes gem, so a
    // set gem hides the lock even if the slot is not open.
    showNode(marks.plus, !gem && open);
    showNode(marks.lockNum, !gem && !open);
    showNode(marks.lock, !gem && !open);
    showNode(marks.del, gem != 0);
    showNode(marks.up, gem != 0 && EquipmentData::checkMosaicUp(gem));
    setTouch(cell->node, true);
  }
}

// --- effects ----------------------------------------------------------------------------

void EquipmentUI::setStrengListen(bool on) {
  // Redraws call this again and again with the same value. Without the check the list would be
  // added repeatedly, and one event would reach the handler several times.
  if (on == strengListening_) return;
  strengListening_ = on;
  if (on) core::eventMgr().addList(strengEvents_);
  else core::eventMgr().removeList(strengEvents_);
}

void EquipmentUI::setMosaicListen(bool on) {
  if (on == mosaicListening_) return;
  mosaicListening_ = on;
  if (on) core::eventMgr().addList(mosaicEvents_);
  else core::eventMgr().removeList(mosaicEvents_);
}

void EquipmentUI::playStreng(std::int64_t times) {
  if (!left_item || !left_item->node) return;
  // A single step uses effect1 and a larger batch effect2, so one of each kind can run side by
  // side. The reference lets the check and the assignment below work on the chosen member.
  engine::NodePtr& slot = times == 1 ? effect1 : effect2;
  if (slot) return;  // one of a kind at a time
  std::weak_ptr<engine::Node> weak = weak_from_this();
  const bool one = times == 1;
  slot = display::ArmatureSprite::addArmatureEx(
      kEffectFolder, one ? "zbqhgxo-tx-01" : "zbqhgxf-tx-01", kOwner, left_item->node, 50, 50,
      [weak, one](display::ArmatureSprite& a) {
        a.removeFromParent();
        // Clearing the member when the animation ends is what allows the next one; otherwise the
        // check above would block this kind until the window is rebuilt.
        if (auto self = std::dynamic_pointer_cast<EquipmentUI>(weak.lock())) (one ? self->effect1 : self->effect2) = nullptr;
      },
      10, 1);
}

void EquipmentUI::playMosaic(std::uint32_t gemSlot) {
  // Must come before the subtraction: 0 is unsigned and would wrap around, and 5 would read past
  // the four cells.
  if (gemSlot < 1 || gemSlot > 4) return;
  const auto& cell = gem_item[gemSlot - 1];
  if (!cell || !cell->item_icon) return;
  // Unlike the strengthen effects, a new gem effect replaces a running one, so the old pair is
  // detached before the new pair starts, possibly on another cell.
  for (auto* old : {&effect3, &effect4}) {
    if (*old) (*old)->removeFromParent();
    *old = nullptr;
  }
  auto done = [](display::ArmatureSprite& a) { a.removeFromParent(); };
  effect3 = display::ArmatureSprite::addArmatureEx(kEffectFolder, "bsbgx-tx-01", kOwner, cell->item_icon, 0, 0, done, 10, 1);
  effect4 = display::ArmatureSprite::addArmatureEx(kEffectFolder, "bssg-tx-01", kOwner, cell->item_icon, 0, 0, done, 10, 1);
  // The icon starts at double size and shrinks back to 1, which makes the new gem drop into place.
  // The end scale must stay 1, because the icon keeps it afterwards.
  cell->item_icon->setScale(2);
  cell->item_icon->runAction(engine::ScaleTo::create(0.05, 1));
}

// --- EquipmentTips ----------------------------------------------------------------------

void EquipmentTips::ctor() {
  // Read here, before updateData runs from onShow, since drawSets overwrites these nodes.
  for (int i = 1; i < 4; ++i) setLabels_[i] = textOf(field("info_suit.sets_" + std::to_string(i + 1) + ".text_info"));
  std::weak_ptr<engine::Node> weak = weak_from_this();
  display::UIMgr::addTouchEnded(field("btn_close"), [weak](const TouchArgs&) {
    if (auto self = std::dynamic_pointer_cast<EquipmentTips>(weak.lock())) self->close();
  });
}

void EquipmentTips::onShow() { updateData(); }

void EquipmentTips::updateData() {
  updateLeft();
  updateRight();
}

void EquipmentTips::updateLeft() {
  auto& m = model();
  // The tip has its own type and level in the model, so showing it does not disturb the selection
  // in the equipment window.
  const std::uint32_t type = m.getTipsType(), level = m.getTipsLevel();
  for (std::uint32_t slot = 1; slot <= 6; ++slot) {
    auto tile = field("item_" + std::to_string(slot));
    // The final true asks for the other set of pieces; the totals and set lines in updateRight
    // pass the same flag, so both sides describe one suit.
    if (tile) drawTile(tile, m.getEquipmentForCondition(type, level, slot, true), type, level, slot);
  }
}

void EquipmentTips::updateRight() {
  auto& m = model();
  const std::uint32_t type = m.getTipsType(), level = m.getTipsLevel();
  auto all = field("info_all");
  auto suit = field("info_suit");
  setText(field("info_all.info"), "T" + std::to_string(level) + EquipmentData::getEquipTypeName(type) + "套装");
  drawTotals(all, suit, m.getEquipmentAllInfo(type, level, true));
  drawSets(suit, setLabels_, type, level, true, kSetDone, kSetDim);
  bool any = false;
  // The loop ends at the first piece found. If the six slots are empty, the title written above is
  // hidden.
  for (std::uint32_t slot = 1; slot <= 6 && !any; ++slot) any = m.getEquipmentForCondition(type, level, slot, true).has_value();
  showNode(field("info_all.info"), any);
}

// Ties the three window classes to their names and layouts, with the same pop style, and hands
// over to registerMosaicWindows for the gem windows. A new window of this group belongs in this
// list.
void registerEquipWindows() {
  ui::createUIClass<EquipmentUI>(EquipmentUI::kName, EquipmentUI::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<EquipmentTips>(EquipmentTips::kName, EquipmentTips::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<EquipmentMadeUI>(EquipmentMadeUI::kName, EquipmentMadeUI::kLayout, ui::kPopSmallToBig);
  registerMosaicWindows();
}

}  // namespace game
