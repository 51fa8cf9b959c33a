// The auction house's batch commands send their lists (typed or in value form, capped) and
// the path; the batch replies are announced whole.
#include <gtest/gtest.h>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/market/MarketRequests.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;
namespace E = core::EventType;

// Registers the market feature before logging in, so its commands are there when a test runs them.
// Each test then drives the command table or delivers a reply by hand, and reads the outcome from
// the link's sent requests or from the event listeners.
struct MarketRequestsTest : player_test::PlayerFixture {
  MarketRequestsTest() {
    game::registerFeature(t.root, "market");
    loginWith(account());
  }
};

TEST_F(MarketRequestsTest, CommandsSendTheListsTheyAreGiven) {
  auto& cmd = core::command();
  cmd.run("auction match list", {core::Value::opaque(std::vector<trans::S3UInt32>{{4, 70001, 2}, {4, 70002, 1}})});
  auto match = link->last<trans::PQMarketBatchMatch>();
  ASSERT_TRUE(match);
  ASSERT_EQ(match->coins.size(), 2u);
  EXPECT_EQ(match->coins[1].objid, 70002u);

  // The same kind of list in value form: an array of converted structs instead of one opaque
  // vector, with the path given as a 64-bit integer value.
  core::Array asValues;
  trans::SMarketMatch lot;
  lot.cargo_id = 9;
  lot.coin = {4, 70001, 3};
  lot.percent = 120;
  asValues.push_back(trans::toValue(lot));
  cmd.run("auction buy list", {core::Value(asValues), core::Value(std::int64_t{c::kPathMarketAutoBuy})});
  auto buy = link->last<trans::PQMarketBatchBuy>();
  ASSERT_TRUE(buy);
  ASSERT_EQ(buy->cargos.size(), 1u);
  EXPECT_EQ(buy->cargos[0].cargo_id, 9u);
  EXPECT_EQ(buy->cargos[0].coin.val, 3u);
  EXPECT_EQ(buy->cargos[0].percent, 120);
  EXPECT_EQ(buy->path, c::kPathMarketAutoBuy);

  // Nothing given, or something else: an empty list still goes out.
  cmd.run("auction match list", {});
  EXPECT_TRUE(link->last<trans::PQMarketBatchMatch>()->coins.empty());
  EXPECT_TRUE(t.printedOn("error").empty());

  // Five entries over the cap: the request still goes out, cut to kListCap entries, and the cut
  // leaves a line on the error channel.
  std::vector<trans::S3UInt32> huge(game::MarketRequests::kListCap + 5, trans::S3UInt32{4, 1, 1});
  cmd.run("auction match list", {core::Value::opaque(huge)});
  EXPECT_EQ(link->last<trans::PQMarketBatchMatch>()->coins.size(), game::MarketRequests::kListCap);
  EXPECT_FALSE(t.printedOn("error").empty());
}

TEST_F(MarketRequestsTest, RepliesAreAnnouncedWhole) {
  std::vector<std::uint32_t> results;
  std::size_t lots = 0;
  core::EventMgr::EventList list{
      {E::MarketBatchMatch, core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
         if (const auto* r = v.opaqueAs<trans::PRMarketBatchMatch>()) {
           results.push_back(r->result);
           lots += r->cargos.size();
         }
       })},
      {E::MarketBatchBuy, core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
         // The added 100 marks a buy reply, so one vector shows both kind and order: the match
         // result 3 stays 3, and the default buy result 0 becomes 100.
         if (const auto* r = v.opaqueAs<trans::PRMarketBatchBuy>()) results.push_back(r->result + 100);
       })}};
  core::eventMgr().addList(list);
  trans::PRMarketBatchMatch m;
  m.result = 3;
  m.cargos.resize(2);
  link->deliver(m);
  trans::PRMarketBatchBuy b;
  link->deliver(b);
  EXPECT_EQ(results, (std::vector<std::uint32_t>{3, 100}));
  EXPECT_EQ(lots, 2u);
  // The handlers hold references to results and lots, so they must be off the event manager before
  // these locals go.
  core::eventMgr().removeList(list);
}

}  // namespace
