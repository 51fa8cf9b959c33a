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

void heroCommand(const char* command, std::int64_t guid) {
  core::command().run(command, {pair(c::kSoldierTypeCommon, guid)});
}

TEST_F(PlainAccountsHeroesTest, EachEndsAsItsAccountSays) {
  sweep({
      {"PQSoldierLvUp", [](PlainAccountsSweep&) { heroCommand("soldier soldierLvUp", 4); }},
      {"PQSoldierStarUp", [](PlainAccountsSweep&) { heroCommand("soldier starup", 4); }},
      // One stone of the common bag sold at a time.
      {"PQItemSell",
       [](PlainAccountsSweep&) {
         core::command().run("item sell", {core::Value(std::int64_t{c::kBagFuncCommon}), core::Value::array({pair(4, 1)})});
       }},
      {"PQItemUse", [](PlainAccountsSweep& s) { s.run("item use", {c::kBagFuncCommon, 6, 1}); }},
      {"PQVipTimeLimitShopWeek", [](PlainAccountsSweep&) { core::command().run(game::VipActivityData::kGoodsList); }},
      {"PQSign", [](PlainAccountsSweep&) { game::session().send_msg(trans::PQSign{}); }},
      {"PQTakeHaohuaReward", [](PlainAccountsSweep&) { game::session().send_msg(trans::PQTakeHaohuaReward{}); }},
      // Goes in silently: swept for its refusal, with an avatar other than the record's.
      {"PQTeamChangeAvatar", [](PlainAccountsSweep& s) { s.run("team avatar change", {2}); }},
  });
}

}  // namespace
