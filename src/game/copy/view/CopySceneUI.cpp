/*
 * Runs the walk's HUD: the search button, the copy's name, the progress pieces and the shared head
 * and top panels. A press on the button or the screen, or the "cmd copy search" command, goes
 * through excuteSearch, which starts the background's animation. Rewards come back as events, show
 * their effects and, after a pause if needed, hand control to the manager for the next chunk. ctor
 * comes first, then onShow; onClose or dispose must follow, because the commands, back handler,
 * timers and panels are registered outside this node.
 */
#include "game/copy/view/CopySceneUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/Display.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyRules.h"
#include "game/copy/copyq.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/GameData.h"
#include "manager/BackButton.h"
#include "manager/MsgBox.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInterval.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

bool isWalkWindow(const std::string& name) { return name == "BagMain" || name == "SoldierUI" || name == "TotemUI"; }

// Gives null when the service root is already gone, so the closing code can run during shutdown.
template <class T>
T* find() {
  auto* root = core::Services::currentOrNull();
  return root ? root->find<T>() : nullptr;
}

// Flies a piece in from one size off its home, easing back out.
void flyIn(const engine::NodePtr& node, double dx, double dy) {
  // Reads the current position as home, so the piece must be placed before the call. With dx = 1 a
  // piece 100 wide starts 100 to the right and slides back in 0.5 s.
  if (!node) return;
  const auto home = node->getPosition();
  const auto size = node->getContentSize();
  node->setPosition(home.x + dx * size.width, home.y + dy * size.height);
  node->runAction(engine::ActionEase::create(engine::EaseCurve::kBackOut, engine::MoveTo::create(0.5, home)));
}

}  // namespace

void CopySceneUI::ctor() {
  btn_search = display::Sprite::createWithSpriteFrameName("copy_find.png");
  btn_search->setAnchorPoint({0, 0});
  // The anchor is the lower left corner, so the width is subtracted too: with a screen width of
  // 960 and a button width of 120, x is 810 and 30 stays free on the right.
  btn_search->setPosition(display::sx() - btn_search->getContentSize().width - 30, 130);
  btn_search->setVisible(false);
  addChild(btn_search, 5);
  ui::createScaleButton(btn_search);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<CopySceneUI>(weak.lock()); };
  ui::addTouchEnded(btn_search, [self](const display::TouchArgs&) {
    if (auto hud = self()) hud->excuteSearch();
  });
  auto& cmd = core::command();
  if (cmd.isBound("cmd copy search")) cmd.unbind("cmd copy search");
  cmd.bind("cmd copy search", [self](const core::Command::Args&) {
    if (auto hud = self()) hud->excuteSearch();
    return core::Value();
  });
}

void CopySceneUI::onShow() {
  shown = true;
  auto& panels = copy_ports::copyPanelsPort();
  panels.attach(shared_from_this(), copy_ports::PanelPlace::kWalk);
  panels.setHeadVisible(true);
  panels.setTopVisible(true);
  panels.setTopStaminaOnly(true);
  panels.slideIn();

  const std::uint32_t copyId = copyData().copy ? copyData().copy->copy_id : 0;
  copyName = CopyName::create();
  copyName->setName(copyId);
  addChild(copyName, 3);
  copyName->showStart();
  progress = CopyProgress::create();
  progress->setAnchorPoint({1, 1});
  progress->setPosition(display::sx(), display::sy());
  addChild(progress, 3);
  progress_bar = CopyProgressUI::create(shared_from_this());
  progress_bar->onShow();

  if (auto* back = find<manager::BackButton>()) back->pushBack(this, [this] { leave(); });

  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<CopySceneUI>(weak.lock()); };
  auto& cmd = core::command();
  // The argument says whether to show: true brings the panels and name back, while false or no
  // argument hides them.
  cmd.bind("CopySceneUI hideUI", [self](const core::Command::Args& a) {
    if (auto hud = self()) hud->hideUI(!a.empty() && a[0].truthy());
    return core::Value();
  });
  // Bound here despite its prefix, because the button and the touch area belong to the HUD.
  cmd.bind("CopySceneBG showSearch", [self](const core::Command::Args& a) {
    if (auto hud = self()) hud->showSearch(!a.empty() && a[0].truthy());
    return core::Value();
  });
  auto on = [self](std::function<void(CopySceneUI&, const core::Value&)> fn) {
    return core::EventMgr::handler([self, fn](const core::Value& v, const core::EventName&) {
      if (auto hud = self()) fn(*hud, v);
    });
  };
  event_list = {
      {ET::ShowWindow, on([](CopySceneUI& h, const core::Value& v) { h.onWindow(v, true); })},
      {ET::CloseWindow, on([](CopySceneUI& h, const core::Value& v) { h.onWindow(v, false); })},
      {ET::UpdateCopyProgress,
       on([](CopySceneUI& h, const core::Value&) {
         if (h.progress_bar) h.progress_bar->showProgress();
       })},
      {ET::CopyGetExp, on([](CopySceneUI& h, const core::Value& v) { h.onExp(v.intOr(0)); })},
      {ET::CopyGetList, on([](CopySceneUI& h, const core::Value& v) { h.onRewardList(v); })},
      {ET::UserCoinUpdate, on([](CopySceneUI&, const core::Value&) { copy_ports::copyPanelsPort().refresh(); })},
      {ET::TeamNameChange, on([](CopySceneUI&, const core::Value&) { copy_ports::copyPanelsPort().refresh(); })},
      {ET::UserSimpleUpdate, on([](CopySceneUI&, const core::Value&) { copy_ports::copyPanelsPort().refresh(); })},
  };
  core::eventMgr().addList(event_list);

  flyIn(copyName, 0, 1);
  flyIn(progress, 0, 1);
  flyIn(btn_search, 1, 0);
}

void CopySceneUI::leave() {
  manager::msgBox().showMsgBox(kLeaveText, [] {
    auto& model = copyData();
    model.isMetBoss = false;
    // Read before the commit and the scene change, which may alter the walk the id comes from; it
    // picks the area to reopen.
    const std::uint32_t copyId = model.copy ? model.copy->copy_id : 0;
    core::command().run("copy commit");
    core::command().run("scene leave");
    if (core::command().isBound("NCopyUI show"))
      core::command().run("NCopyUI show", {core::Value(std::int64_t{copyrules::areaOf(copyId)}), core::Value(std::int64_t{1})});
  });
}

void CopySceneUI::showSearch(bool on) {
  btn_search->setVisible(on);
  // A transparent layer over the whole screen lets a tap anywhere search. It lies at order 4,
  // above the name and progress at 3 and below the button at 5, and the check keeps a repeated
  // call from stacking a second one.
  if (on && !clickArea) {
    auto area = display::LayerColor::create({0, 0, 0, 0}, display::sx(), display::sy());
    std::weak_ptr<engine::Node> weak = weak_from_this();
    ui::ScaleButtonOptions still;
    still.scaleOnPress = false;
    still.lighten = false;
    ui::createScaleButton(area, still);
    ui::addTouchEnded(area, [weak](const display::TouchArgs&) {
      if (auto hud = std::dynamic_pointer_cast<CopySceneUI>(weak.lock())) hud->excuteSearch();
    });
    addChild(area, 4);
    clickArea = area;
  } else if (!on && clickArea) {
    clickArea->removeFromParent();
    clickArea = nullptr;
  }
  core::eventMgr().dispatch(ET::CopySearchShow, core::Value(on));
}

void CopySceneUI::excuteSearch() {
  copyTrail("CopySceneUI click btn_search excuteSearch");
  if (clickArea) {
    auto keep = clickArea;  // may be the node whose touch runs this
    clickArea->removeFromParent();
    clickArea = nullptr;
  }
  // The button's visibility is the permission to search. The command can arrive while it is hidden
  // and then ends here; hiding it next makes a second tap do nothing.
  if (!btn_search->isVisible()) return;
  showSearch(false);
  if (core::command().isBound("CopySceneBG search")) core::command().run("CopySceneBG search");
}

void CopySceneUI::hideUI(bool on) {
  auto& panels = copy_ports::copyPanelsPort();
  panels.setHeadVisible(on);
  panels.setTopVisible(on);
  if (copyName) copyName->setVisible(on);
}

void CopySceneUI::onWindow(const core::Value& v, bool opened) {
  const std::string name = v.isObject() ? v.get("winName").stringOr("") : v.stringOr("");
  if (!isWalkWindow(name)) return;
  auto& panels = copy_ports::copyPanelsPort();
  const bool met = copyData().isMetBoss;
  // During an encounter hideUI has hidden the top bar, so a window shows it while open and the
  // close hides it again, leaving the name hidden. Outside an encounter the close brings the name
  // back.
  if (opened) {
    if (copyName) copyName->setVisible(false);
    if (progress) progress->setVisible(false);
    if (met) panels.setTopVisible(true);
    return;
  }
  if (met) panels.setTopVisible(false);
  else if (copyName) copyName->setVisible(true);
  panels.setTopStaminaOnly(true);
  if (progress) progress->setVisible(true);
}

// Sorts the rewards three ways. Team experience alone hands over at once, as does an empty list;
// an item flies and delays the hand-over; money does both and also sets the top bar moving.
void CopySceneUI::onRewardList(const core::Value& list) {
  bool others = false;
  bool counters = false;
  core::Value flying = core::Value::array();
  for (std::size_t i = 0; list.isArray() && i < list.size(); ++i) {
    const auto& e = list.at(i);
    const auto cate = e.get("cate").intOr(0);
    if (cate != c::kCoinTeamXp) others = true;
    if (cate == c::kCoinMoney || cate == c::kCoinGold || cate == c::kCoinStrength || cate == c::kCoinWater) counters = true;
    if (cate == c::kCoinMoney || cate == c::kCoinGold || cate == c::kCoinStrength || cate == c::kCoinWater ||
        cate == c::kCoinItem)
      flying.push(e);
  }
  if (flying.size() > 0) {
    if (auto* tips = find<manager::TipsMgr>()) tips->showGetEffect(flying);
  }
  if (others) {
    // A new list restarts the wait, so a single hand-over is pending.
    handOver_ = core::timerMgr().killTimer(handOver_);
    handOver_ = core::timerMgr().callLater(
        [this] {
          handOver_ = 0;
          core::command().run("CopyMgr delayDoChunk");
        },
        kHandOver);
  } else {
    core::command().run("CopyMgr delayDoChunk");
  }
  if (counters) {
    copy_ports::copyPanelsPort().flyTopBar();
    stepAsideForTopBar();
  }
}

void CopySceneUI::stepAsideForTopBar() {
  // The same times as the top bar's own flight: out at 1 s, back at 2.2 s. The moves are
  // relative, so they add to the progress bar's pop-up, which moves the same pieces.
  constexpr double kOut = 1.0, kBack = 2.2, kSlide = 0.5, kRise = 150;
  // Ignored while either move is pending. The rise runs from 1.0 to 1.5 s and the return from 2.2
  // to 2.7 s; +150 and -150 cancel out, so the pair adds no lasting offset.
  if (asideOut_ != 0 || asideBack_ != 0) return;
  auto move = [this](double dy) {
    for (const engine::NodePtr& n : {engine::NodePtr(copyName), engine::NodePtr(progress)}) {
      if (n) n->runAction(engine::MoveBy::create(kSlide, {0, dy}));
    }
  };
  auto& timers = core::timerMgr();
  asideOut_ = timers.callLater(
      [this, move] {
        asideOut_ = 0;
        move(kRise);
      },
      kOut);
  asideBack_ = timers.callLater(
      [this, move] {
        asideBack_ = 0;
        move(-kRise);
      },
      kBack);
}

// Both timers hold a plain pointer to the HUD and must be cancelled before it goes.
void CopySceneUI::stopStepAside() {
  if (auto* timers = find<core::TimerMgr>()) {
    asideOut_ = timers->killTimer(asideOut_);
    asideBack_ = timers->killTimer(asideBack_);
  }
}

void CopySceneUI::onExp(std::int64_t amount) {
  auto& mgr = copyMgr();
  // Added first, so the total includes this gain: with team_xp at 500, gains of 30 and 20 show 530
  // and then 550.
  mgr.countCopyExp += amount;
  const auto& simple = gameData().user.simple;
  copy_ports::copyPanelsPort().showExpGain(simple.team_level, std::int64_t{simple.team_xp} + mgr.countCopyExp, amount);
}

void CopySceneUI::onClose() {
  // dispose calls this too; the flag makes a second call do nothing.
  if (!shown) return;
  shown = false;
  core::eventMgr().removeList(event_list);
  event_list.clear();
  if (auto* timers = find<core::TimerMgr>()) handOver_ = timers->killTimer(handOver_);
  stopStepAside();
  auto& panels = copy_ports::copyPanelsPort();
  // The panels are shared, so what an encounter or a window changed is reset before they are
  // detached.
  panels.setHeadVisible(true);
  panels.setTopVisible(true);
  panels.setTopStaminaOnly(false);
  panels.detach();
  if (auto* back = find<manager::BackButton>()) back->pop(this);
  if (auto* cmd = find<core::Command>()) {
    cmd->unbind("CopySceneUI hideUI");
    cmd->unbind("CopySceneBG showSearch");
  }
  if (progress) progress->dispose();
  if (clickArea) clickArea->removeFromParent();
  clickArea = nullptr;
}

void CopySceneUI::dispose() {
  onClose();
  // Bound in ctor rather than onShow, so it outlasts onClose and is released here.
  if (auto* cmd = find<core::Command>(); cmd && cmd->isBound("cmd copy search")) cmd->unbind("cmd copy search");
}

}  // namespace game
