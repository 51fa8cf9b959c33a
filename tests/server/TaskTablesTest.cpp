// Quest, sign-in and activity tables on small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestRoot.h"
#include "server/tables/TaskTables.h"

namespace {

using server::Pair;
using server::Triple;
using server::TripleList;
using store_test::StoreRoot;

const std::string kData = GC_FIXTURES "/xls-totem-task-arena";

TEST(TaskTables, EveryTableRegisteredUnderItsFile) {
  StoreRoot t(kData);
  for (const char* name : {"Task", "DayTaskValReward", "SignAdditionalCost", "SignDay", "SignSum",
                           "OpenTarget", "RankReward", "EntityTime"}) {
    const server::StaticDataMgr::TableEntry* entry = t.store->table(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->file, "xls/" + std::string(name) + ".json");
  }
  EXPECT_EQ(server::GetDataList("OpenTarget")->size(), 2u);  // two days
}

TEST(TaskTables, TaskDefaultsAndRewardList) {
  StoreRoot t(kData);
  // Read through the listing first: no defaults, so the quest model's grouping by
  // team_level_min sees the empty cell as absent.
  auto tasks = server::GetDataList<server::TaskTable>();
  ASSERT_EQ(tasks->size(), 3u);
  EXPECT_FALSE(tasks->at(0).second->team_level_min.has_value());
  EXPECT_EQ(tasks->at(2).second->team_level_min, 12);
  EXPECT_FALSE(tasks->at(2).second->team_level_max.has_value());  // a 0 cell

  server::TaskPtr first = server::findTask(10001);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->front_id, 0);  // no earlier quest needed
  EXPECT_EQ(first->copy_id, 0);   // no copy needed
  EXPECT_EQ(first->team_level_min, 0);
  EXPECT_EQ(first->cond, (Triple{2, 1011, 1}));
  // coins1 is empty: the reward of coins2 is the only entry.
  EXPECT_EQ(first->coins, (TripleList{{1, 0, 500}}));
  EXPECT_EQ(first->icon, "task_main");
  EXPECT_EQ(first->activity, "");

  server::TaskPtr timed = server::findTask(10002);
  EXPECT_EQ(timed->front_id, 10001);
  EXPECT_EQ(timed->cond, (Triple{10, 12, 14}));
  EXPECT_TRUE(timed->coins.empty());
  EXPECT_EQ(timed->auto_submit, 0);

  // The unreadable third cell is skipped; the fourth moves up.
  EXPECT_EQ(server::findTask(30001)->coins, (TripleList{{28, 0, 10}, {7, 0, 100}, {1, 0, 2000}}));
  EXPECT_EQ(server::findTask(99999), nullptr);
}

TEST(TaskTables, SignInRowsCountFromOne) {
  StoreRoot t(kData);
  auto days = server::GetDataList<server::SignDayTable>();
  ASSERT_EQ(days->size(), 5u);  // the last day
  // Day 7 after the opening has no row of its own: the window shows the last row.
  EXPECT_EQ(server::findSignDay(7), nullptr);
  server::SignDayPtr last = server::findSignDay(static_cast<double>(days->size()));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->rewards, (TripleList{{3, 0, 100}, {4, 2002, 2}}));
  EXPECT_EQ(last->haohua_rewards, (TripleList{{3, 0, 200}}));
  EXPECT_EQ(last->date, "");
  EXPECT_EQ(server::findSignDay(1)->date, "2015-03-01");

  // Walking SignSum by id until sum_days passes 8 stops at row 3.
  double reached = 0;
  for (const auto& [id, row] : *server::GetDataList<server::SignSumTable>()) {
    if (row->sum_days.value_or(0) > 8) break;
    reached = id;
  }
  EXPECT_EQ(reached, 2);
  EXPECT_EQ(server::findSignSum(3)->rewards, (TripleList{{4, 2003, 1}}));

  EXPECT_EQ(server::findSignAdditionalCost(1)->cost, (Triple{3, 0, 10}));
  EXPECT_EQ(server::findSignAdditionalCost(2)->cost, (Triple{0, 0, 0}));
}

TEST(TaskTables, OpenTargetByDayThenId) {
  StoreRoot t(kData);
  EXPECT_EQ(server::findOpenTarget(3, 1), nullptr);  // a day without rows
  EXPECT_EQ(server::findOpenTarget(2, 1), nullptr);  // a day whose rows lack this id
  ASSERT_NE(server::findOpenTarget(2, 3), nullptr);
  EXPECT_EQ(server::findOpenTarget(2, 3)->if_value_2, 1011);

  // The whole day 1, by id although the file gives 2, 1, 3: it starts at 1, so it counts.
  auto table = server::GetDataList<server::OpenTargetTable>();
  const auto* day1 = table->get(1.0);
  ASSERT_NE(day1, nullptr);
  ASSERT_EQ(day1->size(), 3u);
  EXPECT_EQ(day1->at(0).first, 1);
  EXPECT_EQ(day1->at(0).second->name, "Login");
  EXPECT_EQ(table->get(2.0)->at(0).first, 3);  // day 2 does not start at 1

  server::OpenTargetPtr login = server::findOpenTarget(1, 1);
  EXPECT_EQ(login->reward, (TripleList{{3, 0, 20}, {4, 2001, 1}}));
  EXPECT_EQ(login->if_value_1, 0);
  EXPECT_EQ(login->coin_1, (Triple{0, 0, 0}));

  server::OpenTargetPtr bargain = server::findOpenTarget(1, 3);
  EXPECT_EQ(bargain->a_type, 4);
  EXPECT_EQ(bargain->item, (TripleList{{4, 2005, 1}, {13, 80101, 1}}));
  EXPECT_EQ(bargain->coin_1, (Triple{3, 0, 188}));
  EXPECT_TRUE(bargain->reward.empty());
}

TEST(TaskTables, RewardTablesAndHostOnlyTable) {
  StoreRoot t(kData);
  // One leaderboard kind in id order, the order of the ranks shown.
  std::vector<Pair> ranks;
  for (const auto& [id, row] : *server::GetDataList<server::RankRewardTable>()) {
    if (row->type == 9) ranks.push_back(*row->rank_value);
  }
  EXPECT_EQ(ranks, (std::vector<Pair>{{1, 1}, {2, 10}}));
  EXPECT_EQ(server::findRankReward(2)->reward, 0);  // shows no rewards
  EXPECT_EQ(server::findRankReward(3)->title, "Rich");

  for (double box = 1; box <= 4; ++box) {
    EXPECT_NE(server::findDayTaskValReward(box), nullptr) << box;
  }
  EXPECT_EQ(server::findDayTaskValReward(1)->reward, (TripleList{{1, 0, 1000}, {4, 2001, 2}}));
  EXPECT_TRUE(server::findDayTaskValReward(3)->reward.empty());
  EXPECT_EQ(server::findDayTaskValReward(4)->reward, (TripleList{{3, 0, 100}}));

  server::EntityTimePtr spring = server::findEntityTime(1);
  ASSERT_NE(spring, nullptr);
  EXPECT_EQ(spring->start_time, "2015-03-01 06:00:00");
  EXPECT_EQ(spring->type, 2);
  EXPECT_EQ(spring->desc, "");
}

}  // namespace
