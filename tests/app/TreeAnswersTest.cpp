// The game stand-in's world trees over raw connections of two roles: the trees are read
// once, so what one role did to its tree outlives another role's requests, a role blesses
// another role's tree, and a looted role's tree keeps the looting, which reaches its owner.
#include <gtest/gtest.h>

#include "StandInRoles.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;

using Player = testing_support::WireRole;

struct TreeAnswersTest : ::testing::Test, testing_support::StandInRoles {
  TreeAnswersTest() : StandInRoles("standin_trees", "5150 41\n5152 43\n") {}

  // The role's own tree as the stand-in holds it now.
  trans::STreeInfo treeOf(Player& p) {
    const std::size_t before = p.all<trans::PRTreeInfo>().size();
    p.send(trans::PQTreeInfo{});
    EXPECT_TRUE(until([&] { return p.all<trans::PRTreeInfo>().size() > before; }));
    const auto all = p.all<trans::PRTreeInfo>();
    return all.empty() ? trans::STreeInfo{} : all.back().info;
  }
  trans::PRTreeBless bless(Player& p, std::uint32_t target) {
    const std::size_t before = p.all<trans::PRTreeBless>().size();
    trans::PQTreeBless q;
    q.type = 1;
    q.target_id = target;
    p.send(q);
    EXPECT_TRUE(until([&] { return p.all<trans::PRTreeBless>().size() > before; }));
    const auto all = p.all<trans::PRTreeBless>();
    return all.empty() ? trans::PRTreeBless{} : all.back();
  }
};

TEST_F(TreeAnswersTest, TheTreesAreReadOnceAndARoleBlessesAnothersTree) {
  Player& veteran = login(5150, 41);
  Player& master = login(5152, 43);
  const trans::STreeInfo first = treeOf(veteran);
  ASSERT_EQ(first.simple.self_bless_times, 3);
  EXPECT_EQ(bless(veteran, 0).err, 0u);

  // The other role's tree is made at its first request; the first role's stays as it is.
  const trans::STreeInfo made = treeOf(master);
  EXPECT_EQ(made.simple.guid, 5152u);
  EXPECT_EQ(made.simple.level, 1);
  ASSERT_EQ(made.defence.size(), 1u);
  EXPECT_EQ(made.defence[0].user_id, 5152u);
  EXPECT_EQ(bless(master, 5150).err, 0u);

  const trans::STreeInfo after = treeOf(veteran);
  EXPECT_EQ(after.simple.self_bless_times, 2) << "the own blessing is kept";
  EXPECT_EQ(after.simple.frd_be_bless_times, first.simple.frd_be_bless_times - 1) << "the other's blessing too";
  EXPECT_EQ(after.simple.xp, first.simple.xp + 20);
  EXPECT_TRUE(veteran.errors().empty());
  EXPECT_TRUE(master.errors().empty());
}

TEST_F(TreeAnswersTest, ALootedTreeKeepsTheLootingAndItsOnlineOwnerHearsOfIt) {
  Player& veteran = login(5150, 41);
  Player& master = login(5152, 43);
  treeOf(master);  // a tree with only its own camp

  trans::PQTreeHarryPrepare prepare;
  prepare.target_id = 5152;
  veteran.send(prepare);
  ASSERT_TRUE(until([&] { return !veteran.all<trans::PRTreeHarryPrepare>().empty(); }));
  ASSERT_EQ(veteran.all<trans::PRTreeHarryPrepare>().back().err, 0u);
  trans::PQTreeHarry loot;
  loot.set_type = c::kObjectDel;
  loot.target_id = 5152;
  loot.pos = 1;
  veteran.send(loot);
  ASSERT_TRUE(until([&] { return !veteran.all<trans::PRTreeHarry>().empty(); }));
  const auto fights = veteran.all<trans::PRCommonFightServerEnd>();
  ASSERT_EQ(fights.size(), 1u);
  ASSERT_EQ(fights[0].win_camp, c::kFightLeft);
  ASSERT_EQ(veteran.all<trans::PRTreeHarry>().back().defeat_flag, 3u) << "no protector: one camp is the tree";

  // The victim hears of it at once and finds it in its log; the looter's log has nothing new.
  ASSERT_TRUE(until([&] { return !master.all<trans::PRTreeLog>().empty(); }));
  const trans::PRTreeLog heard = master.all<trans::PRTreeLog>().front();
  EXPECT_EQ(heard.set_type, static_cast<std::uint32_t>(c::kObjectAdd));
  EXPECT_EQ(heard.log.type, c::kTreeLogHurry);
  EXPECT_EQ(heard.log.target_id, 5150u);
  EXPECT_EQ(heard.log.extra, fights[0].fight_id);
  const trans::STreeInfo victim = treeOf(master);
  ASSERT_FALSE(victim.log.empty());
  EXPECT_EQ(victim.log.back().type, c::kTreeLogHurry);
  EXPECT_EQ(victim.log.back().target_id, 5150u);
  EXPECT_EQ(victim.simple.victim_times, 1);
  EXPECT_EQ(treeOf(veteran).log.size(), 3u);
  EXPECT_TRUE(veteran.all<trans::PRTreeLog>().empty());
}

}  // namespace
