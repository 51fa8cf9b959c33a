// The arena over the real connection against the game stand-in's ladder from the demo
// data: the arena state with robots and a real player among the opponents, a page of the
// top list, the own rank, a refused panel request that ends the challenge's wait, and a
// clear's refusal that leaves a challenge waiting for its panel.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ArenaAnswers.h"
#include "core/EventType.h"
#include "game/arena/ArenaData.h"
#include "game/player/GameData.h"
#include "manager/FloatingTips.h"
#include "server/JsonLoad.h"
#include "support/StandInGameServer.h"
#include "support/OverTheWire.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;

constexpr std::uint32_t kRole = 5150;
constexpr std::uint32_t kNow = 1'700'000'000;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct ArenaOverTheWireTest : testing_support::OverTheWire {
  standin::ArenaLadder ladder;
  trans::SUserData record;

  ArenaOverTheWireTest() : OverTheWire("arena-wire") {
    buildCore({GC_SOURCE_DIR "/res"});
    loadFeatures({"player", "arena"});
    auto file = server::decodeJson(readFile(GC_SOURCE_DIR "/demo/accounts/arena.json"));
    EXPECT_TRUE(file);
    ladder = standin::loadArena(file ? &*file : nullptr, kRole, kNow);
    record.simple.name = "老玩家";
    record.coin.gold = 10;
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
      if (!s.answerLogin(m, record)) standin::answerArena(m, ladder, record, s, kNow, [](const std::string&) {});
    };
  }
};

TEST_F(ArenaOverTheWireTest, LadderRanksAndARefusedPanel) {
  ASSERT_EQ(ladder.ladder.size(), 60u);
  EXPECT_EQ(ladder.own.cur_rank, 120u);
  ASSERT_NO_FATAL_FAILURE(logIn(kRole, 77));

  auto& arena = game::arenaData();
  core::command().run("arenainfo", {});
  ASSERT_TRUE(until([&] { return arena.ownRow() != nullptr; }));
  EXPECT_EQ(arena.ownRow()->rank, 120);
  EXPECT_EQ(arena.ownRow()->historytop, 100);
  EXPECT_EQ(arena.ownRow()->all, 5);  // the packaged Globals: 5 free, no purchase
  EXPECT_EQ(arena.ownRow()->left, 4);
  ASSERT_EQ(arena.getArenaList().size(), 4u);
  EXPECT_GE(arena.realrole, 1);

  core::command().run("arenarank", {std::int64_t{1}, std::int64_t{50}});
  ASSERT_TRUE(until([&] { return arena.getRandList().size() == 50; }));
  EXPECT_EQ(arena.getRandList().front().rank, 1u);
  core::command().run("arenamyrank", {});
  ASSERT_TRUE(until([&] { return arena.severrank == 120; }));

  // Records: the demo's two, newest first.
  core::command().run("arenalog", {});
  ASSERT_TRUE(until([&] { return arena.getRecordList().size() == 2; }));
  EXPECT_EQ(arena.getRecordList()[0].fightid, 7002u);
  EXPECT_FALSE(arena.getRecordList()[1].winflag);  // attacked and lost
  EXPECT_EQ(arena.getRecordList()[1].downname, -20);

  // A panel the server refuses: the challenge does not wait for ever.
  arena.waitPanel(1000099);
  ASSERT_TRUE(until([&] { return !arena.waitingPanel(); }));
  EXPECT_EQ(arena.realrole, 0);

  // Too few diamonds for a clear: refused, nothing changes.
  core::command().run("arenaclear", {});
  ASSERT_TRUE(until([&] { return server.count("PQSingleArenaClearCD") == 1; }));
}

// A clear refused for diamonds just before a real player's panel is asked for is the
// clear's refusal: the challenge keeps its wait and its line-up opens with the panel.
TEST_F(ArenaOverTheWireTest, AClearsRefusalLeavesTheChallengeItsPanel) {
  ASSERT_NO_FATAL_FAILURE(logIn(kRole, 77));
  auto& arena = game::arenaData();
  core::command().run("arenainfo", {});
  ASSERT_TRUE(until([&] { return arena.ownRow() != nullptr; }));
  std::uint32_t real = 0;
  for (const auto& o : arena.getArenaList())
    if (game::ArenaData::isRealMan(o.id)) real = o.id;
  ASSERT_NE(real, 0u);
  int opened = 0;
  core::command().rebind("arenauerimformation", [&opened](const core::Command::Args&) {
    ++opened;
    return core::Value();
  });

  core::command().run("arenaclear", {});
  arena.waitPanel(real);
  ASSERT_TRUE(until([&] { return !arena.waitingPanel(); }));
  EXPECT_EQ(opened, 1) << "the panel's own answer opened the line-up";
  EXPECT_EQ(arena.realrole, 0);
  EXPECT_EQ(arena.UserPanels.count(real), 1u);
  EXPECT_EQ(server.count("PQSingleArenaClearCD"), 1u);
  core::command().unbind("arenauerimformation");
}

}  // namespace
