/*
 * Connects the building and guild tables to the static data manager and answers game questions
 * from their rows. Most rules that take a type or level look up the row themselves, while those
 * that take a record work on a row the caller already holds. Missing data shows up as an empty
 * optional, 0 or false, depending on the rule. Nothing is cached here.
 */
#include "server/tables/BuildingTables.h"

#include <algorithm>
#include <cmath>

#include "core/Value.h"

namespace server {

// Fills the manager it is given, whereas the functions below use staticDataMgr().
void registerBuildingTables(StaticDataMgr& mgr) {
  mgr.add<BuildingTable>();
  mgr.add<BuildingCoinTable>();
  mgr.add<BuildingCostTable>();
  mgr.add<BuildingCritTimesTable>();
  mgr.add<BuildingSpeedTable>();
  mgr.add<BuildingUpgradeTable>();
  mgr.add<BuildingViewTable>();
  mgr.add<GuildContributeTable>();
  mgr.add<GuildLevelTable>();
}

void BuildingLoadData() {
  staticDataMgr().load<BuildingTable>();
}
void BuildingCoinLoadData() {
  staticDataMgr().load<BuildingCoinTable>();
}
void BuildingCostLoadData() {
  staticDataMgr().load<BuildingCostTable>();
}
void BuildingCritTimesLoadData() {
  staticDataMgr().load<BuildingCritTimesTable>();
}
void BuildingSpeedLoadData() {
  staticDataMgr().load<BuildingSpeedTable>();
}
void BuildingUpgradeLoadData() {
  staticDataMgr().load<BuildingUpgradeTable>();
}
void BuildingViewLoadData() {
  staticDataMgr().load<BuildingViewTable>();
}
void GuildContributeLoadData() {
  staticDataMgr().load<GuildContributeTable>();
}
void GuildLevelLoadData() {
  staticDataMgr().load<GuildLevelTable>();
}

BuildingPtr findBuilding(double id) {
  return staticDataMgr().find<BuildingTable>(id);
}
BuildingCoinPtr findBuildingCoin(double building) {
  return staticDataMgr().find<BuildingCoinTable>(building);
}
BuildingCostPtr findBuildingCost(double times) {
  return staticDataMgr().find<BuildingCostTable>(times);
}
BuildingCritTimesPtr findBuildingCritTimes(double building_type) {
  return staticDataMgr().find<BuildingCritTimesTable>(building_type);
}
BuildingSpeedPtr findBuildingSpeed(double level) {
  return staticDataMgr().find<BuildingSpeedTable>(level);
}
BuildingUpgradePtr findBuildingUpgrade(double id, double level) {
  return staticDataMgr().find<BuildingUpgradeTable>(id, level);
}
BuildingViewPtr findBuildingView(double id) {
  return staticDataMgr().find<BuildingViewTable>(id);
}
GuildContributePtr findGuildContribute(double id) {
  return staticDataMgr().find<GuildContributeTable>(id);
}
GuildLevelPtr findGuildLevel(double level) {
  return staticDataMgr().find<GuildLevelTable>(level);
}

// ---------------------------------------------------------------------------------------
// Rules.

double buildingWheelPage(const BuildingRecord& building) {
  // Icon 2005 gives page 2, and an absent icon counts as 0 and gives page 0.
  return std::floor(building.icon.value_or(0) / 1000);
}

std::string buildingUnlockPicture(const BuildingRecord& building) {
  return "image/ui/OpenFuncUI/1/" + core::numberText(building.icon.value_or(0)) + ".png";
}

bool buildingPresentsOpening(const BuildingRecord& building) {
  return building.run_open.value_or(0) == 1;
}

std::optional<Triple> buildingCoinYield(double buildingType, double level) {
  BuildingCoinPtr row = findBuildingCoin(buildingType);
  // Written as a negated comparison so that NaN is refused along with levels below 1. Without this
  // test, level 0 would make the index below wrap around.
  if (!row || row->value.empty() || !(level >= 1)) return std::nullopt;
  // The list closes up over empty cells, so the highest level below with an entry is the
  // last entry whenever the level lies past the list.
  const double last = static_cast<double>(row->value.size());
  // Clamping comes before the cast, so a huge level cannot overflow the integer. With 10 entries,
  // level 3.7 reads index 2 and level 12 reads index 9.
  const std::size_t at = static_cast<std::size_t>(std::min(std::floor(level), last)) - 1;
  return row->value[at];
}

std::optional<Triple> buildingSpeedUpPrice(double buildingType, double speedUpsSoFar) {
  // A negative count is treated as 0, so the first price asked for is that of row 1. After 4
  // speed-ups the row is 5; after 250 it stays at 200.
  const double times = std::min(std::max(0.0, speedUpsSoFar) + 1, kBuildingSpeedUpTimesMax);
  BuildingCostPtr row = findBuildingCost(times);
  if (!row) return std::nullopt;
  // Type 2 forms "cost2" and type 6 forms "cost6", so the field names in BuildingCostRecord are
  // part of this lookup and cannot be renamed alone.
  const TripleCell* cost =
      columnField<BuildingCostTable, TripleCell>(*row, "cost" + core::numberText(buildingType));
  // Two separate cases: a null pointer means there is no such column, an empty cell means the
  // column has no price in this row.
  if (!cost || !*cost) return std::nullopt;
  // The pointer leads into the row, so the value is copied out while row still keeps the record
  // alive.
  return **cost;
}

std::optional<double> buildingSpeedPerMinute(double buildingType, double level) {
  // The level is used as given, so unlike the coin yield, a level beyond the table gives nothing
  // instead of falling back to the last entry.
  BuildingSpeedPtr row = findBuildingSpeed(level);
  if (!row) return std::nullopt;
  const Number* speed =
      columnField<BuildingSpeedTable, Number>(*row, "speed" + core::numberText(buildingType));
  if (!speed || !*speed) return std::nullopt;
  return **speed;
}

std::optional<double> buildingUpgradeTeamLevel(double buildingType, double level) {
  auto upgrades = GetDataList<BuildingUpgradeTable>();
  // The list is nested in key order, building type first and then level; either step yields null
  // when there is no entry.
  const auto* levels = upgrades->get(buildingType);
  if (!levels) return std::nullopt;
  const BuildingUpgradePtr* row = levels->get(level);
  // A 0 cell loads absent, and reads 0 once a lookup has set the row's defaults.
  const double teamLevel = row ? (*row)->u_level.value_or(0) : 0;
  // Treating 0 like absent makes the answer the same whether or not an earlier lookup has set the
  // defaults on this shared row.
  if (teamLevel == 0) return std::nullopt;
  return teamLevel;
}

double guildContributeLimit(const GuildContributeRecord& option, double job) {
  // Jobs count from 1 and the list from 0. With the limits 3, 5 and 8, job 2 gets 5, while jobs 0
  // and 4 get 0.
  if (!(job >= 1) || job > static_cast<double>(option.limit_times.size())) return 0;
  return option.limit_times[static_cast<std::size_t>(job) - 1];
}

bool guildCanRise(double level) {
  // The table itself sets the highest level: adding a row for the next level lets guilds rise
  // further without a change here.
  return findGuildLevel(level + 1) != nullptr;
}

bool guildIsFull(const GuildLevelRecord& level, double members) {
  // An absent member_count reads as 0, which makes the guild full even with no members.
  return members >= level.member_count.value_or(0);
}

bool guildShopOffers(const GuildLevelRecord& level, double vendibleId) {
  // With bounds 100 and 120, ids 100 and 120 are offered and 121 is not. Absent bounds read as 0,
  // so a row without either offers no positive id.
  return vendibleId >= level.vendible_begin.value_or(0) && vendibleId <= level.vendible_end.value_or(0);
}

}  // namespace server
