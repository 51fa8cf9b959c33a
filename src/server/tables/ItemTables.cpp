/*
 * Gives the item, reward and player tables their entry points: one function adds the descriptors
 * to a manager, and a loader and a lookup per table forward to staticDataMgr(). The descriptor
 * type given as the template argument selects the table. The lookup's argument must fit that
 * descriptor's key, which is a text for Global, UI and Var and a number for the others.
 */
#include "server/tables/ItemTables.h"

namespace server {

// Every table with a loader and a lookup below has its line here; keep the three in step when
// adding one.
void registerItemTables(StaticDataMgr& mgr) {
  mgr.add<AlternactsTable>();
  mgr.add<AvatarTable>();
  mgr.add<BagCountTable>();
  mgr.add<BiasTable>();
  mgr.add<GlobalTable>();
  mgr.add<ItemTable>();
  mgr.add<ItemMergeTable>();
  mgr.add<ItemOpenTable>();
  mgr.add<ItemTypeTable>();
  mgr.add<LevelTable>();
  mgr.add<OpenTable>();
  mgr.add<PacketTable>();
  mgr.add<RewardTable>();
  mgr.add<UITable>();
  mgr.add<VarTable>();
}

void AlternactsLoadData() {
  staticDataMgr().load<AlternactsTable>();
}
void AvatarLoadData() {
  staticDataMgr().load<AvatarTable>();
}
void BagCountLoadData() {
  staticDataMgr().load<BagCountTable>();
}
void BiasLoadData() {
  staticDataMgr().load<BiasTable>();
}
void GlobalLoadData() {
  staticDataMgr().load<GlobalTable>();
}
void ItemLoadData() {
  staticDataMgr().load<ItemTable>();
}
void ItemMergeLoadData() {
  staticDataMgr().load<ItemMergeTable>();
}
void ItemOpenLoadData() {
  staticDataMgr().load<ItemOpenTable>();
}
void ItemTypeLoadData() {
  staticDataMgr().load<ItemTypeTable>();
}
void LevelLoadData() {
  staticDataMgr().load<LevelTable>();
}
void OpenLoadData() {
  staticDataMgr().load<OpenTable>();
}
void PacketLoadData() {
  staticDataMgr().load<PacketTable>();
}
void RewardLoadData() {
  staticDataMgr().load<RewardTable>();
}
void UILoadData() {
  staticDataMgr().load<UITable>();
}
void VarLoadData() {
  staticDataMgr().load<VarTable>();
}

AlternactsPtr findAlternacts(double id) {
  return staticDataMgr().find<AlternactsTable>(id);
}
// Takes the row's id, which is a separate number from the row's avatar field.
AvatarPtr findAvatar(double id) {
  return staticDataMgr().find<AvatarTable>(id);
}
BagCountPtr findBagCount(double bag_type) {
  return staticDataMgr().find<BagCountTable>(bag_type);
}
BiasPtr findBias(double id) {
  return staticDataMgr().find<BiasTable>(id);
}
// The value found is still text, so the caller converts it after testing the pointer.
GlobalPtr findGlobal(std::string_view global_name) {
  return staticDataMgr().find<GlobalTable>(global_name);
}
ItemPtr findItem(double id) {
  return staticDataMgr().find<ItemTable>(id);
}
ItemMergePtr findItemMerge(double id) {
  return staticDataMgr().find<ItemMergeTable>(id);
}
ItemOpenPtr findItemOpen(double id) {
  return staticDataMgr().find<ItemOpenTable>(id);
}
// Takes a type number, not an item id; both are double, so the compiler cannot tell them apart.
ItemTypePtr findItemType(double item_type) {
  return staticDataMgr().find<ItemTypeTable>(item_type);
}
// Level 0 is a real row, so 0 cannot stand for "no level" here.
LevelPtr findLevel(double level) {
  return staticDataMgr().find<LevelTable>(level);
}
OpenPtr findOpen(double id) {
  return staticDataMgr().find<OpenTable>(id);
}
PacketPtr findPacket(double id) {
  return staticDataMgr().find<PacketTable>(id);
}
RewardPtr findReward(double id) {
  return staticDataMgr().find<RewardTable>(id);
}
UIPtr findUI(std::string_view ui) {
  return staticDataMgr().find<UITable>(ui);
}
VarPtr findVar(std::string_view key) {
  return staticDataMgr().find<VarTable>(key);
}

}  // namespace server
