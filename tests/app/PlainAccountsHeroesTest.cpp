// The heroes', items' and small screens' plain requests, each sent as the player sends it
// through the composed client, end as their accounts say (PlainAccountsSweep).
#include <gtest/gtest.h>

#include "DemoAccounts.h"
#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/player/ItemData.h"
#include "game/session/Session.h"
#include "game/soldier/SoldierData.h"
#include "game/vip/VipActivityData.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"
#include "utils/Json.h"

namespace {

namespace c = trans::consts;
using testing_support::PlainAccountsSweep;

core::Value item(std::int64_t guid, std::int64_t id, std::int64_t bag, std::int64_t soldier = 0) {
  return core::Value::object({{"guid", core::Value(guid)}, {"item_id", core::Value(id)}, {"count", core::Value(std::int64_t{1})},
                              {"bag_type", core::Value(bag)}, {"soldier_guid", core::Value(soldier)}});
}

// The established account with a month card for good, whose day's diamonds are due, and
// the plate suit T1 whole (its boots worn too); hero 3 ready for its quality step (its xp
// full, its book worn), a sold scrap in the redeem bag and a spare plate chest piece in the
// common bag.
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
  account["soldier_map"]["1"]["3"]["quality_xp"] = core::Value(std::int64_t{100});
  account["item_map"]["5"] = core::Value::array({item(121, 70104, c::kBagFuncSoldierEquipSkill, 3)});
  account["item_map"]["3"] = core::Value::array({item(122, 75001, c::kBagFuncRedeem)});
  account["item_map"]["1"].asArray().push_back(item(123, 304012, c::kBagFuncCommon));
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

// The hero the add row brings and the delete row takes away again.
constexpr std::int64_t kAddedHero = 10106;
const trans::SUserSoldier* added() { return game::SoldierData::getSoldierBySId(kAddedHero); }
void addHero() { core::command().run("soldier add", {core::Value(kAddedHero)}); }
void deleteHero() {
  if (const auto* hero = added())
    core::command().run("soldier del", {core::Value(std::int64_t{c::kSoldierTypeCommon}), pair(c::kSoldierTypeCommon, hero->guid)});
}

// The first entry of the common bag holding the item, 0 when none.
std::int64_t guidOf(std::uint32_t itemId) {
  for (const auto& entry : game::ItemData::getTable(c::kBagFuncCommon))
    if (entry.item_id == itemId) return entry.guid;
  return 0;
}
// The first worn plate piece (armour type 4) that the hero has not yet, 0 when none.
std::int64_t plateNotHeldBy(std::uint32_t hero) {
  for (const auto& entry : game::ItemData::getTable(c::kBagFuncSoldierEquip))
    if (entry.item_id / 1000 == 304 && entry.soldier_guid != hero) return entry.guid;
  return 0;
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
      // Hero 3's xp is full and its book worn: one quality up (the book is used).
      {"PQSoldierQualityUp", [](PlainAccountsSweep&) { heroCommand("soldier qualityup", 3); }},
      // Hero 1 (level 10) puts on the level-10 book of the common bag.
      {"PQItemEquipSkill", [](PlainAccountsSweep& s) { s.run("item equipskill", {c::kBagFuncCommon, 5, 1}); }},
      // Another player's card, from its profile.
      {"PQUserSimple", [](PlainAccountsSweep& s) { s.run("user simple", {5151}); }},
      // Hero 1's first skill up its one point, the points freed before each send.
      {"PQSoldierSkillLvUp",
       [](PlainAccountsSweep&) { core::command().run("soldier skillUp", {pair(c::kSoldierTypeCommon, 1), core::Value(std::int64_t{1001})}); },
       [](PlainAccountsSweep&) { heroCommand("soldier skillReset", 1); }},
      {"PQSoldierSkillReset", [](PlainAccountsSweep&) { heroCommand("soldier skillReset", 1); }},
      {"PQSoldierEquipExt", [](PlainAccountsSweep&) { heroCommand("soldier equipext", 1); }},
      // The commands no screen runs. A hero added, then deleted; each row undoes the other
      // before it is sent.
      {"PQSoldierAdd", [](PlainAccountsSweep&) { addHero(); }, [](PlainAccountsSweep&) { deleteHero(); }},
      {"PQSoldierDel", [](PlainAccountsSweep&) { deleteHero(); },
       [](PlainAccountsSweep&) {
         if (!added()) addHero();
       }},
      // Hero 2 kept at its own index.
      {"PQSoldierMove",
       [](PlainAccountsSweep&) { core::command().run("soldier move", {pair(c::kSoldierTypeCommon, 2), pair(c::kSoldierTypeCommon, 1)}); }},
      // A worn plate piece the plate hero does not have yet.
      {"PQSoldierEquip",
       [](PlainAccountsSweep&) {
         core::command().run("soldier equip",
                             {pair(c::kSoldierTypeCommon, 4), pair(c::kBagFuncSoldierEquip, plateNotHeldBy(4))});
       }},
      {"PQItemAdd", [](PlainAccountsSweep& s) { s.run("item add", {71001, 1}); }},
      // The sold scrap bought back.
      {"PQItemRedeem", [](PlainAccountsSweep& s) { s.run("item redeem", {122}); }},
      // A plate chest piece of the common bag worn; the one worn goes back, to be worn the
      // next time.
      {"PQItemEquip",
       [](PlainAccountsSweep&) { core::command().run("item Equip", {pair(c::kBagFuncCommon, guidOf(304012))}); }},
      // The bag's two slot-2 gems of level 1 made one of level 2, a sure step.
      {"PQEquipStoneMerge", [](PlainAccountsSweep& s) { s.run("equip stone merge", {62022, 0}); }},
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
