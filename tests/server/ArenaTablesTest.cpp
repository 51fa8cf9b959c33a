// Arena, ranking and world-tree tables on small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestRoot.h"
#include "server/tables/ArenaTables.h"

namespace {

using server::Pair;
using server::PairList;
using server::Triple;
using server::TripleList;
using store_test::StoreRoot;

// The expected ids and amounts below are rows of this fixture set, so a change to those files has
// to be matched here.
const std::string kData = GC_FIXTURES "/xls-totem-task-arena";

TEST(ArenaTables, EveryTableRegisteredUnderItsFile) {
  StoreRoot t(kData);
  for (const char* name : {"SingleArenaBattleReward", "SingleArenaDayReward", "SingleArenaSoldier",
                           "SingleArenaTotem", "TreeBase", "TreeBless", "TreeEvent", "RankCopy"}) {
    // This asks for the registration and not for rows, so SingleArenaSoldier passes although it
    // has no fixture file.
    const server::StaticDataMgr::TableEntry* entry = t.store->table(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->file, "xls/" + std::string(name) + ".json");
  }
}

TEST(ArenaTables, DayRewardByRankRange) {
  StoreRoot t(kData);
  struct Case {
    double rank;
    double id;  // 0: no reward tip
  };
  // The ranks sit on both sides of each border: 1 alone, 2 to 10, 11 to 100, and 101 past the last
  // range, where no row is found.
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{10, 2}, Case{11, 3}, Case{100, 3}, Case{101, 0}}) {
    server::SingleArenaDayRewardPtr row = server::findSingleArenaDayRewardOfRank(c.rank);
    // A null row is turned into 0, which matches the id of the case without a reward.
    EXPECT_EQ(row ? row->id : 0, c.id) << "rank " << c.rank;
  }
  // The list is read from reward_1 .. reward_5; the empty third cell closes up.
  server::SingleArenaDayRewardPtr top = server::findSingleArenaDayReward(1);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->reward_, (TripleList{{1, 0, 10000}, {3, 0, 100}, {16, 0, 100}, {4, 2001, 1}}));
  // A cell named reward1 is not part of the layout.
  EXPECT_EQ(server::findSingleArenaDayReward(3)->reward_, (TripleList{{16, 0, 50}}));
}

TEST(ArenaTables, TreeLevelsAndBlessings) {
  StoreRoot t(kData);
  server::TreeBasePtr one = server::findTreeBase(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->levelup_xp, 100);
  // A single triple without a reward reads 0,0,0, while a list without one is empty, as
  // protect_rewards of level 2 shows.
  EXPECT_EQ(one->levelup_reward, (Triple{0, 0, 0}));
  EXPECT_EQ(one->rewards, (TripleList{{1, 0, 60}, {12, 0, 6}}));
  EXPECT_EQ(one->protect_rewards, (TripleList{{1, 0, 10}}));
  EXPECT_TRUE(server::findTreeBase(2)->protect_rewards.empty());
  EXPECT_EQ(server::findTreeBase(3), nullptr);  // above the highest level

  // The key has two parts, level and then blessing, and both must match: 1,4 fails on the second
  // part and 2,1 on the first.
  server::TreeBlessPtr primary = server::findTreeBless(1, 1);
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(primary->cost, (Triple{0, 0, 0}));  // free
  EXPECT_EQ(primary->reward_des, "Primary");
  EXPECT_EQ(server::findTreeBless(1, 3)->cost, (Triple{3, 0, 50}));
  EXPECT_EQ(server::findTreeBless(1, 4), nullptr);
  EXPECT_EQ(server::findTreeBless(2, 1), nullptr);  // the next level has no blessings

  server::TreeEventPtr monster = server::findTreeEvent(2, 1);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->cond, 20101);
  EXPECT_EQ(monster->rewards, (PairList{{1, 500}}));
  EXPECT_EQ(server::findTreeEvent(2, 2)->cond, 0);  // no monster named
  EXPECT_EQ(server::findTreeEvent(1, 1)->rate, 7000);
  EXPECT_EQ(server::findTreeEvent(3, 1), nullptr);
}

TEST(ArenaTables, HostOnlyTables) {
  StoreRoot t(kData);
  // The totem and soldier lookups share one row type, so only the file each reads tells them
  // apart.
  server::SingleArenaCountPtr totem = server::findSingleArenaTotem(1);
  ASSERT_NE(totem, nullptr);
  EXPECT_EQ(totem->rank, 100);
  EXPECT_EQ(totem->count, 2);
  EXPECT_EQ(server::findSingleArenaTotem(2)->count, 0);
  // Same layout, own file: the soldier table has no fixture and so no rows.
  EXPECT_EQ(server::findSingleArenaSoldier(1), nullptr);
  // Each file is logged once, in the order of first lookup, although the totem table was asked
  // twice: a table loads on first use and is then kept. A table without a file is logged as well.
  // The check stands before findRankCopy, which turns to another table.
  EXPECT_EQ(t.on("json"),
            (std::vector<std::string>{
                store_test::logged("+++++++++++++++xls/SingleArenaTotem.json load"),
                store_test::logged("+++++++++++++++xls/SingleArenaSoldier.json load")}));

  server::RankCopyPtr copy = server::findRankCopy(1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->cyc, 7);
  EXPECT_EQ(copy->delay, 0);
  // The time stays text as written in the cell, unlike the numeric cyc and delay.
  EXPECT_EQ(copy->time, "06:00");
}

}  // namespace
