// The sun-well and gold-mine bubbles against the tables of tests/fixtures/xls-city (the
// sun well makes 3 a minute at level 2, the gold mine 30 at level 3): the level of the
// first show, the collection with its request and flight, the 10 s before the next poll
// and the flags the city's entries read.
#include "ProductionFixture.h"
#include "game/production/view/HolyBubble.h"
#include "game/production/view/MineBubble.h"

namespace {

using namespace production_test;
using game::HolyBubble;
using game::MineBubble;

struct BubblesTest : ProductionFixture {
  int shownLevel(const std::vector<engine::NodePtr>& parts, std::size_t levels) {
    int level = 0;
    for (std::size_t i = 0; i < levels; ++i) {
      if (parts[i]->isVisible()) level = level ? -1 : static_cast<int>(i + 1);  // -1: two at once
    }
    return level;
  }
  game::MineData& mine() { return game::buildingData().getMineData; }
};

TEST_F(BubblesTest, SunWellShowsItsFirstLevelUntilCollected) {
  login({building(6, 2, 0, kLogin - 20 * 60)});  // 20 minutes of fill: level 1
  auto b = HolyBubble::createHolyBubble();
  scene->addChild(b);
  ASSERT_EQ(b->list.size(), 11u);
  EXPECT_FALSE(b->bubble->isVisible());
  seconds(1.1);
  EXPECT_TRUE(b->bubble->isVisible());
  EXPECT_EQ(shownLevel(b->list, 10), 1);
  EXPECT_TRUE(game::bubbleLayer().isBubble);
  frames(3600, 1.0);  // an hour later the fill says level 2: the first image stays
  EXPECT_EQ(shownLevel(b->list, 10), 1);

  b->collectHolyAction();
  EXPECT_EQ(sent("PQBuildingGetOutput"), 1u);
  EXPECT_EQ(link->last<trans::PQBuildingGetOutput>()->building_type, 6u);
  EXPECT_FALSE(b->bubble->isVisible());
  EXPECT_FALSE(game::bubbleLayer().isBubble);
  EXPECT_FALSE(b->polled());
  seconds(1);  // the flight ends within a second; then 10 s without a poll
  EXPECT_FALSE(b->polled());
  seconds(9);
  EXPECT_FALSE(b->bubble->isVisible());
  seconds(2);
  EXPECT_TRUE(b->polled());
  EXPECT_TRUE(b->bubble->isVisible());  // the record still holds the old store
  b->dispose();
  EXPECT_FALSE(game::bubbleLayer().isBubble);
}

TEST_F(BubblesTest, AFullStoreShowsLevelTenAndStopsThePoll) {
  login({building(6, 2, 0, kLogin - (7 * 3600 + 22 * 60)), building(2, 3, 0, kLogin - (7 * 3600 + 22 * 60))});
  auto holy = HolyBubble::createHolyBubble();
  auto gold = MineBubble::createMineBubble();
  seconds(1.1);
  EXPECT_EQ(shownLevel(holy->list, 10), 10);
  EXPECT_FALSE(holy->polled());
  EXPECT_EQ(shownLevel(gold->list, 10), 10);
  EXPECT_TRUE(gold->bubble_enough->isVisible());
  EXPECT_FALSE(gold->polled());
  EXPECT_TRUE(mine().isCoin);
  holy->dispose();
  gold->dispose();
}

TEST_F(BubblesTest, GoldMineCollectsOnTouchDownAndNotTwiceDuringTheFlight) {
  login({building(2, 3, 25, kLogin - 30 * 60)});  // 30 minutes and 25 stored
  auto b = MineBubble::createMineBubble();
  b->setPosition({300, 300});
  scene->addChild(b);
  seconds(1.1);
  ASSERT_TRUE(b->bubble->isVisible());
  EXPECT_EQ(shownLevel(b->list, 10), 1);
  EXPECT_TRUE(mine().isCoin);

  engine::director().injectTouchBegan(0, b->bubble->convertToWorldSpace({40, 40}));
  frames(1);
  EXPECT_EQ(sent("PQBuildingGetOutput"), 1u);  // before the finger is lifted
  EXPECT_EQ(link->last<trans::PQBuildingGetOutput>()->building_type, 2u);
  EXPECT_TRUE(mine().isget);
  EXPECT_FALSE(mine().isCoin);
  EXPECT_FALSE(b->bubble->isVisible());
  b->getCoinAction();  // "mine collect" during the flight
  EXPECT_EQ(sent("PQBuildingGetOutput"), 1u);
  engine::director().injectTouchEnded(0, b->bubble->convertToWorldSpace({40, 40}));
  seconds(1);
  EXPECT_FALSE(mine().isget);  // the flight is over
  EXPECT_FALSE(b->polled());
  seconds(10.5);
  EXPECT_TRUE(b->polled());
  b->dispose();
  EXPECT_EQ(errors().size(), 0u);
}

TEST_F(BubblesTest, LeavingMidFlightDoesNotBlockTheNextCity) {
  login({building(2, 3, 0, kLogin - 30 * 60)});
  auto b = MineBubble::createMineBubble();
  seconds(1.1);
  b->getCoinAction();
  ASSERT_TRUE(mine().isget);
  b->dispose();  // the city closes while the coins fly
  auto next = MineBubble::createMineBubble();
  EXPECT_FALSE(mine().isget);
  seconds(1.1);
  next->getCoinAction();
  EXPECT_EQ(sent("PQBuildingGetOutput"), 2u);
  next->dispose();
}

TEST_F(BubblesTest, AFillThatFallsHidesThePartsButTheEntryStillCollects) {
  login({building(2, 3, 0, kLogin - 30 * 60)});
  auto b = MineBubble::createMineBubble();
  seconds(1.1);
  ASSERT_TRUE(b->bubble->isVisible());
  trans::PRBuildingSet set;
  set.set_type = trans::consts::kObjectUpdate;
  set.building = building(2, 3, 0, kLogin + 60);  // the server emptied it elsewhere
  link->deliver(set);
  seconds(1.1);
  EXPECT_FALSE(b->bubble->isVisible());
  EXPECT_TRUE(mine().isCoin);
  b->dispose();
}

TEST(MineEstimate, CountsWholeMinutesOnly) {
  struct Case {
    std::int64_t now, oldtime;
    double speed;
    std::int64_t stored, estimate;
  };
  for (Case c : {Case{1090, 1000, 10, 25, 35},    // 90 s: one whole minute
                 Case{1000, 1600, 10, 25, 25},    // a time point ahead of the clock
                 Case{100000, 0, 10, 0, 4800}}) {  // the store's cap
    EXPECT_EQ(game::mineEstimate(c.now, c.oldtime, c.speed, c.stored), c.estimate) << c.now - c.oldtime;
  }
}

}  // namespace
