/*
 * Registers the equipment, line-up and crafting tables and gives typed access to loading them and
 * finding their rows through staticDataMgr(). Each finder passes its key values on in the order of
 * the table's keys tuple. On top of these lookups, nextPaperSkill steps from one profession level
 * to the next without crossing into another profession.
 */
#include "server/tables/EquipTables.h"

namespace server {

void registerEquipTables(StaticDataMgr& mgr) {
  mgr.add<EquipQualityTable>();
  mgr.add<EquipSuitTable>();
  mgr.add<FightpowerTable>();
  mgr.add<FixedEquipTable>();
  mgr.add<FormationCopyTable>();
  mgr.add<FormationIndexTable>();
  mgr.add<IntensifyTable>();
  mgr.add<PaperCreateTable>();
  mgr.add<PaperSkillTable>();
  mgr.add<StoneMergeTable>();
}

void EquipQualityLoadData() {
  staticDataMgr().load<EquipQualityTable>();
}
void EquipSuitLoadData() {
  staticDataMgr().load<EquipSuitTable>();
}
void FightpowerLoadData() {
  staticDataMgr().load<FightpowerTable>();
}
void FixedEquipLoadData() {
  staticDataMgr().load<FixedEquipTable>();
}
void FormationCopyLoadData() {
  staticDataMgr().load<FormationCopyTable>();
}
void FormationIndexLoadData() {
  staticDataMgr().load<FormationIndexTable>();
}
void IntensifyLoadData() {
  staticDataMgr().load<IntensifyTable>();
}
void PaperCreateLoadData() {
  staticDataMgr().load<PaperCreateTable>();
}
void PaperSkillLoadData() {
  staticDataMgr().load<PaperSkillTable>();
}
void StoneMergeLoadData() {
  staticDataMgr().load<StoneMergeTable>();
}

EquipQualityPtr findEquipQuality(double quality) {
  return staticDataMgr().find<EquipQualityTable>(quality);
}
EquipSuitPtr findEquipSuit(double id) {
  return staticDataMgr().find<EquipSuitTable>(id);
}
// The category comes first because row ids start again from 1 in each one; an id alone does not
// identify a row.
FightpowerPtr findFightpower(double f_type, double id) {
  return staticDataMgr().find<FightpowerTable>(f_type, id);
}
FixedEquipPtr findFixedEquip(double id, double quality) {
  return staticDataMgr().find<FixedEquipTable>(id, quality);
}
FormationCopyPtr findFormationCopy(double copy_id) {
  return staticDataMgr().find<FormationCopyTable>(copy_id);
}
FormationIndexPtr findFormationIndex(double index) {
  return staticDataMgr().find<FormationIndexTable>(index);
}
// Slot first, then level, as in IntensifyTable::keys; swapped doubles would compile and ask for
// another row.
IntensifyPtr findIntensify(double subclass, double level) {
  return staticDataMgr().find<IntensifyTable>(subclass, level);
}
PaperCreatePtr findPaperCreate(double item_id) {
  return staticDataMgr().find<PaperCreateTable>(item_id);
}
PaperSkillPtr findPaperSkill(double id) {
  return staticDataMgr().find<PaperSkillTable>(id);
}
StoneMergePtr findStoneMerge(double id) {
  return staticDataMgr().find<StoneMergeTable>(id);
}

PaperSkillPtr nextPaperSkill(double id) {
  PaperSkillPtr current = findPaperSkill(id);
  // Has to come before the comparison below, which dereferences current.
  if (!current) return nullptr;
  // Consecutive ids make id + 1 the only candidate. It may still be another profession's row: 100
  // + 1 is 101, the first leather level, so the skill_type check is needed as well as the null
  // check.
  PaperSkillPtr next = findPaperSkill(id + 1);
  // Both rows come from lookups, so an empty skill_type reads 0 on either side.
  if (!next || next->skill_type != current->skill_type) return nullptr;
  return next;
}

}  // namespace server
