// The heroes', items' and small screens' plain requests, each sent as the player sends it
// through the composed client, end as their accounts say (PlainAccountsSweep).
#include <gtest/gtest.h>

#include "DemoAccounts.h"
#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/session/Session.h"
#include "game/vip/VipActivityData.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"
#include "utils/Json.h"

namespace {

namespace c = trans::consts;
using testing_support::PlainAccountsSweep;

// The established account with a month card for good, whose day's diamonds are due, and
// the plate suit T1 whole (its boots worn too).
std::filesystem::path withCardAndSuit(const std::filesystem::path& dir) {
  const std::filesystem::path to = testing_support::copyDemoAccounts(dir);
  const auto file = to / "established-account.json";
  core::Value account = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  account["month_card_list"] = core::Value::array({core::Value::object(
      {{"price", core::Value(std::int64_t{25})}, {"deadline", core::Value(std::int64_t{0})}, {"reward", core::Value(std::int64_t{100})}})});
  account["item_map"]["4"].asArray().push_back(core::Value::object(
      {{"guid", core::Value(std::int64_t{120})}, {"item_id", core::Value(std::int64_t{304016})},
       {"count", core::Value(std::int64_t{1})}, {"bag_type", core::Value(std::int64_t{4})},
       {"item_index", core::Value(std::int64_t{0})}, {"main_attr_factor", core::Value(std::int64_t{1000})},
       {"slave_attr_factor", core::Value(std::int64_t{1000})}}));
  core::FileUtils::writeFile(file, core::table2json(account));
  return to;
}

struct PlainAccountsHeroesTest : PlainAccountsSweep {
  PlainAccountsHeroesTest() : PlainAccountsSweep("plain_accounts_heroes", withCardAndSuit) {}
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
      // The first recruit row's hero from the soul stones held; once recruited, the refusals
      // still end it.
      {"PQSoldierRecruit", [](PlainAccountsSweep& s) { s.run("soldier recruit", {1}); }},
      // One experience potion of quality xp for hero 1.
      {"PQSoldierQualityAddXp",
       [](PlainAccountsSweep&) {
         core::command().run("soldier addxp",
                             {pair(c::kSoldierTypeCommon, 1),
                              core::Value::array({core::Value::array({core::Value(std::int64_t{c::kCoinItem}),
                                                                      core::Value(std::int64_t{71001}),
                                                                      core::Value(std::int64_t{1})})})});
       }},
      // A book scroll from three pages, outside the book window.
      {"PQItemMerge", [](PlainAccountsSweep& s) { s.run("item merge", {102, 1}); }},
      {"PQAltarInfo", [](PlainAccountsSweep&) { core::command().run("altar info"); }},
      // One piece of scrap (it has a sale price) sold at a time.
      {"PQItemSell", [](PlainAccountsSweep&) { sell(9002); }},
      {"PQItemUse", [](PlainAccountsSweep& s) { s.run("item use", {c::kBagFuncCommon, 6, 1}); }},
      {"PQVipTimeLimitShopWeek", [](PlainAccountsSweep&) { core::command().run(game::VipActivityData::kGoodsList); }},
      // The VIP level allows two a day: one is bought, the refusals take none.
      {"PQStrengthBuy", [](PlainAccountsSweep&) { core::command().run("buy strength"); }},
      // The card for good's diamonds, once a day: the refusals take nothing.
      {"PQPayMonthReward", [](PlainAccountsSweep&) { core::command().run("month reward"); }},
      // VIP 2's pack of the week, bought once: the refusals take nothing.
      {"PQVipTimeLimitShopBuy", [](PlainAccountsSweep& s) { s.run(game::VipActivityData::kBuy, {2, 1}); }},
      // The whole plate suit T1 put in use.
      {"PQEquipSelectSuit", [](PlainAccountsSweep& s) { s.run("equip selectSuit", {c::kEquipPlate, 1}); }},
      // The plate helm strengthened one step with the stones held.
      {"PQEquipIntensify", [](PlainAccountsSweep& s) { s.run("equip intensify", {1, c::kEquipPlate, 1}); }},
      // The helm's first gem upgraded with two more of the bag, then taken out.
      {"PQEquipStoneMergeAndInsert",
       [](PlainAccountsSweep& s) { s.run("equip stone insert", {c::kEquipPlate, 1, 1, 62012, 0}); }},
      {"PQEquipStone", [](PlainAccountsSweep& s) { s.run("equip stone", {c::kObjectDel, c::kEquipPlate, 1, 1, 0}); }},
      // The waiting plate helm put on.
      {"PQEquipReplace", [](PlainAccountsSweep& s) { s.run("equip replace", {1, 106}); }},
      {"PQSign", [](PlainAccountsSweep&) { game::session().send_msg(trans::PQSign{}); }},
      {"PQTakeSignSumReward", [](PlainAccountsSweep&) { game::session().send_msg(trans::PQTakeSignSumReward{1}); }},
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
