// Turn choice, ability test, totem readiness, the boss rule, skill-use costs and summons.
#include "server/battle/BattleWorld.h"
#include "server/battle/BossSkillOrder.h"
#include "server/battle/FightOdd.h"

namespace battle_test {
namespace {

using server::CFightData;
using server::SFightSoldier;

// A fight of two sides on the whole tables, with a recording random source that can be scripted. A
// test builds the fight with make, adjusts its fields directly, then calls one step and checks the
// state and the draws.
struct SkillUseFixture : ::testing::Test {
  World w;
  RecordingRandom random;
  CFightData* fight = nullptr;

  CFightData& make(std::vector<Unit> left, std::uint32_t totemValue = 0,
                   std::vector<Unit> right = {Unit{.guid = 90}}) {
    // The id is the same each time, so a second make replaces the fight, and references to
    // fighters of the earlier one must not be used afterwards.
    fight = &w.registry->initFight(1, trans::SInteger{5});
    // The source is set before any fighter is added, so that nothing later in the set-up draws
    // from another one. The fight gets only a pointer; the fixture owns the source.
    fight->setRandomSource(&random);
    fight->addFightUser(side(1, tc::kFightLeft, left, totemValue));
    fight->addFightUser(side(2, tc::kFightRight, right));
    // This comes after both sides have been added, since it works on the fighters they bring.
    fight->setSoldier();
    return *fight;
  }
  // The guid must belong to the fight, because the lookup's result is dereferenced without a
  // check.
  SFightSoldier& f(std::uint32_t guid) { return *fight->findSoldier(guid); }
};

// Rage of 100 selects skill 2 and 99 still selects skill 1. Disillusion puts skill 3 ahead of the
// rage skill, and silence turns even that back to skill 1.
TEST_F(SkillUseFixture, SoldierChoosesByRageDisillusionAndSilence) {
  make({Unit{.guid = 1, .rage = 99}, Unit{.guid = 2, .rage = 100},
        Unit{.guid = 3, .rage = 100, .odds = {7}}, Unit{.guid = 4, .rage = 20, .odds = {7, 8}}});
  EXPECT_EQ(f(1).setOrder().order_id, 1u);
  EXPECT_EQ(f(2).setOrder().order_id, 2u);
  EXPECT_EQ(f(3).setOrder().order_id, 3u);
  EXPECT_EQ(f(3).state_list.count(tc::kFightOddDisillusion), 1u);
  EXPECT_EQ(f(4).setOrder().order_id, 1u) << "silence turns it to skill 1";
  EXPECT_EQ(f(4).state_list.count(tc::kFightOddDisillusion), 1u) << "the mark stays";
  // The fields are guid, skill and level. A requested order is taken as it is, but its guid of 0
  // is replaced by the fighter's own.
  trans::SFightOrder requested{0, 5, 1};
  EXPECT_EQ(f(1).setOrder(&requested).order_id, 5u);
  EXPECT_EQ(f(1).order.guid, 1u);
  EXPECT_TRUE(w.logged("guid(u1):1setOrder5,1"));
}

TEST_F(SkillUseFixture, SkillChangeDrawsOnlyForItsSkillAndNeedsAFourthSkill) {
  make({Unit{.guid = 1, .skills = {1, 2, 3, 4}, .odds = {10}},
        Unit{.guid = 2, .rage = 100, .odds = {10}},
        Unit{.guid = 3, .skills = {1, 2}, .odds = {10}}});
  random.script = {9999};
  EXPECT_EQ(f(1).setOrder().order_id, 4u) << "a draw below the row val changes skill 1";
  random.draws.clear();
  EXPECT_EQ(f(2).setOrder().order_id, 2u);
  EXPECT_TRUE(random.draws.empty()) << "skill 2 is not the changed one: no draw";
  // The draw is made before the fourth skill is looked for, so it is used up even though nothing
  // changes.
  EXPECT_EQ(f(3).setOrder().order_id, 1u) << "no fourth skill";
  EXPECT_EQ(random.draws.size(), 1u);
}

TEST_F(SkillUseFixture, TotemOrderNeedsAutoPlayOrItsOwnSkillRequested) {
  make({Unit{.guid = 1}, Unit{.guid = 5, .attr = tc::kAttrTotem, .skills = {9}}}, 300);
  // A totem whose start_round is 0 is ready from round 1, so from here on only the request, auto
  // play and the totem value decide.
  fight->round = 1;
  SFightSoldier& t = f(5);
  EXPECT_EQ(t.setOrder().order_id, 0u);
  trans::SFightOrder other{0, 1, 1};
  // A request for a skill the totem does not have gives order 0, the same as no request.
  EXPECT_EQ(t.setOrder(&other).order_id, 0u);
  trans::SFightOrder own{0, 9, 1};
  EXPECT_EQ(t.setOrder(&own).order_id, 9u);
  fight->setAutoFight(1, tc::kFightLeft);
  EXPECT_EQ(t.setOrder().order_id, 9u);
  fight->userList[0]->totem_value = 0;
  EXPECT_EQ(t.setOrder().order_id, 0u) << "not ready without the totem value";
}

TEST_F(SkillUseFixture, TotemReadinessFollowsStartRoundCooldownAndFullCost) {
  make({Unit{.guid = 5, .attr = tc::kAttrTotem, .skills = {9}},
        Unit{.guid = 6, .attr = tc::kAttrTotem, .skills = {9}, .odds = {14}}, Unit{.guid = 1}},
       300);
  SFightSoldier& t = f(5);
  EXPECT_EQ(t.getTotemSkillRound(), 1u) << "start_round 0 counts as 1";
  t.lastOrderRound[9] = 2;
  // The next round is the last use plus the cooldown of 3: 2 + 3 = 5, so round 4 is too early and
  // round 5 is ready.
  EXPECT_EQ(t.getTotemSkillRound(), 5u);
  fight->round = 4;
  EXPECT_FALSE(t.checkTotemSkill());
  fight->round = 5;
  EXPECT_TRUE(t.checkTotemSkill());
  EXPECT_EQ(f(1).getTotemSkillRound(), 0u);
  // the cost reduction lowers what is paid, not what readiness asks for
  fight->userList[0]->totem_value = 150;
  // Half the cost would be covered by 150, but readiness compares with the full 300.
  EXPECT_FALSE(f(6).checkTotemSkill());
  fight->userList[0]->totem_value = 300;
  // Fighter 6 has not cast yet, so no cooldown applies and round 1 is enough.
  fight->round = 1;
  trans::SFightOrder own{0, 9, 1};
  f(6).setOrder(&own);
  ASSERT_TRUE(fight->useSkill(f(6)));
  EXPECT_EQ(fight->userList[0]->totem_value, 150u) << "paid half";
}

// The special skill is the third in the list. It starts in round 2 and returns every 3 rounds, so
// with a use in round 2 it is chosen in rounds 5 and 8. In the other rounds the boss chooses by
// rage, as in round 6 with 100 rage.
TEST_F(SkillUseFixture, BossUsesItsSpecialSkillOnStartRoundThenEveryCooldown) {
  Unit boss{.guid = 1, .attr = tc::kAttrMonster, .soldierId = 100, .skills = {1, 2, 30}};
  make({boss});
  SFightSoldier& b = f(1);
  auto choose = [&](std::uint32_t round) {
    fight->round = round;
    return b.setOrder().order_id;
  };
  EXPECT_EQ(choose(1), 1u);
  EXPECT_EQ(choose(2), 30u);
  // The round of use is entered by hand because this test only chooses skills and uses none. The
  // later choices depend on the entry.
  b.lastOrderRound[30] = 2;
  EXPECT_EQ(choose(2), 30u) << "again in the round of its use";
  EXPECT_EQ(choose(3), 1u);
  EXPECT_EQ(choose(5), 30u);
  EXPECT_EQ(choose(8), 30u);
  b.rage = 100;
  EXPECT_EQ(choose(6), 2u);
  // a boss that missed its start round never uses it
  b.lastOrderRound.clear();
  // Round 5 would be a cooldown round, but without a recorded use the rule has nothing to count
  // from, and the rage of 100 gives skill 2.
  EXPECT_EQ(choose(5), 2u);
  // another monster chooses as a soldier
  b.soldier_id = 7;
  // Round 2 is the boss's start round, so only the changed soldier id can explain the rage skill
  // here.
  EXPECT_EQ(choose(2), 2u);
}

// A boss whose special skill has no row (or that has no third skill) chooses by rage like
// any monster, in its start round too.
TEST_F(SkillUseFixture, ABossWithoutASpecialSkillRowChoosesByRage) {
  // The first list names a third skill that has no row and the second has no third skill; both
  // must fall back in the same way.
  for (std::vector<std::uint32_t> skills : {std::vector<std::uint32_t>{1, 2, 999}, std::vector<std::uint32_t>{1, 2}}) {
    SCOPED_TRACE(skills.size());
    make({Unit{.guid = 1, .attr = tc::kAttrMonster, .soldierId = 100, .skills = skills}});
    SFightSoldier& b = f(1);
    fight->round = 2;
    EXPECT_EQ(b.setOrder().order_id, 1u);
    b.rage = 100;
    EXPECT_EQ(b.setOrder().order_id, 2u);
  }
}

// The test does more than answer: it chooses the fighter's order again and stores it. Fighter 2
// starts with order 3 and ends with order 1, so an order set before this call may not survive it.
TEST_F(SkillUseFixture, AbilityTest) {
  make({Unit{.guid = 1, .odds = {15}}, Unit{.guid = 2, .skills = {1}, .odds = {9}},
        Unit{.guid = 3, .skills = {5}, .odds = {9}}, Unit{.guid = 4, .hp = 0},
        Unit{.guid = 5, .attr = tc::kAttrTotem, .skills = {9}, .odds = {15}}},
       300);
  EXPECT_FALSE(f(1).canAttack()) << "stunned";
  f(2).order = {2, 3, 1};
  EXPECT_FALSE(f(2).canAttack()) << "coiled with a melee choice";
  EXPECT_EQ(f(2).order.order_id, 1u) << "its order is that choice afterwards";
  EXPECT_TRUE(f(3).canAttack()) << "coiled with a ranged choice";
  EXPECT_FALSE(f(4).canAttack());
  EXPECT_TRUE(f(5).canAttack()) << "a stunned totem still casts";
  fight->userList[0]->totem_value = 299;
  // One point under the cost of 300 is enough to refuse the totem.
  EXPECT_FALSE(f(5).canAttack());
}

TEST_F(SkillUseFixture, CleverRootHalvesTheRageCostWithOneDraw) {
  make({Unit{.guid = 1, .rage = 100, .odds = {11}}});
  trans::SFightOrder rageSkill{0, 2, 1};
  f(1).setOrder(&rageSkill);
  // Choosing the order may draw as well, so the record is cleared to count the draws of the skill
  // use alone.
  random.draws.clear();
  ASSERT_TRUE(fight->useSkill(f(1)));
  // The cost of 100 is halved to 50, which leaves 50 of the 100 rage.
  EXPECT_EQ(f(1).rage, 50u);
  EXPECT_EQ(random.draws.size(), 1u);
  trans::SFightOrder common{0, 1, 1};
  f(1).setOrder(&common);
  random.draws.clear();
  ASSERT_TRUE(fight->useSkill(f(1)));
  EXPECT_TRUE(random.draws.empty()) << "no rage cost: no draw";
  // The gain of 20 becomes 22, so 50 + 22 = 72.
  EXPECT_EQ(f(1).rage, 72u) << "50 + 20 raised by a tenth";
  EXPECT_EQ(f(1).lastOrderRound.at(1), fight->round);
}

// This order takes a path of its own: the use succeeds and returns a log, but it stops after the
// actor's line, before any target is hit.
TEST_F(SkillUseFixture, SpecialSkillPaysAndStops) {
  make({Unit{.guid = 1, .rage = 10}});
  trans::SFightOrder special{0, 99999, 1};
  f(1).setOrder(&special);
  auto log = fight->useSkill(f(1));
  ASSERT_TRUE(log);
  EXPECT_TRUE(w.logged("special skill"));
  EXPECT_EQ(log->order.order_id, 99999u);
  ASSERT_EQ(log->orderTargetList.size(), 1u) << "the actor's line only";
  EXPECT_EQ(log->orderTargetList[0]->guid, 1u);
}

// The two failures come at different steps: the first finds no skill row, the second has a row but
// no living enemy. Targets are looked up before rage is paid or gained, so a failed use leaves the
// fighter as it was.
TEST_F(SkillUseFixture, SkillUseWithoutRowOrTargetsGivesNothing) {
  make({Unit{.guid = 1}}, 0, {Unit{.guid = 90, .hp = 0}});
  trans::SFightOrder missing{0, 777, 1};
  f(1).setOrder(&missing);
  EXPECT_FALSE(fight->useSkill(f(1)));
  EXPECT_TRUE(
      w.logged("useSkill++++++++++++not found skill, order.order_id:777, order.order_level:1"));
  trans::SFightOrder common{0, 1, 1};
  f(1).setOrder(&common);
  EXPECT_FALSE(fight->useSkill(f(1))) << "the right camp has no standing side";
  EXPECT_TRUE(w.logged("++++++++++++++++not found tarUser, skill.target_type:1"));
  EXPECT_EQ(f(1).rage, 0u) << "nothing paid or gained";
}

TEST_F(SkillUseFixture, SummonsTakeTheNextGuidsAndTheRowsBlock) {
  make({Unit{.guid = 1}, Unit{.guid = 7}});
  server::SFightPlayerInfo& s = *fight->userList[0];
  SFightSoldier* a = fight->addFightMonster(s, 5101, 4);
  SFightSoldier* b = fight->addFightMonster(s, 5101, 5);
  ASSERT_TRUE(a && b);
  // The next guid follows the highest in the whole fight, which is 90 on the other side, and not
  // the 7 of the summoner's side. Guids thus stay unique across both sides.
  EXPECT_EQ(a->guid, 91u);
  EXPECT_EQ(b->guid, 92u);
  EXPECT_EQ(a->attr, tc::kAttrMonster);
  EXPECT_EQ(a->name, "Imp");
  EXPECT_EQ(a->fight_ext_able.hp, 800u);
  EXPECT_EQ(a->fight_ext_able.recover_add_fix, 0u) << "the row's recover columns are not taken";
  // The first block holds the row's own values and the second those after statuses: 800 hp rises
  // to 1100, and current hp follows to the new maximum.
  EXPECT_EQ(a->last_ext_able.hp, 1100u);
  EXPECT_EQ(a->hp, 1100u) << "the hp buff heals without a line";
  EXPECT_EQ(a->last_ext_able.physical_ack, 130u);
  ASSERT_EQ(a->skill_list.size(), 2u);
  // The side's list owns the summoned fighter; the returned pointer only refers to it.
  EXPECT_EQ(s.soldier_list.back().get(), b);
  // An id without a row gives null and no fighter.
  EXPECT_EQ(fight->addFightMonster(s, 4242, 1), nullptr);
}

// On the left, fighter 2 holds the status and fighter 3 is dead, which leaves fighter 1 and the
// totem. On the right, fighter 90 alone is counted.
TEST_F(SkillUseFixture, BuffCountCountsLiveFieldedFightersWithoutTheKind) {
  make({Unit{.guid = 1}, Unit{.guid = 2, .odds = {15}}, Unit{.guid = 3, .hp = 0},
        Unit{.guid = 5, .attr = tc::kAttrTotem, .skills = {9}}});
  EXPECT_EQ(fight->getBuffCount(tc::kFightLeft, tc::kFightOddStun), 2u) << "a live totem counts";
  EXPECT_EQ(fight->getBuffCount(tc::kFightRight, tc::kFightOddStun), 1u);
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

// It adds nothing to its base and serves to group the draw tests under a suite name of their own.
struct DrawOrderFixture : SkillUseFixture {};

TEST_F(DrawOrderFixture, SkillUseDrawsInItsOrder) {
  // Hp for rage (one draw), rage from luck (a chance, then a draw of 16), the rage cost
  // under CleverRoot (a draw that always passes), then one draw per self status.
  make({Unit{.guid = 1, .rage = 100, .odds = {23, 24, 11}}});
  trans::SFightOrder order{0, 6, 1};
  f(1).setOrder(&order);
  random.draws.clear();
  // One value for each draw in turn. The 15 is the top of the draw of 16, and the 9999 shows that
  // the rage cost draw passes even at its highest value.
  random.script = {0, 0, 15, 9999, 0};
  auto log = fight->useSkill(f(1));
  ASSERT_TRUE(log);
  EXPECT_EQ(random.bounds(), (std::vector<std::int32_t>{10000, 10000, 16, 10000, 10000}));
  // 100 hp lost (max 1000 x 1000 / 10000); rage stays at its cap of 100 through the
  // gains; the cost of 100 halves to 50; the luck row's val then adds 5 (5.5 truncated).
  EXPECT_EQ(f(1).hp, 900u);
  // The gains come before the cost and are lost at the cap. Only the last 5 is added after paying:
  // 100 - 50 + 5 = 55.
  EXPECT_EQ(f(1).rage, 55u);
  EXPECT_EQ(f(1).last_ext_able.critper, 100u) << "the self status was given";
}

TEST_F(DrawOrderFixture, AttackToSkillActsAgainWithoutAnOrderEntry) {
  make({Unit{.guid = 1, .speed = 300, .odds = {26}}});
  // The first call only opens the round and sets the turn order; the second takes the first turn,
  // which the speed of 300 gives to fighter 1.
  fight->roundSkill();
  std::size_t orders = fight->orderList.size();
  random.draws.clear();
  auto logs = fight->roundSkill();
  ASSERT_TRUE(logs);
  ASSERT_EQ(logs->size(), 2u);
  EXPECT_EQ((*logs)[0].order.order_id, 1u);
  EXPECT_EQ((*logs)[1].order.order_id, 5u) << "the skill named by the addodd pair";
  // Both acts are in the log, but only the chosen one is added to the order list, because the
  // second follows from the first and its draw.
  EXPECT_EQ(fight->orderList.size(), orders + 1);
  EXPECT_EQ(random.bounds(), (std::vector<std::int32_t>{10000}));
}

// Each of the two equal statuses adds 3000 to one shared chance. Each candidate therefore takes
// one draw against 6000, not two against 3000, and 5999 passes where 6000 fails.
TEST_F(DrawOrderFixture, DisillusionCreationGroupsAndInsertsTheAwakened) {
  // Two DisillusionCreate odds of one (cond, count) make one group of chance 6000.
  make({Unit{.guid = 5, .attr = tc::kAttrTotem, .skills = {10}, .odds = {27, 27}},
        Unit{.guid = 1, .speed = 50}, Unit{.guid = 2, .speed = 60}},
       0, {Unit{.guid = 90, .speed = 10}});
  // Without auto play the totem would wait for a request and take no turn of its own.
  fight->setAutoFight(1, tc::kFightLeft);
  fight->roundSkill();  // round 1: the totem, 2, 1, 90
  ASSERT_EQ(fight->soldierAttackList.front()->guid, 5u);
  random.draws.clear();
  random.script = {5999, 6000};  // guid 1 (first in side order) passes, guid 2 does not
  auto logs = fight->roundSkill();
  ASSERT_TRUE(logs);
  EXPECT_EQ(random.bounds(), (std::vector<std::int32_t>{10000, 10000}));
  std::vector<std::uint32_t> turns;
  for (const auto& s : fight->soldierAttackList) turns.push_back(s->guid);
  // The awakened fighter is inserted right after the totem and also keeps its normal turn, so 1
  // appears twice. Its lower speed does not matter for the inserted turn.
  EXPECT_EQ(turns, (std::vector<std::uint32_t>{5, 1, 2, 1, 90})) << "the awakened acts next";
  // The index stands just past the inserted turn, which is at position 1.
  EXPECT_EQ(fight->disillusionIndex, 2u);
  auto next = fight->roundSkill();
  ASSERT_TRUE(next);
  EXPECT_EQ((*next)[0].order.order_id, 3u) << "its Disillusion skill";
}

}  // namespace
}  // namespace battle_test
