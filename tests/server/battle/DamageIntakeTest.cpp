// Damage intake (protective and reactive statuses in order, hp, hurt statistic,
// thresholds) and the death handling.
#include <gtest/gtest.h>

#include "server/battle/CombatWorld.h"
#include "server/battle/DamageIntake.h"

namespace {

using namespace combat_test;
using Triggers = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Status damage (2090) is just what status 2001 reacts to, so a positive amount would draw here.
// No draw and an odd_id still at 0 show that an amount of 0 returns before any status is asked and
// before the line is written.
TEST(DamageIntake, NothingToTakeDoesNothing) {
  CombatWorld w({{.guid = 1}});
  w.hold(1, 2001, 10000);  // MagInvincible
  EXPECT_EQ(w.take(1, 0, 0, 2090), 0);
  EXPECT_EQ(w.last->odd_id, 0u);
  EXPECT_TRUE(w.random.draws.empty());
  EXPECT_EQ(w.f(1).hp, 1000u);
}

TEST(DamageIntake, MagicInvincibilityTurnsAwayStatusDamageOnly) {
  CombatWorld w({{.guid = 1}}, {{.guid = 2}});
  w.hold(1, 2001, 10000);
  // The last argument is the id of the status that deals the damage, and 0 marks a hit without
  // one.
  EXPECT_EQ(w.take(1, 100, 2, 0), 100);  // a might: no draw here
  EXPECT_TRUE(w.random.draws.empty());
  // With the script empty the draw answers the fallback 0, which passes the chance of 10000. The
  // 900 hp below are therefore the first hit's doing alone.
  EXPECT_EQ(w.take(1, 100, 2, 2090), 0);
  EXPECT_EQ(w.last->odd_id, 2090u);
  EXPECT_EQ(triggersOf(*w.last), (Triggers{{1, 2001}}));
  EXPECT_EQ(w.random.bounds(), std::vector<std::int32_t>{10000});
  EXPECT_EQ(w.f(1).hp, 900u);
}

// Each blocked hit uses up one of the two blocks. The third finds none left, so it lands in full
// and leaves no trigger notice.
TEST(DamageIntake, InvincibleBlocksUntilItsLimit) {
  CombatWorld w({{.guid = 1}});
  w.hold(1, 2002);  // limit_count 2
  EXPECT_EQ(w.take(1, 100), 0);
  EXPECT_EQ(triggersOf(*w.last), (Triggers{{1, 2002}}));
  EXPECT_EQ(w.take(1, 100), 0);
  EXPECT_EQ(w.take(1, 100), 100);
  EXPECT_TRUE(w.last->odd_list_triggered.empty());
  EXPECT_EQ(w.f(1).hp, 900u);
}

// The comparison with the hp is strict: 500 against 300 is cut to 1, while 300 against 300 passes
// unchanged and the status adds nothing.
TEST(DamageIntake, DeadHitTurnsOnlyAKillingBlowIntoOne) {
  CombatWorld w({{.guid = 1, .hp = 300}, {.guid = 2, .hp = 300}});
  w.hold(1, 2003);
  w.hold(2, 2003);
  EXPECT_EQ(w.take(1, 500), 1);
  EXPECT_EQ(w.f(1).hp, 299u);
  EXPECT_TRUE(w.holdsId(1, 2090));  // its addodd status
  EXPECT_EQ(w.take(2, 300), 300);   // exactly the hp: it kills
  EXPECT_EQ(w.f(2).hp, 0u);
}

TEST(DamageIntake, DeadHurtReboundSendsPartOfAKillingBlowBack) {
  CombatWorld w({{.guid = 1, .hp = 300}}, {{.guid = 2}});
  w.hold(1, 2005, 5000);
  // The share is taken from the whole blow, not from the hp lost: 5000 of 10000 of 1000 is 500,
  // although the holder had just 300. The holder still takes the full amount.
  EXPECT_EQ(w.take(1, 1000, 2), 1000);
  EXPECT_EQ(w.f(1).hp, 0u);
  EXPECT_EQ(w.f(2).hp, 500u);
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_EQ(w.lines[0]->guid, 2u);
  EXPECT_EQ(w.lines[0]->fight_result, tc::kFightDicHP);
  EXPECT_EQ(w.lines[0]->fight_value, 500u);
  EXPECT_EQ(w.lines[0]->odd_id, 2005u);
  EXPECT_EQ(w.lines[0]->hp, 1000u);  // the line keeps the hp from before
}

TEST(DamageIntake, ReflectionsBetweenTwoHoldersStop) {
  // Each sends back twice what would kill it: without a bound this never ends.
  CombatWorld w({{.guid = 1, .hp = 10}}, {{.guid = 2, .hp = 10}});
  // 20000 of 10000 doubles the blow, so 100 on guid 1 sends 200 to guid 2, which sends 400 back,
  // each far above the 10 hp.
  w.hold(1, 2005, 20000);
  w.hold(2, 2005, 20000);
  w.take(1, 100, 2);
  EXPECT_EQ(w.f(1).hp, 0u);
  EXPECT_EQ(w.f(2).hp, 0u);
  std::size_t reflected = 0;
  for (const LineRef& l : w.lines) reflected += l->odd_id == 2005 ? 1 : 0;
  EXPECT_EQ(reflected, static_cast<std::size_t>(server::kMaxReflectDepth));
}

TEST(DamageIntake, FixedShieldSoaksThenStrikesBackWithItsFullSize) {
  CombatWorld w({{.guid = 1}}, {{.guid = 2, .hp = 5000, .maxHp = 5000}});
  OddRef shield = w.hold(1, 2006, 1000);
  // status_value is what the shield can still soak and shrinks with each hit; ext_value keeps its
  // full size for the strike back. hold() sets only the first, so the test fills in the second.
  shield->ext_value = 1000;
  EXPECT_EQ(w.take(1, 600, 2), 0);
  EXPECT_EQ(shield->status_value, 400u);
  EXPECT_EQ(w.f(1).hp, 1000u);
  EXPECT_EQ(triggersOf(*w.last), (Triggers{{1, 2006}}));

  // The 400 left soak part of 700 and 300 reach the hp. The broken shield strikes for its full
  // 1000, not for the 400, taking guid 2 from 5000 to 4000.
  EXPECT_EQ(w.take(1, 700, 2), 300);
  EXPECT_EQ(w.f(1).hp, 700u);
  EXPECT_EQ(w.f(2).hp, 4000u);
  EXPECT_FALSE(w.holdsId(1, 2006));
  ASSERT_EQ(guidsOf(w.lines), (std::vector<std::uint32_t>{2}));
  EXPECT_EQ(w.lines[0]->odd_id, 2006u);
  // The removal is reported on the holder's own line, while the strike back gets a line of its own
  // in the list.
  EXPECT_EQ(w.last->odd_list.back().set_type, tc::kObjectDel);
}

// The source is the holder itself. The shield breaks and 50 of 150 pass, but the strike back is
// left out, so no line is added.
TEST(DamageIntake, ShieldBrokenByOwnDamageStrikesNobody) {
  CombatWorld w({{.guid = 1}});
  OddRef shield = w.hold(1, 2006, 100);
  shield->ext_value = 100;
  EXPECT_EQ(w.take(1, 150, 1, 2090), 50);
  EXPECT_TRUE(w.lines.empty());
}

TEST(DamageIntake, ShieldsActFixedIceSharedWithTheRestPassingOn) {
  CombatWorld w({{.guid = 1}});
  w.hold(1, 2006, 100);
  w.hold(1, 2007, 100);
  w.hold(1, 2008, 100);
  // Each shield soaks 100 and hands on the remainder: 350, 250, 150, then 50 for the hp. No source
  // is given, so the broken shield 2006 has nobody to strike.
  EXPECT_EQ(w.take(1, 350), 50);
  EXPECT_EQ(w.f(1).hp, 950u);
  EXPECT_TRUE(w.f(1).odd_list.empty());
  EXPECT_EQ(triggersOf(*w.last), (Triggers{{1, 2006}, {1, 2007}, {1, 2008}}));
}

TEST(DamageIntake, SharedShieldFollowsOnEveryAlly) {
  CombatWorld w({{.guid = 1}, {.guid = 2}, {.guid = 3}});
  // The three instances act as one pool: what one holder soaks is taken from all. After 500 on
  // guid 1 each has 1500, so 1600 on guid 2 lets 100 through and removes the shield from all
  // three.
  OddRef a = w.hold(1, 2008, 2000), b = w.hold(2, 2008, 2000), c = w.hold(3, 2008, 2000);
  EXPECT_EQ(w.take(1, 500), 0);
  EXPECT_EQ(a->status_value, 1500u);
  EXPECT_EQ(b->status_value, 1500u);
  EXPECT_EQ(c->status_value, 1500u);
  EXPECT_EQ(w.take(2, 1600), 100);
  EXPECT_EQ(w.f(2).hp, 900u);
  for (std::uint32_t g : {1u, 2u, 3u}) EXPECT_TRUE(w.f(g).odd_list.empty()) << g;
}

// The statistic counts the whole blow of 1000, not the 300 hp that were there to lose, and goes to
// the camp of the source.
TEST(DamageIntake, HpDropsToZeroAndTheSourceCampIsCharged) {
  CombatWorld w({{.guid = 1, .hp = 300}}, {{.guid = 2}});
  EXPECT_EQ(w.take(1, 1000, 2), 1000);
  EXPECT_EQ(w.f(1).hp, 0u);
  EXPECT_EQ(w.fight.endInfo(tc::kFightRight).hurt, 1000u);
  EXPECT_EQ(w.fight.endInfo(tc::kFightLeft).hurt, 0u);
}

// Neither hit is above 200 alone. The damage adds up over the hits, and 150 + 100 = 250 breaks the
// status.
TEST(DamageIntake, FearBreaksOnceTheDamageTakenIsLarge) {
  CombatWorld w({{.guid = 1}});
  w.hold(1, 2009, 2000);  // breaks above 200 of 1000
  w.take(1, 150);
  EXPECT_TRUE(w.holds(1, tc::kFightOddFear));
  w.take(1, 100);
  EXPECT_FALSE(w.holds(1, tc::kFightOddFear));
}

TEST(DamageIntake, JumpingHealMovesToTheWeakestAllyUntilItsLastHeal) {
  CombatWorld w({{.guid = 1}, {.guid = 2, .hp = 500}, {.guid = 3, .hp = 700}},
                {{.guid = 9, .ack = 1000}});
  // The heal comes from the caster's attack: 1000 of 10000 of guid 9's 1000 is 100. A caster with
  // the default attack of 0 would heal nothing.
  w.hold(1, 2010, 1000, 1, 9);  // heals 100 a time, three times (row val 3)
  // The hit lands first, then the heal: 1000 - 200 + 100 = 900. The status then moves to the
  // lowest hp share, guid 2 with 0.5 against 0.7.
  w.take(1, 200);
  EXPECT_EQ(w.f(1).hp, 900u);
  ASSERT_TRUE(w.holds(2, tc::kFightOddRecoverHPMin));
  EXPECT_FALSE(w.holds(1, tc::kFightOddRecoverHPMin));
  w.take(2, 100);
  EXPECT_EQ(w.f(2).hp, 500u);
  ASSERT_TRUE(w.holds(3, tc::kFightOddRecoverHPMin));  // 0.7 against 0.9
  w.take(3, 100);
  EXPECT_EQ(w.f(3).hp, 700u);
  for (std::uint32_t g : {1u, 2u, 3u}) EXPECT_FALSE(w.holds(g, tc::kFightOddRecoverHPMin)) << g;
  // The next holder is chosen by hp share alone, so no draw is spent and the seed stays where it
  // was.
  EXPECT_TRUE(w.random.draws.empty());
}

TEST(DamageIntake, HpThresholdReactsOnlyWhenCrossedDownward) {
  CombatWorld w({{.guid = 1, .hp = 600}, {.guid = 2, .hp = 400}, {.guid = 3, .hp = 600}});
  for (std::uint32_t g : {1u, 2u, 3u}) w.hold(g, 2011);  // at 50 %
  w.take(1, 200);
  EXPECT_TRUE(w.holdsId(1, 2090));
  w.take(2, 100);
  EXPECT_FALSE(w.holdsId(2, 2090));
  // Guid 3 crosses the limit just as guid 1 does, but without a list of lines the reaction is left
  // out.
  w.take(3, 200, 0, 0, /*withLines=*/false);
  EXPECT_FALSE(w.holdsId(3, 2090));
}

// Both thresholds at 50 % of 1000 hp: reached from above (hp 501 or more before, 500 or
// less after). The host and every client must agree on the exact edge.
struct CrossCase {
  std::uint32_t hpBefore;
  double hit;
  // One expectation serves both statuses, since they share the same edge.
  bool reacts;
};
constexpr CrossCase kCrossCases[] = {
    {600, 99, false},   // lands one above the limit
    {600, 100, true},   // lands exactly on it
    {600, 101, true},   // one below
    {501, 1, true},     // from one above onto it
    {500, 1, false},    // already on the limit: no crossing
    {499, 1, false},    // already below
};

TEST(DamageIntake, HpThresholdsReactAtTheExactLimit) {
  for (const CrossCase& c : kCrossCases) {
    SCOPED_TRACE(std::to_string(c.hpBefore) + " - " + std::to_string(c.hit));
    {
      // Each status gets a fresh world, so that neither reaction can disturb the hp or the
      // fighters the other one sees.
      CombatWorld w({{.guid = 1, .hp = c.hpBefore}});
      w.hold(1, 2011);  // hpReduceBuff: its addodd on itself
      w.take(1, c.hit);
      EXPECT_EQ(w.holdsId(1, 2090), c.reacts);
    }
    {
      CombatWorld w({{.guid = 1, .hp = c.hpBefore}}, {{.guid = 2}});
      w.hold(1, 2012);  // change into monster 9001
      w.take(1, c.hit, 2);
      EXPECT_EQ(w.f(1).delFlag == 1, c.reacts);
      // Guids 1 and 2 are taken, so the monster appears as 3.
      EXPECT_EQ(w.fight.findSoldier(3) != nullptr, c.reacts);
    }
  }
}

TEST(DamageIntake, ChangeTurnsTheHolderIntoAMonster) {
  CombatWorld w({{.guid = 1, .hp = 600, .station = 4}}, {{.guid = 2}});
  w.hold(1, 2012);
  EXPECT_EQ(w.take(1, 200, 2), 200);
  EXPECT_EQ(w.f(1).delFlag, 1u);
  // The holder still has 400 hp and can still be found by guid; the mark alone makes it count as
  // finished.
  EXPECT_TRUE(w.f(1).checkEnd());
  server::SFightSoldier* monster = w.fight.findSoldier(3);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->soldier_id, 9001u);
  EXPECT_EQ(monster->fight_index, 4u);
  EXPECT_EQ(monster->selfUserGuid, 1000u);
  EXPECT_EQ(w.fight.soldierList.back().get(), monster);
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_EQ(w.lines[0]->fight_attr, tc::kFightAttrChange);
  // The line's value carries the new fighter's guid, not an amount.
  EXPECT_EQ(w.lines[0]->fight_value, 3u);
}

TEST(DeathHandling, CountsTheDeathOnceAndFeedsTheOtherSidesTotems) {
  CombatWorld w({{.guid = 1, .hp = 0}}, {{.guid = 2}});
  server::oddDeadEffect(w.f(1), &w.lines);
  EXPECT_EQ(w.f(1).deadFlag, 1u);
  EXPECT_EQ(w.fight.endInfo(tc::kFightLeft).dead_count, 1u);
  // findUser takes the guid of a side, here 2000, not that of a fighter.
  EXPECT_EQ(w.fight.findUser(2000)->totem_value, 100u);
  ASSERT_EQ(w.lines.size(), 2u);
  EXPECT_EQ(w.lines[1]->fight_attr, tc::kFightAttrTotemValueShow);
  EXPECT_EQ(w.lines[1]->fight_value, 100u);

  server::oddDeadEffect(w.f(1), &w.lines);  // a second death runs nothing
  EXPECT_EQ(w.lines.size(), 2u);
  EXPECT_EQ(w.fight.endInfo(tc::kFightLeft).dead_count, 1u);
}

TEST(DeathHandling, DealCallSavesWithAtLeastOneHp) {
  CombatWorld w({{.guid = 1, .hp = 0}}, {{.guid = 2}});
  w.hold(1, 2013, 10000);  // row val 0
  server::oddDeadEffect(w.f(1), &w.lines);
  // The row's value of 0 would restore nothing, so the result is raised to 1. A saved fighter is
  // no death: the flag, the death count and the enemy's totem value all stay at 0.
  EXPECT_EQ(w.f(1).hp, 1u);
  EXPECT_EQ(w.f(1).deadFlag, 0u);
  EXPECT_EQ(w.fight.endInfo(tc::kFightLeft).dead_count, 0u);
  EXPECT_EQ(w.fight.findUser(2000)->totem_value, 0u);
  ASSERT_EQ(w.lines.size(), 2u);
  EXPECT_EQ(w.lines[1]->fight_attr, tc::kFightAttrDeadCall);
  EXPECT_EQ(w.lines[1]->fight_value, 1u);
  EXPECT_EQ(w.random.bounds(), std::vector<std::int32_t>{10000});
}

TEST(DeathHandling, AlliesReactAndTheOwnDeathStatusApplies) {
  CombatWorld w({{.guid = 1, .hp = 0}, {.guid = 2}, {.guid = 3}}, {{.guid = 7}, {.guid = 8}});
  w.hold(2, 2014);         // DeadToStun: the enemies get the mark
  w.hold(3, 2015);         // GiveRevive
  w.hold(1, 2016, 10000);  // DeadAddBuff
  OddRef revive = w.hold(1, 2017);
  // The round moves on after the statuses are placed, so the restart of 2017 shows as a
  // start_round going from 1 to 4.
  w.fight.round = 4;
  revive->start_round = 1;
  server::oddDeadEffect(w.f(1), &w.lines);
  EXPECT_TRUE(w.holdsId(7, 2090));
  EXPECT_TRUE(w.holdsId(8, 2090));
  // The mark names the ally that holds 2014 as its user, not the fighter that died.
  EXPECT_EQ(w.f(7).odd_list[0]->use_guid, 2u);
  EXPECT_TRUE(w.holdsId(1, 2092));  // given by 3, which loses it
  EXPECT_FALSE(w.holdsId(3, 2015));
  EXPECT_TRUE(w.holdsId(1, 2090));  // its own death status
  EXPECT_EQ(revive->start_round, 4);
  const Line& d = *w.lines[0];
  // The allies' notices come first, in the order they stand, and the dead fighter's own follows.
  // The restarted 2017 leaves no notice.
  EXPECT_EQ(triggersOf(d), (Triggers{{2, 2014}, {3, 2015}, {1, 2016}}));
  EXPECT_EQ(d.odd_list_triggered[0].targetList.size(), 2u);
  EXPECT_EQ(w.f(1).deadFlag, 1u);
}

TEST(DeathHandling, NoSideForTheStunTargetsEndsTheHandling) {
  // The only enemy has 0 hp, so 2014 finds no target and the handling returns there, ahead of the
  // flag, the death count and the totem gain. Just the death's own line remains.
  CombatWorld w({{.guid = 1, .hp = 0}, {.guid = 2}}, {{.guid = 7, .hp = 0}});
  w.hold(2, 2014);
  server::oddDeadEffect(w.f(1), &w.lines);
  EXPECT_EQ(w.f(1).deadFlag, 0u);
  EXPECT_EQ(w.fight.endInfo(tc::kFightLeft).dead_count, 0u);
  EXPECT_EQ(w.lines.size(), 1u);
}

}  // namespace
