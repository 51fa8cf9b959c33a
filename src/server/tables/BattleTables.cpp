/*
 * Gives the battle and monster tables their concrete entry points by binding each table type to
 * the StaticDataMgr templates. Loading and lookup go through staticDataMgr(), so callers share the
 * manager's records and nothing is stored here. The table type given as template argument picks
 * the table, and the lookup arguments are its key values in the order of its keys tuple.
 */
#include "server/tables/BattleTables.h"

namespace server {

// Registers on the manager passed in, while the loaders and lookups below go to staticDataMgr(); a
// new table needs its line here as well as its own loader and lookup.
void registerBattleTables(StaticDataMgr& mgr) {
  mgr.add<EffectTable>();
  mgr.add<MonsterTable>();
  mgr.add<MonsterFightConfTable>();
  mgr.add<MonsterTalkTable>();
  mgr.add<NpcTable>();
  mgr.add<OddTable>();
  mgr.add<RoleConfigTable>();
  mgr.add<SkillTable>();
  mgr.add<TombMonsterLvTable>();
  mgr.add<TrialMonsterLvTable>();
}

void EffectLoadData() {
  staticDataMgr().load<EffectTable>();
}
void MonsterLoadData() {
  staticDataMgr().load<MonsterTable>();
}
void MonsterFightConfLoadData() {
  staticDataMgr().load<MonsterFightConfTable>();
}
void MonsterTalkLoadData() {
  staticDataMgr().load<MonsterTalkTable>();
}
void NpcLoadData() {
  staticDataMgr().load<NpcTable>();
}
void OddLoadData() {
  staticDataMgr().load<OddTable>();
}
void RoleConfigLoadData() {
  staticDataMgr().load<RoleConfigTable>();
}
void SkillLoadData() {
  staticDataMgr().load<SkillTable>();
}
void TombMonsterLvLoadData() {
  staticDataMgr().load<TombMonsterLvTable>();
}
void TrialMonsterLvLoadData() {
  staticDataMgr().load<TrialMonsterLvTable>();
}

EffectPtr findEffect(double id) {
  return staticDataMgr().find<EffectTable>(id);
}
MonsterPtr findMonster(double id) {
  return staticDataMgr().find<MonsterTable>(id);
}
MonsterFightConfPtr findMonsterFightConf(double index) {
  return staticDataMgr().find<MonsterFightConfTable>(index);
}
MonsterTalkPtr findMonsterTalk(double id) {
  return staticDataMgr().find<MonsterTalkTable>(id);
}
NpcPtr findNpc(double id) {
  return staticDataMgr().find<NpcTable>(id);
}
OddPtr findOdd(double id, double level) {
  return staticDataMgr().find<OddTable>(id, level);
}
RoleConfigPtr findRoleConfig(double id) {
  return staticDataMgr().find<RoleConfigTable>(id);
}
// Both arguments are doubles, so swapping id and level compiles and looks up another row.
SkillPtr findSkill(double id, double level) {
  return staticDataMgr().find<SkillTable>(id, level);
}
MonsterLvPtr findTombMonsterLv(double lv) {
  return staticDataMgr().find<TombMonsterLvTable>(lv);
}
MonsterLvPtr findTrialMonsterLv(double lv) {
  return staticDataMgr().find<TrialMonsterLvTable>(lv);
}

}  // namespace server
