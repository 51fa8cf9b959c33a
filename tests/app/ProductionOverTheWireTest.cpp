// The demo account's gold mine and sun well against the stand-in game server, after the
// whole road into the main city: the bubbles the wheel shows, a gold-mine collection by
// touch with the money it brings, one and ten speed-ups through the window, and a refusal
// once the day's speed-ups are spent freeing the window; a speed-up and an altar draw in
// flight together, each ending by its own answer.
#include <gtest/gtest.h>

#include <chrono>

#include "DemoWorld.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "game/player/GameData.h"
#include "game/session/WaitedRequests.h"
#include "game/soldier/CardData.h"
#include "game/production/BuildingData.h"
#include "game/production/SpeedUpRequests.h"
#include "game/production/view/BuildingSpeedStyle.h"
#include "game/production/view/HolyBubble.h"
#include "game/production/view/MineBubble.h"
#include "game/production/view/ProdCount.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"

namespace {

using namespace std::chrono_literals;
using game::BuildingData;

struct ProductionOverTheWireTest : testing_support::DemoWorld {
  ProductionOverTheWireTest() : DemoWorld("production_e2e") {}

  std::uint32_t money() { return game::gameData().user.coin.money; }
  std::uint32_t diamonds() { return game::gameData().user.coin.gold; }
  std::shared_ptr<game::BuildingSpeedStyle> speedWindow(std::int64_t type) {
    core::eventMgr().dispatch(core::EventType::showSpeedStyle, core::Value(type));
    // Until it shows, not for a fixed time: a loaded machine runs fewer frames a second.
    auto* pop = client->services().find<manager::PopMgr>();
    until([&] { return pop->getIsShow(game::BuildingSpeedStyle::kName); });
    return std::dynamic_pointer_cast<game::BuildingSpeedStyle>(pop->getWindow(game::BuildingSpeedStyle::kName));
  }
};

TEST_F(ProductionOverTheWireTest, CollectAndSpeedUpTheDemoBuildings) {
  ASSERT_TRUE(intoTheCity());
  // The wheel's bubbles come up at their first poll: a full gold mine, two hours of sun well.
  ASSERT_TRUE(until([&] {
    auto m = game::currentMineBubble();
    return m && m->bubble->isVisible() && game::bubbleLayer().isBubble;
  }));
  auto mine = game::currentMineBubble();
  EXPECT_TRUE(mine->list[9]->isVisible());  // level 10: full
  EXPECT_TRUE(mine->bubble_enough->isVisible());
  auto holy = game::bubbleLayer().current.lock();
  ASSERT_NE(holy, nullptr);
  EXPECT_TRUE(holy->list[2]->isVisible());  // two hours: level 3

  const std::uint32_t before = money();
  mine->getCoinAction();
  ASSERT_TRUE(answered("PQBuildingGetOutput type 2: 14400 collected"));
  ASSERT_TRUE(until([&] { return money() == before + 14400; }));
  // The server's new record, a message of its own after the money's: empty from now.
  EXPECT_TRUE(until([&] { return BuildingData::getCurrProdCount(2) == 0; }))
      << BuildingData::getCurrProdCount(2);

  // One speed-up, then ten: the demo's VIP 2 allows four, so the ten is cut to three.
  auto w = speedWindow(2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->canSpeed);
  const std::uint32_t gold = diamonds();
  w->onOne();
  ASSERT_TRUE(answered("PQBuildingSpeedOutput type 2 x1: 3000 for 5 diamonds"));
  ASSERT_TRUE(until([&] { return w->canSpeed; }));
  EXPECT_EQ(diamonds(), gold - 5);
  EXPECT_EQ(BuildingData::obtainSpeedTimes(2), 1);
  w->onMore();
  ASSERT_TRUE(answered("PQBuildingSpeedOutput type 2 x3: 9000 for 45 diamonds"));
  auto* pop = client->services().find<manager::PopMgr>();
  ASSERT_TRUE(until([&] { return pop->getWindow(game::ProdCount::kName) != nullptr; }));
  auto list = std::dynamic_pointer_cast<game::ProdCount>(pop->getWindow(game::ProdCount::kName));
  ASSERT_TRUE(until([&] { return list->isClose; }));
  EXPECT_EQ(list->rows.size(), 3u);
  EXPECT_EQ(list->sum, 9000);
  list->onConfirm();

  // Spent: the window refuses by itself, sending nothing.
  w->onOne();
  EXPECT_TRUE(w->canSpeed);
  EXPECT_EQ(game::waitedRequests().count(game::SpeedUpRequests::kFeature), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A speed-up and an altar draw both in flight, the first refused with a lack of coin (a key
// either can be refused with): the server answers in order, so the refusal ends the first
// only; the second keeps its wait and ends by its own answer, nothing withdrawn.
TEST_F(ProductionOverTheWireTest, ASpeedUpAndADrawInFlightEachEndByTheirOwnAnswer) {
  ASSERT_TRUE(intoTheCity());
  auto& cards = game::cardData();
  auto* pop = client->services().find<manager::PopMgr>();
  core::command().run("ui show", {core::Value("CardUI"), core::Value(std::int64_t{manager::SPECIAL})});
  ASSERT_TRUE(until([&] { return pop->getIsShow("CardUI"); }));
  ASSERT_TRUE(altarReady());
  auto w = speedWindow(2);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->canSpeed);
  const std::uint32_t gold = diamonds();

  // The draw first, refused: the speed-up sent after it takes its own result.
  ASSERT_TRUE(game.faults().refuseNext("PQAltarLottery", "kErrCoinLack"));
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(cards.qLock);
  w->onOne();
  ASSERT_FALSE(w->canSpeed);
  ASSERT_TRUE(until([&] { return !cards.qLock; }));
  EXPECT_FALSE(cards.virRewardData);  // the refused draw's result withdrawn
  ASSERT_TRUE(answered("PQBuildingSpeedOutput type 2 x1: 3000 for 5 diamonds"));
  ASSERT_TRUE(until([&] { return w->canSpeed; }));
  EXPECT_EQ(diamonds(), gold - 5);

  // The speed-up first, refused: the draw sent after it is granted, its hero kept on screen.
  ASSERT_TRUE(game.faults().refuseNext("PQBuildingSpeedOutput", "kErrCoinLack"));
  w->onOne();
  ASSERT_FALSE(w->canSpeed);
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(cards.qLock);
  ASSERT_TRUE(until([&] { return w->canSpeed; }));
  EXPECT_TRUE(cards.qLock || cards.virRewardData);
  ASSERT_TRUE(answered("PQAltarLottery 1 x1: PRAltarLottery, hero 10105"));
  ASSERT_TRUE(until([&] { return !cards.qLock; }));
  ASSERT_TRUE(cards.virRewardData);
  EXPECT_EQ(cards.virRewardData->soldier_id, 10105u);
  EXPECT_EQ(diamonds(), gold - 5);  // the refused speed-up cost nothing
  EXPECT_EQ(game::waitedRequests().size(), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
