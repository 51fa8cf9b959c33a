// The building model against the tables of tests/fixtures/xls-city: existence and open
// tests, the icon cell's bounds, the production figures with the design's numbers, prices,
// allowances, the gold mine's poll, the replies and the request commands.
#include <gtest/gtest.h>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "game/player/VarData.h"
#include "game/production/BuildingData.h"

namespace {

using game::BuildingData;

trans::SUserBuilding building(std::uint8_t type, std::uint16_t level, std::uint32_t production,
                              std::uint32_t timePoint) {
  trans::SUserBuilding b;
  b.building_type = type;
  b.building_guid = 100 + type;
  b.data.info_level = level;
  b.ext.production = production;
  b.ext.time_point = timePoint;
  return b;
}

struct BuildingDataTest : player_test::PlayerFixture {
  static constexpr std::uint32_t kNow = 1'700'000'000;
  std::vector<std::pair<std::string, core::Value>> seen;
  core::EventMgr::EventList listeners;

  BuildingDataTest() : PlayerFixture(GC_FIXTURES "/xls-city") {
    game::registerFeature(t.root, "production");
    for (std::string_view name : {core::EventType::UserBuildingUpdate, core::EventType::UserBuildingAdd,
                             core::EventType::BuildingCritUpdate, core::EventType::BuildingBubbleShow,
                             core::EventType::MineBubbleShow, core::EventType::HideMine}) {
      listeners.emplace_back(name, core::EventMgr::handler([this](const core::Value& v, const core::EventName& n) {
                               seen.emplace_back(n.text(), v);
                             }));
    }
    core::eventMgr().addList(listeners);
    t.log->open("debug");
    t.log->open("building");
  }
  ~BuildingDataTest() override { core::eventMgr().removeList(listeners); }

  void login(std::vector<trans::SUserBuilding> list, std::uint32_t teamLevel = 30, std::uint32_t vip = 2) {
    auto u = account();
    u.simple.team_level = teamLevel;
    u.simple.vip_level = vip;
    u.building_list = std::move(list);
    loginWith(u);
    seen.clear();
  }
  void boughtSpeedUps(std::uint32_t type, std::uint32_t n) {
    game::VarData::getVarData()[type == 2 ? "building_goldfiel_speed_time" : "building_waterfactory_speed_time"]
        .value = n;
  }
};

TEST(BuildingRules, BubbleLevelBands) {
  struct Case {
    double minutes;
    int level;
  };
  for (Case c : {Case{9.99, 0}, {10, 1}, {57.9, 1}, {58, 2}, {106, 3}, {441.9, 9}, {442, 10}, {10000, 10}, {-5, 0}}) {
    EXPECT_EQ(game::chargeBubbleLevel(c.minutes), c.level) << c.minutes;
  }
}

TEST(BuildingRules, StoredAmountFloorsTheProductAndCaps) {
  EXPECT_EQ(game::storedAmount(25, 90, 10), 40);
  EXPECT_EQ(game::storedAmount(0, 119, 10), 19);
  EXPECT_EQ(game::storedAmount(0, 8 * 3600 + 1800, 10), 4800);
  EXPECT_EQ(game::storedAmount(25, -600, 10), 25);  // a time point ahead of the clock
}

TEST_F(BuildingDataTest, GrantedButNotYetOpen) {
  login({building(2, 1, 0, kNow)}, 4);  // the gold mine opens at team level 5
  EXPECT_NE(BuildingData::getDataByType(2), nullptr);
  EXPECT_FALSE(BuildingData::checkBuildingExist(2));
  EXPECT_FALSE(BuildingData::checkBuildingOpen(2));
  EXPECT_FALSE(BuildingData::checkBuildingExist(6));  // not owned
  EXPECT_EQ(BuildingData::getBuildingLevel(6), 0u);
  EXPECT_EQ(BuildingData::getPageById(2), 1);
  EXPECT_EQ(BuildingData::getPageById(19), 8);
  EXPECT_EQ(BuildingData::getPageById(99), 0);
  EXPECT_TRUE(BuildingData::isEntryOpen(1006));
  EXPECT_FALSE(BuildingData::isEntryOpen(1005));

  // Each set of a building still closed announces it again.
  trans::PRBuildingSet set;
  set.set_type = trans::consts::kObjectUpdate;
  set.building = building(2, 2, 0, kNow);
  link->deliver(set);
  link->deliver(set);
  int adds = 0;
  for (const auto& [name, v] : seen) adds += name == "UserBuildingAdd";
  EXPECT_EQ(adds, 2);
  EXPECT_EQ(BuildingData::getList().size(), 1u);
  EXPECT_EQ(BuildingData::getBuildingLevel(2), 2u);
}

// Building 90's icon cell is past every int: it names the last page a whole icon number can
// (where the unlock presenter keeps it waiting) and no city entry, said once on "error";
// the wheel's entry checks go on past it without a word.
TEST_F(BuildingDataTest, AnIconPastEveryIntIsBoundedByThePageAndTheEntryLookUps) {
  login({building(90, 1, 0, kNow), building(2, 1, 0, kNow)});
  EXPECT_EQ(BuildingData::getPageById(90), 4294967);
  EXPECT_EQ(BuildingData::getEntryById(90), std::nullopt);
  const auto said = t.printedOn("error");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("building 90"), std::string::npos) << said[0];
  EXPECT_TRUE(BuildingData::isEntryOpen(1006));
  EXPECT_FALSE(BuildingData::isEntryOpen(1005));
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

TEST_F(BuildingDataTest, RepliesPatchTheListAndAnnounce) {
  login({building(6, 1, 0, kNow)});
  trans::PRBuildingSet set;
  set.set_type = trans::consts::kObjectAdd;
  set.building = building(2, 3, 0, kNow);
  link->deliver(set);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, "UserBuildingUpdate");
  EXPECT_EQ(seen[0].second.get("data").opaqueAs<trans::SUserBuilding>()->building_type, 2);
  EXPECT_EQ(seen[1].first, "UserBuildingAdd");
  set.set_type = trans::consts::kObjectDel;
  link->deliver(set);
  EXPECT_EQ(BuildingData::getDataByType(2), nullptr);

  seen.clear();
  trans::PRBuildingList list;
  list.list = {building(20, 1, 0, kNow)};
  link->deliver(list);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].second.get("data").isNil());
  EXPECT_EQ(BuildingData::getList().size(), 1u);
  EXPECT_FALSE(t.printedOn("building").empty());

  trans::PRBuildingSpeedOutput crit;
  crit.building_type = 2;
  crit.list_crit_times = {1, 2};
  crit.add_value = 3000;
  link->deliver(crit);
  EXPECT_EQ(seen.back().first, "BuildingCritUpdate");
  EXPECT_EQ(seen.back().second.opaqueAs<trans::PRBuildingSpeedOutput>()->add_value, 3000u);
}

TEST_F(BuildingDataTest, StoreFillAndSunWellBubble) {
  // Level 1 gold mine: 10 a minute; level 2 sun well: 3 a minute.
  login({building(2, 1, 25, kNow - 90), building(6, 2, 0, kNow - 2 * 3600)});
  EXPECT_EQ(BuildingData::getCurrProdCount(2), 40);
  EXPECT_EQ(BuildingData::getCurrProdCount(), 360);  // the sun well by default
  auto [minutes, seconds] = BuildingData::timeInterval();
  EXPECT_DOUBLE_EQ(seconds, 7200);
  EXPECT_DOUBLE_EQ(minutes, 120);
  BuildingData::judgeBubbleByTime();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].second.get("isShow").boolOr(false));
  EXPECT_EQ(seen[0].second.get("level").intOr(0), 3);
  auto [goldMinutes, goldSeconds] = BuildingData::timeInterval(2);
  EXPECT_DOUBLE_EQ(goldSeconds, 90 + 25.0 / 10 * 60);
  (void)goldMinutes;
}

TEST_F(BuildingDataTest, NoOutputMeansNoFillAndAnErrorLine) {
  login({building(6, 11, 500, kNow - 3600)});  // no speed row for level 11
  EXPECT_EQ(BuildingData::timeInterval(), std::make_pair(0.0, 0.0));
  BuildingData::judgeBubbleByTime();
  EXPECT_FALSE(seen.back().second.get("isShow").boolOr(true));
  EXPECT_FALSE(t.printedOn("error").empty());
}

TEST_F(BuildingDataTest, PricesAllowancesAndOutput) {
  login({building(2, 12, 0, kNow), building(6, 3, 0, kNow)}, 30, 25);
  struct Case {
    std::uint32_t bought;
    std::int64_t one, ten;
  };
  for (Case c : {Case{0, 5, 5 * 55}, {5, 30, 5 * 105}, {195, 980, 5 * 990}, {200, 1000, 0}, {250, 1000, 0}}) {
    boughtSpeedUps(2, c.bought);
    EXPECT_EQ(BuildingData::consumeDiamond(2), c.one) << c.bought;
    EXPECT_EQ(BuildingData::tenConsumeDiamond(2), c.ten) << c.bought;
  }
  EXPECT_EQ(BuildingData::getMaxSpeedTimes(2), 22);  // VIP 25 reads VIP 20
  EXPECT_EQ(BuildingData::obtainCoinCount(2), 10000);  // level 12 reads entry 10
  EXPECT_EQ(BuildingData::obtainCoinCount(), 150);     // the sun well at level 3
  game::VarData::getVarData().clear();
  EXPECT_EQ(BuildingData::obtainSpeedTimes(), 0);
  EXPECT_EQ(game::VarData::getVarData().count("building_waterfactory_speed_time"), 1u);
  EXPECT_EQ(BuildingData::obtainCoinCount(9), 0);
  EXPECT_FALSE(t.printedOn("error").empty());  // "type 错误"
}

TEST_F(BuildingDataTest, AbsentVipUsesLevelZero) {
  // No player record yet: the VIP level is absent, not 0, and reads the row of level 0.
  game::gameData().clearUser();
  ASSERT_FALSE(game::gameData().getSimpleDataByKey("vip_level"));
  EXPECT_EQ(BuildingData::getMaxSpeedTimes(6), 1);
  EXPECT_EQ(BuildingData::getMaxSpeedTimes(2), 2);
}

TEST_F(BuildingDataTest, GoldMinePollShowsHidesAndWaitsForACollection) {
  login({});
  auto& mine = game::buildingData().getMineData;
  mine.Update();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "HideMine");  // no mine is no store, not a full one

  trans::PRBuildingSet set;
  set.set_type = trans::consts::kObjectAdd;
  set.building = building(2, 3, 14400, kNow);  // full: 30 a minute for 480 minutes
  link->deliver(set);
  seen.clear();
  mine.Update();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "MineBubbleShow");
  EXPECT_EQ(seen[0].second.intOr(0), 10);
  mine.isget = true;
  mine.Update();
  EXPECT_EQ(seen.size(), 1u);
}

// A mine whose speed row has no gold column makes nothing: the poll after the last one
// that showed a full store hides the bubble and says why; it keeps no earlier speed.
TEST_F(BuildingDataTest, AGoldMineWithoutAGoldSpeedHidesItsBubbleWithAnErrorLine) {
  login({building(2, 3, 14400, kNow)});
  auto& mine = game::buildingData().getMineData;
  mine.Update();
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(seen[0].first, "MineBubbleShow");

  trans::PRBuildingSet set;
  set.set_type = trans::consts::kObjectUpdate;
  set.building = building(2, 13, 14400, kNow);  // its row has the sun well's column only
  link->deliver(set);
  seen.clear();
  ASSERT_TRUE(t.printedOn("error").empty());
  mine.Update();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "HideMine");
  EXPECT_EQ(mine.prodSpeed, 0);
  ASSERT_EQ(t.printedOn("error").size(), 1u);
  EXPECT_NE(t.printedOn("error")[0].find("gold mine: no output at level"), std::string::npos);
}

TEST_F(BuildingDataTest, CommandsSendTheirRequests) {
  login({});
  link->clearSent();
  auto& cmd = core::command();
  cmd.run("building output", {core::Value(2), core::Value(10)});
  cmd.run("building getoutput", {core::Value(6)});
  cmd.run("building add", {core::Value(9), core::Value::object({{"first", 3}, {"second", 4}})});
  cmd.run("building upgrade", {core::Value(600), core::Value(7)});
  auto out = link->last<trans::PQBuildingSpeedOutput>();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->building_type, 2u);
  EXPECT_EQ(out->times, 10u);
  EXPECT_EQ(link->last<trans::PQBuildingGetOutput>()->building_type, 6u);
  EXPECT_EQ(link->last<trans::PQBuildingAdd>()->building_position.second, 4u);
  EXPECT_EQ(link->last<trans::PQBuildingUpgrade>()->building_type, 255);  // no type past the field
}

}  // namespace
