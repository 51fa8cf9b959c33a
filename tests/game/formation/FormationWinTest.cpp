// The line-up window's leaving procedure as a matrix of style, side panel and result
// (what is sent, which callback runs, which scene stays), the opening modes and the
// line-up reply.
#include <gtest/gtest.h>

#include <algorithm>

#include "FormationFixture.h"
#include "ProbeViews.h"
#include "core/RandomSource.h"
#include "manager/LoadMgr.h"
#include "manager/ports/Defaults.h"
#include "manager/ports/FormationInfo.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "game/formation/view/FormationWin.h"
#include "manager/LocalDataMgr.h"
#include "ui/UIClass.h"
#include "display/ProgramMgr.h"
#include "game/fight/ports/FightViews.h"
#include "game/formation/LineUpBars.h"
#include "game/hud/MainUIMgr.h"
#include "manager/TipsMgr.h"
#include "game/fight/view/ModelMgr.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/soldier/view/SoldierInfo.h"
#include "game/soldier/view/SoldierViewHelpers.h"
#include "platform/engine/ui/Text.h"
#include "support/ModelPool.h"
#include "support/WindowLayer.h"

namespace {

using namespace formation_test;
using game::FormationData;
using game::FormationWin;

struct FormationWinTest : FormationFixture {
  FormationWinTest() {
    auto layer = testing_support::buildWindowLayer(t.root, sched, {"main", "fight"});
    pop = layer.pop;
    scenes = layer.scenes;
    game::registerFormationWin();
    scenes->enterScene("main");
  }

  void seconds(double s, double dt = 0.05) {
    for (int i = 0; i < static_cast<int>(s / dt + 0.5); ++i) {
      t.clock->advance(dt);
      engine::director().tick(dt);
    }
  }
  std::shared_ptr<FormationWin> win() {
    return std::dynamic_pointer_cast<FormationWin>(pop->getWindow(FormationWin::kName));
  }
  bool shown() { return pop->getIsShow(FormationWin::kName); }
  std::string scene() { return scenes->getSceneName().value_or(""); }
  std::function<void()> count(int& n) {
    return [&n] { ++n; };
  }

  manager::PopMgr* pop = nullptr;
  manager::SceneMgr* scenes = nullptr;
  int ok = 0, cancel = 0;
};

TEST_F(FormationWinTest, StyleOnePutOnSwapConfirmSendsOnceAndRunsOk) {
  campaign->maxCopy = 2000;
  loginAt(15, {game::FormationData::createFormation(1, 1, 2, 5)});
  game::formationMgr().show(count(ok), count(cancel));
  ASSERT_TRUE(shown());
  EXPECT_EQ(scene(), "fight");
  seconds(0.5);  // the panel slides in by itself
  auto w = win();
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
  ASSERT_TRUE(w->ui);
  EXPECT_TRUE(w->isUIShow);
  // Hero 2 (row 202 prefers 1) goes on from the panel, then swaps with hero 1.
  std::size_t cell = 0;
  while (cell < w->ui->items.size() && w->ui->items[cell].guid != std::optional<std::uint32_t>(2)) ++cell;
  w->ui->tapCell(cell);
  EXPECT_EQ(fd().getIndexByGuid(1, 2, c::kAttrSoldier), 1u);
  ASSERT_EQ(fd().switchIndex(1, 1, 5u), std::optional<bool>(true));
  core::command().run("formation confirm");
  seconds(0.5);
  EXPECT_FALSE(shown());
  EXPECT_EQ(link->count("PQFormationSet"), 1u);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 0);
  EXPECT_EQ(scene(), "main");
  EXPECT_FALSE(fd().okFun);  // fields emptied
}

TEST_F(FormationWinTest, LeavingMatrix) {
  struct Case {
    const char* what;
    bool monster;  // style two against monster 300
    bool panelOut;
    const char* action;  // "confirm", "fight", "back"
    bool changed;
    int ok, cancel;
    std::size_t sent;
    const char* scene;
    bool stillShown;
  } cases[] = {
      {"one, unchanged confirm", false, true, "confirm", false, 1, 0, 0, "main", false},
      {"one, back", false, true, "back", true, 0, 1, 1, "main", false},
      {"two, panel in, fight", true, false, "fight", false, 1, 0, 0, "fight", false},
      {"two, panel in, confirm", true, false, "confirm", true, 0, 1, 1, "main", false},
      {"two, panel out, fight slides only", true, true, "fight", false, 0, 0, 0, "fight", true},
      {"two, panel in, back", true, false, "back", false, 0, 1, 0, "main", false},
  };
  for (const auto& k : cases) {
    ok = cancel = 0;
    campaign->maxCopy = 2000;
    // Four heroes and two totems fill the level-10 maximum: no count question.
    loginAt(10, {entry(1, 2, 5), entry(2, 2, 1), entry(3, 2, 4), entry(4, 2, 2), entry(11, 3, 3), entry(12, 3, 0)});
    const auto before = link->count("PQFormationSet");
    if (k.monster)
      game::formationMgr().showMonster(300, count(ok), count(cancel), 0, false);
    else
      game::formationMgr().show(count(ok), count(cancel));
    seconds(0.5);
    auto w = win();
    ASSERT_TRUE(w) << k.what;
    if (k.panelOut && !w->isUIShow) core::command().run("formation show ui");
    seconds(0.5);
    if (k.changed) fd().downByGuid(1, 4, c::kAttrSoldier);
    if (std::string(k.action) == "confirm") core::command().run("formation confirm");
    if (std::string(k.action) == "fight") core::command().run("formation fight");
    if (std::string(k.action) == "back") w->backHandler();
    seconds(0.5);
    EXPECT_EQ(ok, k.ok) << k.what;
    EXPECT_EQ(cancel, k.cancel) << k.what;
    EXPECT_EQ(link->count("PQFormationSet") - before, k.sent) << k.what;
    EXPECT_EQ(scene(), k.scene) << k.what;
    EXPECT_EQ(shown(), k.stillShown) << k.what;
    if (k.stillShown) {
      // The slide drops the result: a later back key never starts the fight.
      EXPECT_FALSE(w->closeResult) << k.what;
      w->backHandler();
      seconds(0.5);
      EXPECT_EQ(ok, 0) << k.what;
      EXPECT_EQ(cancel, 1) << k.what;
    }
    if (scene() == "fight") scenes->leaveScene();
  }
}

TEST_F(FormationWinTest, LeaveChecksStopTheLeave) {
  campaign->maxCopy = 2000;
  // No hero: refused with a box, whichever way.
  loginAt(15);
  game::formationMgr().showMonster(300, count(ok), count(cancel), 0, false);
  seconds(0.5);
  core::command().run("formation fight");
  seconds(0.5);
  EXPECT_TRUE(shown());
  EXPECT_EQ(boxes->current(), FormationWin::kNoHero);
  EXPECT_FALSE(win()->closeResult);
  boxes->answer(true);
  // One hero, more could go on: asked first; confirming leaves with the fight.
  fd().upByGuid(1, 1, c::kAttrSoldier, false);
  core::command().run("formation fight");
  seconds(0.5);
  EXPECT_EQ(boxes->current(), FormationWin::kMoreHero);
  boxes->answer(true);
  seconds(0.5);
  EXPECT_FALSE(shown());
  EXPECT_EQ(ok, 1);
}

TEST_F(FormationWinTest, TombLeavesWithoutHeroButFightsNoDeadHero) {
  auto u = accountAt(15);
  auto dead = hero(1, 201, 0);
  dead.soldier_type = c::kSoldierTypeTombSelf;
  u.soldier_map[c::kSoldierTypeTombSelf][1] = dead;
  loginWith(u);
  game::FormationExData target;
  target.attr = c::kAttrMonster;
  target.targetId = 300;
  game::formationMgr().showTomb(300, count(ok), count(cancel), target);
  seconds(0.5);
  ASSERT_TRUE(shown());
  win()->backHandler();  // no hero is fine while not fighting
  seconds(0.5);
  EXPECT_FALSE(shown());
  EXPECT_EQ(cancel, 1);

  fd().setTypeData(c::kFormationTypeTomb, {entry(1, 2, 4, c::kFormationTypeTomb), entry(2, 2, 1, c::kFormationTypeTomb),
                                           entry(3, 2, 5, c::kFormationTypeTomb), entry(4, 2, 2, c::kFormationTypeTomb),
                                           entry(11, 3, 3, c::kFormationTypeTomb), entry(12, 3, 0, c::kFormationTypeTomb)});
  game::formationMgr().showTomb(300, count(ok), count(cancel), target);
  seconds(0.5);
  core::command().run("formation fight");
  seconds(0.5);
  EXPECT_EQ(boxes->current(), FormationWin::kDeadHero);
  EXPECT_TRUE(shown());
  boxes->answer(true);
  win()->backHandler();  // the back key skips the dead check
  seconds(0.5);
  EXPECT_FALSE(shown());
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(cancel, 2);
}

TEST_F(FormationWinTest, MonsterModeAssistAndFightValue) {
  loginAt(15, {entry(1, 2, 1), entry(2, 2, 4), entry(3, 2, 5)});
  // Boss 301's assist (monster 302 in slots 1 and 4) holds those slots while uncleared.
  game::formationMgr().showMonster(301, count(ok), count(cancel), 1011, true);
  EXPECT_EQ(slots(), (std::vector<std::uint32_t>{5}));
  ASSERT_TRUE(fd().helpFormation);
  EXPECT_EQ(fd().oppFightValue, std::optional<std::uint32_t>(900));  // the monster row's value
  EXPECT_TRUE(fd().isMonsterBoss);
  win()->backHandler();
  seconds(0.5);
  EXPECT_EQ(link->count("PQFormationSet"), 0u);  // the hold alone is not a change
  // Cleared copy: no assist, list untouched.
  campaign->cleared = 1011;
  loginAt(15, {entry(1, 2, 1), entry(2, 2, 4)});
  game::formationMgr().showMonster(301, count(ok), count(cancel), 1011, true);
  EXPECT_FALSE(fd().helpFormation);
  EXPECT_EQ(slots().size(), 2u);
  // A second mode while the fight scene is current opens nothing.
  const auto backup = fd().backupData;
  game::formationMgr().showArena(std::nullopt, nullptr, nullptr, std::nullopt, std::nullopt);
  EXPECT_EQ(fd().type, c::kFormationTypeCommon);
}

// The fight button stands on the screen where a finger finds it, and the tutorial reaches
// the side panel's close button by the path ui.item_br.btn (the panel, its bottom bar and
// the scale button that handles the tap).
TEST_F(FormationWinTest, TheFightButtonIsOnScreenAndTheTutorialPathReachesThePanelsButton) {
  loginAt(15, {entry(1, 2, 1)});
  game::formationMgr().showMonster(301, count(ok), count(cancel), 1011, true);
  auto w = win();
  ASSERT_NE(w, nullptr);
  seconds(0.1);  // the buttons are laid out on the next frame
  ASSERT_NE(w->btn_fight, nullptr);
  const auto screen = engine::director().getVisibleSize();
  const auto size = w->btn_fight->getContentSize();
  for (const auto& corner : {engine::Vec2{0, 0}, engine::Vec2{size.width, size.height}}) {
    const auto at = w->btn_fight->convertToWorldSpace(corner);
    EXPECT_TRUE(at.x >= 0 && at.x <= screen.width && at.y >= 0 && at.y <= screen.height)
        << "a corner of the fight button at " << at.x << "," << at.y;
  }
  EXPECT_EQ(ui::fieldPath(*w, "ui"), nullptr) << "no panel before it is shown";
  core::command().run("formation show ui");
  seconds(0.5);
  ASSERT_TRUE(w->ui);
  ASSERT_NE(w->ui->item_br_btn, nullptr);
  EXPECT_EQ(ui::fieldPath(*w, "ui"), w->ui->root);
  EXPECT_EQ(ui::fieldPath(*w, "ui.item_br.btn"), w->ui->item_br_btn);
}

// A monster without a fight configuration stands alone at the centre: the window is a
// fight, not a look at another player's line-up, so its fight button shows.
TEST_F(FormationWinTest, AMonsterWithoutALineUpIsFoughtAloneAtTheCentre) {
  loginAt(15, {entry(1, 2, 1)});
  game::formationMgr().showMonster(303, count(ok), count(cancel), 1011, false);
  ASSERT_TRUE(fd().oppFormation);
  ASSERT_EQ(fd().oppFormation->size(), 1u);
  EXPECT_EQ(fd().oppFormation->front().guid, 303u);
  EXPECT_EQ(fd().oppFormation->front().attr, c::kAttrMonster);
  EXPECT_EQ(fd().oppFormation->front().formation_index, 4u);
  EXPECT_FALSE(fd().LookOther());
  seconds(0.1);
  auto w = win();
  ASSERT_TRUE(w && w->btn_fight && w->btn_fight->getParent());
  EXPECT_TRUE(w->btn_fight->getParent()->isVisible());
}

TEST_F(FormationWinTest, ArenaRobotsAreMarkedAndTrialRulesShowOncePerDay) {
  loginAt(15, {entry(1, 2, 4)});
  game::FormationList opp{game::FormationEntry(entry(7001, 2, 4, 2))};
  game::FormationExData robot;
  robot.targetId = 12;
  EXPECT_EQ(manager::ports::formationInfo().type(), 0);
  game::formationMgr().showArena(opp, nullptr, nullptr, robot, 1500u);
  ASSERT_TRUE(fd().oppFormation);
  EXPECT_TRUE(fd().oppFormation->front().isFake);
  EXPECT_EQ(fd().oppFightValue, std::optional<std::uint32_t>(1500));
  win()->backHandler();
  seconds(0.5);
  // The arena music of the fight that follows reads the type after the fields are cleared.
  EXPECT_EQ(manager::ports::formationInfo().type(), static_cast<int>(c::kFormationTypeSingleArenaAct));
  game::FormationExData real;
  real.targetId = 1000001;
  game::formationMgr().showArena(opp, nullptr, nullptr, real, 1500u);
  EXPECT_FALSE(fd().oppFormation->front().isFake);
  win()->backHandler();
  seconds(0.5);

  manager::localDataMgr().save_string(0, FormationWin::kTrialRuleKey, "not a day");
  game::formationMgr().showTrial(c::kFormationTypeTrialAgile, 300, nullptr, nullptr, std::nullopt);
  EXPECT_EQ(link->last<trans::PQFormationSet>()->formation_type, c::kFormationTypeTrialAgile);  // new type
  const auto stored = manager::localDataMgr().load_string(0, FormationWin::kTrialRuleKey);
  ASSERT_TRUE(stored);
  EXPECT_NE(*stored, "not a day");
}

TEST_F(FormationWinTest, LineUpReplyReplacesTheListAndCapsIt) {
  loginAt(15, {entry(1, 2, 4)});
  int updates = 0;
  auto h = core::EventMgr::handler([&](const core::Value&, const core::EventName&) { ++updates; });
  core::eventMgr().addListener(core::EventType::UserFormationUpdate, h);
  trans::PRFormationList r;
  r.formation_type = c::kFormationTypeSingleArenaDef;
  r.formation_list = {entry(1, 2, 4, 3), entry(2, 2, 1, 3)};
  link->deliver(r);
  EXPECT_EQ(fd().getTypeData(3).size(), 2u);
  EXPECT_EQ(data->user.simple.fight_value, 0u);  // not the common type
  r.formation_type = c::kFormationTypeCommon;
  r.formation_list = {entry(1, 2, 4), entry(2, 2, 1), entry(3, 2, 99)};
  for (int i = 0; i < 40; ++i) r.formation_list.push_back(entry(4, 2, 5));
  link->deliver(r);
  EXPECT_EQ(updates, 2);
  EXPECT_LE(fd().getTypeData(1).size(), 18u);
  for (const auto& e : fd().getTypeData(1)) EXPECT_LT(e.formation_index, 9u);
  EXPECT_FALSE(errorLines().empty());
  core::eventMgr().removeListener(core::EventType::UserFormationUpdate, h);
}

// --- the board and the side panel: tips, bars, talk and the fight value ----------------

class ProbeTips : public ui::UIWindow, public manager::TipsRender {
 public:
  void setData(const core::Value& data, const core::Value& extra) override {
    received.push_back(data);
    extras.push_back(extra);
  }
  std::vector<core::Value> received, extras;
};

struct LineUpBoardTest : FormationWinTest {
  LineUpBoardTest() {
    views = t.root.provide<game::fight::FightViews>(std::make_unique<ProbeViews>());
    tips = &t.root.installIfMissing<manager::TipsMgr, manager::TipsMgr>();
    tips->replaceTipsRender(manager::TipsMgr::TYPE_TOTEM, ui::createUIClassEx<ProbeTips>("TipsTotem"));
  }
  std::shared_ptr<ProbeTips> totemTip() { return std::dynamic_pointer_cast<ProbeTips>(pop->getWindow("TipsTotem")); }
  ProbeView* viewAt(int station) {
    auto w = win();
    auto it = w->view->roles().find(station);
    return it == w->view->roles().end() ? nullptr : dynamic_cast<ProbeView*>(it->second.view.get());
  }
  // The common line-up of hero 1 on station 4 and totem 11 on the front station 0, shown
  // past the first area, where the common line-up may be edited.
  std::shared_ptr<FormationWin> showHeroAndTotem() {
    campaign->maxCopy = 2000;
    loginAt(15, {entry(1, 2, 4), entry(11, 3, 0)});
    game::formationMgr().show(count(ok), count(cancel));
    seconds(0.5);
    return win();
  }
  ProbeViews* views = nullptr;
  manager::TipsMgr* tips = nullptr;
};

// A finger on the screen, through the engine's touch dispatch: the board's pad covers the
// whole screen, so a station above the middle line (the front totem's, slot 0) takes it.
TEST_F(LineUpBoardTest, AFingerHeldOnATotemAboveTheMiddleReachesTheBoard) {
  auto w = showHeroAndTotem();
  ASSERT_TRUE(w && w->view);
  const auto totemAt = w->view->getRolePosition(0);
  ASSERT_GT(totemAt.y, engine::director().getVisibleSize().height / 2);
  engine::Touch finger(1, totemAt);
  engine::eventDispatcher().dispatchTouchBegan(finger, engine::director().getRunningScene());
  seconds(1.0);
  EXPECT_TRUE(w->view->tipShown()) << "the long press reached the board";
  engine::eventDispatcher().dispatchTouchEnded(finger);
}

// The board and its units stand in the fight scene, under the windows; the side panel is
// the window's own, so it draws over the opponent's half.
TEST_F(LineUpBoardTest, TheBoardStandsInTheSceneAndThePanelInTheWindow) {
  auto w = showHeroAndTotem();
  ASSERT_TRUE(w && w->view);
  ASSERT_EQ(scene(), "fight");
  const auto& current = scenes->getCurrentScene();
  EXPECT_EQ(w->view->getParent(), current) << "the board is part of the scene";
  EXPECT_EQ(w->view->getLocalZOrder(), 6);
  ASSERT_TRUE(viewAt(4));
  bool inScene = false;
  for (auto n = viewAt(4)->node()->getParent(); n; n = n->getParent()) inScene |= n == current;
  EXPECT_TRUE(inScene) << "and so are its units";
  core::command().run("formation show ui");
  seconds(0.5);
  ASSERT_TRUE(w->ui);
  EXPECT_EQ(w->ui->root->getParent().get(), w.get()) << "the panel stays in the window";
  // Closed: nothing of the board is left in the scene.
  w->backHandler();
  seconds(0.5);
  for (const auto& child : current->getChildren())
    EXPECT_EQ(std::dynamic_pointer_cast<game::FormationView>(child), nullptr);
}

// A finger held on the side panel over an opponent's totem is the panel's: no tip opens;
// with the panel in, the same press reaches the board.
TEST_F(LineUpBoardTest, APressOnTheSidePanelNeverReachesTheBoardBelow) {
  loginAt(15, {entry(1, 2, 4)});
  // The robot totem on the opponent's front station farthest right.
  std::uint32_t slot = 0;
  for (std::uint32_t s = 0; s < 9; ++s)
    if (FormationData::isTotemPos(s) && fd().getRolePos(s, true).x > fd().getRolePos(slot, true).x)
      slot = s;
  game::FormationList opp{
      game::FormationEntry(entry(9001, c::kAttrTotem, slot, c::kFormationTypeSingleArenaAct))};
  game::FormationExData robot;
  robot.targetId = 12;
  game::formationMgr().showArena(opp, nullptr, nullptr, robot, 1500u);
  seconds(0.5);
  auto w = win();
  ASSERT_TRUE(w && w->view);
  ASSERT_TRUE(w->view->roles().count(9 + static_cast<int>(slot)));
  core::command().run("formation show ui");
  seconds(0.5);
  ASSERT_TRUE(w->ui && w->isUIShow);
  const auto at = w->view->getRolePosition(9 + static_cast<int>(slot));
  const auto onPanel = w->ui->root->convertToNodeSpace(at);
  ASSERT_TRUE(onPanel.x > 0 && onPanel.y > 0 && onPanel.x < w->ui->root->getContentSize().width &&
              onPanel.y < w->ui->root->getContentSize().height)
      << "the totem stands under the panel";
  auto press = [&] {
    engine::Touch finger(1, at);
    engine::eventDispatcher().dispatchTouchBegan(finger, engine::director().getRunningScene());
    seconds(1.0);
    const bool tip = totemTip() != nullptr;
    engine::eventDispatcher().dispatchTouchEnded(finger);
    seconds(0.1);
    if (tip) pop->removeWindowByName("TipsTotem", true);
    seconds(0.1);
    return tip;
  };
  EXPECT_FALSE(press()) << "the panel, not the board, has the finger";
  core::command().run("formation hide ui");
  seconds(0.5);
  ASSERT_FALSE(w->isUIShow);
  EXPECT_TRUE(press()) << "with the panel in, the board's totem shows its tip";
}

TEST_F(LineUpBoardTest, ALongPressOnATotemShowsItsTipAndTheNextTouchIsNotSwallowed) {
  auto w = showHeroAndTotem();
  ASSERT_TRUE(w && w->view);
  const auto totemAt = w->view->getRolePosition(0);
  w->view->startDrag(totemAt);
  seconds(1.0);
  EXPECT_TRUE(w->view->tipShown());
  auto tip = totemTip();
  ASSERT_NE(tip, nullptr) << "the totem's tip opens";
  ASSERT_EQ(tip->received.size(), 1u);
  EXPECT_EQ(tip->received[0].get("guid").intOr(0), 11);
  EXPECT_EQ(tip->received[0].get("id").intOr(0), 801);
  // The tip took the touch over: its lift never came. The next tap on a hero still acts.
  pop->removeWindowByName("TipsTotem", true);
  seconds(0.2);
  w->isUIShow = true;  // the panel out: a tap takes the unit off
  const auto heroAt = w->view->getRolePosition(4);
  w->view->startDrag(heroAt);
  EXPECT_FALSE(w->view->tipShown());
  w->view->stopDrag(heroAt);
  EXPECT_FALSE(fd().getIsUp(c::kFormationTypeCommon, 1, c::kAttrSoldier)) << "the tap was not swallowed";

  // The side panel: a long press on a totem cell shows its tip; on a hero nothing.
  core::command().run("formation ui changetab", {std::int64_t{2}});
  seconds(0.5);
  ASSERT_TRUE(w->ui);
  std::size_t cell = 0;
  while (cell < w->ui->items.size() && w->ui->items[cell].guid != std::optional<std::uint32_t>(11)) ++cell;
  ASSERT_LT(cell, w->ui->items.size());
  w->ui->touchDown(cell, {10, 10});
  seconds(1.0);
  EXPECT_TRUE(w->ui->tipShown());
  ASSERT_TRUE(totemTip());
  EXPECT_EQ(totemTip()->received.back().get("guid").intOr(0), 11);
  w->ui->touchUp(cell, {10, 10});
  EXPECT_TRUE(fd().getIsUp(c::kFormationTypeCommon, 11, c::kAttrTotem)) << "the lift after a tip takes nothing off";
  w->ui->touchDown(cell, {10, 10});
  w->ui->touchUp(cell, {30, 10});
  EXPECT_TRUE(fd().getIsUp(c::kFormationTypeCommon, 11, c::kAttrTotem)) << "a finger that moved does not tap";
  w->ui->touchDown(cell, {10, 10});
  w->ui->touchUp(cell, {14, 12});
  EXPECT_FALSE(fd().getIsUp(c::kFormationTypeCommon, 11, c::kAttrTotem)) << "a short press taps";
}

TEST_F(LineUpBoardTest, TombHeroesShowHealthRageAndDeathAndMonstersTalk) {
  auto u = accountAt(15);
  // Hero 5 is dead in the tomb, hero 2 at 400 of 1000 health with 30 rage; hero 1 has no
  // tomb copy (it has not fought there yet).
  auto dead = hero(5, 205, 0);
  dead.soldier_type = c::kSoldierTypeTombSelf;
  u.soldier_map[c::kSoldierTypeTombSelf][5] = dead;
  auto hurt = hero(2, 202, 400);
  hurt.soldier_type = c::kSoldierTypeTombSelf;
  hurt.mp = 30;
  u.soldier_map[c::kSoldierTypeTombSelf][2] = hurt;
  u.soldier_map[c::kSoldierTypeCommon][2].quality = 3;
  u.soldier_map[c::kSoldierTypeCommon][1].quality = 2;
  u.formation_map[c::kFormationTypeTomb] = {entry(5, 2, 4, c::kFormationTypeTomb), entry(2, 2, 1, c::kFormationTypeTomb),
                                            entry(1, 2, 5, c::kFormationTypeTomb)};
  loginWith(u);
  game::FormationExData target;
  target.attr = c::kAttrMonster;
  target.targetId = 300;
  game::formationMgr().showTomb(300, count(ok), count(cancel), target);
  seconds(0.5);
  auto w = win();
  ASSERT_TRUE(w && w->view);

  auto* deadView = viewAt(4);
  ASSERT_NE(deadView, nullptr);
  EXPECT_NE(std::find(deadView->actions.begin(), deadView->actions.end(), "dead"), deadView->actions.end());
  auto* hurtView = viewAt(1);
  ASSERT_TRUE(hurtView && hurtView->bar);
  EXPECT_EQ(hurtView->quality, 3u);
  EXPECT_EQ(hurtView->bar->maxHp, 1000);
  EXPECT_EQ(hurtView->bar->hp, 400);
  EXPECT_EQ(hurtView->bar->lastHp, 400) << "nothing animates";
  EXPECT_EQ(hurtView->bar->rage, 30);
  EXPECT_EQ(hurtView->bar->maxRage, 100);
  auto* freshView = viewAt(5);
  ASSERT_NE(freshView, nullptr);
  ASSERT_TRUE(freshView->bar) << "a hero without a tomb copy still shows its bars";
  EXPECT_EQ(freshView->bar->maxHp, 1000);
  EXPECT_EQ(freshView->bar->hp, 1000) << "at full health";
  EXPECT_EQ(freshView->bar->rage, 20) << "with its starting rage";
  EXPECT_TRUE(std::find(freshView->actions.begin(), freshView->actions.end(), "dead") == freshView->actions.end());
  auto* monster = viewAt(9 + 4);
  ASSERT_NE(monster, nullptr);
  EXPECT_TRUE(monster->bar) << "the tomb's monster shows its bar too";
  EXPECT_EQ(monster->talk, "谁敢闯墓？") << "a monster talks";

  // The side panel: the dead hero's mark and grey portrait, the others' bars.
  core::command().run("formation show ui");
  seconds(0.5);
  ASSERT_TRUE(w->ui);
  auto& programs = t.root.installIfMissing<display::ProgramMgr, display::ProgramMgr>();
  w->ui->updateData();
  const game::FormationUI::Item* deadCell = nullptr;
  const game::FormationUI::Item* hurtCell = nullptr;
  const game::FormationUI::Item* freshCell = nullptr;
  for (const auto& item : w->ui->items) {
    if (item.guid == std::optional<std::uint32_t>(5)) deadCell = &item;
    if (item.guid == std::optional<std::uint32_t>(2)) hurtCell = &item;
    if (item.guid == std::optional<std::uint32_t>(1)) freshCell = &item;
  }
  ASSERT_TRUE(deadCell && hurtCell && freshCell);
  EXPECT_FALSE(freshCell->dead);
  EXPECT_DOUBLE_EQ(freshCell->hpPercent, 100) << "no tomb copy: full health";
  EXPECT_TRUE(freshCell->hpBar);
  ASSERT_TRUE(freshCell->rageBar);
  EXPECT_DOUBLE_EQ(freshCell->ragePercent, 20);
  EXPECT_TRUE(deadCell->dead);
  EXPECT_FALSE(deadCell->hpBar);
  ASSERT_TRUE(deadCell->portrait);
  ASSERT_NE(deadCell->portrait->getGLProgramState(), nullptr) << "a dead hero is greyed";
  EXPECT_EQ(deadCell->portrait->getGLProgramState(), programs.createProgramState("gray"));
  EXPECT_FALSE(hurtCell->dead);
  EXPECT_DOUBLE_EQ(hurtCell->hpPercent, 40);
  EXPECT_DOUBLE_EQ(hurtCell->ragePercent, 30);
  EXPECT_TRUE(hurtCell->rageBar) << "above white: a rage bar";
}

TEST_F(LineUpBoardTest, TheHudsFightValueStandsInTheWindowWithItsGainPopup) {
  campaign->maxCopy = 2000;
  loginAt(15, {entry(1, 2, 4)});
  auto& hudMgr = t.root.installIfMissing<game::hud::MainUIMgr, game::hud::MainUIMgr>();
  auto badge = hudMgr.getFightValue();
  ASSERT_TRUE(badge && badge->node());
  game::formationMgr().show(count(ok), count(cancel));
  seconds(0.5);
  auto w = win();
  ASSERT_TRUE(w);
  EXPECT_EQ(badge->node()->getParent().get(), w.get()) << "the heads-up widget, not a log line";
  EXPECT_FALSE(badge->isTouchEnabled());
  std::size_t cell = 0;
  while (cell < w->ui->items.size() && w->ui->items[cell].guid != std::optional<std::uint32_t>(2)) ++cell;
  ASSERT_LT(cell, w->ui->items.size());
  w->ui->tapCell(cell);
  seconds(0.1);
  ASSERT_TRUE(tips->fightHolder()) << "the gain popup of the new hero";
  EXPECT_EQ(fd().lastFightValue, std::optional<std::uint32_t>(800));
  core::command().run("formation confirm");
  seconds(0.5);
  EXPECT_FALSE(shown());
  EXPECT_NE(badge->node()->getParent().get(), w.get()) << "given back on close";
  EXPECT_TRUE(badge->isTouchEnabled());
}


// The board names its units through the views' own name display and hangs nothing on
// them; a unit whose model cannot be made stands nowhere (no bare name) and its view is
// asked for once more a frame later, when a view lent then puts it on its station.
TEST_F(LineUpBoardTest, UnitsAreNamedByTheirViewsAndOneWithoutAModelWaitsAFrameOrIsSkipped) {
  views->missing = {"t801"};
  auto w = showHeroAndTotem();
  ASSERT_TRUE(w && w->view);
  auto* hero = viewAt(4);
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->name, std::optional<std::string>("Lv.1 甲"));
  EXPECT_TRUE(hero->n->getChildren().empty()) << "the board added nothing to the pooled view";
  // Asked for at the draw and once by the job, then skipped for good.
  EXPECT_GE(std::count(views->asked.begin(), views->asked.end(), "t8012"), 2);
  EXPECT_FALSE(w->view->roles().count(0));
  EXPECT_TRUE(w->view->deferred().empty());
  for (const auto& child : w->view->unitLayer()->getChildren())
    EXPECT_NE(child->getLocalZOrder(), 0) << "nothing stands on the totem's station";

  // A redraw while the model still cannot be made: the unit waits; lent the next frame,
  // it stands on its station, named, and the free-slot marker there goes.
  w->view->updateData(false);
  EXPECT_FALSE(w->view->roles().count(0));
  EXPECT_TRUE(w->view->deferred().count(0));
  views->missing.clear();
  seconds(0.05);
  ASSERT_TRUE(viewAt(0));
  EXPECT_EQ(viewAt(0)->name, std::optional<std::string>("大地"));
  EXPECT_EQ(viewAt(0)->n->getParent(), w->view->unitLayer());
  EXPECT_FALSE(w->view->canUps().count(0));
  EXPECT_TRUE(w->view->deferred().empty());
}

// The battle view's own model pool under the board, over two bodies made here.
struct PooledBoardTest : FormationWinTest {
  PooledBoardTest() {
    models = &testing_support::installModelPool(t, {"a201", "a202"});
    t.root.provide<game::fight::FightViews>(std::make_unique<game::fight::view::InstalledFightViews>());
    // The hero detail window (the hero feature came before the window layer).
    game::registerSoldierInfo();
  }
  // The tree under a node: every node's kind, name, visibility and text, depth first.
  static std::vector<std::string> tree(const engine::NodePtr& node, int depth = 0) {
    std::vector<std::string> out;
    for (const auto& child : node->getChildren()) {
      auto text = std::dynamic_pointer_cast<engine::ui::Text>(child);
      out.push_back(std::string(depth, ' ') + child->typeName() + " '" + child->getName() + "' " +
                    (child->isVisible() ? "shown" : "hidden") + (text ? " \"" + text->getString() + "\"" : ""));
      for (auto& below : tree(child, depth + 1)) out.push_back(std::move(below));
    }
    return out;
  }
  game::fight::view::ModelMgr* models = nullptr;
};

// A view the board named comes back as it left: the fight's roles and a hero window that
// borrow it next find the children of a fresh view.
TEST_F(PooledBoardTest, AViewTheBoardUsedComesBackWithTheChildrenOfAFreshOne) {
  campaign->maxCopy = 2000;
  loginAt(15, {entry(1, c::kAttrSoldier, 4)});
  game::formationMgr().show(count(ok), count(cancel));
  seconds(0.5);
  auto w = win();
  ASSERT_TRUE(w && w->view);
  ASSERT_TRUE(w->view->roles().count(4));
  auto used = std::dynamic_pointer_cast<game::fight::view::UIRoleForFight>(w->view->roles().at(4).view);
  ASSERT_TRUE(used);
  EXPECT_TRUE(used->nameBg()->isVisible());
  EXPECT_EQ(used->txtName()->getString(), "Lv.1 甲") << "named through the view's own name display";
  // A fresh view of the style, borrowed while the board holds its own.
  auto fresh = models->useModel("a201", c::kAttrSoldier);
  ASSERT_TRUE(fresh && fresh != used);
  const auto freshTree = tree(fresh);
  models->recoverModel(fresh, true);

  // Redraws take the same view again: it gains nothing.
  w->view->updateData(false);
  w->view->updateData(false);
  ASSERT_TRUE(w->view->roles().count(4));
  EXPECT_EQ(w->view->roles().at(4).view, used);
  w->backHandler();
  seconds(0.5);
  ASSERT_FALSE(shown());
  ASSERT_FALSE(used->use) << "the closed board gave its view back";

  // The fight's roles borrow it through the fight views.
  auto inFight = game::fight::fightViews().useModel("a201", c::kAttrSoldier, "", 0);
  ASSERT_EQ(inFight, used);
  EXPECT_EQ(tree(used), freshTree);
  game::fight::fightViews().recoverModel(inFight);

  // So does a hero window.
  game::soldier_view::openHeroDetail(*game::SoldierData::getSoldier(1), 0);
  seconds(0.5);
  auto detail = std::dynamic_pointer_cast<game::SoldierInfo>(pop->getWindow("SoldierInfo"));
  ASSERT_TRUE(detail);
  ASSERT_EQ(detail->styleView, used) << "the detail window borrows the same pooled view";
  EXPECT_EQ(tree(used), freshTree);
}

// The hand-off to a fight gives the board's views back where they stand: free in the pool,
// still on the unit layer, for the fight to borrow there; the next borrower gets it where
// it stands, and the board's close gives nothing back twice.
TEST_F(PooledBoardTest, AHandedOffViewStaysOnItsStationFreeAndIsLentThereNext) {
  campaign->maxCopy = 2000;
  loginAt(15, {entry(1, c::kAttrSoldier, 4)});
  game::formationMgr().show(count(ok), count(cancel));
  seconds(0.5);
  auto w = win();
  ASSERT_TRUE(w && w->view && w->view->roles().count(4));
  auto used = std::dynamic_pointer_cast<game::fight::view::UIRoleForFight>(w->view->roles().at(4).view);
  ASSERT_TRUE(used);
  const auto station = used->getPosition();

  w->view->recoverModel();
  EXPECT_FALSE(used->use);
  EXPECT_EQ(used->getParent(), w->view->unitLayer()) << "the hand-off took the view off its station";
  EXPECT_EQ(used->getPosition(), station);
  EXPECT_FALSE(used->nameBg()->isVisible()) << "reset where it stands";

  auto next = models->useModel("a201", c::kAttrSoldier);
  ASSERT_EQ(next, used);
  EXPECT_EQ(next->getParent(), w->view->unitLayer()) << "lent where it stands";
  w->backHandler();
  seconds(0.5);
  ASSERT_FALSE(shown());
  EXPECT_TRUE(next->use) << "the board gave back a view it had handed over";
  models->recoverModel(next);
}

}  // namespace
