// The leaderboards against the stand-in game server, after the whole road into the main
// city: the first visit of a ranking asks for its two halves and shows the board with the
// player's own row, a second visit asks nothing, and the arena slot is filled from the
// arena's replies routed by the leaderboards' flag; an arena panel refused while the arena
// slot waits is the panel's refusal.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/arena/ArenaData.h"
#include "game/rank/RankData.h"
#include "game/rank/view/RankUI.h"
#include "manager/PopMgr.h"

namespace {

struct RankOverTheWireTest : testing_support::DemoWorld {
  RankOverTheWireTest() : DemoWorld("rank_e2e") {}
  std::size_t saidCount(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
};

TEST_F(RankOverTheWireTest, ABoardWithTheOwnRowThenTheCacheThenTheArenaSlot) {
  ASSERT_TRUE(intoTheCity());
  auto& rank = game::rankData();
  rank.index = 1;
  rank.type = game::RankType{7, {}};
  rank.time = 1;
  core::command().run("ui show", {std::string(game::RankUI::kName), std::int64_t{manager::SPECIAL}});
  auto* pop = client->services().find<manager::PopMgr>();
  std::shared_ptr<game::RankUI> w;
  ASSERT_TRUE(until([&] {
    w = std::dynamic_pointer_cast<game::RankUI>(pop->getWindow(game::RankUI::kName));
    return w && !w->rows().empty() && w->ownRow();
  }));
  EXPECT_EQ(saidCount("PQRankListType 7/1"), 1u);
  EXPECT_EQ(saidCount("PQRankIndex 7"), 1u);
  EXPECT_FALSE(rank.waiting());
  ASSERT_TRUE(rank.getRankUs());
  EXPECT_GE(rank.getRankUs()->index, 0);  // the demo account stands on the team-level board

  // Another slot and back: the first one comes from the cache.
  w->pressIndex(2);
  ASSERT_TRUE(until([&] { return !rank.waiting() && rank.index == 2; }));
  w->pressIndex(1);
  for (int i = 0; i < 10; ++i) until([] { return true; });
  EXPECT_EQ(saidCount("PQRankListType 7/1"), 1u);

  // The arena slot: the list and the own rank go to the leaderboards, not to the arena.
  // The arena's own answer from the login comes first (late on a loaded machine).
  ASSERT_TRUE(until([] { return game::arenaData().severrank != -1; }));
  const auto arenaRank = game::arenaData().severrank;
  w->pressIndex(9);
  ASSERT_TRUE(until([&] { return !rank.waiting() && !rank.getRankList().empty() && rank.getRankUs(); }));
  EXPECT_FALSE(rank.isMe);
  EXPECT_EQ(game::arenaData().severrank, arenaRank);
  EXPECT_EQ(rank.getRankUs()->index, 119);  // arena rank 120
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The arena slot asked for (its list late on the way), then a panel of an opponent the
// stand-in does not know, which it refuses: the refusal is the panel's, whose challenge
// stops waiting at once, and the board, asked for before it, keeps its wait and takes its
// own pair.
TEST_F(RankOverTheWireTest, AnArenaPanelRefusedAfterTheArenaSlotEndsThePanelsWaitOnly) {
  ASSERT_TRUE(intoTheCity());
  auto& rank = game::rankData();
  auto& arena = game::arenaData();
  ASSERT_TRUE(until([] { return game::arenaData().severrank != -1; }));
  const auto arenaRank = arena.severrank;
  rank.index = 9;
  rank.type = game::RankType{0, game::RankType::kArena};
  rank.time = 1;
  // The board's list is late on its way: its half still waits when the refusal comes.
  game.faults().holdNext("PQSingleArenaRank");
  rank.sendRankList(true);
  arena.waitPanel(99);  // no player of the arena
  ASSERT_TRUE(arena.waitingPanel());
  ASSERT_TRUE(withinFrames(5 * 60, [&] { return !arena.waitingPanel(); })) << "the panel's refusal ended it";
  EXPECT_EQ(saidCount("PQUserSingleArenaPanel: refused (no such player)"), 1u);
  EXPECT_TRUE(rank.waiting()) << "the board still waits for its list";
  game.letThrough();
  EXPECT_TRUE(withinFrames(5 * 60, [&] { return !rank.waiting(); })) << "the board took its own list";
  EXPECT_EQ(arena.realrole, 0);
  EXPECT_FALSE(rank.getRankList().empty()) << "the board took its list";
  ASSERT_TRUE(rank.getRankUs());
  EXPECT_EQ(rank.getRankUs()->index, 119);
  EXPECT_EQ(arena.severrank, arenaRank);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
