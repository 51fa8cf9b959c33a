// Skill tip texts and icon paths.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "game/soldier/SkillData.h"

namespace {

using namespace soldier_test;
using game::SkillData;

struct SkillDataTest : SoldierFixture {};

TEST_F(SkillDataTest, EffectsShowOnceAndAMissingRowOnlyBreaksTheLine) {
  const std::string t1 = "[font=TIP_T]", c1 = "[font=TIP_C]", s1 = "[font=TIP_S]";
  // odds 11/1, 99/1 (no row), 11/2: the repeated id shows once, at its first level.
  EXPECT_EQ(SkillData::getTipsInfoAct(*server::findSkill(1, 1)),
            t1 + "斩[br]" + c1 + "砍一刀" + "[br]" + s1 + "流血[br]" + c1 + "每回合掉血" + "[br]");
  EXPECT_EQ(SkillData::getTipsInfoAct(*server::findSkill(2, 1)), t1 + "空[br]" + c1 + "无");
  // A missing row leaves its id free: tried again, and each try breaks the line.
  EXPECT_EQ(SkillData::getTipsInfoOdd(server::findSkill(3, 1)->odds),
            "[br][br]" + s1 + "眩晕[br]" + c1 + "不能动" + "[br]");
  EXPECT_EQ(SkillData::getTipsInfoOdd({}), "");
  EXPECT_EQ(SkillData::getTipsInfoPass(*server::findOdd(12, 1)),
            t1 + "眩晕[br]" + c1 + "不能动" + "[br]" + s1 + "流血[br]" + c1 + "每回合掉血");
  EXPECT_EQ(SkillData::getTipsInfoPass(*server::findOdd(11, 1)), t1 + "流血[br]" + c1 + "每回合掉血");
  // The tip renderers reach it through the root.
  EXPECT_NE(dynamic_cast<SkillData*>(&manager::ports::skillTips()), nullptr);
}

TEST_F(SkillDataTest, IconPathsFallBackForAnEmptyIcon) {
  EXPECT_EQ(SkillData::killUrlByJson(server::findSkill(1, 1).get()), "image/icon/skill/1000101.png");
  EXPECT_EQ(SkillData::killUrlByJson(server::findSkill(2, 1).get()), "image/icon/skill/1000205.png");
  EXPECT_EQ(SkillData::oddUrlByJson(server::findOdd(12, 1).get()), "image/icon/skill/77.png");
  EXPECT_EQ(SkillData::killUrlByJson(nullptr), std::nullopt);
}

}  // namespace
