/*
 * Moves the shared HUD widgets into a campaign host and gives them back. The calls follow an
 * order: attach places the widgets, slideIn animates them and starts chat and marquee, and detach
 * undoes the display modes and removes what still stands in the host. In between, the setters
 * switch what is visible and flyTopBar shows a temporary second top bar. The host is held weakly,
 * while the flight's timers and the marquee listener must be stopped before this object dies.
 */
#include "game/hud/view/BorrowedPanels.h"

#include "core/DefaultUse.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/hud/MainUIMgr.h"
#include "game/hud/view/CommonSheet.h"
#include "manager/LoadMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "ui/ControlEdits.h"
#include "ui/SubPanelSlide.h"

namespace game::hud {

namespace {

using copy_ports::PanelPlace;

// Above everything else the host holds.
constexpr int kTopmost = 1000;
// The walk's home of the top bar's right side and of the right panel's.
constexpr double kWalkTopRight = 65;
constexpr double kWalkRightPanelRight = 10;
constexpr double kWalkRightPanelY = 198;
constexpr double kWalkHeadX = 10;
constexpr double kWalkChatX = 135;
// The map's.
constexpr double kMapTopRight = 220;
constexpr double kMapFightLeftOfTop = 100;
constexpr double kMapRightPanelY = 20;
constexpr double kMapHeadX = 3;
constexpr double kMapChatX = 160;
// Both.
constexpr engine::Vec2 kFightFromHead{153, 11};
constexpr double kBottomY = 2;
constexpr double kPaomaX = 366;
// Given back, the right panel stands this much lower until its next borrower places it.
constexpr double kRightGivenBackDrop = 100;

// Null when no services are current, which lets the destructor's cleanup run during shutdown.
core::Services* root() { return core::Services::currentOrNull(); }


// Into the host at a place; one already there only moves.
void lend(const engine::NodePtr& host, const engine::NodePtr& node, engine::Vec2 at, int z) {
  if (!node) return;
  // A node can have one parent, so it leaves its former one first. The z order applies only on
  // this path: a node already in the host keeps the order it has.
  if (node->getParent() != host) {
    detach(node);
    host->addChild(node, z);
  }
  node->setPosition(at);
}

engine::NodePtr nodeOf(const std::shared_ptr<ports::ChatWidget>& w) { return w ? w->node() : nullptr; }


}  // namespace

BorrowedPanels::~BorrowedPanels() {
  // The flight's callbacks capture this, so their timers must not outlive the object.
  stopFlight();
  listenPaoma(false);
}

void BorrowedPanels::attach(const engine::NodePtr& host, PanelPlace where) {
  GC_KEEP(CopyPanelsPort::attach(host, where));
  if (!host) return;
  host_ = host;
  holdCommonSheet();
  auto& hud = mainUIMgr();
  const engine::Size v = screenSize();
  const auto head = hud.getRoleHead()->node();
  const auto fight = hud.getFightValue();
  const auto top = hud.getRoleTop()->node();
  const auto right = hud.getRoleRight();
  const auto bottom = hud.getRoleBottom()->node();
  const auto chat = nodeOf(hud.getMainChat());
  const auto paoma = hud.getPaomaUI();

  // Positions count from the bottom edge, so a widget touches the top at screen height less its
  // own height: 640 less 100 puts it at 540.
  const double headY = v.height - head->getContentSize().height;
  const double topY = v.height - top->getContentSize().height;
  const double topWidth = top->getContentSize().width;
  const double rightWidth = right->node()->getContentSize().width;
  if (where == PanelPlace::kWalk) {
    lend(host, head, {kWalkHeadX, headY}, 0);
    // The badge sits relative to the head, at x 10 + 153 = 163 here, and its z of 10 draws it over
    // the head's 0.
    lend(host, fight->node(), {kWalkHeadX + kFightFromHead.x, headY + kFightFromHead.y}, 10);
    lend(host, top, {v.width - topWidth - kWalkTopRight, topY}, 0);
    lend(host, right->node(), {v.width - rightWidth - kWalkRightPanelRight, kWalkRightPanelY}, 0);
    if (chat) lend(host, chat, {kWalkChatX, chat->getPositionY()}, kTopmost);
  } else {
    // On the map the badge follows the top bar instead of the head: with a screen 1136 wide and a
    // bar 500 wide, the bar stands at 416 and the badge at 316.
    const double topX = v.width - topWidth - kMapTopRight;
    lend(host, head, {kMapHeadX, headY}, 0);
    lend(host, top, {topX, topY}, 0);
    lend(host, fight->node(), {topX - kMapFightLeftOfTop, topY}, 10);
    lend(host, right->node(), {v.width - rightWidth, kMapRightPanelY}, 0);
    if (chat) lend(host, chat, {kMapChatX, chat->getPositionY()}, kTopmost);
  }
  // Only y is set anew; x stays as the bar has it, since it was worked out from the screen width
  // when the HUD was built.
  lend(host, bottom, {bottom->getPositionX(), kBottomY}, 0);
  right->onlyShowTask();
  // The widgets are shared, so an earlier use may have left them hidden.
  for (const auto& n : {head, fight->node(), top}) n->setVisible(true);
  fight->setTouchEnabled(true);
  if (auto n = nodeOf(paoma)) {
    lend(host, n, {kPaomaX, n->getPositionY()}, kTopmost);
    paoma->init();
  }
}

void BorrowedPanels::slideIn() {
  GC_KEEP(CopyPanelsPort::slideIn());
  // Does nothing before attach, after detach or once the host has been destroyed.
  if (host_.expired()) return;
  auto& hud = mainUIMgr();
  const double seconds = place == PanelPlace::kWalk ? kWalkSlide : kMapSlide;
  auto slide = [seconds](const engine::NodePtr& n, int direction) {
    if (n) ui::UICommon::showSubUI(n, direction, seconds);
  };
  // 2: from above, 6: from the right, 8: from below, 9: from the lower right.
  if (place == PanelPlace::kWalk) slide(hud.getRoleHead()->node(), 2);
  slide(hud.getFightValue()->node(), 2);
  slide(hud.getRoleTop()->node(), 2);
  slide(hud.getRoleRight()->node(), 6);
  slide(hud.getRoleBottom()->node(), 8);
  slide(nodeOf(hud.getMainChat()), 8);
  slide(nodeOf(hud.getPaomaUI()), 9);

  // Passing the strip also makes it the one that later update events show or close.
  hud.checkChatShow(hud.getMainChat());  // starts the strip when chat is open
  if (auto paoma = hud.getPaomaUI()) paoma->onShow();
  listenPaoma(true);
}

void BorrowedPanels::detach() {
  GC_KEEP(CopyPanelsPort::detach());
  // Stopped first, so that no pending flight step changes the top bar's counters after they are
  // restored below.
  stopFlight();
  listenPaoma(false);
  auto& hud = mainUIMgr();
  auto chat = hud.getMainChat();
  auto paoma = hud.getPaomaUI();
  if (chat) chat->onClose();
  if (paoma) paoma->onClose();
  const auto top = hud.getRoleTop();
  const auto right = hud.getRoleRight();
  for (const auto& n : {hud.getRoleHead()->node(), hud.getFightValue()->node(), top->node()}) {
    n->setVisible(true);
  }
  // Undoes the stamina-only and material modes, including the disabled bar and add button, so the
  // next borrower gets a complete top bar.
  top->showAll();
  ui::setUsable(top->node(), true);
  ui::setUsable(top->counter("con_strength").btn_add, true);
  right->resetShow();
  right->node()->setVisible(true);
  const auto host = host_.lock();
  // Lowered only while it still stands in this host; a panel taken by another borrower keeps its
  // place. From the walk's 198 it goes to 98.
  if (host && right->node()->getParent() == host) {
    right->node()->setPositionY(right->node()->getPositionY() - kRightGivenBackDrop);
  }
  for (const auto& n : {hud.getRoleHead()->node(), hud.getFightValue()->node(), top->node(), right->node(),
                        hud.getRoleBottom()->node(), nodeOf(chat), nodeOf(paoma)}) {
    // Another screen may have borrowed a widget meanwhile, so only this host's children are
    // removed. The hud:: prefix is needed because the member detach hides the free function.
    if (n && host && n->getParent() == host) hud::detach(n);
  }
  host_.reset();
}

void BorrowedPanels::setHeadVisible(bool on) {
  GC_KEEP(CopyPanelsPort::setHeadVisible(on));
  auto& hud = mainUIMgr();
  hud.getRoleHead()->node()->setVisible(on);
  hud.getFightValue()->node()->setVisible(on);
}

void BorrowedPanels::setTopVisible(bool on) {
  GC_KEEP(CopyPanelsPort::setTopVisible(on));
  mainUIMgr().getRoleTop()->node()->setVisible(on);
}

void BorrowedPanels::setTopStaminaOnly(bool on) {
  GC_KEEP(CopyPanelsPort::setTopStaminaOnly(on));
  auto top = mainUIMgr().getRoleTop();
  if (on) top->onlyShowStrength();
  else top->showAll();
}

void BorrowedPanels::showExpGain(std::uint32_t level, std::int64_t projected, std::int64_t amount) {
  GC_KEEP(CopyPanelsPort::showExpGain(level, projected, amount));
  if (auto head = mainUIMgr().getRoleHead()) head->showPendingExp(level, projected, amount);
}

void BorrowedPanels::setMaterialMode(bool on) {
  GC_KEEP(CopyPanelsPort::setMaterialMode(on));
  auto& hud = mainUIMgr();
  auto top = hud.getRoleTop();
  // Leaving the mode returns to the stamina counter alone, not to the full bar.
  if (on) top->hideAll();
  else top->onlyShowStrength();
  ui::setUsable(top->node(), !on);
  ui::setUsable(top->counter("con_strength").btn_add, !on);
  hud.getRoleRight()->node()->setVisible(!on);
}

void BorrowedPanels::refresh() {
  GC_KEEP(CopyPanelsPort::refresh());
  auto& hud = mainUIMgr();
  hud.getRoleTop()->updateData();
  auto head = hud.getRoleHead();
  head->updateExp();
  head->updateLevel();
  head->updateVipLevel();
}

void BorrowedPanels::flyTopBar() {
  GC_KEEP(CopyPanelsPort::flyTopBar());
  auto host = host_.lock();
  auto* scenes = root() ? root()->find<manager::SceneMgr>() : nullptr;
  auto layer = scenes ? scenes->getLayer(manager::SceneMgr::LAYER_UP_WINDOW) : nullptr;
  // A copy still in flight blocks a second flight, which would overwrite the running timers' ids.
  if (!host || !layer || flying_) return;
  auto real = mainUIMgr().getRoleTop();
  // The real bar's position is in the host's space while the copy lives in the window layer, so it
  // goes through world space to land on the same spot.
  const engine::Vec2 home = layer->convertToNodeSpace(host->convertToWorldSpace(real->node()->getPosition()));
  const double height = real->node()->getContentSize().height;
  flying_ = RoleTopView::create();
  flying_->showAllExceptStrength();
  flying_->updateData();
  // Starts one bar height above its resting place and drops from there.
  flying_->node()->setPosition({home.x, home.y + height});
  layer->addChild(flying_->node());

  auto& timers = core::timerMgr();
  // First leg: after kFlyIn the copy slides down, and once it has landed the real bar shows all
  // its counters and the copy hides behind the swap. The same id serves both steps, as the second
  // is scheduled only when the first has fired.
  flyTimer_ = timers.callLater(
      [this, home] {
        flyTimer_ = 0;
        if (!flying_) return;
        flying_->node()->runAction(engine::MoveTo::create(kFlySlide, home));
        flyTimer_ = core::timerMgr().callLater(
            [this] {
              flyTimer_ = 0;
              mainUIMgr().getRoleTop()->showAll();
              if (flying_) flying_->node()->setVisible(false);
            },
            kFlySlide);
      },
      kFlyIn);
  // The return counts from the start of the flight, not from the landing, so kFlyBack has to stay
  // longer than kFlyIn plus kFlySlide. The real bar drops back to stamina while the copy reappears
  // and slides up.
  backTimer_ = timers.callLater(
      [this, home, height] {
        backTimer_ = 0;
        mainUIMgr().getRoleTop()->onlyShowStrength();
        if (!flying_) return;
        flying_->node()->setVisible(true);
        flying_->node()->runAction(engine::MoveTo::create(kFlySlide, {home.x, home.y + height}));
        endTimer_ = core::timerMgr().callLater(
            [this] {
              endTimer_ = 0;
              // Clearing the copy after its slide is what allows the next flight.
              if (flying_) flying_->node()->removeFromParent();
              flying_.reset();
            },
            kFlySlide);
      },
      kFlyBack);
}

void BorrowedPanels::stopFlight() {
  auto* timers = root() ? root()->find<core::TimerMgr>() : nullptr;
  if (timers) {
    flyTimer_ = timers->killTimer(flyTimer_);
    backTimer_ = timers->killTimer(backTimer_);
    endTimer_ = timers->killTimer(endTimer_);
  }
  // Runs even without a timer manager, so the copy never stays behind in the window layer.
  if (flying_) {
    flying_->node()->removeFromParent();
    flying_.reset();
  }
}

void BorrowedPanels::listenPaoma(bool on) {
  auto* events = root() ? root()->find<core::EventMgr>() : nullptr;
  // Repeated calls with the same state return here, which keeps the handler from being added
  // twice.
  if (!events || on == paomaListening_) return;
  paomaListening_ = on;
  // Created once and kept, because removal has to name the same handler that was added.
  if (!onPaoma_) {
    onPaoma_ = core::EventMgr::handler([](const core::Value& v, const core::EventName&) {
      auto n = nodeOf(mainUIMgr().getPaomaUI());
      if (!n) return;
      // The event's value decides whether the marquee shows; its x is put back to the lent place
      // each time.
      n->setVisible(v.truthy());
      n->setPositionX(kPaomaX);
    });
  }
  if (on) events->addListener(core::EventType::PaomaEvent, onPaoma_);
  else events->removeListener(core::EventType::PaomaEvent, onPaoma_);
}

}  // namespace game::hud
