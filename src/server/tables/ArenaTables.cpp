/*
 * Binds the arena, ranking and world-tree tables to the static data manager: one call registers
 * the table types, and thin loaders and lookups forward to the shared manager by type. Only the
 * search by rank walks a whole table instead of asking by key.
 */
#include "server/tables/ArenaTables.h"

namespace server {

// Registers into the manager passed in, whereas the loaders and lookups below go through
// staticDataMgr().
void registerArenaTables(StaticDataMgr& mgr) {
  mgr.add<RankCopyTable>();
  mgr.add<SingleArenaBattleRewardTable>();
  mgr.add<SingleArenaDayRewardTable>();
  mgr.add<SingleArenaSoldierTable>();
  mgr.add<SingleArenaTotemTable>();
  mgr.add<TreeBaseTable>();
  mgr.add<TreeBlessTable>();
  mgr.add<TreeEventTable>();
}

void RankCopyLoadData() {
  staticDataMgr().load<RankCopyTable>();
}
void SingleArenaBattleRewardLoadData() {
  staticDataMgr().load<SingleArenaBattleRewardTable>();
}
void SingleArenaDayRewardLoadData() {
  staticDataMgr().load<SingleArenaDayRewardTable>();
}
void SingleArenaSoldierLoadData() {
  staticDataMgr().load<SingleArenaSoldierTable>();
}
void SingleArenaTotemLoadData() {
  staticDataMgr().load<SingleArenaTotemTable>();
}
void TreeBaseLoadData() {
  staticDataMgr().load<TreeBaseTable>();
}
void TreeBlessLoadData() {
  staticDataMgr().load<TreeBlessTable>();
}
void TreeEventLoadData() {
  staticDataMgr().load<TreeEventTable>();
}

RankCopyPtr findRankCopy(double rank) {
  return staticDataMgr().find<RankCopyTable>(rank);
}
SingleArenaBattleRewardPtr findSingleArenaBattleReward(double id) {
  return staticDataMgr().find<SingleArenaBattleRewardTable>(id);
}
SingleArenaDayRewardPtr findSingleArenaDayReward(double id) {
  return staticDataMgr().find<SingleArenaDayRewardTable>(id);
}
SingleArenaDayRewardPtr findSingleArenaDayRewardOfRank(double rank) {
  auto table = GetDataList<SingleArenaDayRewardTable>();
  if (!table) return nullptr;
  // Ranges count both ends, so a row for 4 to 10 matches ranks 4 and 10 but not 11. A row with an
  // empty rank cell is passed over, and where ranges overlap the earlier row wins.
  for (const auto& [id, row] : *table) {
    if (row->rank && row->rank->first <= rank && rank <= row->rank->second) return row;
  }
  return nullptr;
}
SingleArenaCountPtr findSingleArenaSoldier(double id) {
  return staticDataMgr().find<SingleArenaSoldierTable>(id);
}
// Shares its return type with the soldier lookup, so the compiler won't catch one used for the
// other.
SingleArenaCountPtr findSingleArenaTotem(double id) {
  return staticDataMgr().find<SingleArenaTotemTable>(id);
}
TreeBasePtr findTreeBase(double level) {
  return staticDataMgr().find<TreeBaseTable>(level);
}
TreeBlessPtr findTreeBless(double level, double bless_type) {
  return staticDataMgr().find<TreeBlessTable>(level, bless_type);
}
// The id comes first and the level second, as in the table's keys; both are doubles, so swapped
// arguments still compile.
TreeEventPtr findTreeEvent(double id, double level) {
  return staticDataMgr().find<TreeEventTable>(id, level);
}

}  // namespace server
