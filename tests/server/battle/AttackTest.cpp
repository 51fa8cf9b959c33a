// Attack resolution: the frame (break roll, hit test, dodge and counter, on-hit
// effects), the mights and the follow-ups, with the draws each one makes.
#include <gtest/gtest.h>

#include "server/battle/Attack.h"
#include "server/battle/CombatWorld.h"

namespace {

using namespace combat_test;
using Bounds = std::vector<std::int32_t>;
using Triggers = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The draws of a plain attack that hits with one might: break, hit, crit, parry.
const Bounds kOneMight = {10000, 10000, 10000, 10000};

// The fight_might of each log line, in log order. Lines that belong to no might, such as the entry
// line, show up as 0, so the result also tells where the mights stand among the other lines.
std::vector<std::uint16_t> mightsOf(const server::FightLog& log) {
  std::vector<std::uint16_t> m;
  for (const LineRef& l : log.orderTargetList) m.push_back(l->fight_might);
  return m;
}

// With hit 0 the second draw fails, so the crit and parry draws are never made and the entry line,
// marked as a dodge, is the only one. The dodge is counted for the dodger's side, here the right
// one.
TEST(Attack, DodgeDrawsBreakAndHitOnly) {
  CombatWorld w({{.guid = 1, .hit = 0}}, {{.guid = 2}});
  server::FightLog log = w.attack(1, 2);
  EXPECT_EQ(w.random.bounds(), (Bounds{10000, 10000}));
  ASSERT_EQ(log.orderTargetList.size(), 1u);
  EXPECT_EQ(log.orderTargetList[0]->fight_type, tc::kFightDodge);
  EXPECT_EQ(w.fight.endInfo(tc::kFightRight).dodge_count, 1u);
  EXPECT_EQ(w.f(2).hp, 1000u);
}

// The attacker has hit 0, which makes an ordinary opponent dodge. Both targets still lose the full
// 100, one because of the status it holds, the other because it stands on the attacker's side.
TEST(Attack, StoneAndOwnSideAreAlwaysHit) {
  CombatWorld w({{.guid = 1, .ack = 100, .hit = 0}, {.guid = 3}}, {{.guid = 2}});
  w.hold(2, 2101);
  w.attack(1, 2);
  EXPECT_EQ(w.f(2).hp, 900u);
  w.attack(1, 3);
  EXPECT_EQ(w.f(3).hp, 900u);
}

// The third argument of attack() is a position in the skills list, counted from 1, not a skill id.
// Both stops come before the break roll, so even the first draw is missing.
TEST(Attack, NoSkillOrNoHpStopsAfterTheEntryLine) {
  CombatWorld w({{.guid = 1, .ack = 100, .skills = {1, 77}}}, {{.guid = 2, .hp = 0}, {.guid = 3}});
  EXPECT_EQ(w.attack(1, 2).orderTargetList.size(), 1u);
  EXPECT_EQ(w.attack(1, 3, 2).orderTargetList.size(), 1u);  // skill 77 has no row
  EXPECT_TRUE(w.random.draws.empty());
}

TEST(Attack, BreakRollHitsOnlyThePreviewedActor) {
  CombatWorld w({{.guid = 1, .skills = {5}}},
                {{.guid = 2, .skills = {5}}, {.guid = 3, .skills = {5}}});
  w.order(2);
  w.order(3);
  // This is the only difference between the two targets: both have the same skill and a waiting
  // order.
  w.f(2).isPlay = 1;
  w.attack(1, 2);
  w.attack(1, 3);
  EXPECT_TRUE(w.holdsId(2, tc::kOddBreakID));
  EXPECT_FALSE(w.holdsId(3, tc::kOddBreakID));
  // Two attacks of four draws each. Skipping the roll for an actor that cannot be broken would
  // shift the draws after it.
  EXPECT_EQ(w.random.draws.size(), 8u);  // the roll is drawn for both
}

TEST(Attack, CounterStrikesBackAfterADodgeEvenWhenStunned) {
  CombatWorld w({{.guid = 1, .hit = 0}}, {{.guid = 2, .ack = 100, .skills = {1, 4}}});
  OddRef counter = w.hold(2, 2102);
  w.hold(2, 2091);  // stunned
  // Orders the second skill, so that order_id 1 at the end shows that the counter put the order
  // back to the first one.
  w.order(2, 2);
  server::FightLog log = w.attack(1, 2);
  ASSERT_EQ(guidsOf(log.orderTargetList), (std::vector<std::uint32_t>{2, 1, 2}));
  EXPECT_EQ(log.orderTargetList[0]->fight_type, tc::kFightDodge);
  const Line& might = *log.orderTargetList[2];  // the counter's might, shown as the striker's
  EXPECT_EQ(might.fight_attr, tc::kFightAttrCounter);
  EXPECT_EQ(w.f(1).hp, 900u);
  EXPECT_EQ(counter->use_count, 1u);
  EXPECT_EQ(w.f(2).order.order_id, 1u);  // its first skill
  EXPECT_FALSE(w.f(2).state_list.count(tc::kFightOddCounter));
}

// Both sides have hit 0 and hold the counter status, so every strike is dodged and every dodge
// earns another counter. Only the depth limit ends this. Each dodged strike leaves one line: the
// first attack plus kMaxStrikeBackDepth counters.
TEST(Attack, CountersBetweenTwoDodgersNestOnlySoDeep) {
  CombatWorld w({{.guid = 1, .hit = 0}}, {{.guid = 2, .hit = 0}});
  w.hold(1, 2102);
  w.hold(2, 2102);
  server::FightLog log = w.attack(1, 2);
  EXPECT_EQ(log.orderTargetList.size(), static_cast<std::size_t>(server::kMaxStrikeBackDepth) + 1);
}

TEST(Attack, SkillStatusChanceRaisedByBuffPercentOnlyWithoutRageCost) {
  struct Case {
    const char* name;
    std::size_t skill;  // 1: skill 6 (no rage cost), 2: skill 7 (rage cost)
    double percentOdd;  // 2104 BuffPercent or 2105 BuffPercent2
    bool given;
  } cases[] = {{"BuffPercent, no cost", 1, 2104, true},
               {"BuffPercent, rage skill", 2, 2104, false},
               {"BuffPercent2, rage skill", 2, 2105, true}};
  for (const Case& c : cases) {
    // A new world for each case, so that neither the draw count nor a status given earlier carries
    // over.
    CombatWorld w({{.guid = 1, .skills = {6, 7}}}, {{.guid = 2}});
    w.hold(1, c.percentOdd, 250);  // raises the kind of row 2111 (percent 0) by 10000
    w.attack(1, 2, c.skill);
    EXPECT_EQ(w.holdsId(2, 2111), c.given) << c.name;
    // The four draws of a plain attack plus the one for the skill's status, which is made even
    // when its chance stays 0.
    EXPECT_EQ(w.random.draws.size(), 5u) << c.name;  // the pair's draw comes before the might
  }
}

// The status triggers and its entry names the opponent as target, yet neither fighter ends up
// holding 2090. The fifth draw shows that its chance is rolled all the same.
TEST(Attack, OpposingSkillBuffSelfOnlyNamesTheTarget) {
  CombatWorld w({{.guid = 1}}, {{.guid = 2}});
  w.hold(1, 2103, 1);  // names skill 1
  server::FightLog log = w.attack(1, 2);
  const Line& entry = *log.orderTargetList[0];
  EXPECT_EQ(triggersOf(entry), (Triggers{{1, 2103}}));
  ASSERT_EQ(entry.odd_list_triggered[0].targetList.size(), 1u);
  EXPECT_EQ(entry.odd_list_triggered[0].targetList[0].guid, 2u);
  EXPECT_FALSE(w.holdsId(2, 2090));
  EXPECT_FALSE(w.holdsId(1, 2090));
  EXPECT_EQ(w.random.draws.size(), 5u);
}

TEST(Attack, StunHeldLongerOnlyOnAStunnedTarget) {
  CombatWorld w({{.guid = 1}}, {{.guid = 2}, {.guid = 3}});
  w.hold(1, 2106, 2);
  OddRef stun = w.hold(2, 2091);
  // The attack on the fighter without a stun goes first because bounds() gathers the draws of the
  // whole world: here it must hold one plain attack and no draw for the status.
  server::FightLog calm = w.attack(1, 3);
  EXPECT_EQ(w.random.bounds(), kOneMight);
  EXPECT_TRUE(calm.orderTargetList[0]->odd_list.empty());
  server::FightLog held = w.attack(1, 2);
  // Read through the reference taken before the attack: the stun already held is changed in place,
  // and the log reports it as an update instead of a new status.
  EXPECT_EQ(stun->start_round, 3);
  const Line& entry = *held.orderTargetList[0];
  ASSERT_EQ(entry.odd_list.size(), 1u);
  EXPECT_EQ(entry.odd_list[0].set_type, tc::kObjectUpdate);
  EXPECT_EQ(entry.odd_list[0].fightOdd.start_round, 3);
  EXPECT_EQ(triggersOf(entry), (Triggers{{1, 2106}}));
}

TEST(Attack, HitWakesTheSleeperAndMovesRageAndTotemValue) {
  CombatWorld w({{.guid = 1, .skills = {14}}}, {{.guid = 2, .rage = 50}});
  w.hold(2, 2107);
  server::FightLog log = w.attack(1, 2);
  EXPECT_FALSE(w.holds(2, tc::kFightOddSleep));
  const Line& entry = *log.orderTargetList[0];
  EXPECT_EQ(entry.rage, 31u);  // 50 - 30, then + 10 raised by a tenth
  EXPECT_EQ(entry.totem_value, 40u);
  // The totem value must reach the user's own record as well as the log line.
  EXPECT_EQ(w.fight.findUser(2000)->totem_value, 40u);
}

TEST(Attack, DrawOrderOfAFullAttack) {
  // Each draw is scripted to pass or fail so that a draw taken out of turn changes
  // what happens: on-hit, then per might, then the follow-ups.
  CombatWorld w({{.guid = 1, .ack = 1000, .crit = 10000, .level = 21, .skills = {6}}},
                {{.guid = 2, .hp = 90000, .maxHp = 90000, .rage = 50}});
  // Held at 5000, so for the statuses that roll a chance a scripted 0 passes and 9999 fails.
  for (double id : {2108.0, 2109.0, 2508.0, 2209.0, 2203.0}) w.hold(1, id, 5000);
  for (double id : {2205.0, 2206.0}) w.hold(2, id, 5000);
  w.hold(2, 2301);
  w.hold(2, 2304);
  w.random.script = {9999,  // break roll
                     0,     // hit
                     0,     // Erode: T loses 30 rage
                     9999,  // the skill's status (chance 0)
                     0,     // AttackToOdd: T gets the mark
                     0,     // factor 0.95
                     9999,  // DefenseZero
                     5000,  // Wave: x 1
                     0,     // crit: x 1.5
                     9999,  // CirtBuff
                     9999,  // parry
                     9999,  // Sign
                     9999,  // PhyInvincible
                     0,     // rebound
                     3};    // DefAddRage: 5 + 3
  server::FightLog log = w.attack(1, 2);
  // Most bounds are equal, so this list only fixes the number of draws and the places of the
  // factor (sixth) and the rage spread (last). The checks below tell the others apart by their
  // effects.
  EXPECT_EQ(w.random.bounds(), (Bounds{10000, 10000, 10000, 10000, 10000, 1001, 10000, 10000, 10000,
                                       10000, 10000, 10000, 10000, 10000, 10}));
  // 50 less the 30 taken by Erode. Next, 2111 is missing because the skill's status failed, the
  // target's 2090 comes from AttackToOdd, and the attacker has none because CirtBuff failed.
  EXPECT_EQ(w.f(2).rage, 20u);
  EXPECT_FALSE(w.holdsId(2, 2111));
  EXPECT_TRUE(w.holdsId(2, 2090));
  EXPECT_FALSE(w.holdsId(1, 2090));
  EXPECT_EQ(log.orderTargetList[1]->fight_value, 1425u);  // 1000 x 0.95 x 1.5
  EXPECT_EQ(log.orderTargetList[1]->fight_type, tc::kFightCrit);
  // Half of 1425 is 712.5, cut to 712, and 1000 - 712 leaves 288. The rage is cut in the same way:
  // 8 x 1.1 = 8.8 gives 8.
  EXPECT_EQ(w.f(1).hp, 288u);  // rebound of 712
  EXPECT_EQ(w.f(1).rage, 8u);  // 8 raised by a tenth
}

// A rage-on-hit status without a range (val 0) still draws, with bound 0, and gives its
// fixed rage alone.
TEST(Attack, RageOnHitWithoutARangeDrawsWithBoundZero) {
  CombatWorld w({{.guid = 1, .skills = {14}}}, {{.guid = 2, .hp = 90000, .maxHp = 90000}});
  w.hold(2, 2316);
  w.attack(1, 2);
  ASSERT_FALSE(w.random.draws.empty());
  // The rage draw is the last one of the attack, so back() finds it.
  EXPECT_EQ(w.random.draws.back().bound, 0);
  EXPECT_EQ(w.random.draws.back().result, 0);
  EXPECT_EQ(w.f(1).rage, 5u);  // 5 + 0, raised by a tenth
}

// At 500 hp the might is 150, so 1000 attack gives 1500. The factor runs from 0.95 at draw 0 to
// 1.05 at draw 1000, hence 1500 x 1.05 = 1575 for the second attacker.
TEST(Might, GrowsAsTheAttackerWeakensAndScalesByTheFactor) {
  CombatWorld w({{.guid = 1, .hp = 500, .ack = 1000, .level = 20, .skills = {2}},
                 {.guid = 3, .hp = 500, .ack = 1000, .level = 30, .skills = {2}}},
                {{.guid = 2, .hp = 90000, .maxHp = 90000}});
  server::FightLog low = w.attack(1, 2);
  EXPECT_EQ(low.orderTargetList[1]->fight_value, 1500u);  // might 150
  // Forgets the first attack's draws, so that the bounds checked below are those of the second
  // attack alone.
  w.random.draws.clear();
  w.random.script = {9999, 0, 1000, 9999, 9999};  // break, hit, factor 1.05, crit, parry
  server::FightLog high = w.attack(3, 2);
  EXPECT_EQ(w.random.bounds(), (Bounds{10000, 10000, 1001, 10000, 10000}));
  EXPECT_EQ(high.orderTargetList[1]->fight_value, 1575u);
}

// The first might already kills a target of 100 hp. The other two are still logged at their full
// 1000, not cut to the hp left, but they make no crit or parry draws of their own. No line names
// guid 1, so nothing was healed back.
TEST(Might, KillingMightReportsTheRestAndSkipsTheHealBacks) {
  CombatWorld w({{.guid = 1, .ack = 1000, .skills = {3}}}, {{.guid = 2, .hp = 100}});
  w.hold(1, 2210);  // AttackToHPPer: heals back after each might that does not kill
  server::FightLog log = w.attack(1, 2);
  EXPECT_EQ(guidsOf(log.orderTargetList), (std::vector<std::uint32_t>{2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(mightsOf(log), (std::vector<std::uint16_t>{0, 1, 2, 3, 0, 0}));
  EXPECT_EQ(log.orderTargetList[1]->fight_value, 1000u);
  EXPECT_EQ(log.orderTargetList[2]->fight_value, 1000u);
  EXPECT_EQ(log.orderTargetList[3]->fight_value, 1000u);
  EXPECT_EQ(log.orderTargetList[3]->hp, 0u);
  EXPECT_EQ(log.orderTargetList[5]->fight_attr, tc::kFightAttrTotemValueShow);
  EXPECT_EQ(w.f(2).deadFlag, 1u);
  EXPECT_EQ(w.random.draws.size(), 4u);  // one pass only
}

// A crit is x 1.5, and critHurt 5000 adds 0.5, which makes x 2. The line has a single fight_type,
// and the later parry replaces the crit in it.
TEST(Might, CritThenParry) {
  CombatWorld w({{.guid = 1, .ack = 1000, .crit = 10000, .critHurt = 5000}},
                {{.guid = 2, .hp = 9000, .maxHp = 9000, .parry = 10000}});
  server::FightLog log = w.attack(1, 2);
  const Line& might = *log.orderTargetList[1];
  EXPECT_EQ(might.fight_value, 1200u);  // 1000 x 2, then x 0.6
  EXPECT_EQ(might.fight_type, tc::kFightParry);
  EXPECT_EQ(might.fight_result, tc::kFightDicHP);
  EXPECT_EQ(might.hp, 7800u);
}

// Crit 10000 would otherwise be a sure crit. The three draws left are break, hit and parry. Status
// 2201 works from the target's side, 2202 from the attacker's.
TEST(Might, LuckyTargetOrWarPowerMakeNoCritDraw) {
  for (double id : {2201.0, 2202.0}) {
    CombatWorld w({{.guid = 1, .ack = 100, .crit = 10000}}, {{.guid = 2}});
    w.hold(id == 2201.0 ? 2 : 1, id);
    server::FightLog log = w.attack(1, 2);
    EXPECT_EQ(w.random.bounds(), (Bounds{10000, 10000, 10000})) << id;
    EXPECT_EQ(log.orderTargetList[1]->fight_type, tc::kFightCommon) << id;
  }
}

TEST(Might, CritStatusActsOncePerAttackButDrawsAtEveryCrit) {
  CombatWorld w({{.guid = 1, .ack = 100, .crit = 10000, .skills = {3}}}, {{.guid = 2}});
  OddRef cirt = w.hold(1, 2203, 10000);
  w.attack(1, 2);
  // Break and hit once, then for each of the three mights the crit, the crit status's own chance
  // and the parry. The status keeps drawing after it has acted, although use_count stays at 1.
  EXPECT_EQ(w.random.draws.size(), 2u + 3 * 3);
  EXPECT_EQ(cirt->use_count, 1u);
  EXPECT_TRUE(w.holdsId(1, 2090));
}

// Skill 12 has two pairs, so 300 becomes 150 for each. 100 - 150 stops at 0 instead of wrapping
// round, and 1000 - 150 gives 850. The second 850 is more than the 150 hp left and is still logged
// whole.
TEST(Might, FlatShareIsSplitOverThePairs) {
  CombatWorld w({{.guid = 1, .ack = 100, .skills = {12}}, {.guid = 3, .ack = 1000, .skills = {12}}},
                {{.guid = 2}});
  w.hold(2, 2204, 300);  // -150 per pass
  server::FightLog weak = w.attack(1, 2);
  EXPECT_EQ(weak.orderTargetList[1]->fight_value, 0u);
  server::FightLog strong = w.attack(3, 2);
  EXPECT_EQ(strong.orderTargetList[1]->fight_value, 850u);
  EXPECT_EQ(strong.orderTargetList[2]->fight_value, 850u);
}

// The second status triggers although the first has already brought the damage to 0, so the log
// names both.
TEST(Might, SignAndPhysicalInvincibilityBothLeaveNothing) {
  CombatWorld w({{.guid = 1, .ack = 1000}}, {{.guid = 2}});
  w.hold(2, 2205, 10000);
  w.hold(2, 2206, 10000);
  server::FightLog log = w.attack(1, 2);
  EXPECT_EQ(log.orderTargetList[1]->fight_value, 0u);
  EXPECT_EQ(triggersOf(*log.orderTargetList[1]), (Triggers{{2, 2205}, {2, 2206}}));
  EXPECT_EQ(w.f(2).hp, 1000u);
}

// 10 % of 5000 is 500, capped at 300, so a hit of 100 becomes 400. After round 4 the status rests
// in round 5 and acts again in round 7. ext_value keeps the round in which it last acted.
TEST(Might, ExtraHurtOnALowTargetComesBackEveryThirdRound) {
  CombatWorld w({{.guid = 1, .ack = 100}, {.guid = 3, .ack = 100}},
                {{.guid = 2, .hp = 2000, .maxHp = 5000}});
  OddRef capped = w.hold(1, 2215);   // max hp x 10 %, at most 300
  OddRef nothing = w.hold(3, 2207);  // at most 0
  struct Step {
    std::uint32_t round;
    std::uint32_t damage;
  } steps[] = {{4, 400}, {5, 100}, {7, 400}};
  for (const Step& s : steps) {
    w.fight.round = s.round;
    server::FightLog log = w.attack(1, 2);
    EXPECT_EQ(log.orderTargetList[1]->fight_value, s.damage) << "round " << s.round;
  }
  EXPECT_EQ(capped->ext_value, 7u);
  server::FightLog log = w.attack(3, 2);
  EXPECT_EQ(log.orderTargetList[1]->fight_value, 100u);
  EXPECT_EQ(triggersOf(*log.orderTargetList[1]), (Triggers{{3, 2207}}));
  // A status whose cap is 0 adds no damage, but it still counts as triggered and starts its wait.
  EXPECT_EQ(nothing->ext_value, 7u);
}

// Half of the 400 dealt comes back: 500 + 200 = 700. The heal has a line of its own, which names
// the attacker, after the might.
TEST(Might, LeechHealsBackFromTheAmountDealt) {
  CombatWorld w({{.guid = 1, .hp = 500, .ack = 400, .skills = {11}}}, {{.guid = 2}});
  server::FightLog log = w.attack(1, 2);
  ASSERT_EQ(log.orderTargetList.size(), 3u);
  const Line& back = *log.orderTargetList[2];
  EXPECT_EQ(back.guid, 1u);
  EXPECT_EQ(back.fight_result, tc::kFightAddHP);
  EXPECT_EQ(back.fight_value, 200u);
  EXPECT_EQ(w.f(1).hp, 700u);
}

// Both fighters hold the strike-back status, so without a stop the strike of guid 2 would earn an
// answer from guid 1. The log ends after four lines, and guid 1 loses only the 50 of a single
// strike.
TEST(Might, AntiAttackStrikesBackOnceAndNeverChains) {
  CombatWorld w({{.guid = 1, .ack = 100}}, {{.guid = 2, .ack = 50}});
  w.hold(1, 2208);
  w.hold(2, 2208);
  server::FightLog log = w.attack(1, 2);
  // The attack (entry, might), then the strike back (entry on 1, might shown as 2's).
  ASSERT_EQ(guidsOf(log.orderTargetList), (std::vector<std::uint32_t>{2, 2, 1, 2}));
  EXPECT_EQ(log.orderTargetList[3]->fight_attr, tc::kFightAttrAntiAttack);
  EXPECT_EQ(w.f(1).hp, 950u);
  EXPECT_TRUE(w.holdsId(1, 2092));  // the arming status's addodd, given before the strike
  EXPECT_EQ(w.f(2).order.order_id, 1u);
}

TEST(FollowUps, ReboundThatFinishesTheAttackerEndsTheAttack) {
  CombatWorld w({{.guid = 1, .hp = 100, .ack = 1000}}, {{.guid = 2, .hp = 5000, .maxHp = 5000}});
  w.hold(2, 2301);
  OddRef lightning = w.hold(1, 2307);
  server::FightLog log = w.attack(1, 2);
  EXPECT_EQ(w.f(1).hp, 0u);
  EXPECT_EQ(w.f(1).deadFlag, 1u);
  EXPECT_EQ(lightning->now_count, 1u);  // not counted: the attack ended
  const Line& rebound = *log.orderTargetList[2];
  EXPECT_EQ(rebound.guid, 1u);
  // Half of the 1000 dealt, logged whole although the attacker had only 100 hp left.
  EXPECT_EQ(rebound.fight_value, 500u);
  EXPECT_EQ(rebound.odd_id, 2301u);
}

// Half of 1001 is 500.5, cut to 500. The attacker lives through the rebound this time, so the
// attack reaches its end and the lightning count goes from 1 to 2.
TEST(FollowUps, ReboundIsTruncatedAndLightningCounts) {
  CombatWorld w({{.guid = 1, .ack = 1001}}, {{.guid = 2, .hp = 5000, .maxHp = 5000}});
  w.hold(2, 2301);
  OddRef lightning = w.hold(1, 2307);
  server::FightLog log = w.attack(1, 2);
  EXPECT_EQ(log.orderTargetList[2]->fight_value, 500u);
  EXPECT_EQ(w.f(1).hp, 500u);
  EXPECT_EQ(lightning->now_count, 2u);
}

TEST(FollowUps, SneakPassesReboundAndBombBy) {
  CombatWorld w({{.guid = 1, .ack = 100}}, {{.guid = 2, .hp = 5000, .maxHp = 5000}, {.guid = 3}});
  w.hold(2, 2301);
  w.hold(2, 2303);
  w.hold(1, 2302);
  server::FightLog log = w.attack(1, 2);
  EXPECT_EQ(log.orderTargetList.size(), 2u);
  // The pair carries the target's guid, although it is the attacker that holds 2302.
  EXPECT_EQ(triggersOf(*log.orderTargetList[0]), (Triggers{{2, 2302}}));
  EXPECT_EQ(w.f(3).hp, 1000u);
  EXPECT_EQ(w.f(1).hp, 1000u);
}

// The blow of 1000 kills the holder before the bomb acts, yet its attack of 300 still counts: guid
// 3 drops from 1000 to 700.
TEST(FollowUps, BombGoesOffAlsoWhenItsHolderIsFinished) {
  CombatWorld w({{.guid = 1, .ack = 1000}}, {{.guid = 2, .hp = 100, .ack = 300}, {.guid = 3}});
  w.hold(2, 2303);  // its own side takes its larger attack
  server::FightLog log = w.attack(1, 2);
  EXPECT_EQ(w.f(3).hp, 700u);
  bool bombLine = false;
  // Searches the whole log, since the test does not fix where the bomb's line stands.
  for (const LineRef& l : log.orderTargetList)
    if (l->guid == 2 && triggersOf(*l) == Triggers{{2, 2303}}) bombLine = true;
  EXPECT_TRUE(bombLine);
}

TEST(FollowUps, RageOnHitDrawsItsSpread) {
  CombatWorld w({{.guid = 1, .ack = 100}}, {{.guid = 2}});
  w.hold(2, 2304);  // 5 + fightRand(10)
  // The fifth draw, after the parry, is the spread. 9 is the highest value under bound 10, so 5 +
  // 9 = 14, and 14 x 1.1 = 15.4 is cut to 15.
  w.random.script = {9999, 0, 9999, 9999, 9};
  w.attack(1, 2);
  EXPECT_EQ(w.random.bounds(), (Bounds{10000, 10000, 10000, 10000, 10}));
  EXPECT_EQ(w.f(1).rage, 15u);  // 14 raised by a tenth
}

// The targets have 10 hp, so each attack kills and only the status held and the skill used decide
// whether a pursuit is earned.
TEST(FollowUps, KillsMarkPursuits) {
  CombatWorld w({{.guid = 1, .ack = 1000, .skills = {1, 15}}, {.guid = 3, .ack = 1000}},
                {{.guid = 2, .hp = 10}, {.guid = 4, .hp = 10}, {.guid = 5, .hp = 10}});
  w.hold(1, 2305);
  w.hold(3, 2306);
  w.attack(1, 2);
  EXPECT_TRUE(w.f(1).state_list.count(tc::kFightOddPursuit));
  // Removes the pursuit of the first kill, which would otherwise hide whether the wide skill earns
  // one.
  w.f(1).state_list.clear();
  w.attack(1, 4, 2);  // a wide skill earns no pursuit
  EXPECT_FALSE(w.f(1).state_list.count(tc::kFightOddPursuit));
  server::FightLog log = w.attack(3, 5);
  EXPECT_TRUE(w.f(3).state_list.count(tc::kFightOddSuperPursuit));
  EXPECT_EQ(w.f(3).rage, 22u);  // 20 raised by a tenth
  EXPECT_EQ(log.orderTargetList.back()->guid, 3u);
}

}  // namespace
