/*
 * Runs the crafting window, which shows the worn piece on the left and, on the right, either the
 * recipe with its materials or the newly made piece to keep or wear. A press on the craft button
 * sends the craft at once, or first matches and buys the missing materials on the market; each
 * reply event then carries the chain one step on. The flags isMade and madeMatch, the offers in
 * cargos and the craft button's enabled state hold the progress between replies. updateData
 * redraws everything from them and from the shared selection in EquipmentData.
 */
#include "game/equip/view/EquipmentMadeUI.h"

#include "core/Clock.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "display/UIMgr.h"
#include "game/equip/CraftRules.h"
#include "game/equip/EquipmentData.h"
#include "game/equip/equipq.h"
#include "game/equip/view/EquipViewKit.h"
#include "game/player/AlteractData.h"
#include "game/player/ItemData.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "server/tables/ShopTables.h"
#include "trans/Catalogue.h"
#include "trans/Registry.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace E = core::EventType;
using namespace equip_view;
using TouchArgs = display::TouchArgs;

EquipmentData& model() { return equipmentData(); }
void save(const std::string& what) { manager::actionMgr().save("UI", "[EquipmentMadeUI] click [" + what + "]"); }
void redText(const std::string& text) { manager::floatingTips().showError(text); }

// Wraps a window method as a callback that drops its arguments and holds the window weakly. A
// timer, touch or event that fires after the window is gone finds nothing to lock and does
// nothing.
template <class F>
auto onSelf(const std::weak_ptr<engine::Node>& weak, F fn) {
  return [weak, fn](auto&&...) {
    if (auto self = std::dynamic_pointer_cast<EquipmentMadeUI>(weak.lock())) fn(*self);
  };
}

// Turns a table number into an unsigned id or level: a missing, negative or too large value gives
// 0, and a fraction is cut off, so 20.7 gives 20. The range test comes first because converting an
// out-of-range double is undefined.
std::uint32_t whole(const server::Number& n) {
  const double v = n.value_or(0);
  return v >= 0 && v <= 4294967295.0 ? static_cast<std::uint32_t>(v) : 0;
}

std::optional<trans::SUserItem> worn() {
  auto& m = model();
  return m.getEquipmentForCondition(m.selectType, m.selectLevel, m.selectSubclass);
}
// The piece made for the selected slot that has not yet been kept or worn; its presence decides
// which right-hand view is drawn.
std::optional<trans::SUserItem> waiting() {
  auto& m = model();
  return EquipmentData::getSoldierEquipTemp(m.selectType, m.selectLevel, m.selectSubclass);
}

}  // namespace

// --- opening and closing ----------------------------------------------------------------

void EquipmentMadeUI::ctor() {
  // A layout without "bg" still gets its panels, as children of the window itself.
  auto host = field("bg");
  if (!host) host = shared_from_this();
  leftItemViwe = ui::getLayout(kInfoLayout);
  rightItemViwe = ui::getLayout(kInfoLayout);
  madeItemView = ui::getLayout(kComposeLayout);
  if (leftItemViwe) {
    leftItemViwe->setPosition({10, 15});
    host->addChild(leftItemViwe, 2);
  }
  if (rightItemViwe) {
    rightItemViwe->setPosition({360, 15});
    // The new piece's panel and the crafting panel sit at the same position, so updateData shows
    // one and hides the other.
    rightItemViwe->setVisible(false);
    host->addChild(rightItemViwe, 2);
    // The new piece's look: its own background, title and an orange button.
    setImage(part(rightItemViwe, "bg"), kFolder + "equipment_made_bg_new.png");
    setImage(part(rightItemViwe, "title"), kFolder + "equipment_made_title_new.png");
    if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(part(rightItemViwe, "button"))) {
      b->loadTextures("image/ui/Common/btn_orange.png", "image/ui/Common/btn_orange.png", "");
      b->setTitleText("穿戴");
    }
  }
  if (madeItemView) {
    madeItemView->setPosition({360, 15});
    host->addChild(madeItemView, 2);
    setText(madePart("text_buy"), "");
  }
  // The handlers live on child nodes of this window; a strong pointer in them would make the
  // window own itself and never be freed.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  display::UIMgr::addTouchEnded(madePart("button"), onSelf(weak, [](EquipmentMadeUI& w) { w.onButtonTouch(); }));
  setTouch(madePart("bg_box_select"), true);
  display::UIMgr::addTouchEnded(madePart("bg_box_select"),
                                onSelf(weak, [](EquipmentMadeUI& w) { w.boxSelectTouch(); }));
  display::UIMgr::addTouchEnded(part(leftItemViwe, "button"),
                                onSelf(weak, [](EquipmentMadeUI& w) { w.leftButtonTouch(); }));
  display::UIMgr::addTouchEnded(part(rightItemViwe, "button"),
                                onSelf(weak, [](EquipmentMadeUI& w) { w.rightButtonTouch(); }));
  display::UIMgr::addTouchEnded(field("button_close"), onSelf(weak, [](EquipmentMadeUI& w) { w.close(); }));
}

void EquipmentMadeUI::delayInit() { setImage(madePart("bg_two"), kFolder + "equipment_made_bg_materia_two.png"); }

void EquipmentMadeUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The listeners are collected in events_ so that onClose can remove this same list.
  events_.emplace_back(E::UserEquipMerge, core::EventMgr::handler(onSelf(weak, [](EquipmentMadeUI& w) { w.updateMade(); })));
  events_.emplace_back(E::UserMergeReplace,
                       core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
                         if (auto self = std::dynamic_pointer_cast<EquipmentMadeUI>(weak.lock()))
                           self->updateReplace(v.intOr(0));
                       }));
  events_.emplace_back(E::MarketBatchMatch,
                       core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
                         auto self = std::dynamic_pointer_cast<EquipmentMadeUI>(weak.lock());
                         // The payload is an opaque pointer to the reply; one of another type
                         // reads as null and is ignored.
                         const auto* r = v.opaqueAs<trans::PRMarketBatchMatch>();
                         if (self && r) self->updateBatchMatch(*r);
                       }));
  events_.emplace_back(E::MarketBatchBuy,
                       core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
                         auto self = std::dynamic_pointer_cast<EquipmentMadeUI>(weak.lock());
                         const auto* r = v.opaqueAs<trans::PRMarketBatchBuy>();
                         if (self && r) self->updateBatchBuy(*r);
                       }));
  core::eventMgr().addList(events_);
  // The match first, the refresh a frame after it.
  core::timerMgr().runNextFrame([weak] {
    auto self = std::dynamic_pointer_cast<EquipmentMadeUI>(weak.lock());
    if (!self) return;
    self->questMatch();
    core::timerMgr().runNextFrame([weak] {
      if (auto me = std::dynamic_pointer_cast<EquipmentMadeUI>(weak.lock())) me->updateData();
    });
  });
}

void EquipmentMadeUI::onClose() {
  // The timer is stopped here because it would otherwise go on ticking after the window closes.
  stopWait();
  core::eventMgr().removeList(events_);
  events_.clear();
}

engine::NodePtr EquipmentMadeUI::madePart(std::string_view path) const { return part(madeItemView, path); }

void EquipmentMadeUI::setCraftEnabled(bool on) { setEnabled(madePart("button"), on); }
bool EquipmentMadeUI::craftEnabled() const { return enabled(madePart("button")); }

engine::NodePtr EquipmentMadeUI::getRightButton() const {
  if (!rightItemViwe || !rightItemViwe->isVisible()) return nullptr;
  return part(rightItemViwe, "button");
}

void EquipmentMadeUI::stopWait() {
  if (waitBuyId) core::timerMgr().killTimer(*waitBuyId);
  waitBuyId.reset();
}

// --- drawing ----------------------------------------------------------------------------

void EquipmentMadeUI::updateData() {
  // Chooses between the two views. The crafting panel needs both isMade and no waiting piece; a
  // waiting piece, or a craft just answered (isMade false), gives the swap view.
  auto& m = model();
  const auto& recipe = m.equipmentMadeData.noEquipment;
  if (!recipe) return;
  const auto old = worn();
  const auto fresh = waiting();
  updateDataInfo(leftItemViwe, old);
  const std::int64_t oldScore = EquipmentData::getEquipmentScore(old ? &*old : nullptr, m.selectLevel);
  const std::int64_t newScore = EquipmentData::getEquipmentScore(fresh ? &*fresh : nullptr, m.selectLevel);
  // Both labels get the same number and only one is visible: score_num_2 for the lower score,
  // score_num_1 otherwise. With 120 worn and 150 waiting, the left panel shows score_num_2 and the
  // right one score_num_1; equal scores show score_num_1 on both sides.
  auto scores = [](const engine::NodePtr& panel, std::int64_t score, bool lower) {
    setText(part(panel, "score_num_1"), std::to_string(score));
    setText(part(panel, "score_num_2"), std::to_string(score));
    showNode(part(panel, "score_num_1"), !lower);
    showNode(part(panel, "score_num_2"), lower);
  };
  scores(leftItemViwe, oldScore, fresh && newScore > oldScore);
  if (isMade && !fresh) {
    showNode(part(leftItemViwe, "button"), false);
    showNode(madeItemView, true);
    showNode(rightItemViwe, false);
    showNode(madePart("bg_box_select.box_select"), m.isBuy);
    if (const auto& item = m.equipmentMadeData.jItem) {
      ItemData::setItemUlr(madePart("item_1.icon"), static_cast<std::uint32_t>(item->id));
      setText(madePart("texts_name_1"), item->name.value_or(""));
    }
    const craft::CraftView view = craft::craftView(
        *recipe, [](std::uint32_t id) { return ItemData::getItemCount(id); }, cargos,
        [](std::uint32_t id) { return server::findMarket(id); });
    // The flags are cleared before the loop, so a cell the recipe no longer fills keeps none from
    // the last drawing. questMatch reads them to place the search effects.
    buy = {};
    for (std::size_t i = 0; i < view.cells.size(); ++i) {
      // Cell 0 is drawn in "item_2", because "item_1" holds the piece being made.
      const std::string cell = "item_" + std::to_string(i + 2);
      ItemData::setItemUlr(madePart(cell + ".icon"), view.cellItems[i]);
      setText(madePart(cell + ".text_count"), view.cells[i].text);
      colour(madePart(cell + ".text_count"), view.cells[i].colour);
      buy[i] = view.cells[i].buy;
    }
    setText(madePart("text_price"), std::to_string(view.price));
  } else {
    showNode(part(leftItemViwe, "button"), true);
    showNode(madeItemView, false);
    showNode(rightItemViwe, true);
    updateDataInfo(rightItemViwe, fresh);
    scores(rightItemViwe, newScore, oldScore > newScore);
  }
}

// Fills either side panel. Without a piece it shows the icon of the item to be made on the
// background of quality 1, with no attribute lines.
void EquipmentMadeUI::updateDataInfo(const engine::NodePtr& panel, const std::optional<trans::SUserItem>& piece) {
  if (!panel) return;
  auto& m = model();
  setText(part(panel, "text_name"), craft::panelTitle(m.selectLevel, m.selectType));
  setText(part(panel, "text_type"), craft::panelType(m.selectSubclass, m.selectLevel));
  std::vector<std::pair<std::string, std::int64_t>> lines;
  if (!piece) {
    const auto& item = m.equipmentMadeData.jItem;
    ItemData::setItemUlr(part(panel, "item.icon"), item ? static_cast<std::uint32_t>(item->id) : 0);
    setImage(part(panel, "item"), ItemData::getItemBgUrl(1));
  } else {
    ItemData::setItemUlr(part(panel, "item.icon"), piece->item_id);
    setImage(part(panel, "item"), ItemData::getItemBgUrl(EquipmentData::qualityIndex(*piece)));
    // A piece whose item row is not found keeps its icon and background but shows no attributes.
    if (server::ItemPtr row = server::findItem(piece->item_id)) lines = craft::pieceLines(*piece, *row);
  }
  // All line nodes are visited, so those a previous piece used are hidden. Nodes count from 1 and
  // the list from 0: with four lines, info_4 shows lines[3] and info_5 onwards is hidden.
  for (int i = 1; i <= craft::kInfoLines; ++i) {
    auto line = part(panel, "info_" + std::to_string(i));
    const bool on = i <= static_cast<int>(lines.size());
    showNode(line, on);
    if (!on) continue;
    setText(line, lines[i - 1].first);
    setText(part(line, "value"), std::to_string(lines[i - 1].second));
  }
}

// --- crafting ---------------------------------------------------------------------------

std::vector<trans::S3UInt32> EquipmentMadeUI::checkMade() const {
  const auto& recipe = model().equipmentMadeData.noEquipment;
  // No recipe also gives an empty list, which otherwise means that nothing is missing; madeEquip
  // therefore tests the recipe itself before it trusts an empty result.
  if (!recipe) return {};
  return craft::missingMaterials(*recipe, [](std::uint32_t id) { return ItemData::getItemCount(id); });
}

void EquipmentMadeUI::onButtonTouch() {
  madeEquip();
  save("madeItemView.button");
}

// Decides what a press does, in order: refuse below the level limit, craft when the materials are
// there, refuse when buying is off, buy when offers are held, and otherwise ask for offers first.
// It is also called again by updateBatchMatch to go on with a press that had to wait for offers.
void EquipmentMadeUI::madeEquip() {
  removeAllSeachEffect();
  const auto& recipe = model().equipmentMadeData.noEquipment;
  if (!recipe) return;
  const std::uint32_t need = whole(recipe->limit_level);
  // With a limit of 40, a team of level 39 is refused and one of level 40 passes. A recipe without
  // a limit gives 0 and lets everyone through.
  if (EquipmentData::teamLevel() < need) {
    redText(craft::kNeedLevel + std::to_string(need));
    return;
  }
  const auto missing = checkMade();
  if (missing.empty()) {
    setCraftEnabled(false);
    sendMade();
    return;
  }
  if (!model().isBuy) {
    redText(craft::kNoMaterials);
    return;
  }
  // The button goes off before the request leaves, so a second press cannot buy the same materials
  // twice.
  setCraftEnabled(false);
  if (cargos) {
    core::command().run("auction buy list",
                        {core::Value::opaque(*cargos), core::Value(std::int64_t{c::kPathMarketAutoBuy})});
    // Any earlier timer is killed first, as waitBuyId can hold only one and the old one could no
    // longer be stopped.
    stopWait();
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Once a second the tick redraws the buying text from the clock. It does not end the wait
    // itself; the purchase reply does, through stopWait.
    waitBuyId = core::timerMgr().startTimer(
        [weak](double) {
          auto self = std::dynamic_pointer_cast<EquipmentMadeUI>(weak.lock());
          if (!self) return;
          const double now = static_cast<double>(core::use<core::DeviceClock>().timeMsec()) / 1000.0;
          setText(self->madePart("text_buy"), craft::buyingText(now));
        },
        1.0);
  } else {
    // Remembers that the player has already pressed, so the match reply carries on with the
    // purchase without a second press.
    madeMatch = true;
    questMatch();
  }
}

void EquipmentMadeUI::questMatch() {
  if (!model().isBuy) {
    // With buying off no offers are needed, so the button is free at once, and madeEquip reports
    // missing materials when pressed.
    setCraftEnabled(true);
    removeAllSeachEffect();
    return;
  }
  // Off until updateBatchMatch has the offers, which the price and the purchase depend on.
  setCraftEnabled(false);
  if (isMade && waiting()) return;  // the swap view is due: nothing to buy
  core::command().run("auction match list", {core::Value::opaque(checkMade())});
  // The flags are those of the last updateData, so callers that change the choice or the materials
  // redraw before they come here.
  for (std::size_t i = 0; i < buy.size(); ++i)
    if (buy[i]) showEffectSearch(madePart("item_" + std::to_string(i + 2)));
}

void EquipmentMadeUI::updateBatchMatch(const trans::PRMarketBatchMatch& reply) {
  removeAllSeachEffect();
  // Notes that this reply resumed a waiting press. The button is then left alone below, or the one
  // madeEquip has just switched off for its purchase would come back on.
  bool crafting = false;
  if (reply.result == 0) {
    cargos = reply.cargos;
    if (madeMatch) {
      // Cleared before the call, so one press is resumed once. The path is: press without offers,
      // madeMatch set, offers arrive, madeEquip runs again and this time finds cargos to buy.
      madeMatch = false;
      crafting = true;
      madeEquip();
    }
  } else {
    // Old offers are dropped with the failed match, so that no later press can buy from them.
    cargos.reset();
    madeMatch = false;
    redText(craft::kMarketShort);
  }
  // Drawn after cargos has changed, because the price and the material cells are worked out from
  // it.
  updateData();
  if (!crafting) setCraftEnabled(true);
  madeMatch = false;
}

void EquipmentMadeUI::updateBatchBuy(const trans::PRMarketBatchBuy& reply) {
  // The answer ends the buying text whatever the result, so the timer goes before the label is
  // emptied; a later tick would write the text again.
  stopWait();
  setText(madePart("text_buy"), "");
  if (reply.result == 0) {
    // The craft follows a successful purchase directly, without counting the materials again; the
    // server decides whether they suffice.
    sendMade();
    return;
  }
  if (reply.result == trans::err::kErrCoinLack) {
    if (AlteractData::canShow(c::kCoinMoney)) {
      alteractData().showByData(c::kCoinMoney);
      redText("");
    } else {
      redText(craft::kMoneyShort);
    }
  } else {
    redText(craft::kSoldOut);
  }
  // A failed purchase gives the button back and forgets the offers, so the next press with
  // materials still missing asks for a new match. The redraw comes last, to show the cells without
  // those offers.
  setCraftEnabled(true);
  cargos.reset();
  updateData();
}

void EquipmentMadeUI::sendMade() {
  const auto& recipe = model().equipmentMadeData.noEquipment;
  if (!recipe) return;
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(kSound);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Its refusal or its time-out gives the button back; the answer leads to the swap view,
  // which gives it back itself. Only this window's own craft does either.
  crafting_ = EquipRequests::craft(recipe->id, [weak](WaitedRequests::Id own, bool answered) {
    auto self = std::dynamic_pointer_cast<EquipmentMadeUI>(weak.lock());
    // An end with another id belongs to a craft this window is no longer waiting for, and must not
    // touch the button.
    if (!self || self->crafting_ != own) return;
    self->crafting_ = 0;
    // The button stays off while a purchase is running or a press waits for its match, since those
    // steps give it back themselves.
    if (!answered && !self->waitBuyId && !self->madeMatch) self->setCraftEnabled(true);
  });
  setCraftEnabled(false);
  // The offers belonged to the materials of this craft; the next one has to be matched afresh.
  cargos.reset();
}

// --- answers ----------------------------------------------------------------------------

void EquipmentMadeUI::updateMade() {
  // This makes updateData take the swap view even if the new piece has not reached the bags yet.
  // The view itself changes only when the effect has ended.
  isMade = false;
  showEffectMade();
}

void EquipmentMadeUI::showEffectMade() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  const engine::Size size = getContentSize();
  // A second craft answered while the first effect still plays replaces it, so that the two do not
  // overlap.
  if (madeEffect) madeEffect->removeFromParent();
  madeEffect = display::ArmatureSprite::addArmatureEx(
      kEffectFolder, "dat-tx-01", kName, shared_from_this(), size.width / 2, size.height / 2,
      [weak](display::ArmatureSprite&) {
        if (auto* tips = core::Services::current().find<manager::TipsMgr>())
          tips->floatingNode(engine::ui::ImageView::create(kSuccessPicture));
        // The effect is removed a frame later, because this callback is run by the effect itself
        // and should not take away the node it is running in.
        core::timerMgr().runNextFrame([weak] {
          auto self = std::dynamic_pointer_cast<EquipmentMadeUI>(weak.lock());
          if (!self) return;
          if (self->madeEffect) self->madeEffect->removeFromParent();
          self->madeEffect = nullptr;
          self->updateData();
        });
      },
      2, 1);
  if (!madeEffect) updateData();  // without the effect the swap view shows at once
}

// The choice is settled, so the window returns to crafting, unless a piece still waits for the
// slot. The redraw comes before questMatch, which needs fresh buy flags.
void EquipmentMadeUI::updateReplace(std::int64_t isReplace) {
  isMade = true;
  updateData();
  questMatch();
  // This has to come after questMatch, which switches the button off when buying is on. A press
  // made before the offers arrive then sets madeMatch and waits for them.
  setCraftEnabled(true);
  auto& m = model();
  // The suit is put in use only when the new piece was worn (1, not 0) and its level is above 1.
  // Clearing autoTips makes this happen once each time the flag is set.
  if (isReplace == 1 && m.autoTips && m.selectLevel > 1) {
    EquipmentData::selectSuit(m.selectType, m.selectLevel);
    m.autoTips = false;
  }
}

// --- keep or wear -----------------------------------------------------------------------

void EquipmentMadeUI::leftButtonTouch() {
  save("leftItemViwe.button");
  // Set before the answer comes, so that once the waiting piece has gone from the bags any redraw
  // shows the crafting panel.
  isMade = true;
  const auto fresh = waiting();
  if (!fresh) return;
  // The guid is copied, because the message box may run `send` much later; the player's answer
  // then still applies to the piece that was on show.
  const std::uint32_t guid = fresh->guid;
  // The first argument is is_replace: 0 keeps the worn piece, 1 in rightButtonTouch wears the new
  // one.
  auto send = [guid] { core::command().run("equip replace", {core::Value(std::int64_t{0}), core::Value(std::int64_t{guid})}); };
  const auto [warn, quality] = model().checkNewThanOld(true);
  if (warn) manager::messageBoxes().showMsgBox(craft::keepWornWarning(quality), send);
  else send();
}

void EquipmentMadeUI::rightButtonTouch() {
  save("rightItemViwe.button");
  isMade = true;
  const auto fresh = waiting();
  if (!fresh) return;
  const std::uint32_t guid = fresh->guid;
  auto send = [guid] { core::command().run("equip replace", {core::Value(std::int64_t{1}), core::Value(std::int64_t{guid})}); };
  // The flag tells the check which way the choice goes: false for wearing the new piece, true for
  // keeping the old one. The quality it returns goes into the warning's text.
  const auto [warn, quality] = model().checkNewThanOld(false);
  if (warn) manager::messageBoxes().showMsgBox(craft::wearNewWarning(quality), send);
  else send();
}

void EquipmentMadeUI::boxSelectTouch() {
  auto& m = model();
  // The choice lives in the shared model, so it is still set when the window is opened again.
  m.isBuy = !m.isBuy;
  // Without buying, the offers must not count towards the cells and the price that updateData
  // draws next.
  if (!m.isBuy) cargos.reset();
  updateData();
  questMatch();
  save("madeItemView.bg_box_select");
}

// --- search effects ---------------------------------------------------------------------

void EquipmentMadeUI::showEffectSearch(const engine::NodePtr& cell) {
  // The effect's name marks a cell that already has one, so repeated matches do not stack effects.
  // It is the name set below, and removeAllSeachEffect finds the effects by it as well.
  if (!cell || cell->getChildByName("ss-tx-01")) return;
  auto effect = display::ArmatureSprite::addArmatureEx(kEffectFolder, "ss-tx-01", "main", cell, 35, 35, {}, 100);
  if (!effect) return;
  effect->setName("ss-tx-01");
  effect->setScale(0.7);
}

void EquipmentMadeUI::removeAllSeachEffect() {
  // These are the two cells that hold materials; a recipe cell added after them would need its
  // name here, or its effect would never be removed.
  for (const char* name : {"item_2", "item_3"}) {
    auto cell = madePart(name);
    if (!cell) continue;
    if (auto effect = cell->getChildByName("ss-tx-01")) effect->removeFromParent();
  }
}

}  // namespace game
