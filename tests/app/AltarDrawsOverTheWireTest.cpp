// The established demo account's altar draws against the main stand-in game server, which
// draws with the server library over the packaged tables: the first free coin draw brings
// its first hero, a single paid by ticket and a ten draw take their price and give what the client
// predicted, the first diamond draw is free, and a second free one before its time is
// refused.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"

namespace {

namespace c = trans::consts;

struct DemoAltarOverTheWireTest : testing_support::DemoWorld {
  DemoAltarOverTheWireTest() : DemoWorld("altar_e2e") {}

  static std::int64_t money() { return game::CoinData::getCoinByCate(c::kCoinMoney); }
  static std::int64_t gold() { return game::CoinData::getCoinByCate(c::kCoinGold); }
  // Waits for the reply of the draw in flight; the prediction it replaced, as it was.
  std::optional<game::CardData::VirReward> drawn() {
    auto& cards = game::cardData();
    std::optional<game::CardData::VirReward> predicted = cards.virRewardData;
    if (!until([&] { return !cards.qLock; })) return std::nullopt;
    return predicted;
  }
};

TEST_F(DemoAltarOverTheWireTest, FreePaidTenAndDiamondDrawsFollowTheServer) {
  ASSERT_TRUE(intoTheCity());
  auto& cards = game::cardData();
  run("altar info", {});
  ASSERT_TRUE(answered("PQAltarInfo: PRAltarInfo, 5 free coin draws"));
  ASSERT_TRUE(until([&] { return cards.getInfo() != nullptr; }));
  ASSERT_TRUE(cards.checkNormalFree());

  // The first coin draw is free and brings the altar's first hero.
  const std::int64_t money0 = money();
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(drawn());
  ASSERT_TRUE(answered("PQAltarLottery 1 x1: PRAltarLottery, hero 10105"));
  EXPECT_TRUE(until([] { return game::SoldierData::getSoldierBySId(10105) != nullptr; }));
  EXPECT_EQ(cards.getInfo()->free_count, 4u);
  EXPECT_FALSE(cards.checkNormalFree());  // the free timer runs again
  EXPECT_EQ(money(), money0);

  // A single paid with one of the two tickets held, then a ten draw paid in money: the
  // price goes, and what the client predicted comes.
  for (const auto& [times, price] : {std::pair{1u, 0}, std::pair{10u, 90000}}) {
    SCOPED_TRACE(times);
    const std::int64_t before = money(), tickets = game::ItemData::getItemCount(80001);
    cards.norQ(times, 10000, 90000);
    auto predicted = drawn();
    ASSERT_TRUE(predicted);
    ASSERT_EQ(predicted->reward_list.size(), times);
    std::int64_t won = 0;
    for (const auto* list : {&predicted->reward_list, &predicted->extra_reward_list})
      for (const auto& r : *list) won += r.cate == c::kCoinMoney ? r.val : 0;
    EXPECT_TRUE(until([&] { return money() == before - price + won; })) << money() << " " << before << " " << won;
    EXPECT_EQ(game::ItemData::getItemCount(80001), tickets - (times == 1 ? 1 : 0));
    EXPECT_TRUE(answered("PQAltarLottery 1 x" + std::to_string(times) + ": PRAltarLottery, " +
                         std::to_string(times) + " rewards"));
  }

  // The diamond altar (its copy cleared): the first single is free and brings its hero.
  const std::int64_t gold0 = gold();
  cards.dimQ(1, 280, 2520);
  ASSERT_TRUE(drawn());
  ASSERT_TRUE(answered("PQAltarLottery 2 x1: PRAltarLottery, hero 10106"));
  EXPECT_EQ(gold(), gold0);
  EXPECT_GT(cards.getDimCdLTime(), 0);

  // A free diamond draw asked for before its time is refused and costs nothing; the
  // refusal ends the draw: the lock is free and the shown result is withdrawn.
  cards.cardQ(c::kAltarLotteryByGold, 1, c::kAltarLotteryUseFree);
  ASSERT_TRUE(cards.qLock);
  ASSERT_TRUE(answered("PQAltarLottery: refused (no free draw due)"));
  EXPECT_TRUE(until([&] { return !cards.qLock; }));
  EXPECT_FALSE(cards.virRewardData);
  EXPECT_EQ(gold(), gold0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
