// Building and guild tables on small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestRoot.h"
#include "server/tables/BuildingTables.h"

namespace {

using server::Triple;
using store_test::StoreRoot;

// All the tests in this file read this fixture set, so the numbers they expect are tied to its
// rows.
const std::string kData = GC_FIXTURES "/xls-shop-copy-building";

TEST(BuildingTables, EveryTableIsRegisteredUnderItsFile) {
  StoreRoot t(kData);
  for (const char* name :
       {"Building", "BuildingCoin", "BuildingCost", "BuildingCritTimes", "BuildingSpeed",
        "BuildingUpgrade", "BuildingView", "GuildContribute", "GuildLevel"}) {
    // Only the registration is asked for, so BuildingCritTimes and BuildingView pass here even
    // though later lookups in them find no row.
    const auto* entry = t.store->table(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->file, "xls/" + std::string(name) + ".json");
  }
}

TEST(BuildingTables, BuildingRowsOpeningAndWheelPlace) {
  StoreRoot t(kData);
  server::BuildingPtr mine = server::findBuilding(2);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->name, "金矿");
  EXPECT_EQ(mine->copy_open, 1012);
  EXPECT_EQ(mine->task_open, 0);
  // Building 2 is presented and building 6 is not, so both answers of the predicate are covered;
  // the same pair covers wheel pages 2 and 1.
  EXPECT_TRUE(server::buildingPresentsOpening(*mine));
  EXPECT_EQ(server::buildingWheelPage(*mine), 2);
  EXPECT_EQ(server::buildingUnlockPicture(*mine), "image/ui/OpenFuncUI/1/2003.png");

  server::BuildingPtr well = server::findBuilding(6);
  EXPECT_FALSE(server::buildingPresentsOpening(*well));  // run_open 0
  EXPECT_EQ(well->task_open, 10005);
  EXPECT_EQ(server::buildingWheelPage(*well), 1);

  EXPECT_EQ(server::findBuilding(12)->common_open, 25);
  EXPECT_EQ(server::findBuilding(20)->common_open, 12);
  EXPECT_EQ(server::findBuilding(22), nullptr);
  EXPECT_EQ(server::findBuilding(99), nullptr);
}

TEST(BuildingTables, SpeedUpYieldFallsBackToTheHighestLevelBelow) {
  StoreRoot t(kData);
  // Three value cells filled, seven empty: level 4 has no entry and takes level 3's.
  ASSERT_EQ(server::findBuildingCoin(2)->value.size(), 3u);
  // The level counts from 1, so level 1 reads the first value cell and level 3 the last filled
  // one. Levels 4 and 10 lie past it and both stay at 300.
  EXPECT_EQ(server::buildingCoinYield(2, 1), (Triple{2, 0, 100}));
  EXPECT_EQ(server::buildingCoinYield(2, 3), (Triple{2, 0, 300}));
  EXPECT_EQ(server::buildingCoinYield(2, 4), (Triple{2, 0, 300}));
  EXPECT_EQ(server::buildingCoinYield(2, 10), (Triple{2, 0, 300}));
  // Building 6 still grows beyond level 3, with 70 at level 7 and 100 at level 10, so the fallback
  // depends on the building's own list and is no common cap.
  EXPECT_EQ(server::buildingCoinYield(6, 10), (Triple{12, 0, 100}));
  EXPECT_EQ(server::buildingCoinYield(6, 7), (Triple{12, 0, 70}));
  // The fallback only looks downwards: level 0 has nothing below it, and a building without yields
  // has nothing at any level. Both give no value instead of a zero triple.
  EXPECT_EQ(server::buildingCoinYield(2, 0), std::nullopt);
  EXPECT_EQ(server::buildingCoinYield(3, 1), std::nullopt);
}

TEST(BuildingTables, SpeedUpPriceByCountAndBuildingColumn) {
  StoreRoot t(kData);
  // The second argument is the number of speed-ups already bought, so the row read is one higher:
  // 0 reads row 1, and 50 asks for row 51.
  EXPECT_EQ(server::buildingSpeedUpPrice(2, 0), (Triple{3, 0, 10}));
  EXPECT_EQ(server::buildingSpeedUpPrice(6, 0), (Triple{3, 0, 20}));
  EXPECT_EQ(server::buildingSpeedUpPrice(2, 1), (Triple{3, 0, 15}));
  // The row and the column exist but the cell is empty, which gives 0,0,0. A missing row or column
  // gives nullopt instead, so callers can tell the two apart.
  EXPECT_EQ(server::buildingSpeedUpPrice(6, 1), (Triple{0, 0, 0}));  // empty cost6 cell
  // The count is capped at 200: the 500th speed-up costs what the 200th does.
  EXPECT_EQ(server::buildingSpeedUpPrice(2, 499), (Triple{3, 0, 500}));
  EXPECT_EQ(server::buildingSpeedUpPrice(6, 199), (Triple{3, 0, 600}));
  EXPECT_EQ(server::buildingSpeedUpPrice(2, 50), std::nullopt);  // no row 51
  EXPECT_EQ(server::buildingSpeedUpPrice(3, 0), std::nullopt);   // no cost3 column
  EXPECT_EQ(server::findBuildingCost(2)->cost6, (Triple{0, 0, 0}));
}

TEST(BuildingTables, ProductionPerMinute) {
  StoreRoot t(kData);
  EXPECT_EQ(server::buildingSpeedPerMinute(2, 1), 10);
  EXPECT_EQ(server::buildingSpeedPerMinute(6, 1), 4);
  EXPECT_EQ(server::buildingSpeedPerMinute(2, 2), 15);
  // A rate of 0 is a real answer for a known building and level; nullopt means there is no rate to
  // read, as for level 3 or building 4 below.
  EXPECT_EQ(server::buildingSpeedPerMinute(6, 2), 0);
  EXPECT_EQ(server::buildingSpeedPerMinute(2, 3), std::nullopt);
  EXPECT_EQ(server::buildingSpeedPerMinute(4, 1), std::nullopt);
}

TEST(BuildingTables, UpgradeTableByTypeThenLevel) {
  StoreRoot t(kData);
  // The whole table comes as a map of maps, building type outside and level inside. at() takes a
  // position in key order and get() takes a key, returning null when it is absent.
  auto upgrades = server::GetDataList<server::BuildingUpgradeTable>();
  ASSERT_EQ(upgrades->size(), 2u);
  EXPECT_EQ(upgrades->at(0).first, 2);
  const auto* well = upgrades->get(6.0);
  ASSERT_NE(well, nullptr);
  ASSERT_NE(well->get(3.0), nullptr);
  // get() returns a pointer to the stored row pointer, hence the extra dereference.
  EXPECT_EQ((*well->get(3.0))->u_level, 18);
  EXPECT_EQ(well->at(0).first, 2);  // inner rows in ascending level too

  // A zero cell stays absent in the whole-table rows.
  EXPECT_FALSE((*upgrades->get(2.0)->get(3.0))->u_level.has_value());
  // The row exists but names no team level. An unknown level and an unknown type, checked below,
  // give the same nullopt, so the result does not say which of the three applied.
  EXPECT_EQ(server::buildingUpgradeTeamLevel(2, 3), std::nullopt);  // names no level
  EXPECT_EQ(server::buildingUpgradeTeamLevel(6, 3), 18);
  EXPECT_EQ(server::buildingUpgradeTeamLevel(2, 9), std::nullopt);
  EXPECT_EQ(server::buildingUpgradeTeamLevel(7, 2), std::nullopt);

  // Looked up singly, a number without a value reads 0, unlike the absent field in the whole-table
  // rows above.
  EXPECT_EQ(server::findBuildingUpgrade(6, 2)->f_level, 0);
  EXPECT_EQ(server::findBuildingUpgrade(6, 4), nullptr);
  EXPECT_EQ(server::findBuildingUpgrade(3, 2), nullptr);
  EXPECT_EQ(server::findBuildingCritTimes(2), nullptr);
  EXPECT_EQ(server::findBuildingView(1), nullptr);
}

TEST(BuildingTables, GuildContributionOptions) {
  StoreRoot t(kData);
  auto options = server::GetDataList<server::GuildContributeTable>();
  ASSERT_EQ(options->size(), 3u);
  // Positions 0 to 2 hold the ids 1 to 3, which the at(0) and at(1) below rely on.
  for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(options->at(n).first, n + 1.0);

  const server::GuildContributePtr& money = options->at(0).second;
  EXPECT_EQ(money->cost, (Triple{1, 0, 10000}));
  EXPECT_FALSE(money->vip_level.has_value());  // 0 in the file
  EXPECT_EQ(money->coins, (server::TripleList{{27, 0, 10}, {1, 0, 5}}));

  // limit_times2 is empty: job 2 takes the third cell's value.
  const server::GuildContributePtr& gold = options->at(1).second;
  // The job is a position in the closed-up list, counted from 1: job 1 gets 1 and job 2 gets 3.
  // Job 4 is past the three entries and job 0 before them, so both get 0.
  EXPECT_EQ(gold->limit_times, (server::NumberList{1, 3, 4}));
  EXPECT_EQ(server::guildContributeLimit(*gold, 1), 1);
  EXPECT_EQ(server::guildContributeLimit(*gold, 2), 3);
  EXPECT_EQ(server::guildContributeLimit(*gold, 4), 0);
  EXPECT_EQ(server::guildContributeLimit(*gold, 0), 0);
  EXPECT_EQ(server::findGuildContribute(3)->coins.size(), 0u);
  EXPECT_EQ(server::findGuildContribute(4), nullptr);
}

TEST(BuildingTables, GuildLevelsAndShopRange) {
  StoreRoot t(kData);
  server::GuildLevelPtr one = server::findGuildLevel(1);
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(server::guildCanRise(1));
  // Level 2 is the end of the ladder here: its levelup_xp, checked below, is 0.
  EXPECT_FALSE(server::guildCanRise(2));
  // The limit itself counts as full: 20 members fill a level 1 guild, 19 do not.
  EXPECT_TRUE(server::guildIsFull(*one, 20));
  EXPECT_FALSE(server::guildIsFull(*one, 19));
  EXPECT_EQ(server::findGuildLevel(2)->levelup_xp, 0);

  // Both ends of a level's range are offered.
  server::GuildLevelPtr two = server::findGuildLevel(2);
  ASSERT_NE(two, nullptr);
  struct Case {
    server::GuildLevelPtr level;
    double id;
    bool offered;
  };
  // Level 1 offers 5001 to 5002, and the ids just outside, 5000 and 5003, are refused. Id 5003 is
  // offered at level 2, so the answer depends on the level passed in and not on the id alone.
  for (const Case& c : {Case{one, 5000, false}, Case{one, 5001, true}, Case{one, 5002, true},
                        Case{one, 5003, false}, Case{two, 5003, true}, Case{two, 5004, false}}) {
    EXPECT_EQ(server::guildShopOffers(*c.level, c.id), c.offered) << c.level->level << " " << c.id;
  }
}

}  // namespace
