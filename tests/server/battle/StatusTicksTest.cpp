// Round-start ticks by status kind, on the status fixture tables: amounts, line order,
// the dead-holder rules and the draws each kind makes.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/battle/StatusWorld.h"

namespace {

using namespace status_test;
using Bounds = std::vector<std::int32_t>;

// Each case runs in a fight of its own, so hp, lines and recorded draws start fresh. Where a value
// is given, the damage is value times count: burn 120 x 3 = 360, poison 50 x 2 = 100, lightning 70
// x 1. The two cases with value 0 get their amount elsewhere: fire takes 500 from a maximum of
// 5000, and sudden death takes the 300 hp the holder has left, not its maximum.
TEST(StatusTicks, DamageOverTime) {
  struct Case {
    const char* what;
    double id;
    double value;
    std::uint32_t count;
    std::uint32_t hp;
    std::uint32_t damage;
  } cases[] = {
      {"fire: share of max hp", 1101, 0, 1, 5000, 500},
      {"burn by stacks", 1108, 120, 3, 5000, 360},
      {"poison by stacks", 1109, 50, 2, 5000, 100},
      {"lightning", 1105, 70, 1, 5000, 70},
      {"fixed burn", 1107, 40, 1, 5000, 40},
      {"sudden death", 1106, 0, 1, 300, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatusWorld w({{.guid = 1, .hp = c.hp, .maxHp = 5000}});
    OddRef o = w.hold(1, c.id, c.value, c.count);
    w.tick(1, o);
    // The operands are unsigned; no case deals more than its hp, so the subtraction cannot wrap.
    EXPECT_EQ(w.f(1).hp, c.hp - c.damage);
    ASSERT_FALSE(w.lines.empty());
    const Line& l = *w.lines[0];
    EXPECT_EQ(l.guid, 1u);
    EXPECT_EQ(l.fight_result, tc::kFightDicHP);
    EXPECT_EQ(l.fight_value, c.damage);
    EXPECT_EQ(l.hp, c.hp - c.damage);
    EXPECT_EQ(l.odd_id, static_cast<std::uint32_t>(c.id));
    // ScriptedRandom records a bound even when its script is empty, so an empty list proves that
    // no draw was made, not just that draws came out as 0.
    EXPECT_TRUE(w.random.bounds.empty());
  }
}

TEST(StatusTicks, SuddenDeathNamesItselfAndTheDeathIsHandled) {
  StatusWorld w({{.guid = 1, .hp = 300}}, {{.guid = 2}});
  w.tick(1, w.hold(1, 1106));
  // The status line comes first and handling the death adds at least one more, so the total is
  // left open.
  ASSERT_GE(w.lines.size(), 2u);
  ASSERT_EQ(w.lines[0]->odd_list_triggered.size(), 1u);
  EXPECT_EQ(w.lines[0]->odd_list_triggered[0].odd_id, 1106u);
  EXPECT_EQ(w.f(1).deadFlag, 1u);
}

// Two stacks of 100 make 200; the 5000 on the caster's 1104 raises that by 5000 / 10000, to 300,
// which leaves 700 of 1000 hp.
TEST(StatusTicks, DiseaseGrowsWithTheCastersDiseaseHurt) {
  StatusWorld w({{.guid = 1}}, {{.guid = 2}});
  w.hold(2, 1104, 5000);
  // The last argument makes fighter 2 the caster. Without it, hold names the holder as its own
  // caster, and the 1104 on fighter 2 would have no link to this status.
  OddRef o = w.hold(1, 1103, 100, 2, 2);
  w.tick(1, o);
  EXPECT_EQ(w.f(1).hp, 700u);
}

TEST(StatusTicks, LineBeforeOrAfterTheIntakesOwnLines) {
  // A shield whose removal takes back an hp buff writes a line of its own when the
  // tick's damage breaks it.
  for (bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "fixed burn: before" : "fire: after");
    StatusWorld w({{.guid = 1, .hp = 1000, .maxHp = 1000}});
    w.hold(1, 1131, 10);
    // Both kinds hit for 100 here, the burn by its value and the fire by its share of 1000 maximum
    // hp, so the two passes differ in line order alone.
    OddRef o = fixed ? w.hold(1, 1107, 100) : w.hold(1, 1101);
    w.tick(1, o);
    ASSERT_EQ(w.lines.size(), 2u);
    const LineRef& tickLine = fixed ? w.lines[0] : w.lines[1];
    const LineRef& shieldLine = fixed ? w.lines[1] : w.lines[0];
    EXPECT_EQ(tickLine->odd_id, o->id);
    EXPECT_EQ(tickLine->fight_value, 90u);  // 100 less the shield's 10
    EXPECT_EQ(shieldLine->odd_id, 1131u);
    // This is the shield's own line, not the 10 it absorbed: the hp buff taken back is worth 100.
    EXPECT_EQ(shieldLine->fight_value, 100u);
  }
}

// The cases end at 650, 590, 580 and 750 hp, below the maximum of 1000, so the full amount must
// show both in hp and on the line. The stacked heal is 30 x 3 = 90. The kind that grows with the
// loss gives 500 to a holder missing 750.
TEST(StatusTicks, HealsOverTime) {
  struct Case {
    const char* what;
    double id;
    double value;
    std::uint32_t count;
    std::uint32_t hp;
    std::uint32_t heal;
  } cases[] = {
      {"share of max hp plus a fixed part", 1110, 0, 1, 500, 150},
      {"recover by stacks", 1111, 30, 3, 500, 90},
      {"attack recover", 1112, 80, 1, 500, 80},
      {"more the more is lost", 1113, 1000, 1, 250, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatusWorld w({{.guid = 1, .hp = c.hp, .maxHp = 1000}});
    OddRef o = w.hold(1, c.id, c.value, c.count);
    w.tick(1, o);
    EXPECT_EQ(w.f(1).hp, c.hp + c.heal);
    ASSERT_EQ(w.lines.size(), 1u);
    const Line& l = *w.lines[0];
    EXPECT_EQ(l.fight_result, tc::kFightAddHP);
    EXPECT_EQ(l.fight_value, c.heal);
    EXPECT_EQ(l.hp, c.hp + c.heal);
    EXPECT_EQ(l.odd_id, static_cast<std::uint32_t>(c.id));
  }
}

TEST(StatusTicks, LowHpRecoverRestsFiveRounds) {
  StatusWorld w({{.guid = 1, .hp = 400, .maxHp = 1000}});
  OddRef o = w.hold(1, 1114);
  w.tick(1, o);
  EXPECT_EQ(w.f(1).hp, 600u);
  // start_round doubles as the next round in which the heal may fire: a heal in round 1 moves it
  // to 1 + 5 = 6.
  EXPECT_EQ(o->start_round, 6);
  for (std::uint32_t r = 2; r <= 6; ++r) {
    w.fight.round = r;
    // Hp is put back below half before each tick. Otherwise the 600 left by a heal would itself
    // stop the next one, and the rest period would not be what is tested.
    w.f(1).hp = 400;
    w.tick(1, o);
    EXPECT_EQ(w.f(1).hp, r == 6 ? 600u : 400u) << "round " << r;
  }
  w.f(1).hp = 500;  // not below half: no heal
  // Round 20 lies well past any rest begun in round 6, so hp at exactly half is what holds the
  // heal back.
  w.fight.round = 20;
  w.tick(1, o);
  EXPECT_EQ(w.f(1).hp, 500u);
}

TEST(StatusTicks, DeadHolderTicksOnlyWhereTheKindSaysSo) {
  struct Case {
    const char* what;
    double id;
    std::uint16_t attr;
    std::size_t lines;
  } cases[] = {
      {"fire", 1101, tc::kAttrSoldier, 0},
      {"fixed burn", 1107, tc::kAttrSoldier, 0},
      {"heal", 1110, tc::kAttrSoldier, 0},
      {"rage by chance", 1117, tc::kAttrSoldier, 0},
      {"shadow", 1125, tc::kAttrSoldier, 0},
      {"ten fire", 1121, tc::kAttrSoldier, 0},
      {"devour", 1127, tc::kAttrSoldier, 0},
      {"sacrifice revive", 1129, tc::kAttrSoldier, 0},
      {"charge", 1126, tc::kAttrSoldier, 0},
      {"stay buff of a soldier", 1120, tc::kAttrSoldier, 0},
      {"fire flow of a soldier", 1123, tc::kAttrSoldier, 0},
      {"dead fighting", 1118, tc::kAttrSoldier, 1},
      {"star down", 1122, tc::kAttrSoldier, 2},
      {"fire flow of a totem", 1123, tc::kAttrTotem, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatusWorld w({{.guid = 1, .hp = 0, .attr = c.attr}}, {{.guid = 2}, {.guid = 3}});
    // The evil shadow does nothing in round 1 even for a live holder, so the fight is moved on to
    // round 2; otherwise its silence would say nothing about death.
    w.fight.round = 2;
    // Draws of 0 pass a chance test, so a missing line comes from the holder being dead and not
    // from a failed draw.
    w.random.script = {0, 0};
    // Star down writes one line for each of the two enemies; the totem's fire flow writes those
    // two and one for the holder, hence 3.
    w.tick(1, w.hold(1, c.id, tc::kFightOddFire, 1, 2));
    EXPECT_EQ(w.lines.size(), c.lines);
    // A skipped tick must not draw either, since an extra draw would shift the results of the
    // draws after it.
    if (c.lines == 0) {
      EXPECT_TRUE(w.random.bounds.empty());
    }
  }
}

TEST(StatusTicks, ReviveComesEveryAddoddFirstRoundsAfterDeath) {
  for (double id : {1115.0, 1116.0}) {
    SCOPED_TRACE(id);
    StatusWorld w({{.guid = 1, .hp = 0, .maxHp = 1000}});
    OddRef o = w.hold(1, id);
    // This replaces the round that hold stored. Tries are counted from it, two rounds apart: 6, 8
    // and 10.
    o->start_round = 4;  // the round of death
    // The first two tries fail and the third passes, so the holder must stay dead through rounds 6
    // and 8 and rise in round 10.
    w.random.script = {10000, 10000, 0};
    std::vector<std::uint32_t> drew;
    for (std::uint32_t r = 5; r <= 10 && w.f(1).hp == 0; ++r) {
      w.fight.round = r;
      std::size_t before = w.random.bounds.size();
      w.tick(1, o);
      // A grown list of bounds marks a round in which a try was made, whether or not it succeeded.
      if (w.random.bounds.size() > before) drew.push_back(r);
    }
    EXPECT_EQ(drew, (std::vector<std::uint32_t>{6, 8, 10}));
    EXPECT_EQ(w.f(1).hp, 500u);
    // A successful revive uses up the status, which is why the live-holder check below has to add
    // a new instance.
    EXPECT_TRUE(w.f(1).odd_list.empty());
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_EQ(w.lines[0]->fight_attr, tc::kFightAttrRevive);
    EXPECT_EQ(w.lines[0]->fight_value, 500u);
    // Only 1115 names itself in the triggered list; 1116 revives without doing so.
    EXPECT_EQ(w.lines[0]->odd_list_triggered.size(), id == 1115 ? 1u : 0u);

    w.fight.round = 12;  // a live holder: nothing, no draw
    OddRef again = w.hold(1, id);
    std::size_t before = w.random.bounds.size();
    w.tick(1, again);
    EXPECT_EQ(w.random.bounds.size(), before);
  }
}

TEST(StatusTicks, RageAndTotemCooldown) {
  StatusWorld w({{.guid = 1}, {.guid = 3, .attr = tc::kAttrTotem}});
  OddRef rage = w.hold(1, 1117);  // 20 rage with chance 5000
  // With chance 5000 a draw of 4999 passes and 5000 fails: the draw must be below the chance. The
  // stay buff, in contrast, accepts an equal draw.
  w.random.script = {4999, 5000};
  w.tick(1, rage);
  EXPECT_EQ(w.f(1).rage, 22u);  // every gain is raised by at least a tenth
  w.tick(1, rage);
  EXPECT_EQ(w.f(1).rage, 22u);
  ASSERT_EQ(w.lines.size(), 2u);  // the line stands also when the draw fails
  EXPECT_EQ(w.lines[0]->rage, 22u);

  // Totem and soldier get the same cooldown entry, so the different outcome can come only from
  // attr.
  w.f(3).lastOrderRound[500] = 2;
  w.f(1).lastOrderRound[500] = 2;
  w.random.script = {4999};
  w.tick(3, w.hold(3, 1119, 5000));
  w.tick(1, w.hold(1, 1119, 5000));  // not a totem: no draw
  EXPECT_TRUE(w.f(3).lastOrderRound.empty());
  EXPECT_EQ(w.f(1).lastOrderRound.size(), 1u);
  // The list covers the whole test: two draws for rage and one for the totem.
  EXPECT_EQ(w.random.bounds, (Bounds{10000, 10000, 10000}));
}

TEST(StatusTicks, StayBuffEveryRowObjidRoundsWithTheEqualDrawPassing) {
  StatusWorld w({{.guid = 1}}, {{.guid = 2}, {.guid = 3}});
  OddRef o = w.hold(1, 1120);  // every 2 rounds, chance 5000
  w.fight.round = 2;
  w.tick(1, o);
  // The status started in round 1, so round 2 is one round short of its two and must not draw.
  EXPECT_TRUE(w.random.bounds.empty());
  w.fight.round = 3;
  w.random.script = {5000, 5001};
  w.tick(1, o);
  EXPECT_EQ(w.lineGuids(), (std::vector<std::uint32_t>{2, 3}));
  w.fight.round = 5;
  w.tick(1, o);
  EXPECT_EQ(w.lines.size(), 2u);
  EXPECT_EQ(w.random.bounds, (Bounds{10000, 10000}));
}

TEST(StatusTicks, StarDownDrawsPerTarget) {
  StatusWorld w({{.guid = 1}}, {{.guid = 2}, {.guid = 3}});
  // One draw per enemy in line-up order: 4999 gives fighter 2 the status, 5000 leaves fighter 3
  // without it. Both still get a line.
  w.random.script = {4999, 5000};
  w.tick(1, w.hold(1, 1122));
  EXPECT_EQ(w.lineGuids(), (std::vector<std::uint32_t>{2, 3}));
  EXPECT_EQ(w.f(2).odd_list.size(), 1u);
  EXPECT_TRUE(w.f(3).odd_list.empty());
  EXPECT_EQ(w.lines[0]->odd_list.size(), 1u);  // the notice lands on the appended line
}

TEST(StatusTicks, FireFlowNamesItsTargetsThenBurnsEach) {
  StatusWorld w({{.guid = 1}}, {{.guid = 2}, {.guid = 3}});
  // The draws decide the added status alone: 0 gives it to fighter 2 and 9999 denies it to fighter
  // 3, while the 100 damage lands on both.
  w.random.script = {0, 9999};
  w.tick(1, w.hold(1, 1123, 100));
  EXPECT_EQ(w.lineGuids(), (std::vector<std::uint32_t>{1, 2, 3}));
  ASSERT_EQ(w.lines[0]->odd_list_triggered.size(), 1u);
  EXPECT_EQ(w.lines[0]->odd_list_triggered[0].targetList.size(), 2u);
  for (std::uint32_t g : {2u, 3u}) EXPECT_EQ(w.f(g).hp, 900u);
  EXPECT_EQ(w.lines[1]->fight_value, 100u);
  EXPECT_EQ(w.f(2).odd_list.size(), 1u);
  EXPECT_TRUE(w.f(3).odd_list.empty());
}

TEST(StatusTicks, ScourgeStacksThenStrikesTheMostStacked) {
  StatusWorld w({{.guid = 1, .physicalAck = 100}}, {{.guid = 2}, {.guid = 3}});
  // The first draw, bound 2, sets the number of tries: 1 means two tries, 0 means one. The zeros
  // after it let every try pass.
  w.random.script = {1, 0, 0, 0, 0, 0};
  w.tick(1, w.hold(1, 1124));
  // target 2: two tries, both given; target 3: one try; then the pick among one.
  EXPECT_EQ(w.random.bounds, (Bounds{2, 10000, 10000, 2, 10000, 1}));
  EXPECT_EQ(w.f(2).odd_list.at(0)->now_count, 2u);
  EXPECT_EQ(w.f(3).odd_list.at(0)->now_count, 1u);
  EXPECT_EQ(w.f(2).hp, 800u);  // 100 x 10000 / 10000 x 2 stacks
  EXPECT_EQ(w.f(3).hp, 1000u);
  // Two stacking lines come first, one per target, then the strike's line on fighter 2.
  EXPECT_EQ(w.lineGuids(), (std::vector<std::uint32_t>{2, 3, 2}));
}

TEST(StatusTicks, EvilShadowFromItsRoundOn) {
  StatusWorld w({{.guid = 1, .magicAck = 400}}, {{.guid = 2}, {.guid = 3}});
  OddRef o = w.hold(1, 1125);
  w.tick(1, o);
  EXPECT_TRUE(w.lines.empty());
  // The same instance that was silent in round 1 fires now. Half of the caster's magicAck of 400
  // hits each enemy: 1000 - 200 = 800.
  w.fight.round = 2;
  w.tick(1, o);
  for (std::uint32_t g : {2u, 3u}) EXPECT_EQ(w.f(g).hp, 800u);
  EXPECT_EQ(w.lineGuids(), (std::vector<std::uint32_t>{2, 3}));
}

TEST(StatusTicks, PositiveChargeLineStandsTwiceWhenTheHolderLives) {
  // Fighter 4 is dead and must not raise the ally count; counting it would double the damage to
  // 200.
  StatusWorld w({{.guid = 1}, {.guid = 3}, {.guid = 4, .hp = 0}},
                {{.guid = 2, .physicalAck = 1000}});
  w.tick(1, w.hold(1, 1126, 0, 1, 2));
  // One live ally without the charge: 1000 x 1000 / 10000 x 1.
  EXPECT_EQ(w.f(1).hp, 900u);
  ASSERT_EQ(w.lines.size(), 2u);
  EXPECT_EQ(w.lines[0], w.lines[1]);
  EXPECT_EQ(w.random.bounds, (Bounds{10000}));
  EXPECT_EQ(w.f(1).odd_list.size(), 2u);  // the mark came with the draw 0

  // The same 100 damage exceeds 50 hp. Hp must stop at 0, and the draw for the mark must not be
  // made for a dead holder.
  StatusWorld dies({{.guid = 1, .hp = 50}, {.guid = 3}}, {{.guid = 2, .physicalAck = 1000}});
  dies.tick(1, dies.hold(1, 1126, 0, 1, 2));
  EXPECT_EQ(dies.f(1).hp, 0u);
  EXPECT_EQ(dies.f(1).deadFlag, 1u);
  EXPECT_TRUE(dies.random.bounds.empty());
}

TEST(StatusTicks, DevourTakesTheStacksAndDevourAddGivesSomeBack) {
  StatusWorld w({{.guid = 1}}, {{.guid = 2, .physicalAck = 200}});
  w.hold(1, 1202, 0, 3);
  w.hold(2, 1128, 5000);
  // One draw for each of the three devoured stacks: the first and third pass, so two stacks come
  // back.
  w.random.script = {0, 9999, 0};
  w.tick(1, w.hold(1, 1127, 31, 1, 2));
  EXPECT_EQ(w.f(1).hp, 700u);  // 200 x 5000 / 10000 x 3
  EXPECT_EQ(w.random.bounds, (Bounds{10000, 10000, 10000}));
  OddRef back = server::findFightOddById(w.f(1), 1202);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->now_count, 2u);
  // The original stacks were held with fighter 1 as their own caster. Caster 2 shows that these
  // were newly given and are not leftovers.
  EXPECT_EQ(back->use_guid, 2u);
  ASSERT_EQ(w.lines.size(), 1u);  // every notice goes on the one damage line
  EXPECT_EQ(w.lines[0]->odd_list.size(), 3u);
}

TEST(StatusTicks, SacrificeReviveAfterItsRoundsWithDeadAllies) {
  StatusWorld w({{.guid = 1},
                 {.guid = 3, .hp = 0, .maxHp = 2000},
                 {.guid = 4, .hp = 0, .maxHp = 1000},
                 {.guid = 5, .hp = 0}});
  OddRef o = w.hold(1, 1129, 2);
  w.tick(1, o);
  // The wait is counted in ticks through ext_value, not in fight rounds: round stays 1 throughout,
  // yet the second tick reaches the value of 2 and fires.
  EXPECT_EQ(o->ext_value, 1u);
  EXPECT_TRUE(w.lines.empty());
  // The dead are 3, 4 and 5. Index 1 picks 4, then index 0 of the remaining 3 and 5 picks 3. Each
  // rises with half its maximum hp, and 5 stays dead.
  w.random.script = {1, 0};
  w.tick(1, o);
  EXPECT_EQ(w.random.bounds, (Bounds{3, 2}));
  EXPECT_EQ(w.f(4).hp, 500u);
  EXPECT_EQ(w.f(3).hp, 1000u);
  EXPECT_EQ(w.f(5).hp, 0u);
  // The holder pays with its hp, down to 1, and loses the status.
  EXPECT_EQ(w.f(1).hp, 1u);
  EXPECT_TRUE(w.f(1).odd_list.empty());
  EXPECT_EQ(w.lineGuids(), (std::vector<std::uint32_t>{4, 3, 1}));
  ASSERT_EQ(w.lines[2]->odd_list_triggered.size(), 1u);
  EXPECT_EQ(w.lines[2]->odd_list_triggered[0].targetList.size(), 2u);

  StatusWorld none({{.guid = 1}, {.guid = 3}});  // value 0, no dead ally: fires at once
  none.tick(1, none.hold(1, 1129, 0));
  // The price is paid even when there is nobody to revive.
  EXPECT_EQ(none.f(1).hp, 1u);
  EXPECT_TRUE(none.random.bounds.empty());
}

TEST(StatusTicks, CallSummonsTwoMonstersInItsRoundOnly) {
  StatusWorld w({{.guid = 1, .fightIndex = 7}, {.guid = 6}});
  OddRef o = w.hold(1, 1130);
  w.fight.round = 2;
  w.tick(1, o);
  EXPECT_TRUE(w.lines.empty());
  w.fight.round = 3;
  w.tick(1, o);
  // The highest fighter guid was 6, and the two monsters are found under 7 and 8. The line reports
  // the same guids in its two value fields.
  SFightSoldier* first = w.fight.findSoldier(7);
  SFightSoldier* second = w.fight.findSoldier(8);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->fight_index, 3u);
  EXPECT_EQ(second->fight_index, 9u);
  EXPECT_EQ(first->soldier_id, 9001u);
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_EQ(w.lines[0]->fight_attr, tc::kFightAttrCall);
  EXPECT_EQ(w.lines[0]->fight_value, 7u);
  EXPECT_EQ(w.lines[0]->fight_value2, 8u);
}

TEST(StatusTicks, EveryTickLogsItsTextOnlyWhenTheFightLogIsOn) {
  StatusWorld on({{.guid = 1, .hp = 5000, .maxHp = 5000}}, {}, true);
  on.tick(1, on.hold(1, 1201));  // a kind without a tick: the text and nothing else
  EXPECT_TRUE(on.lines.empty());
  std::vector<std::string> fight = on.printedOn("fight");
  // rfind from position 0 tests for a prefix, so whatever follows the kind in the text is left
  // open.
  EXPECT_TRUE(std::any_of(fight.begin(), fight.end(), [](const std::string& t) {
    return t.rfind("oddeffect guid(u1):1 oddid(Mark):1201 status_id31", 0) == 0;
  }));

  StatusWorld off({{.guid = 1}});
  // A fire tick does real work here, so the empty log is due to the switch and not to an idle
  // status.
  off.tick(1, off.hold(1, 1101));
  EXPECT_TRUE(off.printedOn("fight").empty());
}

}  // namespace
