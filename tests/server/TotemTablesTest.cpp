// Totem and temple tables on small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestRoot.h"
#include "server/tables/TotemTables.h"

namespace {

using server::Pair;
using server::PairList;
using server::Triple;
using server::TripleList;
using store_test::StoreRoot;

const std::string kData = GC_FIXTURES "/xls-totem-task-arena";

TEST(TotemTables, EveryTableRegisteredUnderItsFile) {
  StoreRoot t(kData);
  for (const char* name : {"Totem", "TotemAttr", "TotemExt", "TotemGlyph", "TotemGlyphHide",
                           "TempleGlyph", "TempleGlyphAttr", "TempleGroup", "TempleGroupLevelUp",
                           "TempleHole", "TempleScoreReward", "TempleSuitAttr"}) {
    const server::StaticDataMgr::TableEntry* entry = t.store->table(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->file, "xls/" + std::string(name) + ".json");
  }
  // The opening preload and the fight scene reach these two by name.
  EXPECT_EQ(server::GetDataList("TotemAttr")->cacheKey(), "xls/TotemAttr");
  EXPECT_EQ(server::GetDataList("Totem")->size(), 3u);
}

TEST(TotemTables, TotemRowListsCloseUpAndTextsDefault) {
  StoreRoot t(kData);
  server::TotemPtr stone = server::findTotem(80101);
  ASSERT_NE(stone, nullptr);
  // activate_conds1 is empty: the totem condition of the second cell comes first.
  EXPECT_EQ(stone->activate_conds, (TripleList{{13, 80102, 3}}));
  EXPECT_EQ(stone->get_attr, (PairList{{1, 300}, {4, 50}}));
  EXPECT_EQ(stone->ready_animation, "TT-glow%2");
  EXPECT_EQ(stone->passive_act, "jineng%1");
  EXPECT_EQ(stone->init_attr_lv, 0);
  EXPECT_EQ(stone->ready, "");

  server::TotemPtr ember = server::findTotem(80102);
  EXPECT_EQ(ember->activate_conds, (TripleList{{20, 0, 15}}));
  EXPECT_EQ(ember->passive_act, "");  // plays nothing
  EXPECT_EQ(ember->quality, 0);
  EXPECT_EQ(server::findTotem(80103), nullptr);
  EXPECT_EQ(server::findTotem(80101), stone);  // the shared record

  // The totem catalogue walks the rows in id order and keeps those from 80100 up.
  std::vector<double> catalogue;
  for (const auto& [id, row] : *server::GetDataList<server::TotemTable>()) {
    if (id >= 80100) catalogue.push_back(id);
  }
  EXPECT_EQ(catalogue, (std::vector<double>{80101, 80102}));
}

TEST(TotemTables, TotemAttrByTotemAndLevel) {
  StoreRoot t(kData);
  server::TotemAttrPtr base = server::findTotemAttr(80101, 0);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->speed, (Pair{501, 1}));
  EXPECT_EQ(base->formation_add_attr, (Pair{502, 1}));
  EXPECT_EQ(base->wake, (Pair{0, 0}));
  EXPECT_EQ(base->formation_add_position, "");
  EXPECT_EQ(base->train_cost, (TripleList{{1, 0, 500}, {4, 3001, 2}}));
  EXPECT_TRUE(base->accelerate_cost.empty());

  // Mode 2 and the totem's own lane stay as written for the line-up reader.
  EXPECT_EQ(server::findTotemAttr(80101, 1)->formation_add_position, "2%3");
  // The star-up charge of star 1 is the row of level 5.
  server::TotemAttrPtr charge = server::findTotemAttr(80101, 1 * server::kTotemAttrLevelsPerStar);
  ASSERT_NE(charge, nullptr);
  EXPECT_EQ(charge->accelerate_cost, (TripleList{{3, 0, 20}}));
  EXPECT_EQ(charge->acc_count, 10);

  // A totem without a level-0 row has no line-up bonus to recognise.
  EXPECT_EQ(server::findTotemAttr(80102, 0), nullptr);
  EXPECT_NE(server::findTotemAttr(80102, 1), nullptr);
  EXPECT_EQ(server::findTotemAttr(80109, 1), nullptr);
  EXPECT_EQ(server::findTotemAttr(80101, 2), nullptr);

  server::TotemExtPtr preset = server::findTotemExt(1);
  ASSERT_NE(preset, nullptr);
  EXPECT_EQ(preset->totem_id, 80101);
  EXPECT_EQ(preset->wake_lv, 11);
  EXPECT_EQ(preset->formation_lv, 12);
  EXPECT_EQ(preset->speed_lv, 0);
}

TEST(TotemTables, TempleLevelsEndAtTheLastRow) {
  StoreRoot t(kData);
  server::TempleGlyphAttrPtr second = server::findTempleGlyphAttr(7001, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->exp, 120);
  EXPECT_EQ(second->attrs, (PairList{{1, 150}, {5, 30}}));
  EXPECT_EQ(server::findTempleGlyphAttr(7001, 1)->exp, 0);
  EXPECT_EQ(server::findTempleGlyphAttr(7001, 3), nullptr);  // highest level reached
  EXPECT_EQ(server::findTempleGlyphAttr(7002, 1), nullptr);

  server::TempleGroupLevelUpPtr top = server::findTempleGroupLevelUp(3, 5);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->star, 30);
  EXPECT_EQ(top->score, 0);
  EXPECT_EQ(server::findTempleGroupLevelUp(3, 6), nullptr);

  // The members list closes up over the empty third cell; its length is the group size.
  server::TempleGroupPtr group = server::findTempleGroup(3);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->members, (PairList{{5, 10021}, {13, 80101}, {5, 10045}}));
  EXPECT_EQ(group->get_rewards, (TripleList{{3, 0, 50}}));
  EXPECT_EQ(server::findTempleGroup(4)->init_lv, 0);
}

TEST(TotemTables, TempleThresholdTablesInIdOrderWithoutDefaults) {
  StoreRoot t(kData);
  // The holes stand in the file as 3, 1, 2; the reader of the next hole walks them by id.
  auto holes = server::GetDataList<server::TempleHoleTable>();
  ASSERT_EQ(holes->size(), 3u);
  std::vector<double> ids;
  for (const auto& [id, row] : *holes) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<double>{1, 2, 3}));
  EXPECT_FALSE(holes->at(0).second->level.has_value());
  EXPECT_TRUE(holes->at(0).second->cost_item.empty());
  EXPECT_EQ(holes->at(1).second->cost_item, (TripleList{{4, 2101, 1}, {4, 2102, 1}}));

  // An empty or zero cond_exp leaves the field absent in the listed rows: attack rows.
  auto suits = server::GetDataList<server::TempleSuitAttrTable>();
  std::vector<double> attack;
  for (const auto& [id, row] : *suits) {
    if (!row->cond_exp) attack.push_back(id);
  }
  EXPECT_EQ(attack, (std::vector<double>{1, 2}));
  EXPECT_FALSE(suits->at(2).second->cond_quality.has_value());
  // A lookup fills the shared row, which the listing then shows filled.
  EXPECT_EQ(server::findTempleSuitAttr(1)->cond_exp, 0);
  EXPECT_EQ(suits->at(0).second->cond_exp, 0);
  EXPECT_EQ(suits->at(2).second->odds, (PairList{{602, 1}}));
}

}  // namespace
