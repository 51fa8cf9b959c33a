/*
 * Draws the four counters of the top bar and handles their taps. updateData() takes a snapshot of
 * the player's data and passes each amount to setNum(), which writes stamina straight out, shows
 * the fourth counter at once and rolls the two between them through timed steps. Opening or
 * closing a window calls checkWindows(), which sets touchable_; the add button and the taps on the
 * last three counters obey it. The show and hide methods change which counters are visible and can
 * bring a choice back later. Timers and listeners hold a raw this, so the destructor takes them
 * back.
 */
#include "game/hud/view/RoleTopView.h"

#include <algorithm>

#include "core/Config.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/hud/HudRules.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/StrengthData.h"
#include "game/player/VarData.h"
#include "game/production/BuildingData.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Sprite.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"
#include "ui/ScatterEffects.h"
#include "ui/SubPanelSlide.h"

namespace game::hud {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {
std::uint32_t teamLevel() { return gameData().teamLevel().value_or(0); }

// A level with no table row has a maximum of 0, which setItemColor() then treats as full.
std::int64_t staminaMaxOf(std::uint32_t level) {
  auto row = server::findLevel(level);
  return row ? static_cast<std::int64_t>(row->strength.value_or(0)) : 0;
}

core::Services* root() { return core::Services::currentOrNull(); }
}  // namespace

std::shared_ptr<RoleTopView> RoleTopView::create() {
  std::shared_ptr<RoleTopView> bar(new RoleTopView());
  bar->build();
  bar->init();
  bar->updateData();
  return bar;
}

RoleTopView::RoleTopView() : layout_("RoleTopView") {}

RoleTopView::~RoleTopView() {
  core::Services* r = root();
  if (auto* timers = r ? r->find<core::TimerMgr>() : nullptr) {
    timers->killTimer(tipTimer_);
    // Roll steps still waiting would call into a destroyed bar, since they capture this and a
    // counter by reference.
    for (auto id : rollTimers_) timers->killTimer(id);
  }
  if (auto* events = r ? r->find<core::EventMgr>() : nullptr) {
    events->removeListener(ET::ShowWindow, onWindow_);
    events->removeListener(ET::CloseWindow, onWindow_);
    events->removeListener(ET::ShowGoldPoints, onGoldShow_);
    events->removeListener(ET::HideGoldPoints, onGoldHide_);
    events->removeListener(ET::UserCoinUpdate, onCoin_);
  }
}

void RoleTopView::build() {
  for (std::size_t i = 0; i < kCounters.size(); ++i) {
    const std::string name = kCounters[i];
    Counter& c = counters_[i];
    c.name = name;
    c.con = layout_.need(name);
    c.txt_num = layout_.need(name + ".txt_num");
    c.btn_add = layout_.need(name + ".btn_add");
    c.img_w = layout_.need(name + ".img_w");
    c.img_icon = layout_.need(name + ".img_icon");
    if (i == 0) {
      c.txt_num_0 = layout_.need(name + ".txt_num_0");
      c.txt_num_1 = layout_.need(name + ".txt_num_1");
      c.img_bg = layout_.need(name + ".img_bg");
    }
    if (c.img_w) c.img_w->setVisible(false);
  }
  con_goldpoints = layout_.need("con_goldpoints");
  goldNum_ = layout_.need("con_goldpoints.num");
  goldBg_ = layout_.need("con_goldpoints.bg");
  if (con_goldpoints) {
    goldBtn_ = engine::Sprite::create("image/icon/suspendbtn/gold_act.png");
    goldBtn_->setPosition(10, -60);
    goldBtn_->setScale(0.8);
    // Kept so the show handler can put the button back before it starts the movement again;
    // without the reset, a repeated ShowGoldPoints could start from wherever the last movement
    // stopped.
    goldBtnPos_ = goldBtn_->getPosition();
    con_goldpoints->addChild(goldBtn_);
    ui::createScaleButton(goldBtn_);
    ui::addTouchEnded(goldBtn_, [this](const display::TouchArgs&) { onGoldPointsTap(); });
    if (goldBg_) display::UIMgr::addTouchEnded(goldBg_, [this](const display::TouchArgs&) { onGoldPointsTap(); });
    con_goldpoints->setVisible(false);
  }

  onWindow_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { checkWindows(); });
  onGoldShow_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    if (!con_goldpoints) return;
    con_goldpoints->setVisible(true);
    if (goldBtn_) {
      goldBtn_->stopAllActions();
      goldBtn_->setPosition(goldBtnPos_);
      manager::TipsMgr::suspendBtnAction(goldBtn_, 0, 10);
    }
  });
  onGoldHide_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    if (con_goldpoints) con_goldpoints->setVisible(false);
  });
  auto& events = core::eventMgr();
  events.addListener(ET::ShowWindow, onWindow_);
  events.addListener(ET::CloseWindow, onWindow_);
  events.addListener(ET::ShowGoldPoints, onGoldShow_);
  events.addListener(ET::HideGoldPoints, onGoldHide_);
}

// Reads touchable_ when the tap happens, not when it is wired, so one registration holds while
// windows open and close.
void RoleTopView::setCounterTap(Counter& c, void (RoleTopView::*tap)()) {
  if (!c.con) return;
  display::UIMgr::addTouchEnded(c.con, [this, tap](const display::TouchArgs&) {
    if (touchable_) (this->*tap)();
  });
}

void RoleTopView::init() {
  Counter& s = counters_[0];
  if (s.btn_add) {
    ui::createScaleButton(s.btn_add);
    ui::addTouchEnded(s.btn_add, [this](const display::TouchArgs&) {
      if (touchable_) onStrengthAdd();
    });
  }
  if (s.img_bg) {
    display::UIMgr::addTouchBegin(s.img_bg, [this](const display::TouchArgs&) { onStrengthPressed(); });
    // A finger that moves ends the press just as lifting it does, so the tip timer does not run on
    // through a drag.
    auto end = [this](const display::TouchArgs&) { onStrengthPressEnd(); };
    display::UIMgr::addTouchMoved(s.img_bg, end);
    display::UIMgr::addTouchEnded(s.img_bg, end);
    display::UIMgr::addTouchCancel(s.img_bg, end);
  }
  setCounterTap(counters_[1], &RoleTopView::onGoldTap);
  setCounterTap(counters_[2], &RoleTopView::onSolutionTap);
  setCounterTap(counters_[3], &RoleTopView::onDiamondTap);
  checkWindows();
}

void RoleTopView::configureEventList() {
  if (coinListening_) return;
  coinListening_ = true;
  onCoin_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    auto cate = v.get("coin").get("cate").intOr(-1);
    // A missing category becomes -1 and is dropped before the cast, which would turn it into a
    // huge unsigned number.
    if (cate >= 0 && topBarCoin(static_cast<std::uint32_t>(cate))) updateData();
  });
  core::eventMgr().addListener(ET::UserCoinUpdate, onCoin_);
}

void RoleTopView::updateData() {
  const auto* simple = gameData().simple();
  const Shown now{simple ? simple->strength : 0,
                  staminaMaxOf(std::min(teamLevel(), kStaminaLevelCap)),
                  CoinData::getCoinByCate(c::kCoinMoney),
                  CoinData::getCoinByCate(c::kCoinWater),
                  CoinData::getCoinByCate(c::kCoinGold),
                  VarData::getVar("altar_gold_num")};
  // Skips the work only if the data is the same, nothing has written to the counters since and no
  // roll is under way. writes_ catches changes made by other callers: if setValue() puts 50 on a
  // stamina of 80, the snapshot still matches but the count does not, so the next call writes 80
  // again.
  if (lastUpdate_ == now && writes_ == writesAtUpdate_ && rollStepsPending_ == 0) return;
  setNum(counters_[0], now.strength, now.maximum);
  setNum(counters_[1], now.money);
  setNum(counters_[2], now.water);
  setNum(counters_[3], now.gold);
  setText(goldNum_, std::to_string(now.altarGold));
  lastUpdate_ = now;
  // Taken after the writes above so that they do not count as changes; roll steps that fire later
  // do, so the next call makes a full pass.
  writesAtUpdate_ = writes_;
}

void RoleTopView::setValue(std::string_view name, std::int64_t stamina) {
  const auto cap = static_cast<std::uint32_t>(std::max<std::int64_t>(core::config().MAX_LEVEL, 0));
  setNum(counter(name), stamina, staminaMaxOf(std::min(teamLevel(), cap)));
}

void RoleTopView::setNum(Counter& c, std::int64_t value, std::optional<std::int64_t> maximum) {
  ++writes_;
  if (&c == &counters_[0]) {
    // Both labels get the same digits, and setItemColor() shows one of them. The maximum is
    // written before they are placed because its width decides where they go: with it at x 100 and
    // 30 wide, they stand at 69.
    const std::string current = staminaValueGlyphs(std::to_string(value));
    setText(c.txt_num_0, current);
    setText(c.txt_num_1, current);
    setText(c.txt_num, staminaGlyphs("/" + std::to_string(std::max<std::int64_t>(maximum.value_or(0), 0))));
    if (c.txt_num) {
      const double x = c.txt_num->getPositionX() - widthOf(c.txt_num) - 1;
      if (c.txt_num_0) c.txt_num_0->setPositionX(x);
      if (c.txt_num_1) c.txt_num_1->setPositionX(x);
    }
    setItemColor(c, value, maximum.value_or(0));
    return;
  }
  // The first amount has nothing to roll from and is shown at once, and the fourth counter does
  // not roll at all. c.value holds the target, not the number on screen, so a change during a roll
  // starts from the last target.
  if (&c == &counters_[3] || !c.value) {
    showValue(c, value);
  } else {
    rollTo(c, *c.value, value);
  }
  if (&c != &counters_[3]) c.value = value;
}

void RoleTopView::setItemColor(Counter& c, std::int64_t value, std::int64_t maximum) {
  // 80 of 80 shows txt_num_1; 79 of 80 shows txt_num_0.
  const bool full = maximum <= value;
  if (c.txt_num_1) c.txt_num_1->setVisible(full);
  if (c.txt_num_0) c.txt_num_0->setVisible(!full);
}

void RoleTopView::showValue(Counter& c, std::int64_t v) {
  ++writes_;
  const AmountText shown = showAmount(v);
  if (c.img_w) c.img_w->setVisible(shown.mark);
  setText(c.txt_num, shown.text);
  // The number takes the mark's place when there is none. With the mark at x 200 and 18 wide,
  // marked text sits at 181 and unmarked text at 200.
  if (c.txt_num && c.img_w) {
    const double markX = c.img_w->getPositionX();
    c.txt_num->setPositionX(shown.mark ? markX - widthOf(c.img_w) - 1 : markX);
  }
}

void RoleTopView::rollTo(Counter& c, std::int64_t from, std::int64_t to) {
  const auto steps = rollAmounts(from, to);
  if (steps.size() == 1) {
    showValue(c, to);
    return;
  }
  if (c.img_w) c.img_w->setVisible(showAmount(to).mark);
  // Timers, not node actions: a bar lying detached keeps counting to the new amount. The
  // first amount shows at once, so the last lands kRollInterval * 9 (0.45 s) after it.
  auto& timers = core::timerMgr();
  showValue(c, steps.front());
  double at = 0;
  for (std::size_t k = 1; k < steps.size(); ++k) {
    at += kRollInterval;
    const std::int64_t amount = steps[k];
    // Counted up when a step is scheduled and down when it fires, so updateData() can tell that a
    // roll is unfinished.
    ++rollStepsPending_;
    const auto id = timers.callLater(
        [this, &c, amount] {
          --rollStepsPending_;
          showValue(c, amount);
        },
        at);
    rollTimers_.push_back(id);
  }
  // Fired ids are not removed one by one, so the list is cut to its newest 64, room for seven full
  // rolls of nine timers; without the cut it would grow with every roll.
  if (rollTimers_.size() > 64) rollTimers_.erase(rollTimers_.begin(), rollTimers_.end() - 64);
}

void RoleTopView::reduceValue(std::string_view name, std::int64_t amount) {
  Counter& c = counter(name);
  if (!c.txt_num) return;
  auto* scenes = root() ? root()->find<manager::SceneMgr>() : nullptr;
  engine::NodePtr layer = scenes ? scenes->getLayer(manager::SceneMgr::LAYER_EFFECT) : nullptr;
  if (!layer) return;
  // The atlas starts at "/", the character just before 0 in ASCII, so the slash and the digits
  // come from one image.
  auto label = display::UIFactory::getTextAtlas(layer, "/" + std::to_string(amount),
                                                std::string(kHudFolder) + "reduce_num.png", 20, 25, "/");
  if (!label) return;
  // The offset is in the number's own space, so it goes through world space to reach the effect
  // layer, which holds the label.
  engine::Vec2 local{-10 - widthOf(c.txt_num), -20};
  label->setPosition(layer->convertToNodeSpace(c.txt_num->convertToWorldSpace(local)));
  // The label owns its action, so a strong pointer in the callback would make the label hold
  // itself.
  std::weak_ptr<engine::Node> weak = label;
  // The label dips by 40 and returns within one second, fades during the second half and then
  // leaves the layer.
  label->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::JumpBy::create(1, {0, 0}, -40, 1),
                            engine::Sequence::create(engine::DelayTime::create(0.5), engine::FadeOut::create(0.5))),
      engine::CallFunc::create([weak] {
        if (auto n = weak.lock()) n->removeFromParent();
      })));
}

// An unknown name falls back to the stamina counter, so setValue() and reduceValue() act on that
// one; getItem() and getIconView() return null instead.
RoleTopView::Counter& RoleTopView::counter(std::string_view name) {
  for (auto& c : counters_) {
    if (c.name == name) return c;
  }
  return counters_[0];
}

engine::NodePtr RoleTopView::getItem(std::string_view name) const {
  for (const auto& c : counters_) {
    if (c.name == name) return c.con;
  }
  return nullptr;
}

engine::NodePtr RoleTopView::getIconView(std::string_view name) const {
  for (const auto& c : counters_) {
    if (c.name == name) return c.img_icon;
  }
  return nullptr;
}

void RoleTopView::showIconScale(std::string_view name) {
  if (auto icon = getIconView(name)) ui::showScaleEffect(icon.get());
}

// --- counter selection ---------------------------------------------------------------

void RoleTopView::saveLastStatus() {
  std::array<bool, 4> shown{};
  for (std::size_t i = 0; i < counters_.size(); ++i) shown[i] = counters_[i].con && counters_[i].con->isVisible();
  oldShowStatus_ = shown;
}

// Saves the state it has just set, not the one it replaced, and so do the three methods below.
// resetShow() then shows the counters without touching that save, and showLastStatus() brings it
// back: onlyShow("con_gold"), resetShow(), showLastStatus() ends with con_gold alone on view.
void RoleTopView::onlyShow(std::string_view name) {
  for (auto& c : counters_) {
    if (c.con) c.con->setVisible(c.name == name);
  }
  saveLastStatus();
}

void RoleTopView::showAllExcept(std::string_view name) {
  for (auto& c : counters_) {
    if (c.con) c.con->setVisible(c.name != name);
  }
  saveLastStatus();
}

void RoleTopView::showAll() {
  for (auto& c : counters_) {
    if (c.con) c.con->setVisible(true);
  }
  saveLastStatus();
}

void RoleTopView::hideAll() {
  for (auto& c : counters_) {
    if (c.con) c.con->setVisible(false);
  }
  saveLastStatus();
}

void RoleTopView::resetShow() {
  // Saves only when nothing is saved yet, so the choice made earlier is not overwritten by a state
  // with everything visible.
  if (!oldShowStatus_) saveLastStatus();
  for (auto& c : counters_) {
    if (c.con) c.con->setVisible(true);
  }
}

void RoleTopView::showLastStatus() {
  if (!oldShowStatus_) return;
  for (std::size_t i = 0; i < counters_.size(); ++i) {
    if (counters_[i].con) counters_[i].con->setVisible((*oldShowStatus_)[i]);
  }
  // The save is used up here, so a second call in a row does nothing.
  oldShowStatus_.reset();
}

engine::Vec2 RoleTopView::targetPos() const {
  auto& n = *layout_.root();
  return ui::UICommon::targetPos(n).value_or(n.getPosition());
}

int RoleTopView::subActionTag() const {
  return ui::UICommon::subActionTag(*layout_.root()).value_or(ui::UICommon::kSubActionTag);
}

void RoleTopView::checkWindows() {
  auto* pops = root() ? root()->find<manager::PopMgr>() : nullptr;
  // Without a PopMgr no window can be found open, so taps stay allowed.
  touchable_ = !(pops && pops->hasWindowOpen());
  for (auto& c : counters_) {
    if (c.btn_add) c.btn_add->setVisible(touchable_);
  }
}

// --- taps ----------------------------------------------------------------------------

void RoleTopView::onStrengthAdd() {
  saveAction("StrengthUI click con_strength.btn_add");
  if (auto* s = root() ? root()->find<StrengthData>() : nullptr) s->buyStrength();
}

void RoleTopView::onGoldTap() {
  saveAction("MineUpSpeed click con_gold");
  // The value sent with the event tells the two speed taps apart: 2 here, 6 in onSolutionTap().
  switch (speedTap(teamLevel(), BuildingData::getDataByType(c::kBuildingTypeGoldField) != nullptr)) {
    case SpeedTap::kLocked: showRedText(kSpeedUpLocked); break;
    case SpeedTap::kOpen: core::eventMgr().dispatch(ET::showSpeedStyle, core::Value(std::int64_t{2})); break;
    case SpeedTap::kNotOpen: showRedText(kNotOpenYet); break;
  }
}

void RoleTopView::onSolutionTap() {
  saveAction("HolySpeedStyle click con_solution");
  switch (speedTap(teamLevel(), BuildingData::checkBuildingExist(c::kBuildingTypeWaterFactory))) {
    case SpeedTap::kLocked: showRedText(kSpeedUpLocked); break;
    case SpeedTap::kOpen: core::eventMgr().dispatch(ET::showSpeedStyle, core::Value(std::int64_t{6})); break;
    case SpeedTap::kNotOpen: showRedText(kNotOpenYet); break;
  }
}

void RoleTopView::onDiamondTap() { showPopup("VipPayUI", "VipPayUI click con_diamond"); }

void RoleTopView::onGoldPointsTap() {
  ports::hudActivityPort().setCurSelectType(19);
  showPopup("ActivityUI");
}

void RoleTopView::onStrengthPressed() {
  saveAction("StrengthUI showTips click con_strength.img_bg");
  tipSeconds_ = StrengthData::getCurrCostTime();
  if (auto* tips = root() ? root()->find<manager::TipsMgr>() : nullptr) {
    tips->showTips({}, manager::TipsMgr::TYPE_STRING, core::Value(StrengthData::getStrengthTips(tipSeconds_)));
  }
  auto& timers = core::timerMgr();
  // Ends any earlier count first; overwriting tipTimer_ while it holds a live id would leave a
  // timer that nothing here can kill. With full stamina no new timer starts and the id stays 0.
  timers.killTimer(tipTimer_);
  tipTimer_ = 0;
  if (StrengthData::isStrengthFull()) return;
  tipTimer_ = timers.startTimer(
      [this](double) {
        // The tip on screen (TipsMgr.getCurrTips) takes the text of the next second.
        ++tipSeconds_;
      },
      1);
}

void RoleTopView::onStrengthPressEnd() {
  saveAction("StrengthUI showTips click con_strength.img_bg");
  core::timerMgr().killTimer(tipTimer_);
  tipTimer_ = 0;
}

}  // namespace game::hud
