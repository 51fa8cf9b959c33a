// The altar model: the draw gates, the prediction before the request, the lock and its
// release, the reply's log, the offer periods and the clock text.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "core/EventType.h"

namespace {

using namespace soldier_test;
using game::CardData;
using game::gameData;

struct CardDataTest : SoldierFixture {
  void loginWithAltar(trans::SUserData u = account()) {
    login(u);
    cards().setRandomSource(&random);
    trans::PRAltarInfo r;
    r.info.free_count = 5;
    r.info.money_seed_1 = 1;
    r.info.money_seed_10 = 2;
    r.info.gold_seed_1 = 3;
    r.info.t_type = 1;
    link->deliver(r);
  }
  void setVar(const std::string& key, std::uint32_t value) {
    gameData().user.var_map[key].value = value;
  }
  ScriptedRandom random;
};

TEST_F(CardDataTest, TheFirstCoinDrawGivesTheFixedHeroWithoutARandomNumber) {
  loginWithAltar();
  cards().norQ(1, 100, 900);
  EXPECT_TRUE(random.bounds.empty());
  ASSERT_TRUE(cards().virRewardData);
  EXPECT_EQ(cards().virRewardData->soldier_id, 201u);
  EXPECT_TRUE(cards().qLock);
  auto q = link->last<trans::PQAltarLottery>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->lottery_type, c::kAltarLotteryByMoney);
  EXPECT_EQ(q->use_type, c::kAltarLotteryUseFree);  // five free draws, no cool-down yet

  // Locked: nothing more goes out until the reply.
  cards().norQ(1, 100, 900);
  EXPECT_EQ(link->count("PQAltarLottery"), 1u);
  trans::PRAltarLottery reply;
  reply.soldier_id = 201;
  reply.info.free_count = 4;
  link->deliver(reply);
  EXPECT_FALSE(cards().qLock);
  EXPECT_EQ(cards().getInfo()->free_count, 4u);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(CardDataTest, AnOrdinaryDrawIsPredictedAndAMissedPredictionIsAnError) {
  loginWithAltar();
  setVar("altar_lottery_money_count", 3);
  gameData().user.coin.money = 1000;
  random.script = {0};
  cards().norQ(1, 100, 900);  // the free draw, ordinal 4
  ASSERT_TRUE(cards().virRewardData);
  EXPECT_EQ(cards().virRewardData->id_list, (std::vector<std::uint32_t>{101}));
  EXPECT_EQ(random.bounds, (std::vector<std::int32_t>{100}));
  EXPECT_EQ(cards().define.qInfo.need, 100u);

  trans::PRAltarLottery reply;
  reply.id_list = {102};
  reply.reward_list = {{4, 3002, 1}};
  link->deliver(reply);
  EXPECT_TRUE(mentions(t.printedOn("error"), "differs from the prediction"));
  EXPECT_EQ(cards().virRewardData->id_list, (std::vector<std::uint32_t>{102}));
  EXPECT_TRUE(mentions(t.printedOn("debug"), "card：：：：：：serverback"));
}

TEST_F(CardDataTest, ShortagesAndClosedAltarsSendNothing) {
  auto u = account();
  u.coin.money = 50;
  u.coin.gold = 0;
  loginWithAltar(u);
  setVar("altar_lottery_money_count", 3);
  cards().norQ(10, 100, 900);
  cards().dimQ(1, 100, 900);
  EXPECT_EQ(tips->errors.back(), "亲别急，先开荒副本吧");
  campaign->cleared = true;
  gameData().user.coin.money = 0;
  EXPECT_TRUE(cards().isDimOpen());
  EXPECT_TRUE(cards().Free());  // the diamond cool-down has run out
  EXPECT_EQ(link->count("PQAltarLottery"), 0u);
  EXPECT_FALSE(cards().qLock);

  gameData().user.simple.team_level = 4;  // below the altars' level
  cards().norQ(1, 100, 900);
  EXPECT_EQ(link->count("PQAltarLottery"), 0u);
  EXPECT_EQ(cards().define.qInfo.times, 10u);  // the level gate stops before qInfo
}

TEST_F(CardDataTest, ARefusedDrawFreesTheLockAndWithdrawsTheResult) {
  loginWithAltar();
  cards().norQ(1, 100, 900);
  ASSERT_TRUE(cards().qLock);
  // Another wait running out is none of the draw's business; the draw's own wait ends it.
  core::eventMgr().dispatch(core::EventType::LoadOverTime);
  EXPECT_TRUE(cards().qLock);
  sched.tick(CardData::kDrawTimeout + 1);
  EXPECT_FALSE(cards().qLock);
  EXPECT_FALSE(cards().virRewardData);

  // Whatever error the server refuses the draw with, the draw ends; the next one goes out.
  for (std::uint32_t err : {trans::err::kErrCoinLack, trans::err::kErrItemDataNotExist,
                            trans::err::kErrAltarCopyNotPassed}) {
    SCOPED_TRACE(err);
    const auto sent = link->count("PQAltarLottery");
    gameData().user.coin.money = 1000;
    cards().norQ(10, 100, 900);
    ASSERT_EQ(link->count("PQAltarLottery"), sent + 1);
    ASSERT_TRUE(cards().virRewardData);
    trans::PRSystemErrCode refusal;
    refusal.err_no = err;
    link->deliver(refusal);
    EXPECT_FALSE(cards().qLock);
    EXPECT_FALSE(cards().virRewardData);
  }
  // With no draw out, an error reply is none of the altar's business.
  gameData().user.coin.money = 1000;
  cards().norQ(10, 100, 900);
  trans::PRAltarLottery reply;
  reply.reward_list = cards().virRewardData->reward_list;
  reply.id_list = cards().virRewardData->id_list;
  link->deliver(reply);
  trans::PRSystemErrCode late;
  late.err_no = trans::err::kErrCoinLack;
  link->deliver(late);
  EXPECT_TRUE(cards().virRewardData);
}

TEST_F(CardDataTest, EachDrawEndsByItsOwnAnswerWhateverBecameOfTheOnesBefore) {
  loginWithAltar();
  gameData().user.coin.money = 100000;
  const auto grant = [&] {  // the server's grant of the draw on screen, as predicted
    trans::PRAltarLottery r;
    r.reward_list = cards().virRewardData->reward_list;
    r.id_list = cards().virRewardData->id_list;
    return r;
  };
  const auto refusal = [](std::uint32_t err) {
    trans::PRSystemErrCode e;
    e.err_no = err;
    return e;
  };

  // Never answered: its wait ends it for good, and the next draw ends by its own grant.
  cards().norQ(10, 100, 900);
  sched.tick(CardData::kDrawTimeout + 1);
  ASSERT_FALSE(cards().qLock);
  cards().norQ(10, 100, 900);
  ASSERT_TRUE(cards().qLock);
  link->deliver(grant());
  EXPECT_FALSE(cards().qLock);
  sched.tick(CardData::kDrawTimeout + 1);
  EXPECT_TRUE(cards().virRewardData);  // its result stays: nothing is withdrawn later

  // Let go by the window's closing, then refused: the refusal is that draw's, and the newer
  // draw on screen keeps its lock and its result until its own grant.
  cards().norQ(10, 100, 900);
  cards().releaseLock();
  cards().norQ(10, 100, 900);
  ASSERT_EQ(link->count("PQAltarLottery"), 4u);
  link->deliver(refusal(trans::err::kErrCoinLack));
  EXPECT_TRUE(cards().qLock);
  ASSERT_TRUE(cards().virRewardData);
  link->deliver(grant());
  EXPECT_FALSE(cards().qLock);
  EXPECT_TRUE(cards().virRewardData);
  // Let go, then its wait runs out while a newer draw waits: the newer one is left alone.
  cards().norQ(10, 100, 900);
  cards().releaseLock();
  sched.tick(CardData::kDrawTimeout / 2 + 1);
  cards().norQ(10, 100, 900);
  sched.tick(CardData::kDrawTimeout / 2);
  EXPECT_EQ(game::waitedRequests().count("altar"), 1u);
  EXPECT_TRUE(cards().qLock);
  ASSERT_TRUE(cards().virRewardData);
  link->deliver(grant());
  EXPECT_FALSE(cards().qLock);
  EXPECT_TRUE(cards().virRewardData);

  // Another request waiting from before the draw takes its own refusal, even under a key a
  // draw can be refused with; the draw's own refusal still ends the draw.
  game::WaitedRequests::Request other;
  other.feature = "totem";
  other.refusals = {"kErrCoinLack"};
  bool otherRefused = false;
  other.onRefused = [&](game::WaitedRequests::Id, const std::string&) { otherRefused = true; };
  game::waitedRequests().wait(std::move(other));
  cards().norQ(10, 100, 900);
  link->deliver(refusal(trans::err::kErrCoinLack));
  EXPECT_TRUE(otherRefused);
  EXPECT_TRUE(cards().qLock);
  EXPECT_TRUE(cards().virRewardData);
  link->deliver(refusal(trans::err::kErrCoinLack));
  EXPECT_FALSE(cards().qLock);
  EXPECT_FALSE(cards().virRewardData);
  EXPECT_EQ(game::waitedRequests().size(), 0u);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(CardDataTest, TypeAltarStopsAtItsLimit) {
  loginWithAltar();
  trans::PRAltarInfo r;
  r.info.t_type = 1;
  r.info.t_count = 3;
  r.info.type_seed_1 = 5;
  link->deliver(r);
  cards().typeQ();
  EXPECT_EQ(tips->errors, (std::vector<std::string>{"已达最大购买次数"}));
  EXPECT_FALSE(cards().Lottery(c::kAltarLotteryByType, 1, c::kAltarLotteryUseDefault));
  EXPECT_EQ(tips->errors.back(), "等级不符合");
  EXPECT_EQ(link->count("PQAltarLottery"), 0u);
}

TEST_F(CardDataTest, OfferPeriodsCycleThroughTheRows) {
  loginWithAltar();
  const std::int64_t start = gameData().getServerTime() - 8 * 86400;
  activity->times = game::soldier_ports::ActivityTimes{start, start + 100 * 86400};
  auto p = cards().getTypeTime();  // rows of 2, 3 and 2 days: day 8 is row 1 again
  ASSERT_TRUE(p);
  EXPECT_EQ(std::get<2>(*p), 1u);
  EXPECT_EQ(std::get<1>(*p), start + 7 * 86400);
  EXPECT_EQ(std::get<0>(*p), start + 9 * 86400);

  activity->times->end_time = start + 8 * 86400 + 10;  // the period ends with the activity
  EXPECT_EQ(std::get<0>(*cards().getTypeTime()), start + 8 * 86400 + 10);
  activity->times->end_time = gameData().getServerTime();
  EXPECT_FALSE(cards().getTypeTime());
}

TEST(CardDataClock, SecondsAsClockText) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {-5, "00:00"}, {59, "00:59"}, {303, "05:03"}, {3600, "01:00:00"}, {36000, "10:00:00"}};
  for (const auto& [s, text] : cases) EXPECT_EQ(CardData::secondToString(s), text) << s;
}

}  // namespace
