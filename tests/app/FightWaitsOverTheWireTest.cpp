// Fights asked for that do not come, against the stand-ins after the whole login road: the
// stand-in refuses the request or drops it. The line-up closed with the request and left
// its fight scene standing; each case checks where the player ends up (the scene, the
// window that asked, the red tip) and that the back button leads on from there. A fight
// that did load keeps no wait a later time-out could fail, a refusal of the steps a
// refurbish sends first does not give up the fight it waits for, and a copy refusal no wait
// answers still gets its error line.
#include "FightWaitsOverTheWireTest.h"

#include <gtest/gtest.h>

#include "core/Command.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/view/BossInfoUI.h"
#include "game/fight/FightDataMgr.h"
#include "game/formation/FormationData.h"
#include "game/tomb/TombData.h"
#include "game/tomb/view/TombWindows.h"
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
  // The player stands in the city with the window shown again and the tip floated, and the
  // back button closes the window.
  void backAt(const char* window, const std::string& tip) {
    ASSERT_TRUE(watch([&] { return scene() == "main" && pops().getIsShow(window); }, std::chrono::seconds(20)))
        << "scene " << scene();
    EXPECT_FALSE(fighting());
    EXPECT_TRUE(sawTip(tip)) << ::testing::PrintToString(tips);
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

struct CampaignWaits : FightWaitsWorld {
  CampaignWaits() : FightWaitsWorld("fightwaits_campaign") {}
};

TEST_F(CampaignWaits, ARefusedOrLostBossFightPutsThePlayerBackOnTheCampaignMap) {
  ASSERT_TRUE(intoTheCity());
  core::command().run("NCopyUI show default", {});
  ASSERT_TRUE(watch([&] { return scene() == "copyUI"; }));
  const Aside cases[] = {{"refused", "kErrCopyBossNotExist"}, {"lost", ""}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    tips.clear();
    run("BossInfoUI showWith", {1011, 1});
    ASSERT_TRUE(watch([&] { return pops().getIsShow("BossInfoUI"); }));
    auto boss = std::dynamic_pointer_cast<game::BossInfoUI>(pops().getWindow("BossInfoUI"));
    ASSERT_TRUE(boss && boss->fightFunc);
    boss->fightFunc();
    ASSERT_TRUE(watch([&] { return pops().getIsShow("FormationWin") && scene() == "fight"; }));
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

TEST_F(CampaignWaits, ALogoutForgetsTheCampaignsDropsAndFlags) {
  ASSERT_TRUE(intoTheCity());
  auto& mgr = client->services().get<game::CopyMgr>();
  trans::SUserItem piece;
  piece.guid = 9001;
  piece.item_id = 301011;
  mgr.equipPush(piece);
  mgr.srcEquipList[piece.guid] = piece;
  mgr.isChange = true;
  mgr.countCopyExp = 40;
  ASSERT_EQ(mgr.equipList.size(), 1u);
  run("loading logout", {1});
  EXPECT_TRUE(mgr.equipList.empty()) << "the next account would be shown this drop";
  EXPECT_TRUE(mgr.srcEquipList.empty());
  EXPECT_FALSE(mgr.isChange);
  EXPECT_EQ(mgr.countCopyExp, 0);
  EXPECT_FALSE(mgr.storyFightPending());
  EXPECT_FALSE(mgr.waitsForRefurbish());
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
  // entry makes no campaign fight of the next one.
  lineUpAgain();
  ASSERT_FALSE(HasFatalFailure());
  copies().copy->fight[1].fight_info_list.resize(1);
  copies().fightCopy = false;
  fightFromTheLineUp();
  watch([] { return false; }, std::chrono::seconds(1));
  EXPECT_FALSE(fighting());
  EXPECT_FALSE(copies().fightCopy);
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
