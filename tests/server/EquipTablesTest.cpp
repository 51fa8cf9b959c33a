// Equipment, line-up and crafting tables on small fixtures: every layout against a fully
// filled row, two-level keys, the whole-table views that readers walk, the slot of key 0 and
// the next level of a crafting profession.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "LayoutCheck.h"
#include "StoreTestRoot.h"
#include "core/Value.h"
#include "server/JsonLoad.h"
#include "server/tables/EquipTables.h"

namespace {

using server::Pair;
using server::Triple;
using store_test::StoreRoot;
using store_test::expectLastRowFillsEveryColumn;

const std::string kEquipFixtures = GC_FIXTURES "/xls-hero-equip";

// The same layout check as for the hero tables (each test file keeps its own copy).
TEST(EquipTables, EveryColumnOfTheLayoutIsRead) {
  StoreRoot t(kEquipFixtures);
  expectLastRowFillsEveryColumn<server::EquipQualityTable>();
  expectLastRowFillsEveryColumn<server::EquipSuitTable>();
  expectLastRowFillsEveryColumn<server::FixedEquipTable>();
  expectLastRowFillsEveryColumn<server::IntensifyTable>();
  expectLastRowFillsEveryColumn<server::StoneMergeTable>();
  expectLastRowFillsEveryColumn<server::FightpowerTable>();
  expectLastRowFillsEveryColumn<server::FormationCopyTable>();
  expectLastRowFillsEveryColumn<server::FormationIndexTable>();
  expectLastRowFillsEveryColumn<server::PaperCreateTable>();
  expectLastRowFillsEveryColumn<server::PaperSkillTable>();
  EXPECT_TRUE(t.on("error").empty());
}

TEST(EquipTables, RegisteredByNameForTheWholeTableViewAndTheHostLoad) {
  StoreRoot t(kEquipFixtures);
  for (std::string_view name :
       {"EquipQuality", "EquipSuit", "Fightpower", "FixedEquip", "FormationCopy", "FormationIndex",
        "Intensify", "PaperCreate", "PaperSkill", "StoneMerge"}) {
    SCOPED_TRACE(std::string(name));
    ASSERT_NE(t.store->table(name), nullptr);
    EXPECT_GT(server::GetDataList(name)->size(), 0u);
    EXPECT_TRUE(t.store->isCached("xls/" + std::string(name)));
  }
}

TEST(EquipTables, FormationSlotsFromKeyZero) {
  StoreRoot t(kEquipFixtures);
  auto slots = server::GetDataList<server::FormationIndexTable>();
  std::vector<double> keys;
  for (const auto& [index, row] : *slots) keys.push_back(index);
  EXPECT_EQ(keys, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Cells "0", "" and none all leave the level absent in the view: open from the start.
  EXPECT_FALSE((*slots->get(0))->level.has_value());
  EXPECT_FALSE((*slots->get(1))->level.has_value());
  EXPECT_FALSE((*slots->get(4))->level.has_value());
  EXPECT_EQ((*slots->get(3))->level, 12);

  server::FormationIndexPtr first = server::findFormationIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->index, 0);
  EXPECT_EQ(first->level, 0);
  EXPECT_EQ(server::findFormationIndex(6)->level, 20);
  EXPECT_EQ(server::findFormationIndex(9), nullptr);

  server::FormationCopyPtr recommended = server::findFormationCopy(1011);
  ASSERT_NE(recommended, nullptr);
  EXPECT_EQ(recommended->add, (server::PairList{{101, 4}, {102, 1}}));
  EXPECT_EQ(recommended->totem, (server::PairList{{7, 3}}));  // "x" is unread
  EXPECT_EQ(server::findFormationCopy(1012), nullptr);
}

TEST(EquipTables, FightpowerCategoriesAreListsOfRows) {
  StoreRoot t(kEquipFixtures);
  auto power = server::GetDataList<server::FightpowerTable>();
  std::vector<double> categories;
  for (const auto& [f_type, rows] : *power) categories.push_back(f_type);
  EXPECT_EQ(categories, (std::vector<double>{1, 3, 4}));
  const auto& heroes = *power->get(1);
  ASSERT_EQ(heroes.size(), 3u);
  // Written 2, 1, 3 in the file; walked as a list from id 1.
  EXPECT_EQ(heroes.at(0).first, 1);
  EXPECT_EQ(heroes.at(0).second->tips, "Heroes");
  EXPECT_EQ(heroes.at(1).second->level, 20);
  EXPECT_EQ(heroes.at(2).second->s_type, 2);
  EXPECT_FALSE(heroes.at(1).second->open_type.has_value());

  server::FightpowerPtr equipment = server::findFightpower(3, 1);
  ASSERT_NE(equipment, nullptr);
  EXPECT_EQ(equipment->tips, "Equipment");
  EXPECT_EQ(equipment->open_desc, "");
  EXPECT_EQ(equipment->open_type, 5);
  EXPECT_EQ(equipment->open_term, 1015);
  EXPECT_EQ(server::findFightpower(3, 2)->s_tips, "");
  EXPECT_EQ(server::findFightpower(2, 1), nullptr);  // a category without rows
  EXPECT_EQ(server::findFightpower(1, 4), nullptr);
}

TEST(EquipTables, EquipmentBandsSuitsAndStrengthening) {
  StoreRoot t(kEquipFixtures);
  auto bands = server::GetDataList<server::EquipQualityTable>();
  std::vector<double> colours;
  for (const auto& [quality, row] : *bands) colours.push_back(quality);
  EXPECT_EQ(colours, (std::vector<double>{21, 22, 23, 900}));
  EXPECT_FALSE((*bands->get(21))->main_min.has_value());  // the cell "0"
  EXPECT_EQ((*bands->get(21))->main_max, 3000);
  EXPECT_EQ(server::findEquipQuality(22)->slave_attr_num, 0);

  // The suit bonus is the first entry even when a middle cell is empty.
  EXPECT_EQ(server::findEquipSuit(1)->odds, (server::PairList{{301, 1}, {302, 1}}));
  EXPECT_TRUE(server::findEquipSuit(3)->odds.empty());
  // Readers walk the suits in ascending id, where limit_level never falls.
  auto suits = server::GetDataList<server::EquipSuitTable>();
  std::vector<double> limits;
  for (std::size_t i = 0; i < 3; ++i) limits.push_back(suits->at(i).second->limit_level.value());
  EXPECT_EQ(limits, (std::vector<double>{10, 10, 20}));

  server::IntensifyPtr step = server::findIntensify(1, 1);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->cost, (Triple{1, 0, 120}));
  // "0%0" is a read pair and keeps its place; readers skip entries whose first is 0.
  EXPECT_EQ(step->attrs, (server::PairList{{2, 10}, {0, 0}, {3, 4}}));
  EXPECT_EQ(server::findIntensify(1, 0)->attrs, (server::PairList{{2, 0}}));
  EXPECT_TRUE(server::findIntensify(2, 0)->attrs.empty());
  EXPECT_EQ(server::findIntensify(1, 2), nullptr);
  EXPECT_EQ(server::findIntensify(3, 0), nullptr);

  server::StoneMergePtr gem = server::findStoneMerge(50002);
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->material, (Triple{4, 50001, 3}));
  EXPECT_EQ(gem->success_rate, 8000);
  EXPECT_EQ(gem->extra_material, (Triple{4, 60001, 1}));
  EXPECT_EQ(gem->lost_waste, 0);

  EXPECT_EQ(server::findFixedEquip(1, 21)->slave_factor, 500);
  EXPECT_EQ(server::findFixedEquip(1, 22)->slave_factor, 0);
  EXPECT_EQ(server::findFixedEquip(1, 23), nullptr);
  EXPECT_EQ(server::findFixedEquip(21, 1), nullptr);
}

TEST(EquipTables, CraftingDrawingsAndProfessionLevels) {
  StoreRoot t(kEquipFixtures);
  auto drawings = server::GetDataList<server::PaperCreateTable>();
  std::vector<double> items;
  for (const auto& [item_id, row] : *drawings) items.push_back(item_id);
  EXPECT_EQ(items, (std::vector<double>{70001, 70002, 70003, 90000}));
  EXPECT_FALSE((*drawings->get(70001))->skill_type.has_value());  // every profession
  EXPECT_EQ(server::findPaperCreate(70002)->paper_skill_level_limit, 3);
  EXPECT_EQ(server::findPaperCreate(70001)->skill_type, 0);

  EXPECT_EQ(server::findPaperSkill(2)->create_cost_reduce, 500);
  EXPECT_EQ(server::findPaperSkill(2)->level_up_star, 0);
  struct Case {
    double id;
    double next;  // -1: no next level
  };
  for (const Case& c : {Case{1, 2}, Case{2, -1},  // id 3 has no row
                        Case{100, -1},            // 101 is the first leather level
                        Case{101, 102}, Case{102, -1}, Case{5, -1}}) {
    SCOPED_TRACE(c.id);
    server::PaperSkillPtr next = server::nextPaperSkill(c.id);
    if (c.next < 0) {
      EXPECT_EQ(next, nullptr);
    } else {
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->id, c.next);
      EXPECT_EQ(next, server::findPaperSkill(c.next));
    }
  }
}

}  // namespace
