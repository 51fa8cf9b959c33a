// The store: lazy loading, the cache and its clears, shared records, the whole-table view,
// failures of table files and the host's eager load.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoreTestRoot.h"
#include "core/Assert.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"

namespace {

using store_test::HostStoreRoot;
using store_test::kBroken;
using store_test::kFixtures;
using store_test::Line;
using store_test::logged;
using store_test::StoreRoot;

// Each load writes one line on the "json" channel, so that channel counts loads. Four calls by
// three routes (a lookup by key, OddLoadData and the whole-table view) must leave a single line,
// which shows they share one cached table.
TEST(StaticDataMgr, LoadsATableOnFirstUseAndOnlyOnce) {
  StoreRoot t;
  // Asking whether a table is cached takes the key without ".json" and does not load it; the load
  // comes with the lookup below.
  EXPECT_FALSE(t.store->isCached("xls/Odd"));
  ASSERT_NE(server::findOdd(101, 1), nullptr);
  EXPECT_TRUE(t.store->isCached("xls/Odd"));
  server::findOdd(102, 1);
  server::OddLoadData();
  server::GetDataList<server::OddTable>();
  EXPECT_EQ(t.on("json"), (std::vector<std::string>{logged("+++++++++++++++xls/Odd.json load")}));
  EXPECT_TRUE(t.on("error").empty());
}

TEST(StaticDataMgr, ALookupGivesTheSharedRecordWithDefaultsSetInPlace) {
  StoreRoot t;
  server::OddPtr a = server::findOdd(101, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->max_count, 0);  // cell "0"
  EXPECT_EQ(a->condition, 0);  // no cell
  EXPECT_EQ(a->description, "");
  EXPECT_EQ(a->effect, (server::Triple{0, 0, 0}));  // empty cell
  // The lookup hands out the stored record, not a copy, so a write through one pointer reaches
  // every later reader. The second lookup sets defaults again but must leave a field that already
  // has a value.
  a->name = "changed by a reader";
  server::OddPtr b = server::findOdd(101, 1);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->name, "changed by a reader");
}

TEST(StaticDataMgr, TheWholeTableShowsRowsAsLoadedUntilALookupFillsThem) {
  StoreRoot t;
  auto levels = server::GetDataList<server::LevelTable>();
  // Two dereferences: get gives a pointer to the map's shared pointer, which then leads to the
  // record. row1 therefore refers to the stored record itself and would show any later fill.
  const server::LevelRecord& row1 = **levels->get(1);
  // Zero, empty and missing number cells all leave the field absent.
  EXPECT_FALSE((*levels->get(0))->team_xp.has_value());
  EXPECT_FALSE((*levels->get(0))->vip_xp.has_value());
  EXPECT_FALSE((*levels->get(0))->soldier_lv.has_value());
  EXPECT_FALSE((*levels->get(2))->type_altar_cost_3.has_value());
  EXPECT_FALSE(row1.type_altar_cost_3.has_value());

  // A lookup fills only the record it returns. The absent triple of row 2 becomes 0,0,0, while
  // team_xp keeps the 300 it was loaded with.
  server::LevelPtr filled = server::findLevel(2);
  EXPECT_EQ(filled->type_altar_cost_3, (server::Triple{0, 0, 0}));
  EXPECT_EQ(filled->team_xp, 300);
  // The map holds the same record: now filled there too; the other rows are untouched.
  EXPECT_TRUE((*levels->get(2))->type_altar_cost_3.has_value());
  // Row 0 was never looked up, so its zero team_xp is still absent. Code that walks the whole
  // table has to handle absent fields itself.
  EXPECT_EQ((*levels->get(0))->team_xp, std::nullopt);
  EXPECT_FALSE(row1.type_altar_cost_3.has_value());
}

TEST(StaticDataMgr, TwoLevelLookups) {
  StoreRoot t;
  // A miss at either level gives null, so callers need one check and not one for each key.
  EXPECT_EQ(server::findOdd(999, 1), nullptr);  // no rows for the id
  EXPECT_EQ(server::findOdd(101, 9), nullptr);  // a known id, an unknown level
  EXPECT_EQ(server::findOdd(300, 1), nullptr);  // its only row had a bad level
  EXPECT_EQ(server::findOdd(200, 1)->name, "Second");
  EXPECT_EQ(server::findOdd(0, 3)->name, "Empty key");
  EXPECT_EQ(server::findOdd(102, 2)->name, "Burn II");

  auto odds = server::GetDataList<server::OddTable>();
  std::vector<double> ids;
  for (const auto& [id, levels] : *odds) ids.push_back(id);
  // Ids come in ascending order. 300 is not among them: a row refused for its level leaves no
  // empty inner map behind for its id.
  EXPECT_EQ(ids, (std::vector<double>{0, 101, 102, 200}));
  const auto& burn = *odds->get(102);
  ASSERT_EQ(burn.size(), 2u);
  EXPECT_EQ(burn.at(0).first, 1);  // inner map in key order, whatever the file order
  EXPECT_EQ(burn.at(1).first, 2);
}

TEST(StaticDataMgr, RecordsOutliveADropAndAReloadBuildsNewOnes) {
  StoreRoot t;
  server::OddPtr odd = server::findOdd(101, 1);
  server::EffectPtr effect = server::findEffect(1);
  server::ItemPtr item = server::findItem(1001);
  ASSERT_TRUE(odd && effect && item);

  // The fight scene keeps its six tables and drops the rest.
  server::ClearDataExceptList(
      {"xls/Skill", "xls/Soldier", "xls/Monster", "xls/Totem", "xls/Odd", "xls/Item"});
  // The list of tables to keep does not load anything: four of its six names were never used and
  // stay uncached. Effect is dropped, and the remaining keys come in name order although Odd was
  // loaded before Item.
  EXPECT_EQ(t.store->cachedKeys(), (std::vector<std::string>{"xls/Item", "xls/Odd"}));
  EXPECT_EQ(effect->desc, "HP");  // still usable after the drop
  server::EffectPtr again = server::findEffect(1);
  // The old record is still held here, so the new one cannot be given the same address. That makes
  // comparing the pointers a dependable sign of a reload.
  EXPECT_NE(again, effect);
  EXPECT_EQ(again->desc, "HP");
  // Odd was on the list to keep, so the lookup returns the same record and writes no load line.
  // The last "json" line is therefore still the one for Effect.
  EXPECT_EQ(server::findOdd(101, 1), odd);
  EXPECT_EQ(t.on("json").back(), logged("+++++++++++++++xls/Effect.json load"));

  // A key that is not cached is passed over without stopping the clear.
  server::ClearDataInList({"xls/Odd", "xls/NotCached"});
  EXPECT_FALSE(t.store->isCached("xls/Odd"));
  EXPECT_TRUE(t.store->isCached("xls/Item"));
  server::OddPtr reloaded = server::findOdd(101, 1);
  EXPECT_NE(reloaded, odd);
  EXPECT_EQ(odd->name, "Break");
  // Item went through both clears, so its record is still the first one.
  EXPECT_EQ(server::findItem(1001), item);
}

TEST(StaticDataMgr, TablesByName) {
  StoreRoot t;
  auto ui = server::GetDataList("UI");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->name(), "UI");
  EXPECT_EQ(ui->cacheKey(), "xls/UI");
  EXPECT_EQ(ui->size(), 2u);
  // The typed view is the same cached map.
  EXPECT_EQ(server::GetDataList<server::UITable>()->size(), 2u);
  EXPECT_EQ(server::GetDataList("UI"), ui);

  // InitDataList stops at the first gap of its list.
  server::InitDataList({"Odd", "", "Skill"});
  EXPECT_TRUE(t.store->isCached("xls/Odd"));
  EXPECT_FALSE(t.store->isCached("xls/Skill"));
  server::InitDataList(std::vector<std::string>{"Skill", "Monster"});
  // Monster comes last in the list, so finding it cached shows that the whole list was worked
  // through.
  EXPECT_TRUE(t.store->isCached("xls/Monster"));

  // An unregistered name is a programming error and raises an assertion, unlike a registered table
  // whose file is missing, which loads as empty. Registering a table a second time raises one too.
  EXPECT_THROW(server::GetDataList("Nope"), core::AssertionFailure);
  EXPECT_THROW(t.store->add<server::OddTable>(), core::AssertionFailure);
}

TEST(StaticDataMgr, AMissingTableFileIsCachedEmptyAndLogsOnce) {
  StoreRoot t;
  EXPECT_EQ(server::findRoleConfig(1), nullptr);
  EXPECT_EQ(server::findRoleConfig(2), nullptr);
  EXPECT_EQ(server::GetDataList("RoleConfig")->size(), 0u);
  // Comparing all the lines in order shows that neither the second lookup nor the whole-table call
  // tried the file again. The load line follows the error, so it marks an attempt and not a
  // success.
  EXPECT_EQ(
      t.lines,
      (std::vector<Line>{
          {"error", logged("+++++roadDataFromJson function error+++++ fail to get data from "
                           "json: xls/RoleConfig.json is missing or empty")},
          {"json", logged("+++++++++++++++xls/RoleConfig.json load")},
      }));
}

TEST(StaticDataMgr, BrokenTableFiles) {
  StoreRoot t(kBroken);
  EXPECT_EQ(server::findNpc(1), nullptr);  // invalid JSON
  // The error for invalid JSON does not name the file; only the load line after it does.
  EXPECT_EQ(
      t.lines,
      (std::vector<Line>{
          {"error", logged("+++++roadDataFromJson function error+++++ fail to get data from json")},
          {"json", logged("+++++++++++++++xls/Npc.json load")},
      }));
  // Without this, the error line for Npc would also appear in the list compared below.
  t.lines.clear();

  // Rows that are not objects are left out with one line; the others load.
  server::RewardPtr reward = server::findReward(1);
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->coins, (server::TripleList{{4, 1001, 5}}));
  EXPECT_EQ(t.on("error"), (std::vector<std::string>{logged(
                               "xls/Reward.json: 2 rows that are not objects were left out")}));

  EXPECT_EQ(server::findMonsterTalk(1), nullptr);  // no Array member
  EXPECT_EQ(server::findBias(1), nullptr);         // empty file
  EXPECT_TRUE(t.store->isCached("xls/Bias"));
}

TEST(StaticDataMgr, TheHostLoadsEveryTableInNameOrder) {
  HostStoreRoot t(kFixtures + "/");
  server::LoadStaticData();
  const std::vector<std::string> names = t.store->tableNames();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  std::vector<std::string> expected;
  // The expected lines are built from the store's own names, so this checks one load for each
  // table and the same order as tableNames.
  for (const std::string& n : names)
    expected.push_back(logged("+++++++++++++++xls/" + n + ".json load"));
  EXPECT_EQ(t.on("json"), expected);
  EXPECT_EQ(t.store->cachedKeys().size(), names.size());

  // Every table of the two table files is registered, in character order.
  const std::vector<std::string> ours = {
      "Alternacts", "Avatar",        "BagCount",         "Bias",        "Effect",
      "Global",     "Item",          "ItemMerge",        "ItemOpen",    "ItemType",
      "Level",      "Monster",       "MonsterFightConf", "MonsterTalk", "Npc",
      "Odd",        "Open",          "Packet",           "Reward",      "RoleConfig",
      "Skill",      "TombMonsterLv", "TrialMonsterLv",   "UI",          "Var"};
  std::vector<std::string> seen;
  // Names outside the list are skipped, so tables registered elsewhere do not disturb the
  // comparison. The order is kept from names, which is why the list above has to stay sorted.
  for (const std::string& n : names) {
    if (std::find(ours.begin(), ours.end(), n) != ours.end()) seen.push_back(n);
  }
  EXPECT_EQ(seen, ours);
  // The host's tables answer like the client's.
  EXPECT_EQ(server::findUI("MainUI")->group, 2);
}

TEST(StaticDataMgr, WithoutTheHostsDirectoryTheEagerLoadDoesNothing) {
  StoreRoot t;
  server::LoadStaticData();
  EXPECT_TRUE(t.store->cachedKeys().empty());
  // Even a failed load writes lines, so an empty log shows that no file was tried.
  EXPECT_TRUE(t.lines.empty());
}

TEST(StaticDataMgr, FieldsByBuiltColumnName) {
  StoreRoot t;
  server::LevelPtr level = server::findLevel(2);
  // The column is found by its name at run time, but the member type is fixed by the caller. The
  // result points at the field inside the record, or is null.
  auto* cost =
      server::columnField<server::LevelTable, server::TripleCell>(*level, "type_altar_cost_2");
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(*cost, (server::Triple{4, 1001, 1}));
  // The name exists but holds a triple, so asking for a number gives null instead of a wrongly
  // typed pointer. The extra parentheses keep the macro from splitting its arguments at the comma
  // between the template arguments.
  EXPECT_EQ((server::columnField<server::LevelTable, server::Number>(*level, "type_altar_cost_2")),
            nullptr);
  EXPECT_EQ(
      (server::columnField<server::LevelTable, server::TripleCell>(*level, "type_altar_cost_9")),
      nullptr);
  EXPECT_EQ((*server::columnField<server::LevelTable, server::Number>(*level, "glyph_lv")), 2);
}

}  // namespace
