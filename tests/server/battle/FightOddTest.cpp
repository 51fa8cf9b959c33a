// Status effects: giving (refusals, stacking, replacement, conversions), removal, plain
// insertion, activity, expiry and the lookups, on the status fixture tables.
#include <gtest/gtest.h>

#include "server/battle/StatusWorld.h"

namespace {

using namespace status_test;
using server::findFightOdd;
using server::findFightOddById;
using server::findFightOddList;

constexpr std::uint32_t kMark = 31;  // the kind of the fixture's plain rows

std::vector<std::uint32_t> noticeKinds(const Line& l) {
  std::vector<std::uint32_t> k;
  for (const auto& n : l.odd_list) k.push_back(n.set_type);
  return k;
}

std::vector<std::uint32_t> heldIds(const SFightSoldier& f) {
  std::vector<std::uint32_t> ids;
  for (const OddRef& o : f.odd_list) ids.push_back(o->id);
  return ids;
}

TEST(FightOdd, StacksUpToMaxCountWithTheAttributeEffectFollowing) {
  StatusWorld w({{.guid = 1, .physicalAck = 500}});
  const std::uint32_t add = tc::kObjectAdd, upd = tc::kObjectUpdate;
  struct Step {
    std::uint32_t round, count, ack;
    std::vector<std::uint32_t> notices;
  } steps[] = {{1, 1, 600, {add}}, {2, 2, 700, {upd}}, {3, 3, 800, {upd}}, {4, 3, 800, {upd}}};
  for (const Step& s : steps) {
    w.fight.round = s.round;
    ASSERT_TRUE(w.give(1, 1001));
    ASSERT_EQ(w.f(1).odd_list.size(), 1u);
    const OddRef& o = w.f(1).odd_list[0];
    EXPECT_EQ(o->now_count, s.count) << "round " << s.round;
    EXPECT_EQ(o->start_round, s.round);
    EXPECT_EQ(o->begin_round, 1);
    EXPECT_EQ(w.f(1).last_ext_able.physical_ack, s.ack);
    EXPECT_EQ(noticeKinds(*w.last), s.notices);
  }
  EXPECT_TRUE(w.random.bounds.empty());
}

TEST(FightOdd, PercentEffectIsAShareOfTheBaseTimesTheStacks) {
  StatusWorld w({{.guid = 1, .physicalAck = 500}});
  ASSERT_TRUE(w.give(1, 1024));
  EXPECT_EQ(w.f(1).last_ext_able.physical_ack, 550);
  ASSERT_TRUE(w.give(1, 1024));
  ASSERT_TRUE(w.give(1, 1024));
  EXPECT_EQ(w.f(1).last_ext_able.physical_ack, 650);
}

TEST(FightOdd, FullStackTurnsIntoTheChangeStatusGivenByTheHolder) {
  StatusWorld w({{.guid = 1, .physicalAck = 500}}, {{.guid = 2}});
  ASSERT_TRUE(w.give(1, 1002, 2));
  ASSERT_TRUE(w.give(1, 1002, 2));
  ASSERT_TRUE(w.give(1, 1002, 2));
  EXPECT_EQ(heldIds(w.f(1)), std::vector<std::uint32_t>{1003});
  EXPECT_EQ(w.f(1).odd_list[0]->use_guid, 1u);
  EXPECT_EQ(w.f(1).last_ext_able.physical_ack, 500);  // the stacks' attack is gone
  EXPECT_EQ(noticeKinds(*w.last),
            (std::vector<std::uint32_t>{tc::kObjectUpdate, tc::kObjectDel, tc::kObjectAdd}));
}

TEST(FightOdd, NonStackingStatusIsReplacedOnlyByAStrongerOne) {
  // The burn's value is the caster's attack x 5000 / 10000.
  StatusWorld w({{.guid = 1}}, {{.guid = 2, .physicalAck = 400}, {.guid = 3, .magicAck = 600}});
  ASSERT_TRUE(w.give(1, 1004, 2));
  EXPECT_EQ(w.f(1).odd_list[0]->status_value, 200u);

  w.fight.round = 2;
  EXPECT_FALSE(w.give(1, 1004, 2));  // equal value
  EXPECT_EQ(w.f(1).odd_list[0]->start_round, 1);
  EXPECT_TRUE(w.last->odd_list.empty());

  w.fight.round = 3;
  ASSERT_TRUE(w.give(1, 1004, 3));
  ASSERT_EQ(w.f(1).odd_list.size(), 1u);
  EXPECT_EQ(w.f(1).odd_list[0]->status_value, 300u);
  EXPECT_EQ(w.f(1).odd_list[0]->now_count, 1u);
  EXPECT_EQ(w.f(1).odd_list[0]->start_round, 3);
  EXPECT_EQ(noticeKinds(*w.last), (std::vector<std::uint32_t>{tc::kObjectDel, tc::kObjectAdd}));

  // A higher level replaces whatever its value; a lower level is refused.
  ASSERT_TRUE(w.give(1, 1004, 2, 2));
  EXPECT_EQ(w.f(1).odd_list[0]->level, 2);
  EXPECT_FALSE(w.give(1, 1004, 3, 1));
  EXPECT_EQ(w.f(1).odd_list[0]->level, 2);
}

TEST(FightOdd, SingleStackRefreshesAndLevels) {
  StatusWorld w({{.guid = 1}});
  ASSERT_TRUE(w.give(1, 1005));
  w.fight.round = 4;
  ASSERT_TRUE(w.give(1, 1005));
  EXPECT_EQ(w.f(1).odd_list[0]->now_count, 1u);
  EXPECT_EQ(w.f(1).odd_list[0]->start_round, 4);

  ASSERT_TRUE(w.give(1, 1005, 0, 2));  // higher level takes the place, count stays 1
  ASSERT_EQ(w.f(1).odd_list.size(), 1u);
  EXPECT_EQ(w.f(1).odd_list[0]->level, 2);
  EXPECT_EQ(w.f(1).odd_list[0]->now_count, 1u);
  EXPECT_FALSE(w.give(1, 1005, 0, 1));
}

TEST(FightOdd, RefusalsWriteTheirNoticeAndDrawAsTheyShould) {
  {  // a totem refuses a debuff-class status: no notice, no draw
    StatusWorld w({{.guid = 1, .attr = tc::kAttrTotem}});
    EXPECT_FALSE(w.give(1, 1006));
    EXPECT_TRUE(w.f(1).odd_list.empty());
    EXPECT_TRUE(w.last->odd_list.empty() && w.last->odd_list_triggered.empty());
    EXPECT_TRUE(w.random.bounds.empty());
  }
  {  // immunity of row val 10000 refuses every time and draws each time
    StatusWorld w({{.guid = 1}});
    w.hold(1, 1007, 6);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(w.give(1, 1008));
      ASSERT_EQ(w.last->odd_list_triggered.size(), 1u);
      EXPECT_EQ(w.last->odd_list_triggered[0].odd_id, 1007u);
      EXPECT_EQ(w.last->odd_list_triggered[0].use_guid, 1u);
    }
    EXPECT_EQ(w.random.bounds, (std::vector<std::int32_t>{10000, 10000, 10000}));
    EXPECT_TRUE(w.give(1, 1001));  // another kind: no draw
    EXPECT_EQ(w.random.bounds.size(), 3u);
  }
  {  // control immunity: same control class refused with a notice, no draw
    StatusWorld w({{.guid = 1}});
    w.hold(1, 1009, 7);
    EXPECT_FALSE(w.give(1, 1008));
    ASSERT_EQ(w.last->odd_list_triggered.size(), 1u);
    EXPECT_EQ(w.last->odd_list_triggered[0].odd_id, 1009u);
    EXPECT_TRUE(w.random.bounds.empty());
  }
  {  // stun resistance 10000: resisted whatever the draw, no notice
    StatusWorld w({{.guid = 1, .stunDef = 10000}, {.guid = 3}});
    w.random.script = {9999, 0};
    EXPECT_FALSE(w.give(1, 1008));
    EXPECT_TRUE(w.last->odd_list.empty() && w.last->odd_list_triggered.empty());
    EXPECT_TRUE(w.give(3, 1008));  // no resistance: the draw 0 is not below 0
    EXPECT_EQ(w.random.bounds, (std::vector<std::int32_t>{10000, 10000}));
  }
}

TEST(FightOdd, ImmunityDrawComesBeforeTheStunDraw) {
  StatusWorld w({{.guid = 1, .stunDef = 5000}});
  w.hold(1, 1007, 6);
  w.random.script = {10000, 4999};  // immunity fails, resistance holds
  EXPECT_FALSE(w.give(1, 1008));
  EXPECT_EQ(w.random.bounds.size(), 2u);
  EXPECT_TRUE(w.last->odd_list_triggered.empty());
}

TEST(FightOdd, ValueConversions) {
  StatusWorld w({{.guid = 1, .hp = 12345, .maxHp = 12345}},
                {{.guid = 2, .physicalAck = 800, .magicAck = 1200}});
  ASSERT_TRUE(w.give(1, 1010, 2));  // guard 2000 of max hp 12345
  const OddRef& shield = w.f(1).odd_list.back();
  EXPECT_EQ(shield->id, tc::kOddDefineID);
  EXPECT_EQ(shield->level, 1);
  EXPECT_EQ(shield->status_id, tc::kFightOddDefFixed);
  EXPECT_EQ(shield->status_value, 2469u);
  EXPECT_EQ(shield->ext_value, 2469u);
  ASSERT_NE(shield->podd, nullptr);
  EXPECT_EQ(shield->podd->name, "Shield");  // the row filed under the kind's number

  ASSERT_TRUE(w.give(1, 1011, 2));  // flame 5000 of the larger attack 1200
  const OddRef& burn = w.f(1).odd_list.back();
  EXPECT_EQ(burn->id, tc::kOddFireID);
  EXPECT_EQ(burn->level, 1);
  EXPECT_EQ(burn->status_id, tc::kFightOddFireFix);
  EXPECT_EQ(burn->status_value, 600u);

  ASSERT_TRUE(w.give(1, 1011, 77));  // no such caster: stays a flame of its first value
  const OddRef& flame = w.f(1).odd_list.back();
  EXPECT_EQ(flame->id, 1011u);
  EXPECT_EQ(flame->status_id, tc::kFightOddFire2);
  EXPECT_EQ(flame->status_value, 5000u);
}

TEST(FightOdd, CasterDiseaseChangeGivesItsOwnStatusInstead) {
  StatusWorld w({{.guid = 1}}, {{.guid = 2, .physicalAck = 400}});
  w.hold(2, 1012, tc::kFightOddDisease);
  ASSERT_TRUE(w.give(1, 1014, 2));
  ASSERT_EQ(heldIds(w.f(1)), std::vector<std::uint32_t>{1013});
  const OddRef& venom = w.f(1).odd_list[0];
  EXPECT_EQ(venom->status_id, tc::kFightOddPoison);
  EXPECT_EQ(venom->status_value, 40u);  // converted as a poison: 400 x 1000 / 10000
  EXPECT_EQ(venom->use_guid, 2u);
}

TEST(FightOdd, OneHealJumpPerCasterOnASide) {
  StatusWorld w({{.guid = 1}, {.guid = 3}}, {{.guid = 2}, {.guid = 4}});
  ASSERT_TRUE(w.give(1, 1015, 2));
  ASSERT_TRUE(w.give(3, 1015, 4));  // another caster: both stay
  EXPECT_EQ(w.f(1).odd_list.size(), 1u);
  // Caster 2's jump leaves fighter 1 even though the new one is then refused (fighter 3
  // already holds one of equal value).
  EXPECT_FALSE(w.give(3, 1015, 2));
  EXPECT_TRUE(w.f(1).odd_list.empty());
  ASSERT_EQ(w.f(3).odd_list.size(), 1u);
  EXPECT_EQ(w.f(3).odd_list[0]->use_guid, 4u);
  ASSERT_EQ(noticeKinds(*w.last), std::vector<std::uint32_t>{tc::kObjectDel});
  EXPECT_EQ(w.last->odd_list[0].guid, 1u);  // told on the new holder's line
}

TEST(FightOdd, ActivityAndExpiryByRoundsAndLimits) {
  StatusWorld w({{.guid = 1}});
  w.fight.round = 3;
  ASSERT_TRUE(w.give(1, 1016));  // keep 2
  OddRef keep = w.f(1).odd_list[0];
  for (std::uint32_t r : {3u, 4u}) {
    EXPECT_TRUE(server::checkOdd(w.f(1), r, *keep));
    EXPECT_FALSE(server::checkDelOdd(w.f(1), r, *keep));
  }
  EXPECT_TRUE(server::checkDelOdd(w.f(1), 5, *keep));
  EXPECT_TRUE(server::checkOdd(w.f(1), 5, *keep));  // keep rounds play no part in activity

  OddRef twice = w.hold(1, 1021);
  w.f(1).addOddCount(*twice);
  EXPECT_TRUE(server::checkOdd(w.f(1), 3, *twice));
  w.f(1).addOddCount(*twice);
  EXPECT_FALSE(server::checkOdd(w.f(1), 3, *twice));
  EXPECT_TRUE(server::checkDelOdd(w.f(1), 3, *twice));

  OddRef once = w.hold(1, 1022);
  w.f(1).addOddCount(*once);  // counted on the fighter, by id
  EXPECT_FALSE(server::checkOdd(w.f(1), 3, *once));
  EXPECT_TRUE(server::checkDelOdd(w.f(1), 3, *once));
}

TEST(FightOdd, WaitingStatusIsNotFoundAndDoesNotStack) {
  StatusWorld w({{.guid = 1}});
  w.fight.round = 3;
  ASSERT_TRUE(w.give(1, 1017));  // delay 1
  EXPECT_EQ(findFightOdd(w.f(1), kMark), nullptr);
  ASSERT_TRUE(w.give(1, 1017));
  EXPECT_EQ(w.f(1).odd_list.size(), 2u);
  w.fight.round = 4;
  EXPECT_EQ(findFightOdd(w.f(1), kMark), w.f(1).odd_list[0]);
  EXPECT_EQ(findFightOddList(w.f(1), kMark).size(), 2u);
}

TEST(FightOdd, InstanceWithoutRowEndsEveryLookupWalk) {
  StatusWorld w({{.guid = 1}});
  OddRef fire = w.hold(1, 1101);
  server::OddRef lost = server::OddRef::make();
  lost->id = 9999;
  lost->level = 1;
  lost->status_id = kMark;
  w.f(1).odd_list.push_back(lost);
  OddRef mark = w.hold(1, 1201);

  EXPECT_EQ(findFightOdd(w.f(1), tc::kFightOddFire), fire);
  EXPECT_EQ(findFightOdd(w.f(1), kMark), nullptr);
  EXPECT_EQ(findFightOddById(w.f(1), 1201), nullptr);
  EXPECT_TRUE(findFightOddList(w.f(1), kMark).empty());
  EXPECT_FALSE(server::checkOdd(w.f(1), 1, *lost));
  EXPECT_TRUE(server::checkDelOdd(w.f(1), 1, *lost));

  Line line;
  server::delFightOdd(w.f(1), lost, &w.lines, &line);  // dropped without notice
  EXPECT_TRUE(line.odd_list.empty());
  EXPECT_EQ(findFightOdd(w.f(1), kMark), mark);
}

TEST(FightOdd, RemovalByIdAndLevelAndTheClassThatStays) {
  StatusWorld w({{.guid = 1, .physicalAck = 500}});
  ASSERT_TRUE(w.give(1, 1001));
  ASSERT_TRUE(w.give(1, 1018));
  // A copy of the instance names the same status: the held one leaves.
  OddRef copy = server::SFightOdd::newtable(w.f(1).odd_list[0]->plain());
  Line line;
  server::delFightOdd(w.f(1), copy, &w.lines, &line);
  EXPECT_EQ(heldIds(w.f(1)), std::vector<std::uint32_t>{1018});
  EXPECT_EQ(w.f(1).last_ext_able.physical_ack, 500);
  EXPECT_EQ(noticeKinds(line), std::vector<std::uint32_t>{tc::kObjectDel});

  // A status that cannot be removed stays, expired or not.
  w.fight.round = 5;
  EXPECT_TRUE(server::checkDelOdd(w.f(1), 5, *w.f(1).odd_list[0]));
  Line none;
  server::delFightOdd(w.f(1), w.f(1).odd_list[0], &w.lines, &none);
  EXPECT_EQ(heldIds(w.f(1)), std::vector<std::uint32_t>{1018});
  EXPECT_TRUE(none.odd_list.empty());
}

TEST(FightOdd, PlainInsertionTakesNoRefusalAndWritesNoLines) {
  StatusWorld w({{.guid = 1, .physicalAck = 500, .attr = tc::kAttrTotem}});
  OddRef moved = server::SFightOdd::newOdd(StatusWorld::row(1001));
  moved->now_count = 2;
  Line line;
  server::setFightOddSpe(w.f(1), moved, line);
  ASSERT_EQ(w.f(1).odd_list.size(), 1u);
  EXPECT_EQ(w.f(1).odd_list[0], moved);
  EXPECT_EQ(w.f(1).last_ext_able.physical_ack, 700);
  EXPECT_EQ(noticeKinds(line), std::vector<std::uint32_t>{tc::kObjectAdd});
  EXPECT_TRUE(w.lines.empty());
}

TEST(FightOdd, ImmediateStatusTicksAtOnce) {
  StatusWorld w({{.guid = 1}});
  ASSERT_TRUE(w.give(1, 1020));  // a fixed burn of 50
  EXPECT_EQ(w.f(1).hp, 950u);
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_EQ(w.lines[0]->fight_result, tc::kFightDicHP);
  EXPECT_EQ(w.lines[0]->fight_value, 50u);
  EXPECT_EQ(w.lines[0]->odd_id, 1020u);
}

TEST(FightOdd, EndlessChangeChainIsCutOff) {
  // A status that cannot be removed and changes into itself on a full stack would apply
  // itself for ever; the application refuses once the nesting gets too deep.
  StatusWorld w({{.guid = 1}});
  ASSERT_TRUE(w.give(1, 1019));
  EXPECT_TRUE(w.give(1, 1019));
  EXPECT_EQ(heldIds(w.f(1)), std::vector<std::uint32_t>{1019});
  EXPECT_EQ(w.printedOn("error").size(), 1u);
  ASSERT_TRUE(w.give(1, 1001));  // the next application runs normally
}

}  // namespace
