// The demo account's crafting against the stand-in game server, after the whole road into
// the main city: a craft ("equip merge", recipe 1: the plate helm from two plate cloths, a
// thread and 1000 money) and an altar draw in flight together, the first refused with a
// key either can be refused with; each ends by its own answer.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "game/equip/equipq.h"
#include "game/player/ItemData.h"
#include "game/session/WaitedRequests.h"
#include "game/soldier/CardData.h"

namespace {

struct EquipmentOverTheWireTest : testing_support::DemoWorld {
  EquipmentOverTheWireTest() : DemoWorld("equipment_e2e") {}

  // "equip merge" with the recipe id; the craft's place on the ledger.
  game::WaitedRequests::Id craft(std::int64_t recipe) {
    const core::Value id = core::command().run("equip merge", {core::Value(recipe)});
    return id.isNumber() ? static_cast<game::WaitedRequests::Id>(id.asInt()) : 0;
  }
};

TEST_F(EquipmentOverTheWireTest, ACraftAndADrawInFlightEachEndByTheirOwnAnswer) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(altarReady());
  auto& cards = game::cardData();
  auto& ledger = game::waitedRequests();
  const std::int64_t threads = game::ItemData::getItemCount(61011);
  ASSERT_GE(threads, 2);

  // The craft first, refused for a missing item: the draw sent after it is granted.
  ASSERT_TRUE(game.faults().refuseNext("PQEquipMerge", "kErrItemDataNotExist"));
  const auto refused = craft(1);
  ASSERT_NE(refused, 0u);
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(cards.qLock);
  ASSERT_TRUE(until([&] { return !ledger.waiting(refused); }));
  EXPECT_TRUE(cards.qLock || cards.virRewardData);  // the draw not withdrawn
  ASSERT_TRUE(until([&] { return !cards.qLock; }));
  ASSERT_TRUE(cards.virRewardData);
  EXPECT_EQ(game::ItemData::getItemCount(61011), threads);

  // The draw first, refused for a lack of coin: the craft sent after it is made.
  ASSERT_TRUE(game.faults().refuseNext("PQAltarLottery", "kErrCoinLack"));
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(cards.qLock);
  const auto made = craft(1);
  ASSERT_NE(made, 0u);
  ASSERT_TRUE(until([&] { return !cards.qLock; }));
  ASSERT_TRUE(answered("PQEquipMerge: crafting answered"));
  ASSERT_TRUE(until([&] { return !ledger.waiting(made); }));
  EXPECT_TRUE(until([&] { return game::ItemData::getItemCount(61011) == threads - 1; }));
  EXPECT_EQ(ledger.size(), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
