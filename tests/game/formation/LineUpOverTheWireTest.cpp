// A line-up change over the real connection against the stand-in game server: the player
// puts a hero on from the side panel, swaps two on the board and confirms; one
// PQFormationSet goes out, and the server's PRFormationList sets the fight value.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ProbeViews.h"
#include "game/formation/FormationData.h"
#include "game/formation/FormationMgr.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/formation/view/FormationWin.h"
#include "game/player/GameData.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "support/OverTheWire.h"
#include "support/StandInGameServer.h"
#include "trans/Zlib.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
namespace c = trans::consts;

struct OpenCampaign final : game::formation_ports::CampaignPort {
  std::uint32_t getMaxCopyId() const override { return 2000; }
};

trans::SUserData account() {
  trans::SUserData u;
  u.simple.name = "布阵";
  u.simple.team_level = 15;
  const std::uint32_t rows[] = {201, 202, 205};
  for (std::uint32_t i = 0; i < 3; ++i) {
    trans::SUserSoldier h;
    h.guid = i + 1;
    h.soldier_id = rows[i];
    h.soldier_type = c::kSoldierTypeCommon;
    h.level = 1;
    h.quality = 1;
    u.soldier_map[c::kSoldierTypeCommon][h.guid] = h;
    trans::SFightExtAbleInfo f;
    f.guid = h.guid;
    f.attr = c::kAttrSoldier;
    f.able.hp = 1000 * (i + 1);  // 400, 800, 1200
    u.fightextable_map[c::kAttrSoldier].push_back(f);
  }
  u.formation_map[c::kFormationTypeCommon] = {game::FormationData::createFormation(1, 1, c::kAttrSoldier, 5)};
  u.simple.fight_value = 400;
  return u;
}

struct LineUpOverTheWireTest : testing_support::WindowsOverTheWire {
  trans::SUserData record = account();

  LineUpOverTheWireTest() : WindowsOverTheWire("formation-wire") {
    buildRoot(GC_FIXTURES "/xls-formation", {"main", "fight"});
    t.root.install<game::formation_ports::CampaignPort>(std::make_unique<OpenCampaign>());
    loadFeatures({"player", "soldier", "formation"});
    // The board shows only units with a view.
    t.root.provide<game::fight::FightViews>(std::make_unique<formation_test::ProbeViews>());
    scenes->enterScene("main");
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
      if (s.answerLineUp(m)) return;
      s.answerLogin(m, record);
    };
  }
};

TEST_F(LineUpOverTheWireTest, PutOnSwapConfirmSendsOnceAndTheReplySetsTheFightValue) {
  ASSERT_NO_FATAL_FAILURE(logIn(4242, 9));

  int ok = 0;
  game::formationMgr().show([&ok] { ++ok; }, nullptr);
  std::shared_ptr<game::FormationWin> win;
  ASSERT_TRUE(until([&] {
    win = std::dynamic_pointer_cast<game::FormationWin>(pop->getWindow(game::FormationWin::kName));
    return win && win->ui && win->isUIShow && !win->isUIMoving;
  }));
  // Put hero 3 (row 205 prefers 2) on from the panel.
  std::size_t cell = 0;
  while (cell < win->ui->items.size() && win->ui->items[cell].guid != std::optional<std::uint32_t>(3)) ++cell;
  win->ui->tapCell(cell);
  auto& fd = game::formationData();
  ASSERT_EQ(fd.getIndexByGuid(1, 3, c::kAttrSoldier), 2u);
  // Swap heroes 1 and 3 on the board: slide the panel away, then drag 5 onto 2.
  core::command().run("formation hide ui");
  ASSERT_TRUE(until([&] { return !win->isUIShow; }));
  ASSERT_TRUE(until([&] { return win->view && win->view->roles().count(5) && win->view->roles().count(2); }));
  const auto from = fd.getRolePos(5, false);
  const auto to = fd.getRolePos(2, false);
  win->view->startDrag(from);
  win->view->drag(to);
  win->view->stopDrag(to);
  EXPECT_EQ(fd.getIndexByGuid(1, 1, c::kAttrSoldier), 2u);
  EXPECT_EQ(fd.getIndexByGuid(1, 3, c::kAttrSoldier), 5u);
  EXPECT_EQ(server.count("PQFormationSet"), 0u);  // edits stay local

  // A server that keeps only what it accepts: its list has hero 3 alone.
  game::gameData().user.simple.fight_value = 0;
  core::command().run("formation confirm");
  ASSERT_TRUE(until([&] { return server.count("PQFormationSet") == 1 && ok == 1; }));
  const auto sent = server.last<trans::PQFormationSet>();
  EXPECT_EQ(sent->formation_type, c::kFormationTypeCommon);
  ASSERT_EQ(sent->formation_list.size(), 2u);
  EXPECT_EQ(game::gameData().user.simple.fight_value, 1600u);  // 400 + 1200
  trans::PRFormationList own;
  own.formation_type = c::kFormationTypeCommon;
  own.formation_list = {game::FormationData::createFormation(1, 3, c::kAttrSoldier, 5)};
  server.sendOrdered(own);
  ASSERT_TRUE(until([] { return game::gameData().user.simple.fight_value == 1200u; }));
  EXPECT_EQ(fd.getTypeData(1).size(), 1u);
  EXPECT_EQ(server.count("PQFormationSet"), 1u);
  EXPECT_FALSE(pop->getIsShow(game::FormationWin::kName));
  EXPECT_EQ(scenes->getSceneName(), std::optional<std::string>("main"));
}

}  // namespace
