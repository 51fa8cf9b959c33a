// The hero model's rules over the record and the rows: fight values, labels, the red-point
// predicates and the recruit list.
#include <gtest/gtest.h>

#include "SoldierFixture.h"

namespace {

using namespace soldier_test;
using game::SoldierData;
using game::gameData;

// Checks the hero rules without opening windows. The fight-value case works on a bare attribute
// block; the others take a record from account(), often filled with hero() and give(), pass it to
// login() and then question SoldierData, with rows from server:: as the static side. Several cases
// go on to edit gameData() in place, which works because the predicates read the logged-in record
// at each call. Such edits must come after login(), which takes the local record by value.
struct SoldierDataTest : SoldierFixture {};

// One more hp leaves 1025 as it is and three more give 1026, so hp adds a fraction that has to
// survive until the final rounding. A plain TEST is enough, since no rows and no login are
// involved.
TEST(SoldierFightValue, RoundsDownOnceAtTheEnd) {
  trans::SFightExtAble a;
  a.physical_ack = 100;
  a.magic_ack = 80;
  a.physical_def = 30;
  a.magic_def = 20;
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {{1000, 1025}, {1001, 1025}, {1003, 1026}};
  for (const auto& [hp, value] : cases) {
    a.hp = hp;
    EXPECT_EQ(SoldierData::getAbleFightValue(a), value) << hp;
  }
  // One point above the physical 100 lifts the value from 1025 to 1030; at 80 the magic attack was
  // the smaller one and did not count.
  a.magic_ack = 101;  // the larger attack counts
  a.hp = 1000;
  EXPECT_EQ(SoldierData::getAbleFightValue(a), 1030u);
}

TEST_F(SoldierDataTest, LookupsAndLabels) {
  auto u = account();
  u.soldier_map[1][5] = hero(5, 0);  // a record with hero id 0 is never found by id
  u.soldier_map[1][6] = hero(6, 201);
  login(u);
  // Id 0 has to miss although the roster holds a record carrying it; otherwise an unset id would
  // pass for an owned hero.
  EXPECT_EQ(SoldierData::getSoldierBySId(0), nullptr);
  EXPECT_TRUE(SoldierData::notHaveSoldier(0));
  EXPECT_EQ(SoldierData::getSoldierBySId(201)->guid, 6u);
  // A roster the record lacks is made once and kept.
  auto* made = &SoldierData::getTable(c::kSoldierTypeTombSelf);
  EXPECT_TRUE(made->empty());
  // Comparing addresses shows that the second call returns the stored roster and not another empty
  // one.
  EXPECT_EQ(&SoldierData::getTable(c::kSoldierTypeTombSelf), made);

  // The frame number is the quality less one, held at 0: quality 5 gives 4, while 1 and 0 both
  // give 0.
  const std::pair<std::uint32_t, const char*> frames[] = {
      {0, "qu_soldier_0.png"}, {1, "qu_soldier_0.png"}, {5, "qu_soldier_4.png"}};
  for (const auto& [q, name] : frames) EXPECT_EQ(SoldierData::getQualityFrameName(q), name);
  EXPECT_EQ(SoldierData::getQualityAndNum(2), (std::pair<int, std::string>{2, ""}));
  EXPECT_EQ(SoldierData::getQualityAndNum(3), (std::pair<int, std::string>{3, "+2"}));
  EXPECT_EQ(SoldierData::getQualityAndNum(9), (std::pair<int, std::string>{1, ""}));  // no row
  // The argument is a count of opened skills, not a quality. Count 3 is first reached at quality
  // 4, so that quality's colour name is expected; for 7 a name still comes back, but without a
  // colour.
  EXPECT_EQ(SoldierData::SoldierQualityOpenNeed(3).first, SoldierData::getSoldierQualityColor(4).first);
  EXPECT_EQ(SoldierData::SoldierQualityOpenNeed(7), (std::pair<std::string, std::optional<engine::Color3B>>{"橙色", std::nullopt}));
  EXPECT_EQ(SoldierData::getOccName(*server::findSoldier(201)), "猎人");
  EXPECT_EQ(SoldierData::getOccName(*server::findSoldier(204)), std::nullopt);
  EXPECT_EQ(SoldierData::getEquipTypeName(*server::findSoldier(204)), "锁甲");
  EXPECT_EQ(SoldierData::getArrLabel("hp"), "生　　命");
  EXPECT_EQ(SoldierData::getArrLabel("rage"), std::nullopt);
  EXPECT_EQ(SoldierData::getAvatarUrl(*server::findSoldier(202)), "image/icon/avatar/12.png");
  // An id missing from the list counts as level 1, so 8 gives 1 while 7 gives its stored 3.
  EXPECT_EQ(SoldierData::getLevel({{7, 3}}, 7), 3u);
  EXPECT_EQ(SoldierData::getLevel({{7, 3}}, 8), 1u);
}

TEST_F(SoldierDataTest, HeroOrderAndTheFightValueOfAHeroNotOwned) {
  auto u = account();
  u.soldier_map[1][1] = hero(1, 201, 5, 2);
  u.soldier_map[1][2] = hero(2, 202, 5, 3);
  u.soldier_map[1][3] = hero(3, 203, 5, 3);
  u.soldier_map[1][4] = hero(4, 204, 9, 1);
  login(u);
  std::vector<std::uint32_t> guids;
  for (const auto* h : SoldierData::getSortedSoldierList()) guids.push_back(h->guid);
  // All three keys sort downwards. Guid 4 leads on level 9 despite its single star, guids 3 and 2
  // pass guid 1 on stars, and 203 goes before 202 on the id.
  EXPECT_EQ(guids, (std::vector<std::uint32_t>{4, 3, 2, 1}));  // level, star, then id
  guids.clear();
  for (const auto* h : SoldierData::SoldiersByEquipType(2)) guids.push_back(h->guid);
  EXPECT_EQ(guids, (std::vector<std::uint32_t>{3, 2}));

  // Hero 201 at level 1, star 2 (grow 1.2), quality 1, base factors from its row.
  trans::SFightExtAble block;
  // The block is an optional out parameter. It receives the attributes behind the returned value,
  // so the parts and the total can be checked from one call.
  const std::uint32_t value = SoldierData::getNotRecruitFightValue(server::findSoldier(201).get(), &block);
  EXPECT_EQ(block.hp, 1250u);           // (1000 x 1.2 + 50) x 1
  EXPECT_EQ(block.physical_ack, 130u);  // (100 x 1.2 + 10) x 1
  EXPECT_EQ(block.critper, 150u);       // 300 x 0.5
  EXPECT_EQ(block.hitper, 10600u);      // 10500 + 500 x 0.2
  EXPECT_EQ(value, SoldierData::getAbleFightValue(block));
  EXPECT_EQ(SoldierData::getNotRecruitFightValue(server::findSoldier(202).get()), 0u);  // no base row
}

// Both ends of the range count: levels 3 and 20 light the point with exactly 100 water, while 2
// and 21 keep it off even with 9999. At level 3, 99 water is one short.
TEST_F(SoldierDataTest, LevelUpRedPointOnlyFromTeamLevelThreeToTwenty) {
  struct Case {
    std::uint16_t teamLevel;
    std::uint32_t water;
    bool red;
  } cases[] = {{2, 9999, false}, {3, 100, true}, {3, 99, false}, {20, 100, true}, {21, 9999, false}};
  login(account());
  for (const Case& k : cases) {
    // Level and water are changed in the live record, so one login serves all the cases.
    gameData().user.simple.team_level = k.teamLevel;
    gameData().user.coin.water = k.water;
    EXPECT_EQ(SoldierData::enLevelUp(1, server::findSoldierLv(1).get()), k.red) << k.teamLevel << " " << k.water;
  }
  EXPECT_FALSE(SoldierData::enLevelUp(1, nullptr));
}

TEST_F(SoldierDataTest, StarUpNeedsStonesAndMoneyBelowSixStars) {
  auto u = account();
  u.coin.money = 500;
  give(u, 5201, 60);
  login(u);
  auto row = server::findSoldier(201);
  EXPECT_TRUE(SoldierData::enableStarUp(5, row.get()));
  EXPECT_FALSE(SoldierData::enableStarUp(6, row.get()));
  EXPECT_FALSE(SoldierData::enableStarUp(4, row.get()));  // no star-4 row
  // One below the 500 that just passed, with stones and star unchanged, so money alone turns the
  // answer.
  gameData().user.coin.money = 499;
  EXPECT_FALSE(SoldierData::enableStarUp(5, row.get()));
}

TEST_F(SoldierDataTest, RecruitListAndTheRedPointOfAnEmptyRoster) {
  auto u = account();
  u.coin.money = 0;  // the second cost is the recruit action's, not the red point's
  give(u, 5202, 30);
  give(u, 5203, 30);
  login(u);
  EXPECT_TRUE(SoldierData::enRecruit(server::findSoldierRecruit(1).get()));
  EXPECT_TRUE(SoldierData::checkSoldierRedPoint());
  auto list = SoldierData::getRecruitList();
  ASSERT_EQ(list.size(), 2u);  // row 3's hero has no row
  EXPECT_EQ(list[0].id, 203u);  // equal stones and stars: the higher id
  EXPECT_EQ(list[1].id, 202u);
  // Heroes 202 and 203 share equipment type 2, so two recruits leave a single entry in the set.
  EXPECT_EQ(SoldierData::enRecruitMapByEquipType(), (std::set<std::uint32_t>{2}));
  EXPECT_FALSE(SoldierData::hasRecruit(1u));
  // With no hero owned there is nobody to step up or to wear a book, so the red point above came
  // from recruiting.
  EXPECT_FALSE(SoldierData::hasStepUp());
  EXPECT_FALSE(SoldierData::hasBookDress());

  // give() appends, so entries 0 and 1 are the stones of 202 and 203. Both must fall below 30,
  // because one recruitable hero is enough to keep the point lit.
  gameData().user.item_map[c::kBagFuncCommon][0].count = 29;
  gameData().user.item_map[c::kBagFuncCommon][1].count = 29;
  EXPECT_FALSE(SoldierData::checkSoldierRedPoint());
}

TEST_F(SoldierDataTest, QualityStepBooksAndFeedingAdvice) {
  auto u = account();
  auto priest = hero(1, 202, 10, 1, 2);
  priest.quality_xp = 100;  // full for step 2
  u.soldier_map[1][1] = priest;
  u.soldier_map[1][2] = hero(2, 203, 1, 1, 3);  // step 3: 200 needed
  u.soldier_map[1][3] = hero(3, 201, 1, 1, 4);  // step 4
  u.soldier_map[1][4] = hero(4, 204, 1, 1, 1);  // quality 1 never fed
  give(u, 6001, 1);
  give(u, 7002, 1);
  login(u);
  // Points into the live roster. It stays good through the rest of the test because only the item
  // bags are edited from here on.
  const auto* p = SoldierData::getSoldier(1);
  EXPECT_TRUE(SoldierData::enStepXp(p));
  EXPECT_TRUE(SoldierData::enBookDress(p));
  EXPECT_FALSE(SoldierData::enStepUp(p));  // wears no book yet
  EXPECT_EQ(SoldierData::checkSoldierBookDressLv(1), (std::pair<std::uint32_t, bool>{10, true}));
  EXPECT_TRUE(SoldierData::checkSoldiersBooks(6001));

  trans::SUserItem worn;
  worn.guid = 900;
  worn.item_id = 6001;
  worn.count = 1;
  worn.bag_type = c::kBagFuncSoldierEquipSkill;
  worn.soldier_guid = 1;
  // A worn book is an item in the skill-equipment bag whose soldier_guid names the hero. The loose
  // 6001 stays in the common bag, so the answers below change because of the worn copy.
  gameData().user.item_map[c::kBagFuncSoldierEquipSkill].push_back(worn);
  EXPECT_TRUE(SoldierData::enStepUp(p));
  EXPECT_FALSE(SoldierData::enBookDress(p));
  EXPECT_FALSE(SoldierData::checkSoldiersBooks(6001));

  // Feeding goes to the lowest quality among the heroes not full: step 3.
  EXPECT_TRUE(SoldierData::enEatStepItem(SoldierData::getSoldier(2)));
  // Quality 4 has to wait while the quality 3 hero still has room. The quality 1 hero is left out
  // altogether, and the priest is already full at 100.
  EXPECT_FALSE(SoldierData::enEatStepItem(SoldierData::getSoldier(3)));
  EXPECT_FALSE(SoldierData::enEatStepItem(SoldierData::getSoldier(4)));
  EXPECT_FALSE(SoldierData::enEatStepItem(p));
  // Hero 2 is still the lowest that can be fed, so this refusal comes from the empty bag.
  gameData().user.item_map[c::kBagFuncCommon].clear();
  EXPECT_FALSE(SoldierData::enEatStepItem(SoldierData::getSoldier(2)));
  campaign->pending = 1;  // an item waiting among the copy's rewards counts
  EXPECT_TRUE(SoldierData::enEatStepItem(SoldierData::getSoldier(2)));
}

}  // namespace
