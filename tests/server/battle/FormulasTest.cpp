// The damage and heal formulas: hit factor, base damage, damage multiplier, base heal
// and heal multiplier, as tables of cases on the combat fixture.
#include <gtest/gtest.h>

#include <functional>

#include "server/battle/CombatWorld.h"

namespace {

using namespace combat_test;

// Level 20 is the last level with a fixed factor, so a fight of low levels must use up no draw
// here; one extra draw would shift every later one.
TEST(Formulas, HitFactorDrawsOnlyAboveLevelTwenty) {
  CombatWorld w({{.guid = 1, .level = 20}, {.guid = 2, .level = 21}});
  EXPECT_EQ(server::getFightRand(w.fight, w.f(1)), 1.0);
  EXPECT_TRUE(w.random.draws.empty());

  // Each draw has bound 1001, so 0 to 1000 inclusive, and the factor is 0.95 + draw / 10000: 0
  // gives 0.95, 500 gives 1.0 and 1000 gives 1.05.
  w.random.script = {0, 1000, 500};
  EXPECT_DOUBLE_EQ(server::getFightRand(w.fight, w.f(2)), 0.95);
  EXPECT_DOUBLE_EQ(server::getFightRand(w.fight, w.f(2)), 1.05);
  EXPECT_DOUBLE_EQ(server::getFightRand(w.fight, w.f(2)), 1.0);
  EXPECT_EQ(w.random.bounds(), (std::vector<std::int32_t>{1001, 1001, 1001}));
}

// The base is attack less defence, held to at least a tenth of the attack, times might / 100. Case
// one is (1000 - 400) x 1.5 = 900. In case two the defence exceeds the attack, so 1000 / 10 = 100
// stands in for a negative result.
TEST(Formulas, BaseDamageByAttackDefenceAndMight) {
  struct Case {
    const char* name;
    std::uint32_t ack, mack, def, mdef;
    std::size_t skill;  // position in the attacker's list: 1 physical, 2 magic
    double might;
    std::function<void(CombatWorld&)> setup;
    double expected;
  } cases[] = {
      {"attack over defence", 1000, 0, 400, 0, 1, 150, nullptr, 900},
      {"floor of a tenth", 1000, 0, 1200, 0, 1, 100, nullptr, 100},
      {"cuts stop at 0", 1000, 0, 400, 0, 1, 150,
       [](CombatWorld& w) {
         // The two cuts add up to 600 against a defence of 400. The defence ends at 0, not -200,
         // so the result is 1000 x 1.5 = 1500; without that stop it would be 1800.
         w.hold(1, 2506, 300);  // DefenseDelPhy
         w.hold(1, 2507, 300);  // DefenseDelAll
       },
       1500},
      {"physical cut spares magic", 0, 800, 0, 300, 2, 100,
       [](CombatWorld& w) { w.hold(1, 2506, 300); }, 500},
      {"truncated at the end", 999, 0, 0, 0, 1, 33.3, nullptr, 332},
  };
  for (const Case& c : cases) {
    CombatWorld w({{.guid = 1, .ack = c.ack, .mack = c.mack, .skills = {1, 4}}},
                  {{.guid = 2, .def = c.def, .mdef = c.mdef}});
    if (c.setup) c.setup(w);
    // The order must be set before the formula runs, because the ordered skill decides whether the
    // physical or the magic pair of attack and defence is read.
    w.order(1, c.skill);
    // The result is a double but holds a whole number: 999 x 0.333 = 332.667 is cut to 332 as the
    // last step.
    EXPECT_EQ(server::getBaseHurt(w.f(1), w.f(2), c.might, *server::newLine(w.f(2))), c.expected)
        << c.name;
    EXPECT_TRUE(w.random.draws.empty()) << c.name;
  }
}

TEST(Formulas, DefenseZeroDrawsEvenWhenTheDefenceIsAlreadyGone) {
  CombatWorld w({{.guid = 1, .ack = 1000}}, {{.guid = 2, .def = 0}});
  w.hold(1, 2508, 5000);
  w.order(1);
  LineRef line = server::newLine(w.f(2));
  // The status passes when the draw is below its value of 5000, so 4999 is the highest draw that
  // passes and 5000 the lowest that fails. With a defence of 0 the damage is 1000 either way,
  // which leaves the draw and the notice on the line as the only signs of it.
  w.random.script = {4999};
  EXPECT_EQ(server::getBaseHurt(w.f(1), w.f(2), 100, *line), 1000);
  EXPECT_EQ(w.random.bounds(), std::vector<std::int32_t>{10000});
  EXPECT_EQ(triggersOf(*line), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 2508}}));
  ASSERT_EQ(line->odd_list_triggered[0].targetList.size(), 1u);
  EXPECT_EQ(line->odd_list_triggered[0].targetList[0].guid, 2u);

  w.random.script = {5000};
  LineRef miss = server::newLine(w.f(2));
  server::getBaseHurt(w.f(1), w.f(2), 100, *miss);
  EXPECT_TRUE(miss->odd_list_triggered.empty());
}

// The factor is 2 less the share of health left: at 250 of 1000 it is 2 - 0.25 = 1.75, and at full
// health it is 1. The status is noted on the line even when it changes nothing.
TEST(Formulas, LowHealthTargetsTakeUpToTwiceTheDamage) {
  CombatWorld w({{.guid = 1, .ack = 1000}}, {{.guid = 2, .hp = 1000}, {.guid = 3, .hp = 250}});
  w.hold(1, 2509);
  w.order(1);
  LineRef full = server::newLine(w.f(2));
  EXPECT_EQ(server::getBaseHurt(w.f(1), w.f(2), 100, *full), 1000);  // x1, still noticed
  EXPECT_EQ(triggersOf(*full), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 2509}}));
  EXPECT_EQ(server::getBaseHurt(w.f(1), w.f(3), 100, *server::newLine(w.f(3))), 1750);
}

// Multipliers are in ten-thousandths, so 10000 is x1. The round bonus is worth 100 a round: in
// round 5 a cap of 3 gives 300, and no cap, or one above the round, gives 500.
TEST(Formulas, DamageMultiplierTerms) {
  struct Case {
    const char* name;
    std::uint32_t round;
    std::size_t skill;  // 1 physical melee, 2 magic ranged
    std::function<void(CombatWorld&)> setup;
    double expected;
  } cases[] = {
      {"none", 1, 1, nullptr, 10000},
      {"armour on the target", 1, 1, [](CombatWorld& w) { w.hold(2, 2510); }, 7000},
      {"attacker's percent", 1, 1, [](CombatWorld& w) { w.hold(1, 2511, 2500); }, 12500},
      {"round bonus capped at 3", 5, 1, [](CombatWorld& w) { w.hold(1, 2512); }, 10300},
      {"round bonus uncapped", 5, 1, [](CombatWorld& w) { w.hold(1, 2513); }, 10500},
      {"round bonus cap above the round", 5, 1, [](CombatWorld& w) { w.hold(1, 2514); }, 10500},
      {"melee guard against melee", 1, 1, [](CombatWorld& w) { w.hold(2, 2515, 4000); }, 6000},
      {"melee guard against magic", 1, 2, [](CombatWorld& w) { w.hold(2, 2515, 4000); }, 10000},
      {"floor at a tenth", 1, 1,
       [](CombatWorld& w) {
         // Together the two reductions would leave less than a tenth, so the floor of 1000 decides
         // the result.
         w.hold(2, 2510);
         w.hold(2, 2515, 9000);
       },
       1000},
      {"double hit only while making it", 1, 1, [](CombatWorld& w) { w.hold(1, 2406); }, 10000},
      {"double hit under way", 1, 1,
       [](CombatWorld& w) {
         w.hold(1, 2406);
         // Holding the status is not enough: the cut of 2000 counts only while this mark is in the
         // attacker's state list.
         w.f(1).state_list[tc::kFightOddDoubleHit] = tc::kFightOddDoubleHit;
       },
       8000},
  };
  for (const Case& c : cases) {
    CombatWorld w({{.guid = 1, .skills = {1, 4}}}, {{.guid = 2}});
    w.fight.round = c.round;
    if (c.setup) c.setup(w);
    w.order(1, c.skill);
    EXPECT_EQ(server::getHurtPer(w.f(1), w.f(2), *server::newLine(w.f(2))), c.expected) << c.name;
  }
}

TEST(Formulas, BaseHealBySkillType) {
  // skill 8 heals by fix values and hurt_add alone; 13 adds a share of the target's
  // maximum; 9 a share of the caster's larger attack.
  CombatWorld w({{.guid = 1, .ack = 300, .mack = 700, .skills = {8, 13, 9}},
                 {.guid = 2, .maxHp = 1000, .recoverAddFix = 120}});
  // The third argument is the might, which this skill ignores: 999 still gives the target's 120
  // plus the skill's 50.
  w.order(1, 1);
  EXPECT_EQ(server::getBaseRecover(w.f(1), w.f(2), 999), 170);
  w.order(1, 2);
  // Half of the target's maximum of 1000, plus its fixed 120, is 620.
  EXPECT_EQ(server::getBaseRecover(w.f(1), w.f(2), 50), 620);
  w.order(1, 3);
  // The caster's magic attack of 700 is taken over its 300 physical, and the target's 120 is
  // added.
  EXPECT_EQ(server::getBaseRecover(w.f(1), w.f(2), 100), 820);
}

// The caster's own 5000 must not count: 10000 + 2000 = 12000. The status on the target adds 1000,
// and the double hit takes off 2000 once its mark is set, so 13000 falls to 11000.
TEST(Formulas, HealMultiplierReadsTheTargetsPercent) {
  CombatWorld w(
      {{.guid = 1, .recoverAddPer = 5000, .skills = {8}}, {.guid = 2, .recoverAddPer = 2000}});
  w.order(1);
  EXPECT_EQ(server::getRecoverPer(w.f(1), w.f(2)), 12000);
  w.hold(2, 2405, 1000);  // RecoverTarAdd
  w.hold(1, 2406);        // DoubleHit, row val 2000
  EXPECT_EQ(server::getRecoverPer(w.f(1), w.f(2)), 13000);
  w.f(1).state_list[tc::kFightOddDoubleHit] = tc::kFightOddDoubleHit;
  EXPECT_EQ(server::getRecoverPer(w.f(1), w.f(2)), 11000);
}

}  // namespace
