#pragma once
// Arena, ranking and world-tree tables: SingleArenaBattleReward, SingleArenaDayReward,
// SingleArenaSoldier, SingleArenaTotem, TreeBase, TreeBless, TreeEvent, RankCopy. The
// arena window and the world-tree model and windows read SingleArenaDayReward and the
// three Tree tables; the other four are read only by the game server's host.
#include <memory>
#include <string_view>
#include <tuple>

#include "server/StaticDataMgr.h"

namespace server {

struct SingleArenaBattleRewardRecord {
  KeyNumber id = 0;
  Number field_b;
  Number field_e;
  Number field_r;
  Number field_y;
};

struct SingleArenaBattleRewardTable {
  using Record = SingleArenaBattleRewardRecord;
  static constexpr std::string_view name = "SingleArenaBattleReward";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(field_b), GC_COLUMN(field_e), GC_COLUMN(field_r), GC_COLUMN(field_y)};
};

// The daily arena reward of a rank range. The arena window walks the whole table and takes
// the first row whose range holds the player's rank, so every row needs its rank cell.
struct SingleArenaDayRewardRecord {
  KeyNumber id = 0;
  PairCell rank;       // ranks first to second, both included
  TripleList reward_;  // from the cells reward_1 .. reward_5
};

struct SingleArenaDayRewardTable {
  using Record = SingleArenaDayRewardRecord;
  static constexpr std::string_view name = "SingleArenaDayReward";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(rank), GC_LIST_COLUMN(reward_, 5)};
};

// SingleArenaSoldier and SingleArenaTotem share this layout.
struct SingleArenaCountRecord {
  KeyNumber id = 0;
  Number rank;
  Number count;
};

struct SingleArenaCountLayout {
  using Record = SingleArenaCountRecord;
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(rank), GC_COLUMN(count)};
};

struct SingleArenaSoldierTable : SingleArenaCountLayout {
  static constexpr std::string_view name = "SingleArenaSoldier";
};

struct SingleArenaTotemTable : SingleArenaCountLayout {
  static constexpr std::string_view name = "SingleArenaTotem";
};

// One world-tree level; a level without a row is above the highest.
struct TreeBaseRecord {
  KeyNumber level = 0;
  Number levelup_xp;  // experience to the next level
  TripleCell levelup_reward;
  TripleList rewards;          // yield per hour of production
  TripleList protect_rewards;  // yield per whole hour of protecting
};

struct TreeBaseTable {
  using Record = TreeBaseRecord;
  static constexpr std::string_view name = "TreeBase";
  static constexpr auto keys = std::tuple{GC_COLUMN(level)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(levelup_xp), GC_COLUMN(levelup_reward), GC_LIST_COLUMN(rewards, 5),
                 GC_LIST_COLUMN(protect_rewards, 3)};
};

// A blessing kind (1 primary, 2 intermediate, 3 advanced) of a tree level.
struct TreeBlessRecord {
  KeyNumber level = 0;
  KeyNumber bless_type = 0;
  Text reward_des;
  TripleCell cost;  // cate 0: free; otherwise val diamonds
  Number xp;
  TripleList rewards;
};

struct TreeBlessTable {
  using Record = TreeBlessRecord;
  static constexpr std::string_view name = "TreeBless";
  static constexpr auto keys = std::tuple{GC_COLUMN(level), GC_COLUMN(bless_type)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(reward_des), GC_COLUMN(cost), GC_COLUMN(xp), GC_LIST_COLUMN(rewards, 4)};
};

// A random world-tree event by kind (kTreeEvent...) and level.
struct TreeEventRecord {
  KeyNumber id = 0;
  KeyNumber level = 0;
  Number rate;
  Number cond;  // monster event: the Monster id shown
  PairList rewards;
};

struct TreeEventTable {
  using Record = TreeEventRecord;
  static constexpr std::string_view name = "TreeEvent";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(level)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(rate), GC_COLUMN(cond), GC_LIST_COLUMN(rewards, 3)};
};

struct RankCopyRecord {
  KeyNumber rank = 0;
  Number cyc;
  Number delay;
  Text time;
};

struct RankCopyTable {
  using Record = RankCopyRecord;
  static constexpr std::string_view name = "RankCopy";
  static constexpr auto keys = std::tuple{GC_COLUMN(rank)};
  static constexpr auto columns = std::tuple{GC_COLUMN(cyc), GC_COLUMN(delay), GC_COLUMN(time)};
};

using SingleArenaBattleRewardPtr = RecordPtr<SingleArenaBattleRewardTable>;
using SingleArenaDayRewardPtr = RecordPtr<SingleArenaDayRewardTable>;
using SingleArenaCountPtr = std::shared_ptr<SingleArenaCountRecord>;
using TreeBasePtr = RecordPtr<TreeBaseTable>;
using TreeBlessPtr = RecordPtr<TreeBlessTable>;
using TreeEventPtr = RecordPtr<TreeEventTable>;
using RankCopyPtr = RecordPtr<RankCopyTable>;

// Loaders: read the table's file unless it is cached.
void RankCopyLoadData();
void SingleArenaBattleRewardLoadData();
void SingleArenaDayRewardLoadData();
void SingleArenaSoldierLoadData();
void SingleArenaTotemLoadData();
void TreeBaseLoadData();
void TreeBlessLoadData();
void TreeEventLoadData();

// Lookups: the shared record with its defaults set, or nullptr.
RankCopyPtr findRankCopy(double rank);
SingleArenaBattleRewardPtr findSingleArenaBattleReward(double id);
SingleArenaDayRewardPtr findSingleArenaDayReward(double id);
// The arena window's reading: the first row, in id order, whose rank range holds the rank.
SingleArenaDayRewardPtr findSingleArenaDayRewardOfRank(double rank);
SingleArenaCountPtr findSingleArenaSoldier(double id);
SingleArenaCountPtr findSingleArenaTotem(double id);
TreeBasePtr findTreeBase(double level);
TreeBlessPtr findTreeBless(double level, double bless_type);
TreeEventPtr findTreeEvent(double id, double level);

void registerArenaTables(StaticDataMgr& mgr);

}  // namespace server
