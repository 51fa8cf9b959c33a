// Heal resolution: the skill's statuses and the target line, heals with their crit draw,
// the blood cost.
#include <gtest/gtest.h>

#include "server/battle/CombatWorld.h"

namespace {

using namespace combat_test;

TEST(Heal, TargetLineReachesTheLogOnlyWithTheSkillsOwnStatus) {
  // Skill 9: its status (percent 5000) for the target, then one heal of the caster's attack.
  for (std::int32_t draw : {4999, 5000}) {
    CombatWorld w({{.guid = 1, .ack = 100, .skills = {9}}, {.guid = 2, .hp = 500}});
    w.hold(1, 2401, 9);  // SkillBuff naming skill 9: always gives its status
    // Only the first draw is scripted, and it goes to the skill's own status, so this value alone
    // decides whether that status lands.
    w.random.script = {draw};
    server::FightLog log = w.heal(1, 2);
    const bool hit = draw < 5000;
    EXPECT_EQ(w.holdsId(2, 2112), hit);
    EXPECT_TRUE(w.holdsId(2, 2090));
    // Status 2090 lands in both runs, but without the skill's own status its notice has no line to
    // appear on. The target line comes before the heal, which is why the heal is read from the
    // back.
    ASSERT_EQ(log.orderTargetList.size(), hit ? 2u : 1u);
    EXPECT_EQ(log.orderTargetList.back()->fight_might, 1);
    EXPECT_EQ(log.orderTargetList.back()->fight_value, 100u);
    if (hit) {
      EXPECT_EQ(log.orderTargetList[0]->odd_list.size(), 2u);  // both notices
    }
    // The number of draws is the same whether the status lands or not: one for each of the two
    // statuses and one for the crit.
    EXPECT_EQ(w.random.bounds(), (std::vector<std::int32_t>{10000, 10000, 10000}));
  }
}

// The target lacks just 300 hp, yet both the line and the side's recover total carry the full
// 1000. Only the hp stops at the maximum.
TEST(Heal, LineShowsTheFullHealWhatTheCapCut) {
  CombatWorld w({{.guid = 1, .skills = {8}}, {.guid = 2, .hp = 700, .recoverAddFix = 950}});
  server::FightLog log = w.heal(1, 2);
  const Line& might = *log.orderTargetList.back();
  EXPECT_EQ(might.fight_result, tc::kFightAddHP);
  EXPECT_EQ(might.fight_value, 1000u);  // 950 + hurt_add 50, whatever the pair says
  EXPECT_EQ(might.hp, 1000u);
  EXPECT_EQ(w.fight.endInfo(tc::kFightLeft).recover, 1000u);
}

TEST(Heal, FalseDeathHealsNothingButStillDrawsAndLogs) {
  CombatWorld w({{.guid = 1, .skills = {8}}, {.guid = 2, .hp = 500, .recoverAddFix = 100}}, {},
                true);
  // The status brings the heal to 0 but does not skip the heal step, so the crit draw is still
  // taken and later draws keep their places.
  w.hold(2, 2402);
  server::FightLog log = w.heal(1, 2);
  EXPECT_EQ(w.f(2).hp, 500u);
  EXPECT_EQ(log.orderTargetList.back()->fight_value, 0u);
  EXPECT_EQ(w.random.draws.size(), 1u);
  bool logged = false;
  // The match must be at position 0, so the line has to begin with this text; what follows it is
  // left open.
  for (const std::string& s : w.printedOn("fight"))
    if (s.find("round:1,ack_guid(u1):1,def_guid(u2):2,useskill(mend):8") == 0) logged = true;
  EXPECT_TRUE(logged);
}

// The chance is the caster's 2000 less the target's 500, so 1500. A draw of 1499 is a crit and
// 1500 is not. A crit heals 151 x 1.5 = 226.5, cut to 226.
TEST(Heal, CritWhenTheChanceIsAboveTheDraw) {
  for (std::int32_t draw : {1499, 1500}) {
    CombatWorld w({{.guid = 1, .recoverCrit = 2000, .skills = {8}},
                   {.guid = 2, .hp = 100, .recoverAddFix = 101}});
    w.f(2).last_ext_able.recover_critper_def = 500;
    w.hold(1, 2403);  // RecoverCirtBuff gives its status to the target at each crit
    w.random.script = {draw};
    server::FightLog log = w.heal(1, 2);
    const bool crit = draw < 1500;
    EXPECT_EQ(log.orderTargetList.back()->fight_value, crit ? 226u : 151u)
        << draw;  // (101 + 50) x 1.5
    EXPECT_EQ(log.orderTargetList.back()->fight_type, crit ? tc::kFightCrit : tc::kFightCommon);
    EXPECT_EQ(w.holdsId(2, 2090), crit);
  }
}

// The cost here is 500. A caster with less pays all but one hp, so 300 pays 299, while one with
// exactly 500 pays it all and drops to 0.
TEST(Heal, BloodCostLeavesOneHpUnlessItIsExact) {
  struct Case {
    std::uint32_t hp;
    std::uint32_t paid;
    std::uint32_t left;
  } cases[] = {{300, 299, 1}, {500, 500, 0}, {2000, 500, 1500}};
  for (const Case& c : cases) {
    CombatWorld w(
        {{.guid = 1, .hp = c.hp, .maxHp = 5000, .ack = 1000, .skills = {10}}, {.guid = 2}});
    server::FightLog log = w.heal(1, 2);
    // The cost is the last line of the log and names the caster, not the target of the heal.
    const Line& cost = *log.orderTargetList.back();
    EXPECT_EQ(cost.guid, 1u);
    EXPECT_EQ(cost.fight_result, tc::kFightDicHP);
    EXPECT_EQ(cost.fight_value, c.paid) << c.hp;
    EXPECT_EQ(w.f(1).hp, c.left) << c.hp;
  }
}

// A dead target ends the heal before any draw, unlike false death, which still uses one.
TEST(Heal, NothingForADeadTarget) {
  CombatWorld w({{.guid = 1, .skills = {8}}, {.guid = 2, .hp = 0}});
  EXPECT_TRUE(w.heal(1, 2).orderTargetList.empty());
  EXPECT_TRUE(w.random.draws.empty());
}

}  // namespace
