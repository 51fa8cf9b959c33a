// Fights against the stand-in game server after the whole road into the main city: a trial
// fought from its entry to the result and its stars, a tomb stage fought and its box, a
// tampered report refused, a robot challenge fought by the server and played by the client
// to the server's result (the fight host accepting the client's end of it), its replay, and
// the looting of one camp.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "FightHost.h"
#include "core/Command.h"
#include "game/arena/ArenaData.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/ports/FightHud.h"
#include "game/player/GameData.h"
#include "game/session/Session.h"
#include "game/tomb/TombData.h"
#include "game/trial/TrialMgr.h"
#include "manager/PopMgr.h"
#include "server/battle/HostEnv.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;
namespace f = game::fight;

std::vector<trans::SUserFormation> heroes(std::uint32_t type) {
  return {{1, c::kAttrSoldier, type, 4}, {2, c::kAttrSoldier, type, 1}, {3, c::kAttrSoldier, type, 7},
          {4, c::kAttrSoldier, type, 3}};
}

struct ServerFightsOverTheWireTest : testing_support::DemoWorld {
  ServerFightsOverTheWireTest() : DemoWorld("serverfights_e2e") {}
  f::FightDataMgr& mgr() { return f::fightDataMgr(); }
  // Frames until the loaded fight has ended and waits for its check or result.
  bool foughtOut() {
    return until([&] { return mgr().fighting() && mgr().station == f::FightDataMgr::FIGHT_WAIT_QUIT; },
                 std::chrono::seconds(90));
  }
  bool released() {
    return until([&] { return !mgr().fighting(); }, std::chrono::seconds(30));
  }
  std::int64_t money() const { return game::gameData().user.coin.money; }
};

TEST_F(ServerFightsOverTheWireTest, ATrialAndATombStageFoughtToTheirResults) {
  ASSERT_TRUE(intoTheCity());
  auto& results = core::port<f::FightResultPort>();

  // Trial 3, difficulty 1: the wait drops when the fight loads; the stand-in checks the
  // report and pays, and the difficulty keeps its stars.
  const auto before = money();
  game::trialMgr().enter(3, 1, heroes(c::kFormationTypeTrialAgile));
  ASSERT_TRUE(answered("PQTrialEnter 3/1: PRTrialUpdate, PRCommonFightInfo fight 1"));
  ASSERT_TRUE(until([&] { return mgr().fighting(); }));
  EXPECT_EQ(mgr().fight_type, c::kFightTypeTrialAgile);
  ASSERT_TRUE(foughtOut());
  const int shown = results.shown;
  ASSERT_TRUE(answered("PQCommonFightClientEnd 1: PRCommonFightClientEnd check_result 0, win_camp 1, coins 3"));
  ASSERT_TRUE(until([&] { return results.shown == shown + 1; }));
  EXPECT_EQ(game::TrialMgr::getTrialStar(3, 1), 3u) << "no hero fell against one wolf";
  EXPECT_EQ(game::TrialMgr::getTrialTryCount(3), 1u);
  EXPECT_TRUE(until([&] { return money() == before + 300; }));
  // The trial's result waits for the player's tap.
  auto& pops = *client->services().find<manager::PopMgr>();
  ASSERT_TRUE(until([&] { return pops.getIsShow("FightResultUI"); }));
  core::command().run("ui hide", {core::Value("FightResultUI")});
  ASSERT_TRUE(released());

  // Tomb stage 1 (a monster target), then its box.
  run("tomb target_list", {});
  ASSERT_TRUE(answered("PQTombTargetList"));
  core::Value lineUp = core::Value::array();
  for (const auto& e : heroes(c::kFormationTypeTomb)) lineUp.push(trans::recordToValue(e));
  core::command().run("tomb fight", {core::Value(std::int64_t{1}), core::Value(std::int64_t{8001}), lineUp});
  ASSERT_TRUE(answered("PQTombFight 1: refused (not the current target)"));
  core::command().run("tomb fight", {core::Value(std::int64_t{0}), core::Value(std::int64_t{8001}), lineUp});
  ASSERT_TRUE(answered("PQTombFight 0: PRCommonFightInfo fight 2"));
  ASSERT_TRUE(until([&] { return mgr().fighting(); }));
  EXPECT_EQ(mgr().fight_type, c::kFightTypeTomb);
  ASSERT_TRUE(foughtOut());
  ASSERT_TRUE(answered("PQCommonFightClientEnd 2: PRCommonFightClientEnd check_result 0, win_camp 1"));
  ASSERT_TRUE(until([] { return game::gameData().user.tomb_info.win_count == 1; }));
  ASSERT_TRUE(until([&] { return pops.getIsShow("FightResultUI"); }));
  core::command().run("ui hide", {core::Value("FightResultUI")});
  ASSERT_TRUE(released());
  run("tomb reward", {0});
  ASSERT_TRUE(answered("PQTombRewardGet stage 1: PRTombRewardGet, PRTombInfo"));
  EXPECT_TRUE(until([] {
    const auto& list = game::gameData().user.tomb_target_list;
    return !list.empty() && list[0].reward != 0;
  }));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ServerFightsOverTheWireTest, ATamperedReportIsRefusedAndPaysNothing) {
  ASSERT_TRUE(intoTheCity());
  // The client's report leaves with one more hit point than the fight gave.
  core::command().unbind("fight clientend");
  core::command().bind("fight clientend", [](const core::Command::Args& a) {
    const auto* report = a.at(0).opaqueAs<trans::PQCommonFightClientEnd>();
    if (!report) return core::Value();
    trans::PQCommonFightClientEnd forged = *report;
    forged.fight_info_list[0].soldier_list[0].hp += 1;
    game::session().send_msg(forged);
    return core::Value();
  });
  const auto before = money();
  game::trialMgr().enter(3, 1, heroes(c::kFormationTypeTrialAgile));
  ASSERT_TRUE(answered("PRCommonFightInfo fight 1"));
  ASSERT_TRUE(until([&] { return mgr().fighting(); }));
  ASSERT_TRUE(foughtOut());
  const auto kCheck = std::to_string(trans::err::kErrFightCheck);
  ASSERT_TRUE(answered("PQCommonFightClientEnd 1: PRCommonFightClientEnd check_result " + kCheck));
  ASSERT_TRUE(released()) << "a refused check releases the fight";
  EXPECT_EQ(money(), before);
  EXPECT_EQ(game::TrialMgr::getTrialStar(3, 1), 0u);
  EXPECT_EQ(game::TrialMgr::getTrialTryCount(3), 1u) << "the try was spent at the entry";
}

TEST_F(ServerFightsOverTheWireTest, ARobotChallengeFoughtByTheServerPlaysAlikeOnTheClientAndInItsReplay) {
  ASSERT_TRUE(intoTheCity());
  auto& arena = game::arenaData();
  core::command().run("arenainfo", {});
  ASSERT_TRUE(until([&] { return arena.ownRow() != nullptr; }));
  ASSERT_EQ(arena.ownRow()->rank, 120);

  constexpr std::uint32_t kRobot = 57;
  run("fight arena", {1, kRobot});
  ASSERT_TRUE(answered("PQFightSingleArenaApply 57: PRCommonFightServerEnd fight 1 win_camp 1, PRSingleBattleReply rank 57 (+63)"));
  const trans::SFightRecord record = game.arena().records.at(1);
  ASSERT_FALSE(record.order_list.empty());
  EXPECT_EQ(record.fight_type, c::kFightTypeSingleArenaMonster);
  ASSERT_TRUE(until([&] { return mgr().fighting(); }));
  EXPECT_TRUE(mgr().record);

  // The client plays the server's orders to the server's winner; the host accepts its end.
  auto play = [&] {
    EXPECT_TRUE(foughtOut());
    EXPECT_TRUE(mgr().theFight);
    if (!mgr().theFight) return trans::PQCommonFightClientEnd{};
    return server::clientReport(*mgr().theFight);
  };
  const trans::PQCommonFightClientEnd end = play();
  EXPECT_EQ(end.win_camp, c::kFightLeft);
  EXPECT_EQ(end.order_list, record.order_list);
  {
    fight_host::Tables tables(GC_SOURCE_DIR "/res", [](std::string_view) {});
    fight_host::Worker worker(tables, false);
    const auto verdict = worker.replay("arena", server::HostFight{record, end});
    EXPECT_EQ(verdict.outcome, fight_host::Outcome::kAccepted) << verdict.line;
  }
  // The result waits for the arena window's return: rank 57, 63 places, the medals.
  ASSERT_TRUE(until([&] { return arena.lishiflag; }));
  ASSERT_TRUE(arena.getWinFlag());
  EXPECT_EQ(arena.getWinFlag()->rank, 57);
  EXPECT_EQ(arena.getWinFlag()->addrank, 63);
  EXPECT_EQ(arena.getWinFlag()->coin.cate, c::kCoinMedal);
  ASSERT_TRUE(released());

  // The record and its replay: the same fight, played alike.
  core::command().run("arenalog", {});
  ASSERT_TRUE(until([&] { return arena.getRecordList().size() == 3; }));
  EXPECT_EQ(arena.getRecordList()[0].fightid, 1u);
  EXPECT_TRUE(arena.getRecordList()[0].winflag);
  run("fight replay", {1});
  ASSERT_TRUE(answered("PQFightRecordGet 1: PRFightRecordGet"));
  ASSERT_TRUE(until([&] { return mgr().fighting(); }));
  const trans::PQCommonFightClientEnd again = play();
  EXPECT_EQ(again.win_camp, end.win_camp);
  EXPECT_EQ(again.fight_info_list, end.fight_info_list);
  ASSERT_TRUE(released());
  run("fight replay", {7001});
  EXPECT_TRUE(answered("PQFightRecordGet 7001: refused (no such record)"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
