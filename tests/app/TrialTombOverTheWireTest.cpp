// The demo account's trials, tomb and boss sweeps against the stand-in game server, after
// the whole road into the main city: the trial window with its records, a trial sweep and
// its refusal once the tries are spent, the tomb window, a sweep of the fresh run and a
// restart, and a boss sweep paid with tickets.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/tomb/TombData.h"
#include "game/trial/TrialMgr.h"
#include "manager/PopMgr.h"

namespace {

struct TrialTombOverTheWireTest : testing_support::DemoWorld {
  TrialTombOverTheWireTest() : DemoWorld("trialtomb_e2e") {}
  manager::PopMgr& pop() { return *client->services().find<manager::PopMgr>(); }
  void show(const char* window) {
    core::command().run("ui show", {core::Value(window), core::Value(std::int64_t{manager::SPECIAL})});
    until([&] { return pop().getIsShow(window); });
  }
};

TEST_F(TrialTombOverTheWireTest, TheDemoAccountSweepsATrialTheTombAndABoss) {
  ASSERT_TRUE(intoTheCity());

  show("TrialMainUI");
  ASSERT_TRUE(pop().getIsShow("TrialMainUI"));
  ASSERT_TRUE(answered("PQTrialUpdate: PRTrialUpdate x2"));
  EXPECT_EQ(game::TrialMgr::getTrialStar(1, 1), 3u);
  run("trial mopup", {1, 1});
  core::command().run("SaoDangUI show", {core::Value("trial")});  // its window waits for it
  ASSERT_TRUE(answered("PQTrialMopUp 1/1: PRTrialUpdate, PRTrialMopUp"));
  ASSERT_TRUE(until([] { return game::TrialMgr::getTrialTryCount(1) == 2; }));
  run("trial mopup", {1, 1});
  core::command().run("SaoDangUI show", {core::Value("trial")});  // its window waits for it
  EXPECT_TRUE(answered("PQTrialMopUp 1/1: refused (no try left)"));
  core::command().run("ui hide", {core::Value("TrialMainUI")});

  show("TombMainUI");
  ASSERT_TRUE(pop().getIsShow("TombMainUI"));
  ASSERT_TRUE(answered("PQTombInfo: PRTombInfo"));
  run("tomb mop_up", {});
  core::command().run("SaoDangUI show", {core::Value("tomb")});
  ASSERT_TRUE(answered("PQTombMopUp: PRTombMopUp (5 stages)"));
  ASSERT_TRUE(until([] { return game::tombData().area == 1; })) << "five boxes opened by the sweep";
  run("tomb reset", {});
  ASSERT_TRUE(answered("PQTombReset: PRTombReset"));
  ASSERT_TRUE(until([] { return game::gameData().user.tomb_info.win_count == 0 && game::tombData().area == 0; }));
  run("tomb reset", {});
  EXPECT_TRUE(answered("PQTombReset: refused (no restart left today)")) << "VIP 2 restarts once a day";
  core::command().run("ui hide", {core::Value("TombMainUI")});

  const auto tickets = game::ItemData::getItemCount(35, 1);
  run("copy saodang", {1, 101001, 3});
  core::command().run("SaoDangUI show", {core::Value("copy")});
  ASSERT_TRUE(answered("PQCopyBossMopup 101001 x3: 3 tickets, 0 diamonds"));
  EXPECT_TRUE(until([&] { return game::ItemData::getItemCount(35, 1) == tickets - 3; }));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
