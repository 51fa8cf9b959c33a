// Battle and monster tables: the layouts that the battle reads, on small fixtures.
#include <gtest/gtest.h>

#include "StoreTestRoot.h"
#include "server/tables/BattleTables.h"

namespace {

using server::Pair;
using server::Triple;
using store_test::StoreRoot;

TEST(BattleTables, OddCells) {
  StoreRoot t;
  server::OddPtr brk = server::findOdd(101, 1);
  ASSERT_NE(brk, nullptr);
  EXPECT_EQ(brk->status, (Triple{7, 5000, 2}));
  EXPECT_EQ(brk->percent, 10000);
  EXPECT_EQ(brk->addodd, (Pair{5, 3}));     // 5%3%7 read as a pair
  EXPECT_EQ(brk->changeodd, (Pair{5, 3}));  // -5%3: the sign is no part

  server::OddPtr burn = server::findOdd(102, 1);
  EXPECT_EQ(burn->status, (Triple{0, 0, 0}));  // 5%3 is no triple
  EXPECT_EQ(burn->effect, (Triple{12, 300, 1}));
  EXPECT_EQ(burn->keep_round, 16);  // 0x10

  server::OddPtr burn2 = server::findOdd(102, 2);
  EXPECT_EQ(burn2->addodd, (Pair{5, 2}));     // 1.5%2
  EXPECT_EQ(burn2->changeodd, (Pair{0, 0}));  // "5 % 3" unread
}

TEST(BattleTables, SkillHitsCloseUp) {
  StoreRoot t;
  server::SkillPtr three = server::findSkill(1, 1);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->mights, (server::PairList{{100, 50}, {120, 60}, {140, 70}}));
  EXPECT_EQ(three->odds, (server::PairList{{101, 1}}));
  server::SkillPtr two = server::findSkill(2, 1);
  EXPECT_EQ(two->mights, (server::PairList{{100, 50}, {300, 10}}));
  EXPECT_EQ(two->odds, (server::PairList{{102, 2}}));
  EXPECT_EQ(two->self_costrage, 0);
  EXPECT_EQ(two->action_flag, "");
  EXPECT_EQ(server::findSkill(1, 2), nullptr);
}

TEST(BattleTables, MonsterLists) {
  StoreRoot t;
  server::MonsterPtr boss = server::findMonster(5001);
  ASSERT_NE(boss, nullptr);
  // The empty second skill cell closes up: the third cell's skill is the rage skill.
  ASSERT_EQ(boss->skills.size(), 2u);
  EXPECT_EQ(boss->skills[1], (Pair{2, 1}));
  EXPECT_EQ(boss->packets, (server::NumberList{7, 0, 0, 9}));
  EXPECT_EQ(boss->fight_monster, (server::NumberList{31, 0, 0, 0, 0}));
  EXPECT_EQ(boss->sounds, (server::TextList{"roar", "42"}));
  EXPECT_TRUE(boss->odds.empty());
  EXPECT_EQ(boss->hp, 12000);
  EXPECT_EQ(boss->help_monster, 0);
  EXPECT_EQ(server::findMonster(5002), nullptr);
}

TEST(BattleTables, EffectAndTheTablesWithoutFixtures) {
  StoreRoot t;
  EXPECT_EQ(server::findEffect(128)->PercenValue, 1);
  EXPECT_EQ(server::findEffect(1)->PercenValue, 0);
  EXPECT_EQ(server::findMonsterFightConf(1), nullptr);
  EXPECT_EQ(server::findTombMonsterLv(1), nullptr);
  EXPECT_EQ(server::findTrialMonsterLv(1), nullptr);
  // The two level tables share one layout but are two tables.
  EXPECT_TRUE(t.store->isCached("xls/TombMonsterLv"));
  EXPECT_TRUE(t.store->isCached("xls/TrialMonsterLv"));
}

}  // namespace
