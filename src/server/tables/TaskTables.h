#pragma once
// Quest, sign-in and activity tables: Task, DayTaskValReward, SignAdditionalCost, SignDay,
// SignSum, OpenTarget, RankReward, EntityTime. The quest, sign-in, new-server target and
// activity models read them; SignAdditionalCost has no client screen and EntityTime is
// read only by the game server's host.
#include <memory>
#include <string_view>
#include <tuple>

#include "server/StaticDataMgr.h"

namespace server {

// One quest. Readers that walk the whole table rely on every daily quest row having a
// team_level_min cell other than 0.
struct TaskRecord {
  KeyNumber task_id = 0;
  Number front_id;  // quest to finish first (0: none)
  Number copy_id;   // copy to clear first (0: none)
  Number type;      // main 1, branch 2, daily 3, activity 4
  Text name;
  Number team_level_min;  // 0: no bound
  Number team_level_max;  // 0: no bound
  TripleCell cond;  // condition kind, object, count (kTaskCondTime: first hour, hour after last)
  Number begin_gut;
  Number end_gut;
  TripleList coins;  // rewards
  Text activity;
  Number auto_submit;  // 1 at once, 2 after the reward popup, else on claim
  Text desc;
  Text icon;  // "image/icon/task/<icon>.png"
};

struct TaskTable {
  using Record = TaskRecord;
  static constexpr std::string_view name = "Task";
  static constexpr auto keys = std::tuple{GC_COLUMN(task_id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(front_id),       GC_COLUMN(copy_id),
                                             GC_COLUMN(type),           GC_COLUMN(name),
                                             GC_COLUMN(team_level_min), GC_COLUMN(team_level_max),
                                             GC_COLUMN(cond),           GC_COLUMN(begin_gut),
                                             GC_COLUMN(end_gut),        GC_LIST_COLUMN(coins, 4),
                                             GC_COLUMN(activity),       GC_COLUMN(auto_submit),
                                             GC_COLUMN(desc),           GC_COLUMN(icon)};
};

// A reward box of the daily points; the quest window reads rows 1 to 4.
struct DayTaskValRewardRecord {
  KeyNumber id = 0;
  Number need_val;
  TripleList reward;
};

struct DayTaskValRewardTable {
  using Record = DayTaskValRewardRecord;
  static constexpr std::string_view name = "DayTaskValReward";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(need_val), GC_LIST_COLUMN(reward, 4)};
};

// Cost of the n-th make-up sign-in of a month.
struct SignAdditionalCostRecord {
  KeyNumber days = 0;
  TripleCell cost;
};

struct SignAdditionalCostTable {
  using Record = SignAdditionalCostRecord;
  static constexpr std::string_view name = "SignAdditionalCost";
  static constexpr auto keys = std::tuple{GC_COLUMN(days)};
  static constexpr auto columns = std::tuple{GC_COLUMN(cost)};
};

// The sign-in reward of one day from the server's opening; ids run from 1 without gaps
// and the row count is the last day.
struct SignDayRecord {
  KeyNumber id = 0;
  Text date;  // year-month-day
  TripleList rewards;
  TripleList haohua_rewards;  // luxury reward
};

struct SignDayTable {
  using Record = SignDayRecord;
  static constexpr std::string_view name = "SignDay";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(date), GC_LIST_COLUMN(rewards, 4), GC_LIST_COLUMN(haohua_rewards, 4)};
};

// A reward for a number of signed days; sum_days rises with id.
struct SignSumRecord {
  KeyNumber id = 0;  // reward_id of PQTakeSignSumReward
  Number sum_days;
  TripleList rewards;
};

struct SignSumTable {
  using Record = SignSumRecord;
  static constexpr std::string_view name = "SignSum";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(sum_days), GC_LIST_COLUMN(rewards, 4)};
};

// A new-server target (or a discounted purchase) of one day. A day counts as present
// only when its ids start at 1; every row needs a_type, every purchase row coin_1.
struct OpenTargetRecord {
  KeyNumber day = 0;
  KeyNumber id = 0;  // the guid of PQOpenTargetTake and PQOpenTargetBuy
  Number a_type;     // tab; 4 marks a purchase
  Number if_type;    // kOpenTargetIfType...
  Number if_value_1;
  Number if_value_2;
  TripleList item;    // goods of a purchase
  TripleCell coin_1;  // price of a purchase; twice val is shown as the former price
  TripleList reward;
  Text name;  // tab title, from the tab's first row
  Text desc;
};

struct OpenTargetTable {
  using Record = OpenTargetRecord;
  static constexpr std::string_view name = "OpenTarget";
  static constexpr auto keys = std::tuple{GC_COLUMN(day), GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(a_type),         GC_COLUMN(if_type),      GC_COLUMN(if_value_1),
                 GC_COLUMN(if_value_2),     GC_LIST_COLUMN(item, 2), GC_COLUMN(coin_1),
                 GC_LIST_COLUMN(reward, 3), GC_COLUMN(name),         GC_COLUMN(desc)};
};

// Rewards of a ranking activity for a rank range.
struct RankRewardRecord {
  KeyNumber id = 0;
  Number type;          // leaderboard kind
  PairCell rank_value;  // ranks first to second
  Number reward;        // Reward id; 0 shows none
  Text title;
  Text desc;
};

struct RankRewardTable {
  using Record = RankRewardRecord;
  static constexpr std::string_view name = "RankReward";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(type), GC_COLUMN(rank_value),
                                             GC_COLUMN(reward), GC_COLUMN(title), GC_COLUMN(desc)};
};

struct EntityTimeRecord {
  KeyNumber id = 0;
  Text name;
  Number type;
  Text start_time;
  Text end_time;
  Text desc;
};

struct EntityTimeTable {
  using Record = EntityTimeRecord;
  static constexpr std::string_view name = "EntityTime";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(name), GC_COLUMN(type), GC_COLUMN(start_time), GC_COLUMN(end_time),
                 GC_COLUMN(desc)};
};

using TaskPtr = RecordPtr<TaskTable>;
using DayTaskValRewardPtr = RecordPtr<DayTaskValRewardTable>;
using SignAdditionalCostPtr = RecordPtr<SignAdditionalCostTable>;
using SignDayPtr = RecordPtr<SignDayTable>;
using SignSumPtr = RecordPtr<SignSumTable>;
using OpenTargetPtr = RecordPtr<OpenTargetTable>;
using RankRewardPtr = RecordPtr<RankRewardTable>;
using EntityTimePtr = RecordPtr<EntityTimeTable>;

// Loaders: read the table's file unless it is cached.
void DayTaskValRewardLoadData();
void EntityTimeLoadData();
void OpenTargetLoadData();
void RankRewardLoadData();
void SignAdditionalCostLoadData();
void SignDayLoadData();
void SignSumLoadData();
void TaskLoadData();

// Lookups: the shared record with its defaults set, or nullptr.
DayTaskValRewardPtr findDayTaskValReward(double id);
EntityTimePtr findEntityTime(double id);
OpenTargetPtr findOpenTarget(double day, double id);
RankRewardPtr findRankReward(double id);
SignAdditionalCostPtr findSignAdditionalCost(double days);
SignDayPtr findSignDay(double id);
SignSumPtr findSignSum(double id);
TaskPtr findTask(double task_id);

void registerTaskTables(StaticDataMgr& mgr);

}  // namespace server
