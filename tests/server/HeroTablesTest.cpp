// Hero and altar tables on small fixtures: every layout against a fully filled row, lists
// that close up, two-level keys, the whole-table views that readers walk, and defaults.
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
#include "server/tables/HeroTables.h"

namespace {

using server::Pair;
using server::Triple;
using store_test::StoreRoot;
using store_test::expectLastRowFillsEveryColumn;

const std::string kHeroFixtures = GC_FIXTURES "/xls-hero-equip";

TEST(HeroTables, EveryColumnOfTheLayoutIsRead) {
  StoreRoot t(kHeroFixtures);
  expectLastRowFillsEveryColumn<server::SoldierTable>();
  expectLastRowFillsEveryColumn<server::SoldierBaseTable>();
  expectLastRowFillsEveryColumn<server::SoldierEquipTable>();
  expectLastRowFillsEveryColumn<server::SoldierExtTable>();
  expectLastRowFillsEveryColumn<server::SoldierLvTable>();
  expectLastRowFillsEveryColumn<server::SoldierQualityTable>();
  expectLastRowFillsEveryColumn<server::SoldierQualityOccuTable>();
  expectLastRowFillsEveryColumn<server::SoldierQualityXpTable>();
  expectLastRowFillsEveryColumn<server::SoldierRecruitTable>();
  expectLastRowFillsEveryColumn<server::SoldierStarTable>();
  expectLastRowFillsEveryColumn<server::AltarTable>();
  expectLastRowFillsEveryColumn<server::AltarTypeTable>();
  EXPECT_TRUE(t.on("error").empty());
}

TEST(HeroTables, RegisteredByNameForTheWholeTableViewAndTheHostLoad) {
  StoreRoot t(kHeroFixtures);
  for (std::string_view name : {"Altar", "AltarType", "Soldier", "SoldierBase", "SoldierEquip",
                                "SoldierExt", "SoldierLv", "SoldierQuality", "SoldierQualityOccu",
                                "SoldierQualityXp", "SoldierRecruit", "SoldierStar"}) {
    SCOPED_TRACE(std::string(name));
    ASSERT_NE(t.store->table(name), nullptr);
    EXPECT_GT(server::GetDataList(name)->size(), 0u);
    EXPECT_TRUE(t.store->isCached("xls/" + std::string(name)));
  }
}

TEST(HeroTables, SoldierRowListsCloseUpAndDefaultsFill) {
  StoreRoot t(kHeroFixtures);
  server::SoldierPtr ranger = server::findSoldier(101);
  ASSERT_NE(ranger, nullptr);
  // The empty second cell adds nothing: the third cell's name moves up.
  EXPECT_EQ(ranger->sounds, (server::TextList{"ranger_hey", "ranger_go"}));
  EXPECT_EQ(ranger->get_attr, (server::PairList{{1, 100}, {3, 50}}));
  ASSERT_EQ(ranger->skills.size(), 3u);
  EXPECT_EQ(ranger->skills[1], (Pair{1002, 1}));                    // the rage skill
  EXPECT_EQ(ranger->skills[2], (Pair{1003, 2}));                    // the totem-awakened skill
  EXPECT_EQ(ranger->odds, (server::PairList{{201, 0}, {202, 0}}));  // "bad" is unread
  EXPECT_EQ(ranger->star_cost, (Triple{4, 30101, 0}));
  EXPECT_EQ(ranger->exist_give, (Triple{4, 30101, 10}));
  EXPECT_EQ(ranger->formation, 0);  // no cell
  EXPECT_EQ(ranger->equip_type, 2);

  server::SoldierPtr priest = server::findSoldier(102);
  ASSERT_NE(priest, nullptr);
  EXPECT_EQ(priest->equip_type, 1);  // a JSON number cell
  EXPECT_EQ(priest->formation, 0);   // the cell "0"
  EXPECT_EQ(priest->animation_name, "");
  EXPECT_EQ(priest->exist_give, (Triple{0, 0, 0}));
  EXPECT_TRUE(priest->sounds.empty());
  EXPECT_EQ(server::findSoldier(103), nullptr);

  // SoldierBase is keyed by the hero id itself.
  server::SoldierBasePtr base = server::findSoldierBase(ranger->id);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->initial_rage, 500);
  EXPECT_EQ(base->hp, 12000);
  EXPECT_EQ(base->speed, 0);
  EXPECT_EQ(server::findSoldierBase(102)->initial_rage, 0);
}

TEST(HeroTables, AltarWholeTableShowsRowsAsLoaded) {
  StoreRoot t(kHeroFixtures);
  auto altar = server::GetDataList<server::AltarTable>();
  std::vector<double> ids;
  for (const auto& [id, row] : *altar) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<double>{1, 2, 3, 900}));  // the draw walks them in id order

  const server::AltarRecord& rare = **altar->get(1);
  const server::AltarRecord& plain = **altar->get(2);
  EXPECT_EQ(rare.is_rare, 1);
  EXPECT_EQ(rare.is_ten, 1);
  EXPECT_FALSE(plain.is_rare.has_value());  // the cell "0"
  EXPECT_FALSE(plain.is_ten.has_value());   // no cell
  EXPECT_FALSE((*altar->get(3))->extra_reward.has_value());
  EXPECT_EQ((*altar->get(3))->equip_type, 2);

  server::AltarPtr found = server::findAltar(2);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->is_rare, 0);
  EXPECT_EQ(found->reward, (Triple{5, 102, 1}));
  EXPECT_EQ(found->extra_reward, (Triple{1, 0, 100}));
  // The lookup filled the shared record, which the view holds too; other rows stay as loaded.
  EXPECT_EQ(plain.is_ten, 0);
  EXPECT_FALSE((*altar->get(3))->extra_reward.has_value());
  EXPECT_EQ(server::findAltar(4), nullptr);
}

TEST(HeroTables, AltarTypeIsAListOfRowsFromOne) {
  StoreRoot t(kHeroFixtures);
  EXPECT_EQ(server::GetDataList("AltarType")->size(), 4u);
  auto rotation = server::GetDataList<server::AltarTypeTable>();
  ASSERT_EQ(rotation->size(), 4u);
  // Written 2, 1, 3, 4 in the file: position 2 of the list is the row with id 2.
  for (std::size_t position = 0; position < 4; ++position) {
    EXPECT_EQ(rotation->at(position).first, static_cast<double>(position + 1));
    EXPECT_EQ(rotation->at(position).second->t_type, static_cast<double>(position + 1));
  }
  EXPECT_EQ(rotation->at(1).second->limit, 50);
  EXPECT_EQ(server::findAltarType(3)->day, 2);
  EXPECT_EQ(server::findAltarType(5), nullptr);
}

TEST(HeroTables, TwoLevelTables) {
  StoreRoot t(kHeroFixtures);
  server::SoldierQualityOccuPtr book = server::findSoldierQualityOccu(2, 4);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->cost, (Triple{4, 40004, 1}));
  EXPECT_EQ(book->limit_lv, 20);
  EXPECT_EQ(server::findSoldierQualityOccu(2, 5)->limit_lv, 0);
  EXPECT_EQ(server::findSoldierQualityOccu(3, 4)->cost, (Triple{4, 40104, 1}));
  EXPECT_EQ(server::findSoldierQualityOccu(2, 6), nullptr);  // a known step, no such class
  EXPECT_EQ(server::findSoldierQualityOccu(4, 4), nullptr);  // a step without rows
  EXPECT_EQ(server::findSoldierQualityOccu(4, 2), nullptr);  // the keys are not interchangeable

  EXPECT_EQ(server::findSoldierEquip(101, 1)->effects, (server::PairList{{1, 20}, {2, 5}}));
  EXPECT_EQ(server::findSoldierEquip(101, 2)->effects, (server::PairList{{4, 8}}));
  EXPECT_TRUE(server::findSoldierEquip(102, 1)->effects.empty());
  EXPECT_EQ(server::findSoldierEquip(102, 2), nullptr);
  auto equip = server::GetDataList<server::SoldierEquipTable>();
  EXPECT_EQ(equip->size(), 3u);  // heroes 101, 102, 900
  EXPECT_EQ(equip->get(101)->size(), 2u);
}

TEST(HeroTables, RecruitCostsComeFromTheUnderscoredCells) {
  StoreRoot t(kHeroFixtures);
  server::SoldierRecruitPtr first = server::findSoldierRecruit(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->soldier_id, 101);
  EXPECT_EQ(first->cost_, (server::TripleList{{4, 30101, 30}, {1, 0, 5000}}));
  // "cost1" is no cell of the list: only cost_2 is read, and it moves up.
  EXPECT_EQ(server::findSoldierRecruit(2)->cost_, (server::TripleList{{1, 0, 8000}}));
}

TEST(HeroTables, LevelStarAndQualityRows) {
  StoreRoot t(kHeroFixtures);
  // The step that opens the n-th passive skill: the first in ascending lv whose
  // skill_active equals n, as loaded (an absent field never matches).
  auto steps = server::GetDataList<server::SoldierQualityTable>();
  auto firstOpening = [&](double n) {
    for (const auto& [lv, row] : *steps) {
      if (row->skill_active == n) return lv;
    }
    return -1.0;
  };
  EXPECT_EQ(firstOpening(1), 1);
  EXPECT_EQ(firstOpening(2), 3);
  EXPECT_FALSE((*steps->get(2))->skill_active.has_value());

  server::SoldierQualityPtr three = server::findSoldierQuality(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->quality_effect, (Pair{2, 1}));
  EXPECT_EQ(server::findSoldierQuality(2)->costs,
            (server::TripleList{{4, 40001, 1}, {1, 0, 5000}}));
  EXPECT_EQ(server::findSoldierQuality(4)->xp, 0);  // the top step
  EXPECT_EQ(server::findSoldierQuality(5), nullptr);

  server::SoldierLvPtr lv1 = server::findSoldierLv(1);
  ASSERT_NE(lv1, nullptr);
  EXPECT_EQ(lv1->cost->val, 100);
  EXPECT_EQ(lv1->hitper, 10000);
  EXPECT_EQ(lv1->speed, 0);
  EXPECT_EQ(server::findSoldierLv(3), nullptr);

  EXPECT_EQ(server::findSoldierStar(1)->need_money, (Triple{1, 0, 1000}));
  EXPECT_EQ(server::findSoldierStar(6)->need_money, (Triple{0, 0, 0}));
  EXPECT_EQ(server::findSoldierStar(6)->cost, 0);

  std::vector<double> xp;
  for (double slot : {1, 2, 3, 4})
    xp.push_back(server::findSoldierQualityXp(slot)->quality_xp.value());
  EXPECT_EQ(xp, (std::vector<double>{10, 50, 200, 1000}));
  EXPECT_EQ(server::findSoldierQualityXp(2)->coin->objid, 41002);
  EXPECT_EQ(server::findSoldierQualityXp(2)->quality_lv, (Pair{0, 0}));

  server::SoldierExtPtr stand_in = server::findSoldierExt(1);
  ASSERT_NE(stand_in, nullptr);
  EXPECT_EQ(stand_in->soldier_id, 101);
  EXPECT_EQ(stand_in->quality, 7);
  EXPECT_EQ(stand_in->star, 4);
  EXPECT_EQ(stand_in->hp, 0);
  EXPECT_TRUE(stand_in->skills.empty());
}

}  // namespace
