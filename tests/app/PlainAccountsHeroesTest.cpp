// The heroes', items' and small screens' plain requests, each sent as the player sends it
// through the composed client, end as their accounts say (PlainAccountsSweep).
#include <gtest/gtest.h>

#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "game/session/Session.h"
#include "game/vip/VipActivityData.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace {

namespace c = trans::consts;
using testing_support::PlainAccountsSweep;

struct PlainAccountsHeroesTest : PlainAccountsSweep {
  PlainAccountsHeroesTest() : PlainAccountsSweep("plain_accounts_heroes") {}
};

core::Value pair(std::int64_t first, std::int64_t second) { return core::Value::array({core::Value(first), core::Value(second)}); }

// One unit of the common bag's `guid` offered for sale.
void sell(std::int64_t guid) {
  core::command().run("item sell", {core::Value(std::int64_t{c::kBagFuncCommon}), core::Value::array({pair(guid, 1)})});
}

void heroCommand(const char* command, std::int64_t guid) {
  core::command().run(command, {pair(c::kSoldierTypeCommon, guid)});
}

TEST_F(PlainAccountsHeroesTest, EachEndsAsItsAccountSays) {
  sweep({
      {"PQSoldierLvUp", [](PlainAccountsSweep&) { heroCommand("soldier soldierLvUp", 4); }},
      {"PQSoldierStarUp", [](PlainAccountsSweep&) { heroCommand("soldier starup", 4); }},
      // One piece of scrap (it has a sale price) sold at a time.
      {"PQItemSell", [](PlainAccountsSweep&) { sell(9002); }},
      {"PQItemUse", [](PlainAccountsSweep& s) { s.run("item use", {c::kBagFuncCommon, 6, 1}); }},
      {"PQVipTimeLimitShopWeek", [](PlainAccountsSweep&) { core::command().run(game::VipActivityData::kGoodsList); }},
      // The VIP level allows two a day: one is bought, the refusals take none.
      {"PQStrengthBuy", [](PlainAccountsSweep&) { core::command().run("buy strength"); }},
      {"PQSign", [](PlainAccountsSweep&) { game::session().send_msg(trans::PQSign{}); }},
      {"PQTakeHaohuaReward", [](PlainAccountsSweep&) { game::session().send_msg(trans::PQTakeHaohuaReward{}); }},
      // Goes in silently: swept for its refusal, with an avatar other than the record's.
      {"PQTeamChangeAvatar", [](PlainAccountsSweep& s) { s.run("team avatar change", {2}); }},
  });
}

// The stand-in's own refusal, with no knob: a soul stone has no sale price.
TEST_F(PlainAccountsHeroesTest, AnItemWithNoSalePriceIsRefusedItsSale) {
  ASSERT_TRUE(login());
  const std::size_t net = netLines.size(), errs = errors.size();
  sell(4);
  ASSERT_TRUE(quiet());
  const auto lines = netSince(net);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "refused: player (kErrItemNoSell)"), lines.end())
      << ::testing::PrintToString(lines);
  EXPECT_FALSE(onTheLedger("PQItemSell"));
  EXPECT_EQ(errorsSince(errs), std::vector<std::string>{});
}

}  // namespace
