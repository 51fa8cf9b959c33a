/*
 * Registers the totem and temple tables and gives each one a typed loader and lookup over the
 * shared static data manager. Nothing is cached or checked here, so a lookup's result is passed on
 * as the manager returns it. Tables holding one row per level take the id and then the level.
 */
#include "server/tables/TotemTables.h"

namespace server {

void registerTotemTables(StaticDataMgr& mgr) {
  mgr.add<TempleGlyphTable>();
  mgr.add<TempleGlyphAttrTable>();
  mgr.add<TempleGroupTable>();
  mgr.add<TempleGroupLevelUpTable>();
  mgr.add<TempleHoleTable>();
  mgr.add<TempleScoreRewardTable>();
  mgr.add<TempleSuitAttrTable>();
  mgr.add<TotemTable>();
  mgr.add<TotemAttrTable>();
  mgr.add<TotemExtTable>();
  mgr.add<TotemGlyphTable>();
  mgr.add<TotemGlyphHideTable>();
}

void TempleGlyphLoadData() {
  staticDataMgr().load<TempleGlyphTable>();
}
void TempleGlyphAttrLoadData() {
  staticDataMgr().load<TempleGlyphAttrTable>();
}
void TempleGroupLoadData() {
  staticDataMgr().load<TempleGroupTable>();
}
void TempleGroupLevelUpLoadData() {
  staticDataMgr().load<TempleGroupLevelUpTable>();
}
void TempleHoleLoadData() {
  staticDataMgr().load<TempleHoleTable>();
}
void TempleScoreRewardLoadData() {
  staticDataMgr().load<TempleScoreRewardTable>();
}
void TempleSuitAttrLoadData() {
  staticDataMgr().load<TempleSuitAttrTable>();
}
void TotemLoadData() {
  staticDataMgr().load<TotemTable>();
}
void TotemAttrLoadData() {
  staticDataMgr().load<TotemAttrTable>();
}
void TotemExtLoadData() {
  staticDataMgr().load<TotemExtTable>();
}
void TotemGlyphLoadData() {
  staticDataMgr().load<TotemGlyphTable>();
}
void TotemGlyphHideLoadData() {
  staticDataMgr().load<TotemGlyphHideTable>();
}

TempleGlyphPtr findTempleGlyph(double id) {
  return staticDataMgr().find<TempleGlyphTable>(id);
}
// To see whether a rune can still rise, ask for its level plus one: at level 7, a null result for
// 8 means 7 is the highest.
TempleGlyphAttrPtr findTempleGlyphAttr(double id, double level) {
  return staticDataMgr().find<TempleGlyphAttrTable>(id, level);
}
TempleGroupPtr findTempleGroup(double id) {
  return staticDataMgr().find<TempleGroupTable>(id);
}
// The second key is the group's level, not its star total; the total is compared with the star
// column of the row found.
TempleGroupLevelUpPtr findTempleGroupLevelUp(double id, double level) {
  return staticDataMgr().find<TempleGroupLevelUpTable>(id, level);
}
TempleHolePtr findTempleHole(double id) {
  return staticDataMgr().find<TempleHoleTable>(id);
}
TempleScoreRewardPtr findTempleScoreReward(double id) {
  return staticDataMgr().find<TempleScoreRewardTable>(id);
}
TempleSuitAttrPtr findTempleSuitAttr(double id) {
  return staticDataMgr().find<TempleSuitAttrTable>(id);
}
TotemPtr findTotem(double id) {
  return staticDataMgr().find<TotemTable>(id);
}
// Which level to pass depends on the column wanted: for a totem at star 3, skill is in row 3, but
// accelerate_cost and acc_count are in row 15.
TotemAttrPtr findTotemAttr(double id, double level) {
  return staticDataMgr().find<TotemAttrTable>(id, level);
}
// This id names the preset, not the totem. The row's totem_id leads to the totem, and its wake_lv
// and formation_lv serve as levels for findTotemAttr.
TotemExtPtr findTotemExt(double id) {
  return staticDataMgr().find<TotemExtTable>(id);
}
TotemGlyphPtr findTotemGlyph(double id) {
  return staticDataMgr().find<TotemGlyphTable>(id);
}
TotemGlyphHidePtr findTotemGlyphHide(double id) {
  return staticDataMgr().find<TotemGlyphHideTable>(id);
}

}  // namespace server
