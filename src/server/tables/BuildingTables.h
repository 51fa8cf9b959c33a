#pragma once
// Building and guild tables: Building, BuildingCoin, BuildingCost, BuildingCritTimes,
// BuildingSpeed, BuildingUpgrade, BuildingView, GuildContribute, GuildLevel. None of them
// feeds the battle; BuildingCritTimes and BuildingView are read only by the game server's
// host. The two production buildings, the gold field (type 2) and the water factory
// (type 6), also name columns: speed2/speed6 and cost2/cost6, which readers form from the
// building type.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "server/StaticDataMgr.h"
#include "server/tables/ShopTables.h"

namespace server {

// The fixed data of one building type.
struct BuildingRecord {
  KeyNumber id = 0;  // building type
  Number type;
  Number common_open;  // team level at which it opens
  Number copy_open;    // copy to clear first; 0 for none
  Number task_open;    // Task to accept or finish first; 0 for none
  Number run_open;     // 1: the opening is presented and the open test applies
  Text name;
  Text description;
  Number length;
  Number width;
  Number upgrade;
  Number up_if;
  Number icon;  // entry on the main city's wheel; page = icon / 1000
  Number isShow;
};

struct BuildingTable {
  using Record = BuildingRecord;
  static constexpr std::string_view name = "Building";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(type),     GC_COLUMN(common_open), GC_COLUMN(copy_open),   GC_COLUMN(task_open),
      GC_COLUMN(run_open), GC_COLUMN(name),        GC_COLUMN(description), GC_COLUMN(length),
      GC_COLUMN(width),    GC_COLUMN(upgrade),     GC_COLUMN(up_if),       GC_COLUMN(icon),
      GC_COLUMN(isShow)};
};

// Yield of one paid speed-up by building level (entry k for level k).
struct BuildingCoinRecord {
  KeyNumber building = 0;
  TripleList value;
};

struct BuildingCoinTable {
  using Record = BuildingCoinRecord;
  static constexpr std::string_view name = "BuildingCoin";
  static constexpr auto keys = std::tuple{GC_COLUMN(building)};
  static constexpr auto columns = std::tuple{GC_LIST_COLUMN(value, 10)};
};

// Price of the n-th paid speed-up (val diamonds) at each production building.
struct BuildingCostRecord {
  KeyNumber times = 0;
  TripleCell cost2;
  TripleCell cost6;
};

struct BuildingCostTable {
  using Record = BuildingCostRecord;
  static constexpr std::string_view name = "BuildingCost";
  static constexpr auto keys = std::tuple{GC_COLUMN(times)};
  static constexpr auto columns = std::tuple{GC_COLUMN(cost2), GC_COLUMN(cost6)};
};

struct BuildingCritTimesRecord {
  KeyNumber building_type = 0;
  PairList times;
};

struct BuildingCritTimesTable {
  using Record = BuildingCritTimesRecord;
  static constexpr std::string_view name = "BuildingCritTimes";
  static constexpr auto keys = std::tuple{GC_COLUMN(building_type)};
  static constexpr auto columns = std::tuple{GC_LIST_COLUMN(times, 10)};
};

// Production per minute of the two production buildings by level.
struct BuildingSpeedRecord {
  KeyNumber level = 0;
  Number speed2;  // gold
  Number speed6;  // holy water
};

struct BuildingSpeedTable {
  using Record = BuildingSpeedRecord;
  static constexpr std::string_view name = "BuildingSpeed";
  static constexpr auto keys = std::tuple{GC_COLUMN(level)};
  static constexpr auto columns = std::tuple{GC_COLUMN(speed2), GC_COLUMN(speed6)};
};

// What raising a building type to a level requires.
struct BuildingUpgradeRecord {
  KeyNumber id = 0;     // building type
  KeyNumber level = 0;  // level reached
  Number u_level;       // team level needed
  Number f_level;
  Number w_level;
  Number s_level;
};

struct BuildingUpgradeTable {
  using Record = BuildingUpgradeRecord;
  static constexpr std::string_view name = "BuildingUpgrade";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(level)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(u_level), GC_COLUMN(f_level), GC_COLUMN(w_level), GC_COLUMN(s_level)};
};

struct BuildingViewRecord {
  KeyNumber id = 0;
  Text name;
  Number page;
  Number depth;
  Number x;
  Number y;
  Text command;
  Text desc;
};

struct BuildingViewTable {
  using Record = BuildingViewRecord;
  static constexpr std::string_view name = "BuildingView";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(name), GC_COLUMN(page),    GC_COLUMN(depth), GC_COLUMN(x),
                 GC_COLUMN(y),    GC_COLUMN(command), GC_COLUMN(desc)};
};

// One of the three ways of contributing to a guild, keyed 1 to 3.
struct GuildContributeRecord {
  KeyNumber id = 0;
  TripleCell cost;  // cate: coin category, val: amount
  Number contribute;
  Number xp;
  TripleList coins;
  Number vip_level;        // 0 for none
  NumberList limit_times;  // daily contributions by guild job 1 to 4 (closes up)
  Text name;
};

struct GuildContributeTable {
  using Record = GuildContributeRecord;
  static constexpr std::string_view name = "GuildContribute";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(cost),          GC_COLUMN(contribute), GC_COLUMN(xp),
                 GC_LIST_COLUMN(coins, 3), GC_COLUMN(vip_level),  GC_LIST_COLUMN(limit_times, 4),
                 GC_COLUMN(name)};
};

// One guild level.
struct GuildLevelRecord {
  KeyNumber level = 0;
  Number levelup_xp;
  Number member_count;
  Number vendible_begin;  // the guild shop's Vendible ids, both ends included
  Number vendible_end;
};

struct GuildLevelTable {
  using Record = GuildLevelRecord;
  static constexpr std::string_view name = "GuildLevel";
  static constexpr auto keys = std::tuple{GC_COLUMN(level)};
  static constexpr auto columns = std::tuple{GC_COLUMN(levelup_xp), GC_COLUMN(member_count),
                                             GC_COLUMN(vendible_begin), GC_COLUMN(vendible_end)};
};

using BuildingPtr = RecordPtr<BuildingTable>;
using BuildingCoinPtr = RecordPtr<BuildingCoinTable>;
using BuildingCostPtr = RecordPtr<BuildingCostTable>;
using BuildingCritTimesPtr = RecordPtr<BuildingCritTimesTable>;
using BuildingSpeedPtr = RecordPtr<BuildingSpeedTable>;
using BuildingUpgradePtr = RecordPtr<BuildingUpgradeTable>;
using BuildingViewPtr = RecordPtr<BuildingViewTable>;
using GuildContributePtr = RecordPtr<GuildContributeTable>;
using GuildLevelPtr = RecordPtr<GuildLevelTable>;

void BuildingLoadData();
void BuildingCoinLoadData();
void BuildingCostLoadData();
void BuildingCritTimesLoadData();
void BuildingSpeedLoadData();
void BuildingUpgradeLoadData();
void BuildingViewLoadData();
void GuildContributeLoadData();
void GuildLevelLoadData();

BuildingPtr findBuilding(double id);
BuildingCoinPtr findBuildingCoin(double building);
BuildingCostPtr findBuildingCost(double times);
BuildingCritTimesPtr findBuildingCritTimes(double building_type);
BuildingSpeedPtr findBuildingSpeed(double level);
BuildingUpgradePtr findBuildingUpgrade(double id, double level);
BuildingViewPtr findBuildingView(double id);
GuildContributePtr findGuildContribute(double id);
GuildLevelPtr findGuildLevel(double level);

void registerBuildingTables(StaticDataMgr& mgr);

// ---------------------------------------------------------------------------------------
// Rules on these rows.

// Page of the main city's wheel that holds the building's entry: icon / 1000, rounded down.
double buildingWheelPage(const BuildingRecord& building);
// The unlock popup's picture: "image/ui/OpenFuncUI/1/" + icon + ".png".
std::string buildingUnlockPicture(const BuildingRecord& building);
// Only a building whose run_open is 1 has its opening presented and passes the open test.
bool buildingPresentsOpening(const BuildingRecord& building);

// What one paid speed-up of a building type yields at a level: the entry of that level,
// or of the highest level below it that has one; nothing without a row or an entry.
std::optional<Triple> buildingCoinYield(double buildingType, double level);

// The count of paid speed-ups that prices are asked for: speed-ups so far plus one,
// capped here.
inline constexpr double kBuildingSpeedUpTimesMax = 200;
// The price of the next paid speed-up at a production building ("cost" + type column of
// the BuildingCost row); nothing for a type without such a column or a count without a row.
std::optional<Triple> buildingSpeedUpPrice(double buildingType, double speedUpsSoFar);
// Production per minute at a level ("speed" + type column); nothing as above.
std::optional<double> buildingSpeedPerMinute(double buildingType, double level);
// Team level needed to raise a building type to a level, from the whole table as loaded;
// nothing without a row, or for a row whose u_level is 0 or absent (a 0 cell): the
// upgrade line then names no level.
std::optional<double> buildingUpgradeTeamLevel(double buildingType, double level);

// Daily contributions allowed to a guild job (1 to 4): entry job of the closed-up list,
// 0 past its end.
double guildContributeLimit(const GuildContributeRecord& option, double job);
// A guild can rise when the next level has a row.
bool guildCanRise(double level);
// A guild counts as full when its members reach the level's member_count.
bool guildIsFull(const GuildLevelRecord& level, double members);
// Whether the guild shop offers a good (a Vendible id) at a guild level: ids from
// vendible_begin to vendible_end, both included.
bool guildShopOffers(const GuildLevelRecord& level, double vendibleId);

}  // namespace server
