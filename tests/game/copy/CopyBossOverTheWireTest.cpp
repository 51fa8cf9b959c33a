// The copy bosses' sweeps, resets and records over the real connection against the
// stand-in game server's own answers: sweeps until the day's attempts run out, paid with
// tickets and then diamonds, the refusals, a paid reset and a sweep after it, and a boss's
// records cached for the run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/copy/CopyData.h"
#include "game/copy/SaoDangData.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "platform/net/MessageLink.h"
#include "standin/CopyBossAnswers.h"
#include "support/StandInGameServer.h"
#include "support/OverTheWire.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
namespace ET = core::EventType;
// The same id keys the record's round entry and goes into each command, so the server's count and
// the client's questions stay about one boss.
constexpr std::uint32_t kBoss = 101001;

// The record plays the server's side: answers are made from it and change it, while the client's
// own models are filled only from what arrives over the connection. The vectors collect what the
// client reports, so the test can wait on their sizes.
struct CopyBossOverTheWireTest : testing_support::OverTheWire {
  trans::SUserData record;
  standin::ResetPrices prices;
  std::vector<std::string> said;
  std::vector<std::size_t> resultLists;  // sweeps per ShowResultList
  std::vector<std::string> refusals;
  core::EventMgr::Handler onResults, onRefusal;

  CopyBossOverTheWireTest() : OverTheWire("copy-boss-wire", 0.05) {
    buildCore({GC_FIXTURES "/xls-copy"});
    loadFeatures({"player", "copy"});
    record.simple.name = "行者";
    record.simple.team_level = 30;
    record.simple.strength = 100;
    record.mopup.normal_round[kBoss] = 0;
    // Twelve tickets in two stacks and 30 diamonds; the first reset costs 20.
    record.item_map[1] = {trans::SUserItem{}, trans::SUserItem{}};
    // The stacks share item and bag but differ in guid and count, 5 and 7, so a sweep needing ten
    // has to draw on both.
    record.item_map[1][0].guid = 3501;
    record.item_map[1][0].item_id = standin::kSweepTicket;
    record.item_map[1][0].count = 5;
    record.item_map[1][0].bag_type = 1;
    // The copy carries item_id and bag_type over; just the guid and the count are then replaced.
    record.item_map[1][1] = record.item_map[1][0];
    record.item_map[1][1].guid = 3502;
    record.item_map[1][1].count = 7;
    // The whole test spends this to the last diamond: 30 - 8 for sweeps = 22, - 20 for the reset =
    // 2, - 2 for two more sweeps = 0.
    record.coin.gold = 30;
    prices.normal[0] = 20;
    // Copy boss requests are tried first; whatever that answerer does not take falls through to
    // the login answer, built from the same record.
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
      if (standin::answerCopyBoss(s, m, record, 1'700'000'000, [this](const std::string& l) { said.push_back(l); },
                                  prices))
        return;
      s.answerLogin(m, record);
    };
    onResults = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
      resultLists.push_back(v.size());
    });
    // One handler serves both refusal events, so the vector tells how many refusals came and not
    // which kind.
    onRefusal = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
      refusals.push_back("refused");
    });
    core::eventMgr().addListener(ET::ShowResultList, onResults);
    core::eventMgr().addListener("kErrCopyMopupTimesNotEnough", onRefusal);
    core::eventMgr().addListener("kErrCoinLack", onRefusal);
  }

  // The leading 1 is the same mopup type the checks pass to getLeftSaoTimes and getCurResetTimes.
  void sweep(std::int64_t count) {
    core::command().run("copy saodang", {std::int64_t{1}, std::int64_t{kBoss}, count});
  }
};

TEST_F(CopyBossOverTheWireTest, SweepsPaidWithTicketsThenDiamondsRefusalsAPaidResetAndRecords) {
  net::messageLink().connect("127.0.0.1", server.port());
  trans::PQSystemLogin login;
  login.role_id = 808;
  login.session = 9;
  net::messageLink().send(login, true);
  ASSERT_TRUE(until([] { return game::gameData().simple() != nullptr; }));

  // Both read the client's models and not the record, so they show that the answers were applied
  // on this side.
  auto tickets = [] { return game::ItemData::getItemCount(standin::kSweepTicket, 1); };
  auto diamonds = [] { return game::CoinData::getCoinByCate(trans::consts::kCoinGold); };
  // The three go out without waiting between them: 10 + 9 + 1 = 20 uses up the day's attempts, and
  // the order of the list sizes shows the answers came back in turn.
  sweep(10);
  sweep(9);
  sweep(1);
  ASSERT_TRUE(until([&] { return resultLists.size() == 3; }));
  EXPECT_EQ(resultLists, (std::vector<std::size_t>{10, 9, 1}));
  EXPECT_EQ(game::SaoDangData::getLeftSaoTimes(1, kBoss), 0);
  EXPECT_EQ(tickets(), 0) << "the twelve tickets went first";
  EXPECT_EQ(diamonds(), 22) << "then a diamond for each of the eight short";
  EXPECT_EQ(record.coin.gold, 22u);

  sweep(1);
  ASSERT_TRUE(until([&] { return refusals.size() == 1; })) << "no attempt left";
  EXPECT_EQ(resultLists.size(), 3u);

  // The wait is on the reset count, which starts at 0, so the checks after it read the state after
  // the answer.
  core::command().run("copy resetBoss", {std::int64_t{1}, std::int64_t{kBoss}});
  ASSERT_TRUE(until([] { return game::SaoDangData::getCurResetTimes(1, kBoss) == 1; }));
  EXPECT_EQ(game::SaoDangData::getLeftSaoTimes(1, kBoss), 20);
  EXPECT_EQ(diamonds(), 2) << "the reset's price";
  // No ticket is left, so two sweeps cost the last two diamonds and two of the twenty fresh
  // attempts.
  sweep(2);
  ASSERT_TRUE(until([&] { return resultLists.size() == 4; }));
  EXPECT_EQ(game::SaoDangData::getLeftSaoTimes(1, kBoss), 18);
  EXPECT_EQ(diamonds(), 0);
  sweep(1);
  ASSERT_TRUE(until([&] { return refusals.size() == 2; })) << "no ticket and no diamond";
  EXPECT_EQ(game::SaoDangData::getLeftSaoTimes(1, kBoss), 18) << "a refused sweep takes nothing";
  // This refusal is looked for in the lines the server side logs, not among the client's events.
  core::command().run("copy resetBoss", {std::int64_t{1}, std::int64_t{kBoss}});
  EXPECT_TRUE(until([&] { return !said.empty() && said.back().find("no reset left") != std::string::npos; }))
      << "VIP 0 has one reset a day";

  auto& model = game::copyData();
  core::command().run("copy load fightlog", {std::int64_t{kBoss}});
  // count() is asked before the entry is indexed, because indexing a missing key would create an
  // empty one.
  ASSERT_TRUE(until([&] { return model.bossRecordData.count(kBoss) != 0; }));
  EXPECT_EQ(model.bossRecordID, kBoss);
  EXPECT_EQ(model.bossRecordData[kBoss].size(), 2u);
}

}  // namespace
