// The detail window's rules over the fixture rows: attribute rows with the equipment's
// share and the hit base, the six skill cells and their locks, the suit grid and level,
// the level and star checks, page buttons, typing steps and the skill a step opens.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "game/soldier/SoldierInfoRules.h"

namespace {

using namespace soldier_test;
namespace r = game::soldier_rules;

struct SoldierInfoRulesTest : SoldierFixture {};

TEST_F(SoldierInfoRulesTest, SheetRowsSplitOffTheEquipmentShareAboveTheHitBase) {
  EXPECT_EQ(r::sheetKeys(false).size(), 14u);
  ASSERT_EQ(r::sheetKeys(true).size(), 11u);
  for (auto left : {"parryper", "parryper_dec", "dodgeper"})
    EXPECT_EQ(std::count(r::sheetKeys(true).begin(), r::sheetKeys(true).end(), left), 0) << left;
  EXPECT_EQ(r::sheetKeys(true)[5], "hitper");

  trans::SFightExtAble able;
  able.hp = 900;
  able.hitper = 10500;
  able.speed = 30;
  trans::SFightExtAble equip;
  equip.hitper = 120;
  equip.hp = 0;
  const auto full = r::sheetRows(r::sheetKeys(false), able, nullptr);
  EXPECT_EQ(full[0].label, "生　　命：");
  EXPECT_EQ(full[0].value, 900);
  EXPECT_EQ(full[6].key, "hitper");
  EXPECT_EQ(full[6].value, 500);
  EXPECT_EQ(full[6].add, "");
  const auto split = r::sheetRows(r::sheetKeys(false), able, &equip);
  EXPECT_EQ(split[6].value, 380);
  EXPECT_EQ(split[6].add, "+120");
  EXPECT_EQ(split[0].value, 900);  // nothing added: full value, no plus
  EXPECT_EQ(split[0].add, "");
}

TEST_F(SoldierInfoRulesTest, SkillCellsFollowTheQualityLocks) {
  const auto row = server::findSoldier(201);  // skills 1, 2, 3; passives 11 and 12
  ASSERT_TRUE(row);
  auto h = hero(1, 201, 1, 1, 1);
  h.skill_list = {{3, 4}};
  const auto q1 = server::findSoldierQuality(1);  // skill_active 1
  const auto cells = r::skillCells(*row, &h, q1.get());
  EXPECT_EQ(cells[0].skillId, 1u);
  EXPECT_EQ(cells[1].skillId, 3u);  // totem awakening is the third entry
  EXPECT_EQ(cells[1].level, 4u);
  EXPECT_EQ(cells[2].skillId, 2u);
  EXPECT_EQ(cells[2].unlockText, "绿色");
  EXPECT_FALSE(cells[2].open());
  EXPECT_TRUE(cells[3].open());  // passive 1 open at skill_active 1
  EXPECT_FALSE(cells[4].open());
  EXPECT_EQ(cells[4].unlockText, game::SoldierData::SoldierQualityOpenNeed(2).first);
  EXPECT_EQ(cells[5].skillId, 0u);  // no third passive
  EXPECT_TRUE(cells[5].unlockText.empty());

  const auto notOwned = r::skillCells(*row, nullptr, nullptr);
  for (const auto& c : notOwned) {
    EXPECT_TRUE(c.open());
    EXPECT_EQ(c.level, 1u);
  }
  EXPECT_EQ(notOwned[4].skillId, 12u);
}

TEST_F(SoldierInfoRulesTest, SuitGridLevelAndHeading) {
  const std::vector<std::pair<int, engine::Vec2>> slots = {
      {1, {16, 165}}, {2, {16, 15}}, {3, {132, 165}}, {4, {132, 15}}, {5, {248, 165}}, {6, {248, 15}}};
  for (const auto& [k, at] : slots) {
    EXPECT_DOUBLE_EQ(r::suitSlotPosition(k).x, at.x) << k;
    EXPECT_DOUBLE_EQ(r::suitSlotPosition(k).y, at.y) << k;
  }
  EXPECT_EQ(r::suitLevel(3, std::nullopt), 3u);
  EXPECT_EQ(r::suitLevel(3, 2u), 2u);
  EXPECT_EQ(r::suitLevel(3, 5u), 3u);
  EXPECT_TRUE(r::suitNeedsHeroLevel(20, 19));
  EXPECT_FALSE(r::suitNeedsHeroLevel(19, 1));
  EXPECT_FALSE(r::suitNeedsHeroLevel(25, 20));
}

TEST_F(SoldierInfoRulesTest, LevelStarAndPageChecks) {
  const auto lv = server::findSoldierLv(1);
  const auto team = server::findLevel(1);  // cap 5
  EXPECT_EQ(r::levelUpStep(1, lv.get(), team.get()), r::LevelUpStep::Send);
  EXPECT_EQ(r::levelUpStep(5, lv.get(), team.get()), r::LevelUpStep::AtCap);
  EXPECT_EQ(r::levelUpStep(1, nullptr, team.get()), r::LevelUpStep::Nothing);
  EXPECT_EQ(r::levelUpStep(1, lv.get(), nullptr), r::LevelUpStep::Nothing);

  EXPECT_DOUBLE_EQ(r::starBarPercent(5, 20), 25);
  EXPECT_DOUBLE_EQ(r::starBarPercent(50, 20), 100);
  EXPECT_DOUBLE_EQ(r::starBarPercent(0, 0), 100);
  EXPECT_EQ(r::starUpAsk(300, 4),
            "[font=ZH_5]是否消耗[font=ZH_3]300[font=ZH_5]金币将英雄升至[font=ZH_3]4[font=ZH_5]星？");

  struct Case {
    int index, len;
    bool pre, next;
  };
  for (const Case c : {Case{1, 1, false, false}, Case{1, 3, false, true}, Case{2, 3, true, true},
                       Case{3, 3, true, false}, Case{0, 0, false, false}}) {
    const auto b = r::pageButtons(c.index, c.len);
    EXPECT_EQ(b.pre, c.pre) << c.index << "/" << c.len;
    EXPECT_EQ(b.next, c.next) << c.index << "/" << c.len;
  }
  EXPECT_EQ(r::defaultTab(19), 1);
  EXPECT_EQ(r::defaultTab(20), 2);
  EXPECT_EQ(r::bookState(true, false, true), 1);
  EXPECT_EQ(r::bookState(true, true, false), 2);
  EXPECT_EQ(r::bookState(false, true, true), 3);
  EXPECT_EQ(r::bookState(false, true, false), 4);
  EXPECT_EQ(r::bookState(false, false, true), std::nullopt);
  EXPECT_FALSE(r::bookStatePoint(false, true, false));
  EXPECT_TRUE(r::bookStatePoint(false, true, true));
}

TEST_F(SoldierInfoRulesTest, TypingCutsBackToWholeCharacters) {
  const auto steps = r::typingSteps("a斩b");  // 1 + 3 + 1 bytes
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0], "a");
  EXPECT_EQ(steps[1], "a");
  EXPECT_EQ(steps[2], "a");
  EXPECT_EQ(steps[3], "a斩");
  EXPECT_EQ(steps[4], "a斩b");
  EXPECT_TRUE(r::typingSteps("").empty());
  EXPECT_EQ(r::coverSpaces(41, 20), 3);
  EXPECT_EQ(r::coverSpaces(40, 20), 2);
  EXPECT_EQ(r::coverSpaces(40, 0), 0);
}

TEST_F(SoldierInfoRulesTest, TheSkillAStepOpens) {
  const auto row = server::findSoldier(201);
  auto h = hero(1, 201);
  h.skill_list = {{12, 3}};
  const auto q = [](int lv) { return server::findSoldierQuality(lv); };
  // To quality 2: the second active skill, at level 1 when the list lacks it.
  auto toTwo = r::stepOpenedSkill(*row, h, *q(1), *q(2));
  ASSERT_TRUE(toTwo);
  EXPECT_EQ(toTwo->id, 2u);
  EXPECT_FALSE(toTwo->passive);
  EXPECT_EQ(toTwo->level, 1u);
  // 2 -> 3 keeps skill_active 2 and is not the step to 2: nothing opens.
  EXPECT_FALSE(r::stepOpenedSkill(*row, h, *q(2), *q(3)));
  // 3 -> 4 raises skill_active to 3, past the hero's two passives: an empty skill.
  auto third = r::stepOpenedSkill(*row, h, *q(3), *q(4));
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->passive);
  EXPECT_EQ(third->id, 0u);
  // A row whose skill_active grows to 2 opens passive 2 at the hero's level of it.
  server::SoldierQualityRecord before = *q(1), after = *q(3);
  auto second = r::stepOpenedSkill(*row, h, before, after);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->id, 12u);
  EXPECT_EQ(second->level, 3u);
}

}  // namespace
