/*
 * Registers the quest, sign-in and activity tables and gives each one a typed loader and lookup,
 * so callers need not name the table type. The functions hold no state of their own: loaders and
 * lookups forward to the manager from staticDataMgr(), while registration fills the one passed in.
 */
#include "server/tables/TaskTables.h"

namespace server {

void registerTaskTables(StaticDataMgr& mgr) {
  mgr.add<DayTaskValRewardTable>();
  mgr.add<EntityTimeTable>();
  mgr.add<OpenTargetTable>();
  mgr.add<RankRewardTable>();
  mgr.add<SignAdditionalCostTable>();
  mgr.add<SignDayTable>();
  mgr.add<SignSumTable>();
  mgr.add<TaskTable>();
}

void DayTaskValRewardLoadData() {
  staticDataMgr().load<DayTaskValRewardTable>();
}
void EntityTimeLoadData() {
  staticDataMgr().load<EntityTimeTable>();
}
void OpenTargetLoadData() {
  staticDataMgr().load<OpenTargetTable>();
}
void RankRewardLoadData() {
  staticDataMgr().load<RankRewardTable>();
}
void SignAdditionalCostLoadData() {
  staticDataMgr().load<SignAdditionalCostTable>();
}
void SignDayLoadData() {
  staticDataMgr().load<SignDayTable>();
}
void SignSumLoadData() {
  staticDataMgr().load<SignSumTable>();
}
void TaskLoadData() {
  staticDataMgr().load<TaskTable>();
}

DayTaskValRewardPtr findDayTaskValReward(double id) {
  return staticDataMgr().find<DayTaskValRewardTable>(id);
}
EntityTimePtr findEntityTime(double id) {
  return staticDataMgr().find<EntityTimeTable>(id);
}
// The day comes first, as in the table's keys; ids are only unique within a day, so the id alone
// does not name a target.
OpenTargetPtr findOpenTarget(double day, double id) {
  return staticDataMgr().find<OpenTargetTable>(day, id);
}
RankRewardPtr findRankReward(double id) {
  return staticDataMgr().find<RankRewardTable>(id);
}
// The key is the ordinal of the make-up sign-in within the month, not a calendar day: the third
// one reads row 3.
SignAdditionalCostPtr findSignAdditionalCost(double days) {
  return staticDataMgr().find<SignAdditionalCostTable>(days);
}
SignDayPtr findSignDay(double id) {
  return staticDataMgr().find<SignDayTable>(id);
}
SignSumPtr findSignSum(double id) {
  return staticDataMgr().find<SignSumTable>(id);
}
TaskPtr findTask(double task_id) {
  return staticDataMgr().find<TaskTable>(task_id);
}

}  // namespace server
