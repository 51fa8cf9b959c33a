// Fights asked for that do not come, against the stand-ins after the whole login road: the
// stand-in refuses the request or drops it. The line-up closed with the request and left
// its fight scene standing; each case checks where the player ends up (the scene, the
// window that asked, the red tip) and that the back button leads on from there. A fight
// that did load keeps no wait a later time-out could fail, a refusal of the steps a
// refurbish sends first does not give up the fight it waits for, a trial entry or a tomb
// fight and a bless in flight together each end by their own answer or coin refusal, and
// a copy refusal no wait answers still gets its error line.
#include "FightWaitsOverTheWireTest.h"

#include <gtest/gtest.h>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/view/BossInfoUI.h"
#include "game/copy/view/CopyTipsMainUI.h"
#include "game/player/GameData.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/ports/FightHud.h"
#include "game/formation/FormationData.h"
#include "game/session/IncomingDispatch.h"
#include "game/tomb/TombData.h"
#include "game/tomb/view/TombWindows.h"
#include "game/totem/TotemData.h"
#include "game/trial/TrialMgr.h"
#include "game/trial/view/TrialWindows.h"

namespace {

namespace c = trans::consts;
using testing_support::FightWaitsWorld;

bool fighting() { return game::fight::fightDataMgr().fighting(); }

// A refusal with the key, or a loss (key 0) that the wait's time-out answers.
struct Aside {
  const char* what;
  std::string key;  // none for a loss
};

struct TrialTombWaits : FightWaitsWorld {
  TrialTombWaits() : FightWaitsWorld("fightwaits_trialtomb") {}
  void show(const char* window) {
    core::command().run("ui show", {core::Value(window), core::Value(std::int64_t{manager::SPECIAL})});
    ASSERT_TRUE(watch([&] { return pops().getIsShow(window); }));
  }
  // The trial window, trial 3 picked, its first difficulty entered: the line-up on the fight scene.
  void trialLineUp() {
    show(game::TrialMainUI::kName);
    auto w = std::dynamic_pointer_cast<game::TrialMainUI>(pops().getWindow(game::TrialMainUI::kName));
    ASSERT_TRUE(w && w->items.size() >= 3);
    w->items[2]->onButton();
    ASSERT_TRUE(watch([&] { return !w->cards.empty() && w->cards[0]->trial && w->cards[0]->enabled; }));
    w->cards[0]->onEnter();
    ASSERT_TRUE(watch([&] { return pops().getIsShow("FormationWin") && scene() == "fight"; }));
  }
  // The tomb window and its current stage's fight: the line-up on the fight scene.
  void tombLineUp() {
    show(game::TombMainUI::kName);
    auto w = std::dynamic_pointer_cast<game::TombMainUI>(pops().getWindow(game::TombMainUI::kName));
    ASSERT_TRUE(w);
    ASSERT_TRUE(watch([&] {
      return !w->list.empty() && w->list[0]->tombTarget && w->list[0]->state == game::tombrules::CardState::kCurrent;
    }));
    w->list[0]->onFight();
    ASSERT_TRUE(watch([&] { return pops().getIsShow("FormationWin") && scene() == "fight"; }));
  }
  // An entry and a totem bless, both in flight (the stand-in holds each until both went
  // out), the older refused with the coin key they share: it alone ends, and the other
  // takes its own answer. First the entry refused, the bless answered; then the bless
  // refused, the entry's fight fought.
  void entryAndBlessShareACoinRefusal(void (TrialTombWaits::*lineUp)(), const std::string& entry, const char* window,
                                      const std::string& tip) {
    auto& totems = client->services().get<game::TotemData>();
    const auto held = [&](const std::string& kind) { return answered(kind + ": held as told"); };
    const auto release = [&](const std::string& refused) {
      ASSERT_TRUE(game.faults().refuseNext(refused, "kErrCoinLack"));
      gameLog.clear();
      game.letThrough();
      ASSERT_TRUE(answered(setAsideLine(refused, "kErrCoinLack")));
    };

    (this->*lineUp)();
    ASSERT_FALSE(HasFatalFailure());
    gameLog.clear();
    game.faults().holdNext(entry);
    game.faults().holdNext("PQTotemBless");
    fightFromTheLineUp();
    ASSERT_TRUE(held(entry));
    ASSERT_TRUE(totems.blessTotem(1));
    ASSERT_TRUE(held("PQTotemBless"));
    release(entry);
    ASSERT_TRUE(answered("PRTotemBless"));
    backAt(window, tip);
    EXPECT_FALSE(totems.lockBless) << "the bless took its own answer";
    EXPECT_EQ(totems.blessesInFlight(), 0u);

    (this->*lineUp)();
    ASSERT_FALSE(HasFatalFailure());
    tips.clear();  // the first tip floated on the city, which the line-up's scene left
    gameLog.clear();
    game.faults().holdNext("PQTotemBless");
    ASSERT_TRUE(totems.blessTotem(1));
    ASSERT_TRUE(held("PQTotemBless"));
    game.faults().holdNext(entry);
    fightFromTheLineUp();
    ASSERT_TRUE(held(entry));
    release("PQTotemBless");
    ASSERT_TRUE(watch(fighting, std::chrono::seconds(30))) << "the entry waited for its own fight";
    EXPECT_FALSE(totems.lockBless);
    EXPECT_EQ(totems.blessesInFlight(), 0u);
    EXPECT_EQ(tips.count(game::TrialMgr::kEnterFailed) + tips.count(game::TombData::kFightFailed), 0u)
        << "no failed entry";
    EXPECT_EQ(scene(), "fight");
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  // The player stands in the city with the window shown again and the tip floated (if it
  // has one), and the back button closes the window.
  void backAt(const char* window, const std::string& tip) {
    ASSERT_TRUE(watch([&] { return scene() == "main" && pops().getIsShow(window); }, std::chrono::seconds(20)))
        << "scene " << scene();
    EXPECT_FALSE(fighting());
    if (!tip.empty()) {
      EXPECT_TRUE(sawTip(tip)) << ::testing::PrintToString(tips);
    }
    ASSERT_TRUE(watch([&] { return !pops().getIsPoping(window); }, std::chrono::seconds(3)));
    ASSERT_TRUE(backArrowTaken()) << "state " << back().getCurrState();
    EXPECT_TRUE(watch([&] { return !pops().getIsShow(window); }, std::chrono::seconds(3)));
    EXPECT_EQ(scene(), "main");
  }
};

TEST_F(TrialTombWaits, ARefusedOrLostTrialEntryPutsThePlayerBackAtTheTrialWindow) {
  ASSERT_TRUE(intoTheCity());
  const Aside cases[] = {{"refused", "kErrTrialNotOpen"}, {"lost", ""}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    tips.clear();
    trialLineUp();
    setAside("PQTrialEnter", k.key);
    fightFromTheLineUp();
    ASSERT_TRUE(answered(setAsideLine("PQTrialEnter", k.key)));
    // A refusal shows the trials' own tip; a loss the wait's, after its time-out.
    backAt(game::TrialMainUI::kName, !k.key.empty() ? "暂不开放" : game::TrialMgr::kEnterFailed);
  }

  // The entry the server takes loads its fight; another wait running over time during that
  // fight is no failed trial entry.
  trialLineUp();
  fightFromTheLineUp();
  ASSERT_TRUE(watch(fighting, std::chrono::seconds(30)));
  tips.clear();
  core::command().run("loading wait show", {core::Value("other")});
  watch([] { return false; }, std::chrono::seconds(12));
  core::command().run("loading wait hide", {core::Value("other")});
  EXPECT_EQ(tips.count(game::TrialMgr::kEnterFailed), 0u);
  EXPECT_EQ(scene(), "fight");
  EXPECT_FALSE(pops().getIsShow(game::TrialMainUI::kName)) << "the trial window waits for the fight's end";
}

TEST_F(TrialTombWaits, ARefusedOrLostTombFightPutsThePlayerBackAtTheTombWindow) {
  ASSERT_TRUE(intoTheCity());
  const Aside cases[] = {{"refused", "kErrTombPlayerData"}, {"lost", ""}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    tips.clear();
    tombLineUp();
    setAside("PQTombFight", k.key);
    fightFromTheLineUp();
    ASSERT_TRUE(answered(setAsideLine("PQTombFight", k.key)));
    backAt(game::TombMainUI::kName, game::TombData::kFightFailed);
  }
  // The next fight asked for is fought.
  tombLineUp();
  fightFromTheLineUp();
  EXPECT_TRUE(answered("PQTombFight 0: PRCommonFightInfo"));
  EXPECT_TRUE(watch(fighting, std::chrono::seconds(30)));
}

// A refusal is the oldest waited request's that lists its key, whichever feature sent it:
// an entry's coin refusal ends no bless, and a bless's none of the entries.
TEST_F(TrialTombWaits, ATrialEntryAndABlessEachTakeTheirOwnCoinRefusal) {
  ASSERT_TRUE(intoTheCity());
  // A trial entry refused for coins shows no tip of the trials' own.
  entryAndBlessShareACoinRefusal(&TrialTombWaits::trialLineUp, "PQTrialEnter", game::TrialMainUI::kName, "");
}

TEST_F(TrialTombWaits, ATombFightAndABlessEachTakeTheirOwnCoinRefusal) {
  ASSERT_TRUE(intoTheCity());
  entryAndBlessShareACoinRefusal(&TrialTombWaits::tombLineUp, "PQTombFight", game::TombMainUI::kName,
                                 game::TombData::kFightFailed);
}

// An entry answered after its wait ran out: the player was put back at the window, and the
// late fight starts nothing there.
TEST_F(TrialTombWaits, AnEntryAnsweredAfterItsWaitRanOutStartsNoFight) {
  ASSERT_TRUE(intoTheCity());
  struct Case {
    const char* what;
    void (TrialTombWaits::*lineUp)();
    const char* entry;
    const char* window;
    std::string tip;
  };
  const Case cases[] = {
      {"trial", &TrialTombWaits::trialLineUp, "PQTrialEnter", game::TrialMainUI::kName, game::TrialMgr::kEnterFailed},
      {"tomb", &TrialTombWaits::tombLineUp, "PQTombFight", game::TombMainUI::kName, game::TombData::kFightFailed},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    tips.clear();
    (this->*k.lineUp)();
    ASSERT_FALSE(HasFatalFailure());
    game.faults().holdNext(k.entry);
    fightFromTheLineUp();
    ASSERT_TRUE(watch([&] { return game.faults().holding(); }, std::chrono::seconds(5)));
    ASSERT_TRUE(withinFrames(12 * 60, [&] { return scene() == "main" && pops().getIsShow(k.window); }))
        << "scene " << scene();
    EXPECT_TRUE(sawTip(k.tip)) << ::testing::PrintToString(tips);
    gameLog.clear();
    game.letThrough();
    ASSERT_TRUE(answered("PRCommonFightInfo fight")) << "the stand-in let the entry through";
    ASSERT_TRUE(quiet());
    withinFrames(2 * 60, [] { return false; });
    EXPECT_FALSE(fighting()) << "the late fight started on the city";
    backAt(k.window, "");
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The end check of a trial fight waits on its answer while another request's wait runs
// out: that time-out is not the end check's. The check's late answer is taken and the
// player gets the result window.
TEST_F(TrialTombWaits, AnotherWaitRunningOutLeavesTheFightsEndCheckToItsAnswer) {
  ASSERT_TRUE(intoTheCity());
  auto& fights = game::fight::fightDataMgr();
  auto& results = core::port<game::fight::FightResultPort>();
  trialLineUp();
  fightFromTheLineUp();
  ASSERT_TRUE(watch(fighting, std::chrono::seconds(30)));
  game.faults().holdNext("PQCommonFightClientEnd");
  // Another request waits from the fight's start; the fight plays out meanwhile.
  core::command().run("loading wait show", {core::Value("other")});
  int frames = 0;
  ASSERT_TRUE(watch([&] {
    ++frames;
    return fights.station == game::fight::FightDataMgr::FIGHT_WAIT_QUIT;
  }, std::chrono::seconds(90)));
  ASSERT_TRUE(watch([&] { return game.faults().holding(); }, std::chrono::seconds(5)));
  // On until "other" has run out and been announced for a second or more, well inside the
  // end check's own 10 s.
  const int checkFrames = std::max(90, 11 * 60 + 30 - frames);
  ASSERT_LT(checkFrames, 8 * 60) << "the fight took " << frames << " frames";
  const int shown = results.shown;
  int waited = 0;
  watch([&] { return ++waited >= checkFrames; }, std::chrono::seconds(60));
  ASSERT_GE(waited, checkFrames);
  EXPECT_TRUE(fighting()) << "another key's time-out released the end check";
  EXPECT_EQ(fights.station, game::fight::FightDataMgr::FIGHT_WAIT_QUIT);
  game.letThrough();
  ASSERT_TRUE(answered("PQCommonFightClientEnd 1: PRCommonFightClientEnd check_result 0"));
  EXPECT_TRUE(watch([&] { return results.shown == shown + 1 && pops().getIsShow("FightResultUI"); }))
      << "the check's answer shows the result";
  EXPECT_GT(game::TrialMgr::getTrialStar(3, 1), 0u) << "the answer was taken";
  core::command().run("loading wait hide", {core::Value("other")});
}

struct CampaignWaits : FightWaitsWorld {
  CampaignWaits() : FightWaitsWorld("fightwaits_campaign") {}
  // The boss dialog of copy 1011's boss and its fight: the line-up on the fight scene.
  void bossLineUp() {
    run("BossInfoUI showWith", {1011, 1});
    ASSERT_TRUE(watch([&] { return pops().getIsShow("BossInfoUI"); }));
    auto boss = std::dynamic_pointer_cast<game::BossInfoUI>(pops().getWindow("BossInfoUI"));
    ASSERT_TRUE(boss && boss->fightFunc);
    boss->fightFunc();
    ASSERT_TRUE(watch([&] { return pops().getIsShow("FormationWin") && scene() == "fight"; }));
  }
};

TEST_F(CampaignWaits, ARefusedOrLostBossFightPutsThePlayerBackOnTheCampaignMap) {
  ASSERT_TRUE(intoTheCity());
  core::command().run("NCopyUI show default", {});
  ASSERT_TRUE(watch([&] { return scene() == "copyUI"; }));
  const Aside cases[] = {{"refused", "kErrCopyBossNotExist"}, {"lost", ""}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    tips.clear();
    bossLineUp();
    ASSERT_FALSE(HasFatalFailure());
    setAside("PQCopyBossFight", k.key);
    fightFromTheLineUp();
    ASSERT_TRUE(answered(setAsideLine("PQCopyBossFight", k.key)));
    ASSERT_TRUE(watch([&] { return scene() == "copyUI"; })) << "scene " << scene();
    EXPECT_FALSE(fighting());
    EXPECT_TRUE(sawTip(game::CopyMgr::kFightFailed)) << ::testing::PrintToString(tips);
    EXPECT_EQ(back().getCurrState(), manager::BackButton::STATE_BACK);
  }
  // The boss's model is not installed: its preload says so.
  std::vector<std::string> others;
  for (const auto& e : errors)
    if (e.find("ArmatureDataManager: cannot read") == std::string::npos) others.push_back(e);
  EXPECT_EQ(others, std::vector<std::string>{});

  // The reply brings a record of one side, which the fight controller refuses: the player
  // is back on the map at once, not held on an empty fight scene until the time-out.
  tips.clear();
  bossLineUp();
  ASSERT_FALSE(HasFatalFailure());
  setAside("PQCopyBossFight", "");
  fightFromTheLineUp();
  ASSERT_TRUE(answered(setAsideLine("PQCopyBossFight", "")));
  trans::PRCopyBossFight oneSided;
  oneSided.fight.fight_id = oneSided.fight_id = 901;
  oneSided.fight.fight_type = c::kFightTypeCopy;
  oneSided.fight.fight_info_list.resize(1);
  oneSided.coins = {{c::kCoinTeamXp, 0, 40}, {c::kCoinMoney, 0, 300}};
  int expShown = 0;  // the map's redraw shows a boss's experience from the kept rewards
  auto onExp = core::EventMgr::handler([&](const core::Value&, const core::EventName&) { ++expShown; });
  core::eventMgr().addListener(core::EventType::showExpBarUI, onExp);
  game.wire().sendOrdered(oneSided);
  int frames = 0;
  ASSERT_TRUE(watch([&] {
    ++frames;
    return scene() == "copyUI";
  })) << "scene " << scene();
  EXPECT_LT(frames, 5 * 60) << "back only by the wait's time-out";
  EXPECT_FALSE(fighting());
  EXPECT_TRUE(sawTip(game::CopyMgr::kFightFailed)) << ::testing::PrintToString(tips);
  EXPECT_TRUE(loggedError("refused the boss fight's record")) << ::testing::PrintToString(errors);
  EXPECT_FALSE(client->services().get<game::CopyMgr>().waitsForBossFight());
  withinFrames(60, [] { return false; });
  core::eventMgr().removeListener(core::EventType::showExpBarUI, onExp);
  EXPECT_EQ(expShown, 0) << "the map showed the experience of a fight never fought";
  EXPECT_TRUE(client->services().get<game::CopyData>().getBossReward.empty());
  EXPECT_EQ(back().getCurrState(), manager::BackButton::STATE_BACK) << "the map's way back leads on";

  // A copy refusal that answers no wait is the session's: it writes its error line.
  setAside("PQCopyFightLogLoad", "kErrCopyRewardNotExist");
  run("copy load fightlog", {101001});
  ASSERT_TRUE(answered(setAsideLine("PQCopyFightLogLoad", "kErrCopyRewardNotExist")));
  EXPECT_TRUE(watch([&] {
    for (const auto& e : errors)
      if (e.find("PRSystemErrCode: kErrCopyRewardNotExist") != std::string::npos) return true;
    return false;
  })) << ::testing::PrintToString(errors);

  ASSERT_TRUE(backArrowTaken());
  EXPECT_TRUE(watch([&] { return scene() == "main"; }));
}

// What the campaign gathered in one login comes through its own roads (a step's drop the
// server pushes, the line-up saved while a copy is open) and goes with the logout: the
// next account is shown no drop of this one.
TEST_F(CampaignWaits, ALogoutForgetsTheCampaignsDropsAndFlags) {
  ASSERT_TRUE(intoTheCity());
  auto& mgr = client->services().get<game::CopyMgr>();
  ASSERT_NE(game::gameData().user.copy.copy_id, 0u) << "the player stands in an open copy";
  const auto* session = game.sessionOf(game.admittedRole());
  ASSERT_NE(session, nullptr);
  trans::PRItemSet drop;
  drop.set_type = c::kObjectAdd;
  drop.path = c::kPathCopyPassEquip;
  drop.item.guid = 9001;
  drop.item.item_id = 301011;
  drop.item.count = 1;
  drop.item.bag_type = c::kBagFuncSoldierEquipTemp;
  game.wire().sendOrderedTo(session->connection, drop);
  ASSERT_TRUE(watch([&] { return mgr.equipList.size() == 1; })) << "the step's drop is kept to be shown";
  client->services().get<game::FormationData>().sendToServer(c::kFormationTypeCommon);
  ASSERT_TRUE(mgr.isChange) << "a line-up saved during a copy asks for its refresh";
  ASSERT_TRUE(quiet());

  run("loading logout", {1});
  EXPECT_TRUE(mgr.equipList.empty()) << "the next account would be shown this drop";
  EXPECT_TRUE(mgr.srcEquipList.empty());
  EXPECT_FALSE(mgr.isChange);
  EXPECT_EQ(mgr.countCopyExp, 0);
  EXPECT_FALSE(mgr.storyFightPending());
  EXPECT_FALSE(mgr.waitsForRefurbish());
  // The next drop is the only one the tip shows: none of the last account's comes first.
  std::vector<std::uint32_t> shownPieces;
  auto onPiece = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
    if (const auto* pair = v.opaqueAs<game::CopyTipsPair>()) shownPieces.push_back(pair->piece.guid);
  });
  core::eventMgr().addListener(core::EventType::CopyTipsEquip, onPiece);
  trans::SUserItem next = drop.item;
  next.guid = 9002;
  mgr.equipPush(next);
  core::eventMgr().dispatch(core::EventType::CopyTipsShow);
  watch([&] { return !shownPieces.empty(); }, std::chrono::seconds(3));
  core::eventMgr().removeListener(core::EventType::CopyTipsEquip, onPiece);
  EXPECT_EQ(shownPieces, std::vector<std::uint32_t>{9002});
}

// A boss fight answered after its wait ran out is the server's word, shown only where the
// player still is: put back on the campaign map by the time-out and gone on to the city,
// the player gets no fight from the late answer.
TEST_F(CampaignWaits, ABossFightAnsweredAfterItsWaitRanOutStartsNoFightWhereThePlayerWent) {
  ASSERT_TRUE(intoTheCity());
  core::command().run("NCopyUI show default", {});
  ASSERT_TRUE(watch([&] { return scene() == "copyUI"; }));
  bossLineUp();
  ASSERT_FALSE(HasFatalFailure());
  auto& mgr = client->services().get<game::CopyMgr>();
  tips.clear();
  game.faults().holdNext("PQCopyBossFight");
  fightFromTheLineUp();
  ASSERT_TRUE(watch([&] { return game.faults().holding(); }, std::chrono::seconds(5)));
  ASSERT_TRUE(mgr.waitsForBossFight());
  // Twelve seconds of game time: the wait runs out and the player is back on the map.
  ASSERT_TRUE(withinFrames(12 * 60, [&] { return !mgr.waitsForBossFight() && scene() == "copyUI"; }))
      << "scene " << scene();
  EXPECT_TRUE(sawTip(game::CopyMgr::kFightFailed)) << ::testing::PrintToString(tips);
  ASSERT_TRUE(watch([&] { return scene() == "copyUI" && back().getCurrState() == manager::BackButton::STATE_BACK; }));
  ASSERT_TRUE(backArrowTaken());
  ASSERT_TRUE(watch([&] { return scene() == "main"; })) << "scene " << scene();

  game.letThrough();
  ASSERT_TRUE(answered(": PRCopyBossFight fight"));
  ASSERT_TRUE(quiet());
  withinFrames(2 * 60, [] { return false; });
  EXPECT_FALSE(fighting()) << "the late answer started the fight on the city";
  EXPECT_EQ(scene(), "main");
  EXPECT_FALSE(pops().getIsShow("FormationWin"));
  EXPECT_TRUE(client->services().get<game::CopyData>().getBossReward.empty());
  std::vector<std::string> others;  // the boss's model is not installed: its preload says so
  for (const auto& e : errors)
    if (e.find("ArmatureDataManager: cannot read") == std::string::npos) others.push_back(e);
  EXPECT_EQ(others, std::vector<std::string>{});
}

// The walk of copy 1012 from its shop: the shop passes by itself and the fight chunk after
// it asks for the line-up.
struct WalkWaits : FightWaitsWorld {
  WalkWaits() : FightWaitsWorld("fightwaits_walk", 1) {}
  game::CopyData& copies() { return client->services().get<game::CopyData>(); }
  std::size_t logged(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
  void intoTheWalk() {
    app::GameOptions o = options("established");
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    client = std::make_unique<app::Game>(o);
    client->start();
    ASSERT_TRUE(watch([&] { return client->services().find<manager::SceneMgr>() && scene() == "copyUI"; },
                      std::chrono::seconds(60)));
    ASSERT_TRUE(watch([&] { return copies().copy && copies().copy->copy_id == 1012; }));
    run("cmd enter copy", {});
    ASSERT_TRUE(answered("PQCopyRefurbish: PRCopyRefurbish copy 1012"));
    lineUpAgain();
  }
  void lineUpAgain() {
    ASSERT_TRUE(watch([&] { return pops().getIsShow("FormationWin") && scene() == "fight"; }, std::chrono::seconds(30)))
        << "scene " << scene();
  }
  // The player is back on the walk with the tip, where the fight chunk asks for the line-up again.
  void backOnTheWalk() {
    ASSERT_TRUE(watch([&] { return scene() == "copy"; }, std::chrono::seconds(20))) << "scene " << scene();
    EXPECT_FALSE(fighting());
    EXPECT_TRUE(sawTip(game::CopyMgr::kFightFailed)) << ::testing::PrintToString(tips);
    lineUpAgain();
  }
};

TEST_F(WalkWaits, AWalkFightThatCannotStartPutsThePlayerBackOnTheWalk) {
  intoTheWalk();
  ASSERT_FALSE(HasFatalFailure());
  auto& walk = *copies().copy;
  ASSERT_TRUE(walk.seed.count(1) && walk.fight.count(1));
  const auto seed = walk.seed.at(1);

  // The record lacks the fight's seed.
  walk.seed.erase(1);
  fightFromTheLineUp();
  backOnTheWalk();
  ASSERT_FALSE(HasFatalFailure());

  copies().copy->seed[1] = seed;

  // A changed line-up asks for a refurbish first, and its reply is lost.
  tips.clear();
  ASSERT_TRUE(game::formationData().downByGuid(c::kFormationTypeCommon, 4, c::kAttrSoldier));
  setAside("PQCopyRefurbish", "");
  fightFromTheLineUp();
  ASSERT_TRUE(answered(setAsideLine("PQCopyRefurbish", "")));
  backOnTheWalk();
  ASSERT_FALSE(HasFatalFailure());
  // The line-up's back leads to the walk.
  ASSERT_TRUE(backArrowTaken());
  EXPECT_TRUE(watch([&] { return scene() == "copy"; }));

  // The fight's record holds one side only: the controller refuses it, and the refused
  // entry makes no campaign fight of the next one. The replies held for the fight go on,
  // and the player is back on the walk, where the fight is asked for again.
  lineUpAgain();
  ASSERT_FALSE(HasFatalFailure());
  const trans::SFight whole = copies().copy->fight[1];
  copies().copy->fight[1].fight_info_list.resize(1);
  copies().fightCopy = false;
  tips.clear();
  fightFromTheLineUp();
  backOnTheWalk();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(copies().fightCopy);
  EXPECT_FALSE(client->services().get<game::IncomingDispatch>().locked()) << "every reply held for a fight never begun";
  EXPECT_TRUE(loggedError("refused fight 1 of copy 1012")) << ::testing::PrintToString(errors);
  // The whole record fights.
  copies().copy->fight[1] = whole;
  fightFromTheLineUp();
  EXPECT_TRUE(watch(fighting, std::chrono::seconds(30))) << "scene " << scene();
}

TEST_F(WalkWaits, ARefusedStepSentBeforeTheRefurbishLeavesTheFightToCome) {
  intoTheWalk();
  ASSERT_FALSE(HasFatalFailure());
  // The shop's step waits in the queue; the changed line-up's refurbish sends it first.
  ASSERT_TRUE(game::formationData().downByGuid(c::kFormationTypeCommon, 4, c::kAttrSoldier));
  const std::size_t refreshed = logged("PQCopyRefurbish: PRCopyRefurbish copy 1012");
  setAside("PQCopyCommitEvent", "kErrCopyEventOrder");
  fightFromTheLineUp();
  ASSERT_TRUE(answered(setAsideLine("PQCopyCommitEvent", "kErrCopyEventOrder")));
  ASSERT_TRUE(watch([&] { return logged("PQCopyRefurbish: PRCopyRefurbish copy 1012") > refreshed; }));
  EXPECT_TRUE(watch(fighting, std::chrono::seconds(30))) << "scene " << scene();
  EXPECT_EQ(scene(), "fight");
}

}  // namespace
