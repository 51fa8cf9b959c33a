/*
 * Runs the full-screen line-up window from opening to close. onShow takes the style and type from
 * the shared formation data, places the backdrop, board and units, and binds events and commands;
 * the buttons and the first drawing of the board follow a frame later. Fight, confirm and back go
 * through doBack, which folds the side panel or passes to askSaveQuit for the checks and the save,
 * then to doHide. closeResult carries the player's answer along that path, and onClose reads it to
 * choose the stored ok or cancel callback. The panel slides, so a close with the panel out waits
 * for its slide to end.
 */
#include "game/formation/view/FormationWin.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/FeatureContext.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/view/FightBackground.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/formation/view/Pictures.h"
#include "game/hud/MainUIMgr.h"
#include "game/player/GameData.h"
#include "manager/ActionMgr.h"
#include "manager/LocalDataMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/FieldOf.h"
#include "ui/ScaleButton.h"
#include "utils/DateTools.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace ET = core::EventType;

// onClose unbinds by this list, so it must match the names bound in onShow. A name missing here
// would leave a handler holding a dead window.
constexpr const char* kCommands[] = {"formation show ui", "formation hide ui", "formation confirm",
                                     "formation ui changetab", "formation fight"};

void trail(const std::string& text) { manager::saveTrail("UI", text); }

// Both lookups may give null, and the callers test for it.
manager::SceneMgr* scenes() { return core::Services::current().find<manager::SceneMgr>(); }
manager::PopMgr* windows() { return core::Services::current().find<manager::PopMgr>(); }

// Without a director the layout falls back to 1136 by 640, so positions can still be worked out.
engine::Size visible() {
  if (auto* d = core::Services::current().find<engine::Director>()) return d->getVisibleSize();
  return {1136, 640};
}

// Relies on the trial types being one unbroken run of numbers; trialDecoration also derives its
// picture number from the distance to the first.
bool isTrialType(std::uint32_t t) {
  return t >= c::kFormationTypeTrialSurvival && t <= c::kFormationTypeIntelligence;
}

// A touchable button of one frame.
engine::NodePtr frameButton(const std::string& frame, engine::Size size) {
  // The given size is the touch area; the picture is centred in it and may be smaller or larger.
  auto w = engine::ui::Widget::create();
  w->setContentSize(size);
  w->setTouchEnabled(true);
  auto s = formation_view::picture(frame);
  s->setPosition({size.width / 2, size.height / 2});
  w->addChild(s);
  return ui::createScaleButton(w);
}

}  // namespace

// A full-screen window: its controls stand in screen coordinates, and the window manager
// centres a window by its size, so a window without one would stand half a screen off.
void FormationWin::ctor() { setContentSize(visible()); }

// The data is prepared first (recommended line-up, illegal units taken off), then the board is
// built from it, and updateData(true) comes after both. Whatever is bound or borrowed here is
// undone in onClose.
void FormationWin::onShow() {
  auto& data = formationData();
  // Cleared on each showing, or doHide would take the window for one already closing and never
  // remove it.
  closing_ = false;
  events_ = {
      {ET::UserFormationUpdate,
       core::EventMgr::handler([this](const core::Value&, const core::EventName&) { updateData(false); })},
      {ET::UserFormationDown,
       core::EventMgr::handler([this](const core::Value&, const core::EventName&) { updateData(false); })},
      {ET::UserFormationUp, core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
         // The board is redrawn first, so the action plays on a board that already has the new
         // line-up.
         updateData(false);
         if (view)
           view->playSpecialAction(static_cast<std::uint32_t>(v.get("type").intOr(0)),
                                   static_cast<std::uint32_t>(v.get("attr").intOr(0)),
                                   static_cast<std::uint32_t>(v.get("guid").intOr(0)));
       })},
      {ET::FightRecordGet, core::EventMgr::handler([](const core::Value&, const core::EventName&) {
         // With reopen set, onClose keeps the formation data and runs neither callback, so the
         // line-up is still there when the window comes back.
         formationData().reopen = true;
         core::command().run("ui hide", {core::Value(kName)});
       })},
      {core::EventName("FormationArenaUpdate"),
       core::EventMgr::handler([this](const core::Value&, const core::EventName&) { updateArena(); })},
  };
  // The same list is handed back in onClose, so it must stay unchanged while the window is shown.
  core::eventMgr().addList(events_);
  formation_ports::campaignPort().setIsChange(false);
  style = data.style;
  type = data.type;
  // Leaving counts as a cancel until the fight button, or confirm in STYLE_ONE, says otherwise.
  closeResult = false;
  if (!data.getCanFormation(type) && !data.LookOther()) data.setRecommendFormation();
  data.downIllegalRole(type);

  // The next-frame jobs capture a bare this. Locking the weak pointer first proves that the window
  // still exists, and isShow() that it was not closed in between.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  core::timerMgr().runNextFrame([this, weak] {
    if (weak.lock() && isShow()) layoutButtons();
  });
  // Stays hidden and empty until layoutButtons fills it a frame later.
  conBtn = engine::Node::create();
  conBtn->setVisible(false);
  addChild(conBtn, 20);

  // The scene part: the backdrop, the board and the units stand in the current scene, under
  // every window, so the side panel of this window draws over them.
  auto* sceneMgr = scenes();
  engine::NodePtr host = sceneMgr ? sceneMgr->getCurrentScene() : nullptr;
  // bg is set only when the backdrop had no parent and was added here. A backdrop that already
  // stands somewhere belongs to someone else, and onClose leaves it alone.
  if (host && core::Services::current().find<fight::FightDataMgr>()) {
    auto backdrop = fight::view::FightBackground::getInstance();
    if (!backdrop->getParent()) {
      host->addChild(backdrop, 5);
      bg = backdrop;
    }
  }
  // Type and opponent are set before init. The layers in the scene are backdrop 5, board 6, units
  // 7.
  view = engine::makeNode<FormationView>();
  view->setType(type);
  view->setOppFormation(data.oppFormation);
  view->init(nullptr);
  // True from the start of the slide in until the slide out has ended, so a half-shown panel
  // counts as out.
  view->isPanelOut = [this] { return isUIShow; };
  const auto v = visible();
  // Screen-sized at the origin, as the role layer its units stand on: centred.
  if (host)
    host->addChild(view, 6);
  else
    addChild(view, 0);
  // The fight's role layer, which the fight keeps across its fights, comes over the board.
  if (const auto& units = view->unitLayer(); host && units && units->getParent() != view) {
    // A layer already in this scene only changes its order; one under another parent must be
    // detached before it can be added here.
    if (units->getParent() == host) {
      units->setLocalZOrder(7);
    } else {
      if (units->getParent()) units->removeFromParent(false);
      host->addChild(units, 7);
    }
  }
  // The board takes its touches through a screen-sized pad from the screen's corner (a
  // widget stands on its centre), under the side panel: a touch on the panel is the
  // panel's, its cells' or nobody's, never the board's.
  auto pad = engine::ui::Widget::create();
  pad->setAnchorPoint({0, 0});
  pad->setContentSize(v);
  pad->setTouchEnabled(true);
  pad->setSwallowTouches(false);
  // The listener is stored in the pad itself, so a shared pointer in its capture would keep the
  // pad alive for ever.
  std::weak_ptr<engine::ui::Widget> weakPad = pad;
  pad->addTouchEventListener([this, weakPad](engine::ui::Widget*, engine::ui::TouchEventType phase) {
    auto p = weakPad.lock();
    if (!p || !view) return;
    switch (phase) {
      case engine::ui::TouchEventType::kBegan:
        // Decided once, where the touch begins, and kept to its end: a drag begun on the board
        // goes on over the panel, and a touch begun on the panel never reaches the board.
        padTouch_ = !overPanel(p->getTouchBeganPosition());
        if (padTouch_) view->startDrag(p->getTouchBeganPosition());
        break;
      case engine::ui::TouchEventType::kMoved:
        if (padTouch_) view->drag(p->getTouchMovePosition());
        break;
      // A cancelled touch ends the drag as a lifted finger does, so no unit stays stuck to a touch
      // that is gone.
      case engine::ui::TouchEventType::kEnded:
      case engine::ui::TouchEventType::kCanceled:
        if (padTouch_) view->stopDrag(p->getTouchEndPosition());
        padTouch_ = false;
        break;
    }
  });
  addChild(pad, 1);

  // The heads-up fight value stands in this window while it is shown.
  if (auto* hudMgr = core::Services::current().find<hud::MainUIMgr>()) fightView = hudMgr->getFightValue();
  // The node is borrowed from the heads-up display, so it leaves its old parent first. Its touch
  // is off while it stands here and comes back on in onClose.
  if (fightView && fightView->node()) {
    fightView->node()->removeFromParent();
    fightView->node()->setPosition({85, visible().height - 40});
    fightView->node()->setVisible(true);
    fightView->setTouchEnabled(false);
    addChild(fightView->node(), 10);
  }

  trialDecoration();
  // In STYLE_ONE the panel comes out by itself; in STYLE_TWO it waits for btn_formation or a
  // command.
  if (style == FormationData::STYLE_ONE) {
    core::timerMgr().runNextFrame([this, weak] {
      if (weak.lock() && isShow()) showUI();
    });
  }
  updateData(true);
  auto& cmd = core::command();
  cmd.bind("formation show ui", [this](const core::Command::Args&) {
    showUI();
    return core::Value();
  });
  cmd.bind("formation hide ui", [this](const core::Command::Args&) {
    hideUI();
    return core::Value();
  });
  cmd.bind("formation confirm", [this](const core::Command::Args&) {
    confirmHandler();
    return core::Value();
  });
  // Makes the panel if there is none yet; one that exists but is folded changes its tab without
  // sliding out. An argument other than 2 selects tab 1, and no argument leaves the tab as it is.
  cmd.bind("formation ui changetab", [this](const core::Command::Args& a) {
    if (!ui) showUI();
    if (ui && !a.empty()) ui->setAttrIndex(a[0].intOr(1) == 2 ? 2 : 1);
    return core::Value();
  });
  cmd.bind("formation fight", [this](const core::Command::Args&) {
    fightHandler();
    return core::Value();
  });
  commandsBound_ = true;
}

// Tests the point in the panel's own space, edges included, so it also holds in the middle of a
// slide. A folded panel stands past the right edge, where points on the screen miss it.
bool FormationWin::overPanel(engine::Vec2 world) const {
  if (!ui || !ui->root || !ui->root->getParent()) return false;
  const auto local = ui->root->convertToNodeSpace(world);
  const auto size = ui->root->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// Only STYLE_TWO has these buttons. They are placed from the right edge: at a width of 1136 the
// formation button stands at 836, the fight button at 946 and the record button at 736.
void FormationWin::layoutButtons() {
  if (style != FormationData::STYLE_TWO) return;
  auto& data = formationData();
  const auto v = visible();
  btn_formation = frameButton("role_set.png", {100, 100});
  btn_formation->setName("btn_formation");
  btn_formation->setPosition({v.width - 300, 10});
  ui::addTouchEnded(btn_formation, [this](const display::TouchArgs&) {
    trail("[FormationWin] click [btn_formation]");
    showUI();
  });
  btnFormationRed = formation_view::picture("red_point.png");
  btnFormationRed->setPosition({80, 90});
  btn_formation->addChild(btnFormationRed, 10);
  conBtn->addChild(btn_formation);
  btn_fight = frameButton("formation_btn_fight.png", {120, 120});
  btn_fight->setPosition({v.width - 190, 6});
  ui::addTouchEnded(btn_fight, [this](const display::TouchArgs&) { fightHandler(); });
  conBtn->addChild(btn_fight);
  // Level 20 is still too low; the button starts at 21.
  if (type == c::kFormationTypeCommon && data.isMonsterBoss && FormationData::teamLevel() > 20) {
    btn_record = frameButton("formation_btn_record.png", {90, 100});
    btn_record->setPosition({v.width - 400, 10});
    ui::addTouchEnded(btn_record, [](const display::TouchArgs&) {
      trail("[FormationWin] click [btn_record]");
      auto& d = formationData();
      // Asked again at the click, as the shared data may have changed since the button was made.
      // An id of 0 means there is no record to load.
      if (!d.isMonsterBoss || d.monsterId == 0) return;
      core::command().run("copy load fightlog", {core::Value(d.monsterId)});
      core::command().run("ui show", {core::Value("BossRecordUI"), core::Value(std::int64_t{manager::SPECIAL})});
    });
    conBtn->addChild(btn_record);
  }
  conBtn->setVisible(!data.LookOther());
  // The red point exists only from here on, so its first state is set now.
  updateRedPoint();
}

void FormationWin::trialDecoration() {
  if (!isTrialType(type)) return;
  const auto today = std::to_string(core::DateTools::getDay(gameData().getServerTime()));
  auto& local = manager::localDataMgr();
  // The day is kept as text: with "14" stored and today "15" the rules open by themselves and "15"
  // is saved, and a second opening on that day skips them. btn_rule shows them at any time.
  auto seen = local.load_string(0, kTrialRuleKey);
  // A stored value that is no day of the month counts as missing.
  if (!seen || *seen != today) {
    core::command().run("ui show", {core::Value("TrialRuleUI"), core::Value(std::int64_t{manager::SPECIAL})});
    local.save_string(0, kTrialRuleKey, today);
  }
  const auto v = visible();
  trail_title = formation_view::picture("image/ui/TrialUI/TrialMainUI/TrialMain_bg_title.png");
  trail_title->setPosition({v.width / 2, v.height - 30.5});
  // The pictures are numbered from 1, so the first trial type gives TrialMain_1.png and the next
  // one TrialMain_2.png.
  auto kind = formation_view::picture(
      fmt::format("image/ui/TrialUI/TrialMainUI/TrialMain_{}.png", type - c::kFormationTypeTrialSurvival + 1));
  kind->setPosition({112, 35});
  trail_title->addChild(kind);
  addChild(trail_title, 8);
  btn_rule = frameButton("icon_rule.png", {90, 100});
  btn_rule->setPosition({v.width - 415, 8});
  ui::addTouchEnded(btn_rule, [](const display::TouchArgs&) {
    trail("[FormationWin] click [btn_rule]");
    core::command().run("ui show", {core::Value("TrialRuleUI"), core::Value(std::int64_t{manager::SPECIAL})});
  });
  addChild(btn_rule, 20);
}

// --- side panel ----------------------------------------------------------------------

void FormationWin::showUI() {
  // A call during a slide is dropped, so two slides never pull at the panel together.
  if (isUIMoving) return;
  auto& data = formationData();
  const auto v = visible();
  // Made on the first showing and kept until onClose; later calls only refresh it and slide it.
  if (!ui) {
    ui = std::make_unique<FormationUI>();
    for (const auto& m : ui->missing()) core::logMgr().error("FormationUI: control missing: ", m);
    const double w = ui->root->getContentSize().width;
    // Starts one panel width past the screen and is centred in height. With a screen of 1136 by
    // 640 and a panel of 400 by 500 it starts at 1536, 70 and slides to 736, 70.
    ui->root->setPosition({v.width + w, (v.height - ui->root->getContentSize().height) / 2});
    addChild(ui->root, 3);
    ui::setFieldOf(*this, "ui", ui->root);  // the tutorial's paths start here (ui.item_br.btn)
    ui->setType(type);
    ui->setStyle(style);
    ui->updateData();
  }
  ui->setAttr(data.attr);
  ui->updateData();
  const double w = ui->root->getContentSize().width;
  // Set before the slide, so a back key pressed meanwhile already finds the panel out and does not
  // leave the window.
  isUIShow = true;
  isUIMoving = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  ui->root->stopAllActions();
  ui->root->runAction(engine::Sequence::create(
      {engine::MoveTo::create(kSlide, {v.width - w, ui->root->getPositionY()}),
       engine::CallFunc::create([this, weak] {
         if (weak.lock()) finishSlide(true, false);
       })}));
}

// thenClose carries a waiting close through the slide to finishSlide. A call made while the panel
// is already moving is dropped, thenClose included.
void FormationWin::hideUI(bool thenClose) {
  // Never shown: nothing slides, a close goes on at once.
  if (!ui || isUIMoving) {
    if (!ui && thenClose) doHide();
    return;
  }
  const auto v = visible();
  const double w = ui->root->getContentSize().width;
  isUIMoving = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  ui->root->stopAllActions();
  ui->root->runAction(engine::Sequence::create(
      {engine::MoveTo::create(kSlide, {v.width + w, ui->root->getPositionY()}),
       engine::CallFunc::create([this, weak, thenClose] {
         if (weak.lock()) finishSlide(false, thenClose);
       })}));
}

// Ends both slides. Only a panel that has fully arrived raises FormationUIShow, so listeners find
// it at its final place.
void FormationWin::finishSlide(bool in, bool thenClose) {
  isUIMoving = false;
  if (in) {
    core::eventMgr().dispatch(ET::FormationUIShow);
    return;
  }
  // Must be false before doHide, which would otherwise start another slide out instead of removing
  // the window.
  isUIShow = false;
  if (thenClose) doHide();
}

// --- leaving -------------------------------------------------------------------------

void FormationWin::fightHandler() {
  trail("[FormationWin] click [btn_fight]");
  closeResult = true;
  doBack(true, false);
  if (auto* s = core::Services::current().find<manager::SoundMgr>()) s->playEffect("sound/ui/startcombat.mp3");
  core::eventMgr().dispatch(ET::FormationBtnFight);
}

void FormationWin::confirmHandler() {
  // In STYLE_TWO confirm leaves closeResult as it is, and with the panel out it only folds the
  // panel.
  if (style == FormationData::STYLE_ONE) closeResult = true;
  doBack(true, false);
}

// A back key skips the check for dead heroes, since leaving without a fight may keep them in the
// line-up. It always reports the key as used.
bool FormationWin::backHandler() {
  doBack(false, true);
  return true;
}

// In STYLE_TWO an open panel takes the first press, and the window itself goes with the next one.
void FormationWin::doBack(bool confirming, bool skipDeadCheck) {
  if (style == FormationData::STYLE_TWO && isUIShow) {
    // Only the panel goes: a later back key must not leave with the fight.
    closeResult = false;
    hideUI();
    return;
  }
  askSaveQuit(confirming, false, skipDeadCheck);
}

bool FormationWin::checkNoneSoldier() const {
  return formationData().getCount(type, c::kAttrSoldier) == 0;
}

// Tells whether a further hero or, failing that, a totem could still be placed. Silent calls only
// answer, for the red point; others also ask the player. Yes re-enters askSaveQuit without this
// check, or the same question would return; no takes the result back.
bool FormationWin::checkSoldierCount(bool confirming, bool silent) {
  auto& data = formationData();
  const bool hero = data.checkCanUpSoldier(type);
  const bool totem = !hero && data.checkCanUpTotem(type);
  if (silent || (!hero && !totem)) return hero || totem;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  manager::messageBoxes().showMsgBox(
      hero ? kMoreHero : kMoreTotem,
      [this, weak, confirming] {
        if (weak.lock()) askSaveQuit(confirming, true, false);
      },
      [this, weak] {
        if (weak.lock()) closeResult = false;
      });
  return true;
}

bool FormationWin::hasDeadSoldier() const {
  auto& data = formationData();
  for (const auto& e : data.getTypeData(type)) {
    // An entry with guid 0 holds no unit.
    if (e.attr != c::kAttrSoldier || e.guid == 0) continue;
    // Deaths are looked up for the tomb and the tree attack only; for other types the answer is
    // false.
    if (type == c::kFormationTypeTomb && FormationData::checkIsTombDead(e.guid)) return true;
    if (type == c::kFormationTypeTreeAttack && FormationData::checkIsResFightDead(e.guid)) return true;
  }
  return false;
}

// The order matters: no hero refuses, free places ask, a dead hero refuses, and only then is the
// line-up saved and the window closed. Each stop resets closeResult, so a later back key does not
// count as a fight.
void FormationWin::askSaveQuit(bool confirming, bool skipCountCheck, bool skipDeadCheck) {
  auto& data = formationData();
  // A tomb line-up may be left empty when the player just goes back. With closeResult true, or for
  // other types, at least one hero is needed.
  if (!(type == c::kFormationTypeTomb && !closeResult) && checkNoneSoldier()) {
    manager::messageBoxes().showMsgBox(kNoHero);
    closeResult = false;
    return;
  }
  if (style == FormationData::STYLE_TWO && closeResult && !skipCountCheck) {
    if (checkSoldierCount(confirming, false)) return;
  }
  if (!skipDeadCheck && hasDeadSoldier()) {
    manager::messageBoxes().showMsgBox(kDeadHero);
    closeResult = false;
    return;
  }
  if (!data.LookOther()) {
    // Sent only when it differs from the backup; without a backup it is compared with an empty
    // list.
    auto current = data.getTypeData(type);
    auto backup = data.backupData.value_or(FormationData::List{});
    if (!FormationData::compare(current, backup)) data.sendToServer(type);
  }
  doHide();
}

// Passes twice when the panel is out: the first pass starts the slide, and finishSlide calls again
// with isUIShow false to remove the window.
void FormationWin::doHide() {
  formation_ports::campaignPort().clearFightData();
  if (isUIShow) {
    hideUI(true);
    return;
  }
  // The window manager is asked once per showing, even if a second close arrives before the window
  // is gone.
  if (closing_) return;
  closing_ = true;
  if (auto* pop = windows()) pop->removeWindowByName(kName, true);
}

// Listeners and commands go first, so nothing the callbacks set off comes back to this window. The
// callbacks run before the board is taken down.
void FormationWin::onClose() {
  auto& data = formationData();
  if (fightView) {
    // The city's badge shows the common line-up again.
    fightView->updateFightValue(data.getFightValueByType(c::kFormationTypeCommon));
    fightView->setTouchEnabled(true);
    // Detached only if it still stands here; the heads-up display may have taken it back already.
    if (fightView->node() && fightView->node()->getParent().get() == this) fightView->node()->removeFromParent();
    fightView.reset();
  }
  core::eventMgr().removeList(events_);
  events_.clear();
  if (commandsBound_) {
    for (const char* name : kCommands) core::command().unbind(name);
    commandsBound_ = false;
  }
  auto* s = scenes();
  const bool inFight = s && s->isSceneName("fight");
  bool keepUnits = false;
  if (!data.reopen) {
    // The fight scene is left on a cancel and in STYLE_ONE. A STYLE_TWO fight that was accepted
    // stays in it.
    if ((!closeResult || style == FormationData::STYLE_ONE) && inFight) core::command().run("scene leave");
    // Taken out before clear(), which runs ahead of them: a callback may set up the formation data
    // anew, and clearing afterwards would wipe that.
    auto ok = std::move(data.okFun);
    auto cancel = std::move(data.cancelFun);
    const int shownStyle = style;
    data.clear();
    if (closeResult && ok) {
      // The units go back to the pool where they stand, on the fight's role layer, which
      // stays: they show through the fight's request and the fight borrows them there.
      if (shownStyle == FormationData::STYLE_TWO && view) {
        view->recoverModel();
        keepUnits = true;
      }
      ok();
    } else if (!closeResult && cancel) {
      cancel();
    }
  }
  // dispose comes before the layer is let go, and the board leaves its parent last. With keepUnits
  // the role layer stays in the scene for the fight.
  if (view) {
    view->dispose();
    if (!keepUnits) view->releaseUnitLayer();
    view->removeFromParent();
    view.reset();
  }
  if (bg) {
    bg->removeFromParent();
    bg->dispose();
    bg.reset();
  }
  if (ui) {
    ui->root->removeFromParent();
    ui.reset();
  }
  isUIShow = isUIMoving = false;
}

// --- redraws -------------------------------------------------------------------------

void FormationWin::updateData(bool first) {
  updateFightValue();
  if (ui) ui->updateData();
  if (!view) return;
  if (first) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    core::timerMgr().runNextFrame([this, weak] {
      if (!weak.lock() || !view) return;
      view->updateData(true);
      updateRedPoint();
    });
  } else {
    view->updateData(false);
    updateRedPoint();
  }
}

void FormationWin::updateFightValue() {
  auto& data = formationData();
  const std::uint32_t value = data.LookOther() ? data.getOtherFight() : data.getFightValueByType(type);
  // The rise is shown only after a placement and against a known earlier value: from 1200 to 1350
  // it shows 150, while a drop or an equal value shows nothing.
  if (data.lastFightValue && data.lastUpIndex && value > *data.lastFightValue && view) {
    if (auto* tips = core::Services::current().find<manager::TipsMgr>()) {
      auto at = view->getRolePosition(static_cast<int>(*data.lastUpIndex));
      // The tip stands 120 above the station where the last unit was placed.
      at.y += 120;
      tips->showFightAdd(at, view, std::int64_t{value} - *data.lastFightValue);
    }
  }
  // Stored after the comparison, as the base for the next change.
  data.lastFightValue = value;
  if (fightView) fightView->updateFightValue(value);
  if (ui) ui->updateFightValue();
}

void FormationWin::updateRedPoint() {
  // Silent, so a redraw never opens a message box. The point is missing in STYLE_ONE and until
  // layoutButtons has run.
  if (btnFormationRed) btnFormationRed->setVisible(checkSoldierCount(false, true));
  if (ui) ui->updateRedPoint();
}

void FormationWin::updateArena() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  core::timerMgr().runNextFrame([this, weak] {
    if (weak.lock() && view) view->updateArena();
  });
}

const FormationUI::Item* FormationWin::getSoldierNodeForId(std::uint32_t heroStaticId) const {
  // Null until the panel has been made by its first showing.
  return ui ? ui->getSoldierNodeForId(heroStaticId) : nullptr;
}

const FormationUI::Item* FormationWin::getShenMingTotemNode() const { return ui ? ui->getShenMingTotemNode() : nullptr; }

// Finds the shown window through the window manager, so callers need no pointer to it. Gives null
// when the window is not up or when the single arena defence line-up has no hero, whichever type
// the window shows.
engine::NodePtr FormationWin::getBtnFight() {
  auto* pop = windows();
  if (!pop) return nullptr;
  auto w = std::dynamic_pointer_cast<FormationWin>(pop->getWindow(kName));
  if (!w || !w->isShow()) return nullptr;
  if (formationData().getCount(c::kFormationTypeSingleArenaDef, c::kAttrSoldier) == 0) return nullptr;
  return w->btn_fight;
}

ui::WindowClassPtr registerFormationWin() {
  return ui::createUIClassEx<FormationWin>(FormationWin::kName, ui::kPopNone, FormationUI::kLayout);
}

void registerFormationWindows(FeatureContext& ctx) {
  // Without a window class registry in the root nothing is registered.
  if (ctx.root().find<ui::UIClassRegistry>()) registerFormationWin();
}

}  // namespace game
