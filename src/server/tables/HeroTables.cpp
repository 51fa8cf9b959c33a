/*
 * Connects the hero and altar table descriptors to the static data manager. One function adds the
 * descriptors to a manager; the loaders and lookups are thin calls that pick a table by its
 * descriptor type and go to the manager staticDataMgr() returns. No state is kept here, so cached
 * rows belong to that manager. A lookup can return nullptr, which the caller must test before
 * reading a field.
 */
#include "server/tables/HeroTables.h"

namespace server {

// Adds to the manager passed in, while the functions below use staticDataMgr(). A new hero table
// needs its line here as well as its loader and lookup.
void registerHeroTables(StaticDataMgr& mgr) {
  mgr.add<AltarTable>();
  mgr.add<AltarTypeTable>();
  mgr.add<SoldierTable>();
  mgr.add<SoldierBaseTable>();
  mgr.add<SoldierEquipTable>();
  mgr.add<SoldierExtTable>();
  mgr.add<SoldierLvTable>();
  mgr.add<SoldierQualityTable>();
  mgr.add<SoldierQualityOccuTable>();
  mgr.add<SoldierQualityXpTable>();
  mgr.add<SoldierRecruitTable>();
  mgr.add<SoldierStarTable>();
}

void AltarLoadData() {
  staticDataMgr().load<AltarTable>();
}
void AltarTypeLoadData() {
  staticDataMgr().load<AltarTypeTable>();
}
void SoldierLoadData() {
  staticDataMgr().load<SoldierTable>();
}
void SoldierBaseLoadData() {
  staticDataMgr().load<SoldierBaseTable>();
}
void SoldierEquipLoadData() {
  staticDataMgr().load<SoldierEquipTable>();
}
void SoldierExtLoadData() {
  staticDataMgr().load<SoldierExtTable>();
}
void SoldierLvLoadData() {
  staticDataMgr().load<SoldierLvTable>();
}
void SoldierQualityLoadData() {
  staticDataMgr().load<SoldierQualityTable>();
}
void SoldierQualityOccuLoadData() {
  staticDataMgr().load<SoldierQualityOccuTable>();
}
void SoldierQualityXpLoadData() {
  staticDataMgr().load<SoldierQualityXpTable>();
}
void SoldierRecruitLoadData() {
  staticDataMgr().load<SoldierRecruitTable>();
}
void SoldierStarLoadData() {
  staticDataMgr().load<SoldierStarTable>();
}

AltarPtr findAltar(double id) {
  return staticDataMgr().find<AltarTable>(id);
}
AltarTypePtr findAltarType(double id) {
  return staticDataMgr().find<AltarTypeTable>(id);
}
SoldierPtr findSoldier(double id) {
  return staticDataMgr().find<SoldierTable>(id);
}
SoldierBasePtr findSoldierBase(double id) {
  return staticDataMgr().find<SoldierBaseTable>(id);
}
// Both arguments are double, so a swapped pair still compiles; the order must follow the
// descriptor's keys, hero first.
SoldierEquipPtr findSoldierEquip(double soldier_id, double equip_id) {
  return staticDataMgr().find<SoldierEquipTable>(soldier_id, equip_id);
}
SoldierExtPtr findSoldierExt(double id) {
  return staticDataMgr().find<SoldierExtTable>(id);
}
SoldierLvPtr findSoldierLv(double lv) {
  return staticDataMgr().find<SoldierLvTable>(lv);
}
SoldierQualityPtr findSoldierQuality(double lv) {
  return staticDataMgr().find<SoldierQualityTable>(lv);
}
// Quality step first, then class: (3, 7) asks for the book of class 7 at step 3, (7, 3) for that
// of class 3 at step 7.
SoldierQualityOccuPtr findSoldierQualityOccu(double quality_id, double occu_id) {
  return staticDataMgr().find<SoldierQualityOccuTable>(quality_id, occu_id);
}
SoldierQualityXpPtr findSoldierQualityXp(double id) {
  return staticDataMgr().find<SoldierQualityXpTable>(id);
}
// Takes the recruit row's own id; the hero it yields is in the row's soldier_id.
SoldierRecruitPtr findSoldierRecruit(double id) {
  return staticDataMgr().find<SoldierRecruitTable>(id);
}
SoldierStarPtr findSoldierStar(double lv) {
  return staticDataMgr().find<SoldierStarTable>(lv);
}

}  // namespace server
