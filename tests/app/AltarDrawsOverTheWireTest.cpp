// The established demo account's altar draws against the main stand-in game server, which
// draws with the server library over the packaged tables: the first free coin draw brings
// its first hero, a single paid by ticket and a ten draw take their price and give what the client
// predicted, the first diamond draw is free, and a second free one before its time is
// refused. Then the faults: a draw never answered, another request's refusal while a draw
// waits, and a grant that comes after the draw's wait ran out.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "core/Config.h"
#include "game/player/CoinData.h"
#include "game/player/ItemData.h"
#include "game/session/WaitedRequests.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/view/CardGet.h"
#include "game/soldier/view/SoldierGetUI.h"
#include "manager/PopMgr.h"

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

  // The draw's own wait, short so that a lost draw ends soon; an answer comes well within it.
  static constexpr double kDrawWait = 3;
  void intoTheAltar() {
    ASSERT_TRUE(intoTheCity());
    core::config().data["altar_draw_timeout"] = core::Value(kDrawWait);
    openAltar();
    ASSERT_TRUE(altarReady());
  }
  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  void openAltar() {
    core::command().run("ui show", {core::Value("CardUI"), core::Value(std::int64_t{manager::SPECIAL})});
    ASSERT_TRUE(until([&] { return pops().getIsShow("CardUI"); }));
  }
  // Whether the draw's result is on screen: the result screen, or the first draw's hero popup.
  bool resultShown() {
    return pops().getIsShow(game::CardGet::kName) || pops().getIsShow(game::SoldierGetUI::kName);
  }
  // Game seconds framed until the condition holds (the limit when it never does).
  double secondsUntil(const std::function<bool()>& done, double limit) {
    double t = 0;
    while (t < limit && !done()) {
      client->frame(1.0 / 60);
      game.pollFor(std::chrono::milliseconds(2));
      t += 1.0 / 60;
    }
    return t;
  }
  void frames(double seconds) { secondsUntil([] { return false; }, seconds); }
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

TEST_F(DemoAltarOverTheWireTest, ADrawNeverAnsweredEndsByItsWaitAndTheNextByItsOwnGrant) {
  intoTheAltar();
  auto& cards = game::cardData();
  game.faults().dropNext("PQAltarLottery");
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(answered("PQAltarLottery: dropped as told"));
  ASSERT_LT(secondsUntil([&] { return !cards.qLock; }, kDrawWait + 2), kDrawWait + 2);
  EXPECT_FALSE(cards.virRewardData);
  EXPECT_FALSE(resultShown());

  // The server never made the lost draw: the next is the first free draw again, and its own
  // grant ends it at once; its hero stays on screen, nothing withdraws it later.
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(cards.qLock);
  ASSERT_TRUE(cards.virRewardData);
  EXPECT_EQ(cards.virRewardData->soldier_id, 10105u);
  EXPECT_LT(secondsUntil([&] { return !cards.qLock; }, kDrawWait), 1.5);
  EXPECT_TRUE(answered("PQAltarLottery 1 x1: PRAltarLottery, hero 10105"));
  frames(kDrawWait + 1);
  ASSERT_TRUE(cards.virRewardData);
  EXPECT_EQ(cards.virRewardData->soldier_id, 10105u);
  EXPECT_TRUE(resultShown());
  EXPECT_TRUE(game::SoldierData::getSoldierBySId(10105) != nullptr);
  EXPECT_EQ(game::waitedRequests().count("altar"), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DemoAltarOverTheWireTest, AnotherRequestsRefusalLeavesTheWaitingDrawAlone) {
  intoTheAltar();
  auto& cards = game::cardData();
  // A request of another feature waits from before the draw and is refused under a key a
  // draw can be refused with; the server answers in order, so that refusal is its own.
  for (const char* key : {"kErrCoinLack", "kErrItemDataNotExist"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(game.faults().refuseNext("PQVarSet", key));
    trans::PQVarSet var;
    var.var_key = "ledger_test";
    var.var_value = 1;
    ASSERT_TRUE(game::session().send_msg(var));
    bool refused = false;
    game::WaitedRequests::Request other;
    other.feature = "var";
    other.replies = {"PRVarSet"};
    other.refusals = {key};
    other.onRefused = [&](game::WaitedRequests::Id, const std::string&) { refused = true; };
    game::waitedRequests().wait(std::move(other));

    cards.norQ(1, 10000, 90000);
    ASSERT_TRUE(cards.qLock);
    const auto predicted = cards.virRewardData;
    ASSERT_TRUE(predicted);
    ASSERT_TRUE(until([&] { return refused; }));
    // The draw ends by its own grant, its result kept on screen (the result screen lets
    // the result go itself once its reveal is over).
    EXPECT_LT(secondsUntil([&] { return !cards.qLock; }, kDrawWait), 1.5);
    frames(kDrawWait + 1);
    EXPECT_TRUE(resultShown());
    core::command().run("ui hide", {core::Value(game::CardGet::kName), core::Value(true)});
    core::command().run("ui hide", {core::Value(game::SoldierGetUI::kName), core::Value(true)});
    ASSERT_TRUE(until([&] { return !resultShown(); }));
  }
  EXPECT_EQ(game::waitedRequests().size(), 0u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DemoAltarOverTheWireTest, AGrantAfterTheWaitRanOutIsShownOnlyAtTheAltar) {
  intoTheAltar();
  auto& cards = game::cardData();
  struct Case {
    const char* what;
    bool leave;  // the player closes the altar window before the grant comes
  };
  for (const Case& c : {Case{"the altar closed", true}, Case{"still at the altar", false}}) {
    SCOPED_TRACE(c.what);
    if (!pops().getIsShow("CardUI")) openAltar();
    game.faults().holdNext("PQAltarLottery");
    const trans::SAltarInfo before = *cards.getInfo();
    const auto heroes = game::SoldierData::getSoldierBySId(10105) != nullptr;
    cards.norQ(1, 10000, 90000);
    const auto predicted = cards.virRewardData;
    ASSERT_TRUE(predicted);
    ASSERT_LT(secondsUntil([&] { return !cards.qLock; }, kDrawWait + 2), kDrawWait + 2);
    ASSERT_FALSE(resultShown());
    if (c.leave) {
      core::command().run("ui hide", {core::Value("CardUI"), core::Value(true)});
      ASSERT_TRUE(until([&] { return pops().getIsHide("CardUI"); }));
    }
    game.letThrough();
    // The record takes the server's word either way (the next draws' seeds).
    std::optional<game::CardData::VirReward> shown;
    ASSERT_TRUE(until([&] {
      if (cards.virRewardData) shown = cards.virRewardData;
      return *cards.getInfo() != before;
    }));
    frames(0.5);
    if (!heroes) {
      EXPECT_TRUE(game::SoldierData::getSoldierBySId(10105) != nullptr);
    }
    EXPECT_EQ(resultShown(), !c.leave);
    EXPECT_EQ(shown.has_value(), !c.leave);
    if (shown) {
      EXPECT_EQ(shown->reward_list, predicted->reward_list);
      EXPECT_EQ(shown->soldier_id, predicted->soldier_id);
    }
    EXPECT_FALSE(cards.qLock);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
