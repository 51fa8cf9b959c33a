// The plain requests that come at the end of a fight's road, each sent as the player sends
// it through the composed client and answered by the game stand-in with a message its
// account names (PlainAccountsSweep): an arena challenge and the replay of its record, a
// friend's challenge, a tree camp's looting, a campaign walk's fight step and plain step,
// and a boss fight's commit. A challenge can be made once a cooldown and a step taken once
// a walk, so each road runs once on its own client; the refusals of every plain account
// are swept elsewhere.
#include <gtest/gtest.h>

#include <optional>

#include "DemoAccounts.h"
#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/arena/ArenaData.h"
#include "game/copy/CopyData.h"
#include "game/copy/view/BossInfoUI.h"
#include "game/fight/FightDataMgr.h"
#include "game/formation/FormationData.h"
#include "game/tree/ResFightData.h"
#include "game/tree/view/ResCollectUI.h"
#include "game/tree/view/TreeWindows.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

namespace c = trans::consts;
using testing_support::PlainAccountsSweep;
using testing_support::PlainSend;

// The demo accounts with the established player's heroes raised to level 40, strong enough
// for the campaign's wolf king.
std::filesystem::path heroesRaised(const std::filesystem::path& dir) {
  const std::filesystem::path to = testing_support::copyDemoAccounts(dir);
  const auto file = to / "established-account.json";
  core::Value account = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  for (auto& [guid, hero] : account["soldier_map"]["1"].asObject()) hero["level"] = core::Value(std::int64_t{40});
  core::FileUtils::writeFile(file, core::table2json(account));
  return to;
}

bool fighting() { return game::fight::fightDataMgr().fighting(); }

struct PlainAccountsFightRoadsTest : PlainAccountsSweep {
  explicit PlainAccountsFightRoadsTest(
      const std::function<std::filesystem::path(const std::filesystem::path&)>& accountsIn = {})
      : PlainAccountsSweep("plain_accounts_fight_roads", accountsIn) {}

  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  std::string scene() {
    auto* scenes = client->services().find<manager::SceneMgr>();
    return scenes ? scenes->getSceneName().value_or("") : "";
  }
  bool logged(const std::string& text) const {
    for (const auto& l : gameLog)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  // The row answered as its plain account says.
  void answeredRow(const PlainSend& row) {
    const game::WaitedRequests::Account* owner = ledger().described(row.kind);
    ASSERT_NE(owner, nullptr) << row.kind << " has no account";
    ASSERT_FALSE(owner->waited || owner->unrefused) << row.kind << " is no plain request";
    ASSERT_FALSE(owner->replies.empty()) << row.kind << " goes in silently";
    answered(row, *owner);
  }

  // The demo installs no model of the campaign's wolf king: a fight's preload says so. Only
  // those lines, logged since `from`, are let go.
  void forgiveMissingModels(std::size_t from) {
    std::vector<std::string> kept(errors.begin(), errors.begin() + static_cast<long>(from));
    for (std::size_t i = from; i < errors.size(); ++i)
      if (errors[i].find("ArmatureDataManager: cannot read") == std::string::npos) kept.push_back(errors[i]);
    errors = std::move(kept);
  }

  // Frames until the fight under way has been played out and let go, dismissing its result.
  bool foughtAndReleased(std::chrono::seconds limit = std::chrono::seconds(90)) {
    return until(
        [&] {
          if (pops().getIsShow("FightResultUI")) core::command().run("ui hide", {core::Value("FightResultUI")});
          return !fighting() && scene() != "fight";
        },
        limit);
  }

  // The line-up's fight: its question about units still to put on is answered yes.
  void fightFromTheLineUp() {
    core::command().run("formation fight");
    until([&] { return !pops().getIsShow("FormationWin") || manager::msgBox().inForce(manager::MsgBox::MSG_BOX); },
          std::chrono::seconds(3));
    if (manager::msgBox().inForce(manager::MsgBox::MSG_BOX)) {
      manager::msgBox().window(manager::MsgBox::MSG_BOX)->onButtonClick(true);
      until([&] { return !pops().getIsShow("FormationWin"); }, std::chrono::seconds(3));
    }
  }

  // A tap in the middle of the screen, where a story's dialogue takes it.
  void tapTheMiddle() {
    const engine::Size screen = engine::director().getVisibleSize();
    engine::Touch t(1, engine::Vec2(screen.width / 2, screen.height / 2));
    engine::eventDispatcher().dispatchTouchBegan(t, engine::director().getRunningScene());
    engine::eventDispatcher().dispatchTouchEnded(t);
  }
};

// An arena robot challenged (the server fights it and sends its record), then that record's
// replay fetched from the battle log.
TEST_F(PlainAccountsFightRoadsTest, AnArenaChallengeAndItsReplay) {
  ASSERT_TRUE(login());
  auto& arena = game::arenaData();
  core::command().run("arenainfo", {});
  ASSERT_TRUE(until([&] { return arena.ownRow() != nullptr; }));

  answeredRow({"PQFightSingleArenaApply", [](PlainAccountsSweep& s) { s.run("fight arena", {1, 57}); }});
  ASSERT_TRUE(foughtAndReleased()) << "scene " << scene();
  ASSERT_FALSE(game.arena().records.empty()) << "the stand-in kept no record of the challenge";
  const auto fightId = static_cast<std::int64_t>(game.arena().records.begin()->first);

  answeredRow({"PQFightRecordGet", [fightId](PlainAccountsSweep& s) { s.run("fight replay", {fightId}); },
               [](PlainAccountsSweep&) { core::command().run("arenalog", {}); }});
  EXPECT_TRUE(foughtAndReleased()) << "scene " << scene();
}

// A related player challenged: the server fights it out and sends it as a friend fight.
TEST_F(PlainAccountsFightRoadsTest, AFriendsChallenge) {
  ASSERT_TRUE(login());
  constexpr std::int64_t kScholar = 5153;
  answeredRow({"PQFriendFightApply", [](PlainAccountsSweep& s) { s.run("frined fightapply", {kScholar}); }});
  EXPECT_TRUE(foughtAndReleased()) << "scene " << scene();
}

// One camp of a real player's tree looted: the preparation, the camp's panel, the looting
// line-up confirmed, and the server's fight of it.
TEST_F(PlainAccountsFightRoadsTest, ATreeCampsLooting) {
  ASSERT_TRUE(login());
  auto& model = game::resFightData();
  auto tab = game::tree::openMaterialTab(engine::director().getRunningScene());
  ASSERT_TRUE(until([&] { return model.treeInfo.has_value(); }));
  answeredRow({"PQTreeHarry", [&](PlainAccountsSweep& s) {
                 constexpr std::uint32_t kVictim = 1000002;
                 model.lootToOther(kVictim);
                 ASSERT_TRUE(s.until([&] { return model.curTreePanel && model.curTreePanel->target_id == kVictim; }));
                 const auto camp = *game::ResFightData::getDefenceData(model.curTreePanel->defence, true);
                 model.fightCamp(&camp);
                 ASSERT_TRUE(s.until([&] { return model.curHarryFormate.has_value(); }));
                 auto& lineups = game::formationData();
                 ASSERT_TRUE(s.until([&] { return static_cast<bool>(lineups.okFun); }));
                 lineups.okFun();
                 ASSERT_TRUE(s.DemoWorld::answered("PRTreeHarry err 0"));
               }});
  EXPECT_TRUE(foughtAndReleased()) << "scene " << scene();
  game::tree::closeMaterialTab(tab);
}

struct PlainAccountsFightRoadsWalkTest : PlainAccountsFightRoadsTest {
  PlainAccountsFightRoadsWalkTest() : PlainAccountsFightRoadsTest(testing_support::openCopyAccounts) {}
  game::CopyData& copies() { return client->services().get<game::CopyData>(); }
};

// Copy 1012 walked from its start: the story fights its grey wolf and commits its fight step
// at its end; the last talk and the shop pass, and the changed line-up's refresh before the
// last fight sends their plain step first.
TEST_F(PlainAccountsFightRoadsWalkTest, AWalksFightStepAndPlainStep) {
  ASSERT_TRUE(login("copyUI")) << "scene " << scene();
  ASSERT_TRUE(until([&] { return copies().copy && copies().copy->copy_id == 1012; }));

  answeredRow({"PQCopyCommitEventFight", [this](PlainAccountsSweep& s) {
                 const std::size_t from = s.errors.size();
                 s.run("cmd enter copy", {});
                 ASSERT_TRUE(s.DemoWorld::answered("PQCopyRefurbish: PRCopyRefurbish copy 1012"));
                 double still = 0;
                 ASSERT_TRUE(s.until(
                     [&] {
                       still += 1.0 / 60;
                       if (still > 0.5 && pops().getIsShow("FightResultUI")) {
                         core::command().run("ui hide", {core::Value("FightResultUI")});
                         still = 0;
                       } else if (still > 0.5 && scene() == "copy" && pops().getIsShow("GutUI")) {
                         tapTheMiddle();
                         still = 0;
                       }
                       return logged("PQCopyCommitEventFight posi 0 index 2");
                     },
                     std::chrono::seconds(120)))
                     << "scene " << scene();
                 forgiveMissingModels(from);
               }});

  // On to the last fight's line-up, one hero taken off it.
  ASSERT_TRUE(until([&] { return pops().getIsShow("FormationWin") && scene() == "fight"; }, std::chrono::seconds(30)))
      << "scene " << scene();
  answeredRow({"PQCopyCommitEvent", [this](PlainAccountsSweep& s) {
                 const std::size_t from = s.errors.size();
                 ASSERT_TRUE(game::formationData().downByGuid(c::kFormationTypeCommon, 4, c::kAttrSoldier));
                 fightFromTheLineUp();
                 ASSERT_TRUE(s.DemoWorld::answered("PQCopyCommitEvent posi"));
                 forgiveMissingModels(from);
               }});
}

// The first campaign boss fought from its dialog and won: the client commits the fight.
struct PlainAccountsFightRoadsBossTest : PlainAccountsFightRoadsTest {
  PlainAccountsFightRoadsBossTest() : PlainAccountsFightRoadsTest(heroesRaised) {}
};

TEST_F(PlainAccountsFightRoadsBossTest, ABossFightsCommit) {
  ASSERT_TRUE(login());
  core::command().run("NCopyUI show default", {});
  ASSERT_TRUE(until([&] { return scene() == "copyUI"; }));
  answeredRow({"PQCopyBossFightCommit", [this](PlainAccountsSweep& s) {
                 const std::size_t from = s.errors.size();
                 s.run("BossInfoUI showWith", {1011, 1});
                 ASSERT_TRUE(s.until([&] { return pops().getIsShow("BossInfoUI"); }));
                 auto boss = std::dynamic_pointer_cast<game::BossInfoUI>(pops().getWindow("BossInfoUI"));
                 ASSERT_TRUE(boss && boss->fightFunc);
                 boss->fightFunc();
                 ASSERT_TRUE(s.until([&] { return pops().getIsShow("FormationWin") && scene() == "fight"; }));
                 fightFromTheLineUp();
                 ASSERT_TRUE(s.until([&] { return logged("PQCopyBossFightCommit fight"); }, std::chrono::seconds(90)))
                     << "scene " << scene() << "\n" << ::testing::PrintToString(gameLog) << "\n" << ::testing::PrintToString(errors);
                 forgiveMissingModels(from);
               }});
  EXPECT_TRUE(logged(": checked, a win")) << "the stand-in did not take the fight";
}

}  // namespace
