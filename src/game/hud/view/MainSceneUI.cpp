/*
 * Hosts the shared HUD widgets over the city. The constructor step takes them from MainUIMgr and
 * builds the event handlers once; onShow places the widgets, registers the handlers, slides
 * everything in and picks up the copy button's marks, and onClose undoes this in turn. While
 * shown, events refresh single widgets. Touches restart an idle count that can reveal the new-copy
 * mark, with newCopyStep deciding from scene, tutorial and level whether to hide, show or count.
 */
#include "game/hud/view/MainSceneUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/hud/HudRules.h"
#include "game/player/GameData.h"
#include "manager/BackButton.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "ui/SubPanelSlide.h"

namespace game::hud {

namespace ET = core::EventType;

namespace {
constexpr int kBobTag = 5001;
// The mark's position before any bobbing. MoveBy is relative, so a bob stopped halfway would
// otherwise leave the mark off its place.
constexpr engine::Vec2 kMarkRest{89, 160};

core::Services* root() { return core::Services::currentOrNull(); }
manager::BackButton* backButton() { return root() ? root()->find<manager::BackButton>() : nullptr; }
manager::SceneMgr* scenes() { return root() ? root()->find<manager::SceneMgr>() : nullptr; }


// Takes the node from whichever parent it has now, since another screen may have held it, and adds
// it here at a fixed spot.
void place(const engine::NodePtr& host, const engine::NodePtr& node, engine::Vec2 at, int z) {
  if (!node) return;
  detach(node);
  node->setPosition(at);
  host->addChild(node, z);
}
}  // namespace

std::shared_ptr<MainSceneUI> MainSceneUI::create() {
  auto host = engine::makeNode<MainSceneUI>();
  host->ctor();
  return host;
}

// Also covers a host destroyed without onClose: the handlers and the timer hold raw pointers to
// it.
MainSceneUI::~MainSceneUI() {
  unregisterEvents();
  core::Services* r = root();
  if (auto* timers = r ? r->find<core::TimerMgr>() : nullptr) timers->killTimer(idleTimer_);
}

void MainSceneUI::ctor() {
  auto& hud = mainUIMgr();
  con_head = hud.getRoleHead();
  con_fight = hud.getFightValue();
  con_top = hud.getRoleTop();
  con_sign = hud.getRoleSign();
  con_group = hud.getRoleRight();
  con_btnGroup = hud.getRoleBottom();
  mainchat = hud.getMainChat();
  paomaui = hud.getPaomaUI();

  // Stores each handler with its event name, so that the same handler object goes to addListener
  // on show and to removeListener on close.
  auto on = [this](core::EventName name, std::function<void(const core::Value&)> fn) {
    events_.emplace_back(std::move(name), core::EventMgr::handler(
                                              [fn = std::move(fn)](const core::Value& v, const core::EventName&) { fn(v); }));
  };
  on(ET::UserCoinUpdate, [this](const core::Value& v) {
    const auto cate = v.get("coin").get("cate").intOr(-1);
    // An update that names no category falls back to -1 and is ignored.
    if (cate < 0) return;
    switch (coinRefresh(static_cast<std::uint32_t>(cate))) {
      case CoinRefresh::kVipLevel: con_head->updateVipLevel(); break;
      case CoinRefresh::kTeamLevel: con_head->updateLevel(); break;
      case CoinRefresh::kNothing: break;
      case CoinRefresh::kTopBar: con_top->updateData(); break;
    }
  });
  on(ET::UserVarUpdate, [this](const core::Value& v) {
    // The event carries the name of the changed variable; others than the first-pay one don't
    // concern this host.
    if (!v.isString() || v.asString() != RoleSignView::kFirstPayVar) return;
    con_sign->updateFRData();
    core::command().run("ui hide", {core::Value("ActivityFRUI")});
  });
  on(ET::UserPayUpdate, [this](const core::Value&) { con_sign->updateFRData(); });
  on(ET::CloseWindow, [this](const core::Value&) {
    con_top->updateData();
    con_head->updateLevel();
    con_head->updateVipLevel();
    con_head->updateAvatar();
  });
  on(ET::SceneShow, [this](const core::Value&) {
    con_head->updateExp();
    con_head->updateLevel();
    con_head->updateVipLevel();
    con_head->updateAvatar();
    showNewCopyOpen();
    updateDoubleFla();
  });
  on(ET::TeamNameChange, [this](const core::Value&) { con_head->updateName(); });
  on(ET::ActivityDoubleUpdate, [this](const core::Value&) { updateDoubleFla(); });
  on(ET::UserSoldierUpdate, [this](const core::Value&) { con_btnGroup->updateHeroData(); });
  on(ET::UserItemUpdate, [this](const core::Value&) { con_btnGroup->updateHeroData(); });
  on(ET::UserSimpleUpdate, [this](const core::Value&) {
    con_head->updateAvatar();
    con_sign->updateFRData();
  });
  // Kept out of events_ because onShow adds it separately, near its end; unregisterEvents removes
  // it along with the others.
  onPaoma_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    if (!paomaui || !paomaui->node()) return;
    paomaui->node()->setVisible(v.truthy());
    paomaui->node()->setPositionX(366);
  });
}

void MainSceneUI::registerEvents() {
  auto& events = core::eventMgr();
  for (const auto& [name, h] : events_) events.addListener(name, h);
}

// Runs from the destructor too, when the event manager may no longer exist.
void MainSceneUI::unregisterEvents() {
  core::Services* r = root();
  auto* events = r ? r->find<core::EventMgr>() : nullptr;
  if (!events) return;
  for (const auto& [name, h] : events_) events->removeListener(name, h);
  events->removeListener(ET::PaomaEvent, onPaoma_);
}

// Places the widgets from the screen size and their own sizes. On a 1136 x 640 screen with a head
// 120 high, the head goes to (3, 520) and the fight badge to (156, 531); a sign panel 200 high
// then gets y = 520 - 15 - 200 = 305.
void MainSceneUI::init() {
  const engine::Size v = screenSize();
  // Needs the host to be owned by a shared_ptr, as create provides.
  auto self = shared_from_this();
  const auto& head = con_head->node();
  const engine::Size hs = head->getContentSize();
  const engine::Vec2 headAt{3, v.height - hs.height};
  place(self, head, headAt, 0);
  place(self, con_fight->node(), {headAt.x + 153, headAt.y + 11}, 10);
  const auto& top = con_top->node();
  place(self, top, {v.width - top->getContentSize().width - 10, v.height - top->getContentSize().height}, 0);
  const auto& sign = con_sign->node();
  place(self, sign, {26, headAt.y - 15 - sign->getContentSize().height}, 0);
  const auto& right = con_group->node();
  place(self, right, {v.width - right->getContentSize().width - 10, 198}, 0);
  const auto& bottom = con_btnGroup->node();
  // The bottom bar keeps its own x; just its height is set.
  place(self, bottom, {bottom->getPositionX(), 2}, 0);
  // These panels are shared and may come back hidden, so they are switched on again.
  for (const auto& n : {head, con_fight->node(), top}) n->setVisible(true);
  con_fight->setTouchEnabled(true);
  if (mainchat && mainchat->node()) {
    auto n = mainchat->node();
    n->setPositionX(160);
    // Unlike the panels above, the chat and the marquee are not pulled away from a parent they
    // already have.
    if (!n->getParent()) addChild(n, 1000);
  }
  if (paomaui && paomaui->node()) {
    auto n = paomaui->node();
    n->setPositionX(366);
    if (!n->getParent()) addChild(n, 1000);
    paomaui->init();
    // Starts hidden; a PaomaEvent with a truthy value makes it visible.
    n->setVisible(false);
  }
}

void MainSceneUI::onShow() {
  // Placement comes before the slides, and before the handlers start to refresh the widgets.
  init();
  registerEvents();
  con_top->showAll();
  con_top->updateData();
  con_head->updateName();

  ui::UICommon::showSubUI(con_head->node(), 2);
  ui::UICommon::showSubUI(con_fight->node(), 2);
  ui::UICommon::showSubUI(con_top->node(), 2);
  ui::UICommon::showSubUI(con_sign->node(), 2);
  ui::UICommon::showSubUI(con_group->node(), 6);
  ui::UICommon::showSubUI(con_btnGroup->node(), 8);
  if (mainchat && mainchat->node()) ui::UICommon::showSubUI(mainchat->node(), 8);
  if (paomaui && paomaui->node()) ui::UICommon::showSubUI(paomaui->node(), 9);

  mainUIMgr().checkChatShow(mainchat);
  if (paomaui) paomaui->onShow();

  if (auto* back = backButton()) {
    // Paired with the pop in onClose, which takes this same host as its key.
    back->pushCopy(this, [] { core::command().run("NCopyUI show default", {}); });
    if (const auto* b = back->getButtonByState(manager::BackButton::STATE_COPY)) {
      // The nodes belong to the back button and are merely referenced here; they stay null if it
      // has no copy entry.
      btnCopy_ = b->node;
      newCopy_ = b->new_copy;
      doubleFla_ = b->double_fla;
    }
  }
  if (newCopy_) {
    // Any earlier bob is stopped and the mark put back first, so repeated shows neither stack
    // actions nor shift it. The new one moves y from 160 to 170 and back, a net move of zero.
    newCopy_->setVisible(false);
    newCopy_->stopActionByTag(kBobTag);
    newCopy_->setPosition(kMarkRest);
    auto bob = engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(1, {0, 10}), engine::MoveBy::create(1, {0, -10})));
    bob->setTag(kBobTag);
    newCopy_->runAction(bob);
  }
  // The touch_ check keeps a second show without a close from adding another listener.
  if (auto* s = scenes(); s && !touch_) {
    if (auto top = s->getLayer(manager::SceneMgr::LAYER_MAX)) {
      touch_ = engine::EventListenerTouchOneByOne::create();
      // The listener just observes: it swallows nothing and returns false, so the touch still
      // reaches the controls below.
      touch_->setSwallowTouches(false);
      touch_->onTouchBegan = [this](engine::Touch&, engine::Event&) {
        touched();
        return false;
      };
      if (auto* d = root()->find<engine::Director>()) d->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch_, top);
    }
  }
  // Added after init has hidden the marquee, so an event from here on has the last word on its
  // visibility.
  core::eventMgr().addListener(ET::PaomaEvent, onPaoma_);
  updateDoubleFla();
  shown_ = true;
  logShown();
}

void MainSceneUI::logShown() const {
  auto text = [](const engine::NodePtr& n) { return textOf(n); };
  auto amount = [&](std::string_view name) {
    // Appends the unit when the counter's unit image is visible, so a label "12" is logged as
    // "12万".
    auto& c = con_top->counter(name);
    return text(c.txt_num) + ((c.img_w && c.img_w->isVisible()) ? "万" : "");
  };
  core::logMgr().info("HUD shows", "name", text(con_head->control("txt_name")), "level",
                      text(con_head->control("txt_level")), "vip", text(con_head->control("atlas_vip")),
                      "fight", text(con_fight->digits()), "money", amount("con_gold"), "holy water",
                      amount("con_solution"), "diamonds", amount("con_diamond"));
}

void MainSceneUI::onClose() {
  // Cleared first, so a delayed check from touched finds the host closed and does nothing.
  shown_ = false;
  unregisterEvents();
  if (touch_) {
    if (auto* d = root() ? root()->find<engine::Director>() : nullptr) d->getEventDispatcher().removeEventListener(touch_);
    // Lets the next onShow create a fresh listener.
    touch_.reset();
  }
  if (newCopy_) {
    newCopy_->stopActionByTag(kBobTag);
    newCopy_->setPosition(kMarkRest);
  }
  stopIdle();
  if (mainchat) mainchat->onClose();
  if (paomaui) paomaui->onClose();
  for (const auto& n : {con_head->node(), con_fight->node(), con_top->node(), con_sign->node(), con_group->node(),
                        con_btnGroup->node()}) {
    // The widgets are unhooked but not destroyed: the con_ pointers still hold them for the next
    // show.
    detach(n);
  }
  if (mainchat) detach(mainchat->node());
  if (paomaui) detach(paomaui->node());
  if (auto* back = backButton()) back->pop(this);
}

void MainSceneUI::updateDoubleFla() {
  // The badge is null until a show has found the copy button.
  if (doubleFla_) doubleFla_->setVisible(ports::hudActivityPort().copyDoubleRunning());
}

bool MainSceneUI::copyState() const {
  auto* back = backButton();
  return back && back->getCurrState() == manager::BackButton::STATE_COPY;
}

bool MainSceneUI::tutorialRuns() const { return ports::hudTutorialPort().checkRun(); }

// Leaves time_count as it is; touched is what sets it back to zero.
void MainSceneUI::stopIdle() {
  if (idleTimer_ == 0) return;
  if (auto* timers = root() ? root()->find<core::TimerMgr>() : nullptr) timers->killTimer(idleTimer_);
  idleTimer_ = 0;
}

// Gathers the current state, lets newCopyStep choose, and carries the choice out. It can be called
// repeatedly, because a running count is not started again.
void MainSceneUI::showNewCopyOpen() {
  auto* s = scenes();
  const bool inMain = s && s->isSceneName("main");
  const auto level = gameData().teamLevel().value_or(0);
  const auto step = newCopyStep(inMain, ports::hudCopyPort().checkNextCopy(), copyState(), tutorialRuns(), level);
  switch (step) {
    case NewCopyStep::kNothing:
      // In the city but out of the copy state there is nothing to count towards, so a running
      // count ends.
      if (inMain && !copyState()) stopIdle();
      return;
    case NewCopyStep::kHide:
      if (newCopy_) newCopy_->setVisible(false);
      return;
    case NewCopyStep::kShowNow:
      if (newCopy_) newCopy_->setVisible(true);
      return;
    case NewCopyStep::kIdleCount:
      break;
  }
  // Skips when a timer already runs, when there is no mark, or when the mark is already showing.
  if (idleTimer_ != 0 || !newCopy_ || newCopy_->isVisible()) return;
  idleTimer_ = core::timerMgr().startTimer(
      [this](double) {
        // With a limit of 5, say, ticks one to four return here and the fifth goes on.
        if (++time_count < kNewCopyIdleSeconds) return;
        stopIdle();
        // Conditions are tested again, as the button's state or a tutorial may have changed during
        // the count.
        if (newCopy_ && copyState() && !tutorialRuns() && !newCopy_->isVisible()) newCopy_->setVisible(true);
      },
      1);
}

// A running timer is not stopped, it merely counts from zero again. The delayed check holds a weak
// pointer, so it neither keeps the host alive nor touches a destroyed one.
void MainSceneUI::touched() {
  time_count = 0;
  core::timerMgr().callLater(
      [weak = std::weak_ptr<engine::Node>(shared_from_this())] {
        if (auto self = std::static_pointer_cast<MainSceneUI>(weak.lock()); self && self->shown_) self->showNewCopyOpen();
      },
      0.3);
}

}  // namespace game::hud
