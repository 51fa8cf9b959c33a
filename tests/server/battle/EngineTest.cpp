// The round engine: binding sides, fielding, the turn list and its sort, steps, the
// preview, extra turns, the round limit, the ends and the seeded draw.
#include <algorithm>

#include "server/battle/BattleWorld.h"
#include "server/battle/FightOdd.h"

namespace battle_test {
namespace {

using server::CFightData;
using server::SFightSoldier;

// Skill 1 of the engine tables has a type that resolves nothing, so fighters act, pay
// and gain without hurting anyone: the engine's own rules show alone.
struct EngineFixture : ::testing::Test {
  World w;
  RecordingRandom random;

  CFightData& make(std::vector<trans::SFightPlayerInfo> sides,
                   std::uint32_t type = tc::kFightTypeCopy, std::uint32_t seed = 99) {
    CFightData& f = w.registry->initFight(1, trans::SInteger{seed});
    f.setRandomSource(&random);
    for (const auto& s : sides) f.addFightUser(s);
    f.setFightType(type);
    return f;
  }
  static std::vector<std::uint32_t> turnGuids(const CFightData& f) {
    std::vector<std::uint32_t> g;
    for (const auto& s : f.soldierAttackList) g.push_back(s->guid);
    return g;
  }
};

TEST_F(EngineFixture, TurnOrderPutsTotemsFirstSlowestFirstAndTiesLaterFirst) {
  CFightData& f = make({side(1, tc::kFightLeft,
                             {Unit{.guid = 1, .speed = 100}, Unit{.guid = 2, .speed = 100},
                              Unit{.guid = 3, .speed = 100}, Unit{.guid = 4, .speed = 150},
                              Unit{.guid = 5, .attr = tc::kAttrTotem, .speed = 5, .skills = {9}},
                              Unit{.guid = 6, .attr = tc::kAttrTotem, .speed = 3, .skills = {9}}}),
                        side(2, tc::kFightRight, {Unit{.guid = 7, .speed = 1}})});
  f.roundSkill();  // opens round 1
  EXPECT_EQ(turnGuids(f), (std::vector<std::uint32_t>{6, 5, 4, 3, 2, 1, 7}));
  EXPECT_EQ(f.round, 1u);
}

// The turn order written out: totems first, the slowest totem first; then the other
// fighters, the fastest first; among equals the later entry goes first.
TEST(TurnOrder, SortPutsTotemsSlowestFirstThenTheFastestAndTiesLaterEntryFirst) {
  constexpr std::uint32_t T = tc::kAttrTotem, S = tc::kAttrSoldier;
  struct Entry {
    std::uint32_t attr, speed;
  };
  struct Case {
    const char* what;
    std::vector<Entry> list;
    std::vector<std::size_t> order;  // entries (from 1) in the order they act
  };
  const Case cases[] = {
      {"one", {{S, 4}}, {1}},
      {"fastest first", {{S, 1}, {S, 3}, {S, 2}}, {2, 3, 1}},
      {"totems first, slowest first", {{S, 9}, {T, 5}, {S, 1}, {T, 2}}, {4, 2, 1, 3}},
      {"a slow totem before a fast fighter", {{S, 0xffffffffu}, {T, 0xffffffffu}}, {2, 1}},
      {"ties: the later entry first", {{S, 2}, {S, 2}, {S, 2}}, {3, 2, 1}},
      {"ties among others", {{S, 2}, {T, 1}, {S, 5}, {S, 2}, {T, 1}, {S, 5}, {S, 2}}, {5, 2, 6, 3, 7, 4, 1}},
      {"speed 0 last", {{S, 0}, {S, 7}, {T, 0}}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<server::SFightSoldier> fighters(c.list.size());
    std::vector<server::SFightSoldier*> sorted;
    for (std::size_t i = 0; i < c.list.size(); ++i) {
      fighters[i].guid = static_cast<std::uint32_t>(i + 1);
      fighters[i].attr = c.list[i].attr;
      fighters[i].last_ext_able.speed = c.list[i].speed;
      sorted.push_back(&fighters[i]);
    }
    server::sortTurnOrder(sorted);
    std::vector<std::size_t> order;
    for (const server::SFightSoldier* f : sorted) order.push_back(f->guid);
    EXPECT_EQ(order, c.order);
  }
}

TEST_F(EngineFixture, BindingAppliesCarriedStatusesAndTotemValueInit) {
  CFightData& f = make(
      {side(1, tc::kFightLeft,
            {Unit{.guid = 1, .odds = {21}},
             Unit{.guid = 2, .attr = tc::kAttrTotem, .fightIndex = 3, .skills = {9}, .odds = {19}},
             Unit{.guid = 3, .attr = tc::kAttrTotem, .fightIndex = 6, .skills = {9}, .odds = {20}}},
            100),
       side(2, tc::kFightRight, {Unit{.guid = 9}})});
  EXPECT_EQ(f.findSoldier(1)->last_ext_able.physical_ack, 140u);
  EXPECT_EQ(f.findSoldier(1)->fight_ext_able.physical_ack, 100u) << "the base block never changes";
  EXPECT_EQ(f.findSoldier(3)->last_ext_able.rage, 6u);
  EXPECT_EQ(f.userList[0]->totem_value, 600u) << "the largest initial value, added without bonus";
  EXPECT_EQ(f.findSoldier(1)->selfUserGuid, 1u);
  EXPECT_EQ(f.findSoldier(1)->selfFightId, 1u);
  EXPECT_TRUE(w.logged("soldier_name:u1soldier_hp:1000"));
}

TEST_F(EngineFixture, AutoSwitchIsRecordedAndSetsEverySideOfTheCamp) {
  CFightData& f =
      make({side(1, tc::kFightLeft, {Unit{.guid = 1}}), side(2, tc::kFightRight, {Unit{.guid = 2}}),
            side(3, tc::kFightRight, {Unit{.guid = 3}})});
  f.setAutoFight(1, tc::kFightRight);
  ASSERT_EQ(f.orderList.size(), 1u);
  EXPECT_EQ(f.orderList[0].guid, tc::kFightRoundAuto);
  EXPECT_EQ(f.orderList[0].order_id, 1u);
  EXPECT_EQ(f.orderList[0].order_level, tc::kFightRight);
  EXPECT_EQ(f.userList[0]->isAutoFight, 0u);
  EXPECT_EQ(f.userList[1]->isAutoFight, 1u);
  EXPECT_EQ(f.userList[2]->isAutoFight, 1u);
}

TEST_F(EngineFixture, RoundLimitEndsWithARoundStartEntryAndTheRightCampWins) {
  for (std::uint32_t type : {tc::kFightTypeCopy, tc::kFightTypeTrialSurvival}) {
    CFightData& f = make(
        {side(1, tc::kFightLeft, {Unit{.guid = 1}}), side(2, tc::kFightRight, {Unit{.guid = 2}})},
        type);
    std::uint32_t limit = f.getFightMaxRound();
    EXPECT_EQ(limit, type == tc::kFightTypeCopy ? 15u : 10u);
    while (!f.checkEnd() && f.round <= limit) {
      f.roundSkill();
      f.roundSkillSoldier();
    }
    EXPECT_EQ(f.round, limit + 1);
    EXPECT_EQ(f.orderList.back().guid, 0u);
    EXPECT_EQ(f.orderList.back().order_id, tc::kFightRoundInit);
    EXPECT_EQ(f.fightEndInfo.at(tc::kFightLeft).round, limit) << "statistics stop at the limit";
    EXPECT_EQ(f.getWinCamp(), tc::kFightRight);
    EXPECT_EQ(w.registry->getRoundOut(1), 1u);
    // one step more still appends a round-start entry and gives an empty list
    std::size_t orders = f.orderList.size();
    auto logs = f.roundSkill();
    ASSERT_TRUE(logs);
    EXPECT_TRUE(logs->empty());
    EXPECT_EQ(f.orderList.size(), orders + 1);
  }
}

TEST_F(EngineFixture, EndsAndWinner) {
  CFightData& f = make({side(1, tc::kFightLeft, {Unit{.guid = 1, .hp = 0}}),
                        side(2, tc::kFightRight,
                             {Unit{.guid = 2, .hp = 0}, Unit{.guid = 3, .attr = tc::kAttrTotem}})});
  EXPECT_TRUE(f.checkLeftEnd());
  EXPECT_TRUE(f.checkRightEnd()) << "a side of totems only is beaten";
  EXPECT_EQ(f.getWinCamp(), tc::kFightRight) << "both beaten: the right camp";
  f.findSoldier(1)->hp = 10;
  EXPECT_EQ(f.getWinCamp(), tc::kFightLeft);
  EXPECT_EQ(f.getLeftDeadSoldierCount(), 0u);
}

TEST_F(EngineFixture, PreviewRestoresTheSeedWhenItFindsAnActor) {
  // Morph draws in every turn choice of its holder.
  CFightData& f =
      make({side(1, tc::kFightLeft, {Unit{.guid = 1, .skills = {1, 2, 3, 4}, .odds = {10}}}),
            side(2, tc::kFightRight, {Unit{.guid = 2, .speed = 1}})});
  f.roundSkill();  // round 1 opens; the list is 1, 2
  std::uint32_t before = f.fightSeed.value;
  std::size_t draws = random.draws.size();
  trans::SFightSkillObject p = f.roundSkillSoldier();
  EXPECT_EQ(p.order.guid, 1u);
  EXPECT_EQ(p.order.order_id, 4u) << "the SkillChange draw passed";
  EXPECT_GT(random.draws.size(), draws) << "the preview drew";
  EXPECT_EQ(f.fightSeed.value, before) << "and put the seed back";
  EXPECT_EQ(f.findSoldier(1)->isPlay, 1u);
  EXPECT_EQ(f.soldierAttackListIndex, 0u) << "the index stays before the previewed actor";
}

TEST_F(EngineFixture, PreviewPassingOverACoiledFighterKeepsItsDraw) {
  // The Coiled fighter's automatic choice (with a SkillChange draw) is melee: it cannot
  // act, the preview passes over it, and the round's end is reported without a restore.
  CFightData& f = make(
      {side(1, tc::kFightLeft, {Unit{.guid = 1, .speed = 200}}),
       side(2, tc::kFightRight, {Unit{.guid = 2, .speed = 1, .skills = {1}, .odds = {9, 10}}})});
  f.roundSkill();
  f.roundSkill();  // guid 1 acts; guid 2 is next
  std::uint32_t before = f.fightSeed.value;
  trans::SFightSkillObject p = f.roundSkillSoldier();
  EXPECT_EQ(p.order.guid, 0u);
  EXPECT_EQ(p.order.order_id, tc::kFightRoundInit);
  EXPECT_NE(f.fightSeed.value, before);
  EXPECT_EQ(f.soldierAttackListIndex, 2u) << "the Coiled fighter lost its turn";
}

// A whole automatic run takes each step's ability test and turn choice from the preview
// before it; it must end exactly where steps and previews called one by one end, also
// when the preview passes over a fighter that drew (the Coiled one) before the actor it
// finds, and when the actor's own choice draws (Morph).
TEST_F(EngineFixture, AutoFightEndsWhereStepsAndPreviewsEnd) {
  const std::vector<trans::SFightPlayerInfo> sides = {
      side(1, tc::kFightLeft,
           {Unit{.guid = 1, .speed = 200},
            Unit{.guid = 4, .speed = 50, .skills = {1, 2, 3, 4}, .odds = {10}}}),
      side(2, tc::kFightRight,
           {Unit{.guid = 2, .speed = 100, .skills = {1}, .odds = {9, 10}},
            Unit{.guid = 3, .speed = 1, .skills = {1, 2, 3, 4}, .odds = {10}}})};
  auto play = [&](bool whole) {
    CFightData& f = w.registry->initFight(1, trans::SInteger{77});
    f.setLogging(false);  // the log and a random source make every step test and choose anew
    for (const auto& s : sides) f.addFightUser(s);
    f.setFightType(tc::kFightTypeCopy);
    playBothCampsAuto(f, whole);
    std::vector<std::uint32_t> state = {f.fightSeed.value, f.round};
    for (const auto& o : f.orderList) state.insert(state.end(), {o.guid, o.order_id, o.order_level});
    for (std::uint32_t g : {1u, 2u, 3u, 4u}) {
      const SFightSoldier* s = f.findSoldier(g);
      state.insert(state.end(), {s->hp, s->rage, s->isPlay, s->order.order_id});
    }
    return state;
  };
  std::vector<std::uint32_t> steps = play(false);
  EXPECT_GT(steps.size(), 60u) << "the fight ran its rounds";
  EXPECT_EQ(play(true), steps);
}

TEST_F(EngineFixture, DoubleHitInsertsOneTurnPlusTheBuffCount) {
  CFightData& f = make({side(1, tc::kFightLeft, {Unit{.guid = 1, .speed = 200, .odds = {12, 13}}}),
                        side(2, tc::kFightRight, {Unit{.guid = 2, .speed = 1}})});
  f.roundSkill();
  random.draws.clear();
  random.script = {0};
  f.roundSkill();
  ASSERT_EQ(random.bounds(), (std::vector<std::int32_t>{10000})) << "the double-hit draw only";
  EXPECT_EQ(turnGuids(f), (std::vector<std::uint32_t>{1, 1, 1, 2}));
  EXPECT_EQ(f.findSoldier(1)->state_list.count(tc::kFightOddDoubleHit), 1u);
  // the extra turns do not draw again: the mark is set until the next round opens
  random.draws.clear();
  f.roundSkill();
  f.roundSkill();
  EXPECT_TRUE(random.draws.empty());
  f.roundSkill();  // guid 2
  f.roundSkill();  // round 2 opens and clears the marks
  EXPECT_EQ(f.round, 2u);
  EXPECT_TRUE(f.findSoldier(1)->state_list.empty());
}

TEST_F(EngineFixture, StatusPassRemovesExpiredStatusesWithALineEach) {
  auto left = side(1, tc::kFightLeft, {Unit{.guid = 1, .odds = {18}}});
  left.soldier_list[0].odd_list[0].start_round = 1;  // applied in round 1, keep 2
  CFightData& f = make({left, side(2, tc::kFightRight, {Unit{.guid = 2}})});
  std::optional<server::FightLogs> logs;
  while (f.round < 3) {
    EXPECT_EQ(f.findSoldier(1)->odd_list.size(), 1u) << "still held in round " << f.round;
    logs = f.roundSkill();
  }
  EXPECT_TRUE(f.findSoldier(1)->odd_list.empty());
  ASSERT_TRUE(logs && logs->size() == 1);
  const server::FightLog& opening = (*logs)[0];
  EXPECT_EQ(opening.order.order_id, tc::kFightRoundInit);
  ASSERT_EQ(opening.orderTargetList.size(), 1u);
  ASSERT_EQ(opening.orderTargetList[0]->odd_list.size(), 1u);
  EXPECT_EQ(opening.orderTargetList[0]->odd_list[0].set_type, tc::kObjectDel);
  EXPECT_EQ(opening.orderTargetList[0]->odd_list[0].fightOdd.id, 18u);
}

TEST_F(EngineFixture, ClearingDrawsFromLastToFirstAndLogsOnlyRemovals) {
  Unit u{.guid = 1, .odds = {16, 17, 21, 17}};
  CFightData& f = make({side(1, tc::kFightLeft, {u}), side(2, tc::kFightRight, {Unit{.guid = 2}})});
  // The later Curse is drawn for first and passes; the removal takes the first instance
  // of that id and level, so the earlier one leaves the list.
  random.script = {0, 9999};
  auto logs = f.roundSkill();
  ASSERT_TRUE(logs);
  ASSERT_EQ(random.bounds(), (std::vector<std::int32_t>{10000, 10000}));
  const auto& odds = f.findSoldier(1)->odd_list;
  ASSERT_EQ(odds.size(), 3u);
  EXPECT_EQ(odds[1]->id, 21u);
  EXPECT_EQ(odds[2]->id, 17u);
  ASSERT_EQ((*logs)[0].orderTargetList.size(), 1u);
  const server::Line& line = *(*logs)[0].orderTargetList[0];
  ASSERT_EQ(line.odd_list.size(), 1u);
  EXPECT_EQ(line.odd_list[0].set_type, tc::kObjectDel);
  ASSERT_EQ(line.odd_list_triggered.size(), 1u);
  EXPECT_EQ(line.odd_list_triggered[0].odd_id, 16u);
  EXPECT_EQ(line.odd_list_triggered[0].targetList.size(), 1u);

  // nothing removed: no line
  while (f.soldierAttackListIndex < f.soldierAttackList.size()) f.roundSkill();
  random.draws.clear();
  random.script = {9999};
  logs = f.roundSkill();
  ASSERT_EQ(f.round, 2u);
  ASSERT_EQ(random.draws.size(), 1u);
  EXPECT_EQ(f.findSoldier(1)->odd_list.size(), 3u);
  ASSERT_TRUE(logs);
  EXPECT_TRUE((*logs)[0].orderTargetList.empty());
}

TEST_F(EngineFixture, StatusPassThatBeatsACampEndsTheRoundAndFieldsTheNextSide) {
  // The right camp's only fighter holds a +300 hp buff that ends at the opening of
  // round 2; with 100 hp left, losing the 300 beats the fielded side there.
  auto right = side(2, tc::kFightRight, {Unit{.guid = 2, .odds = {22}}});
  right.soldier_list[0].odd_list[0].start_round = 1;
  CFightData& f = make({side(1, tc::kFightLeft, {Unit{.guid = 1}}), right,
                        side(3, tc::kFightRight, {Unit{.guid = 3}})});
  f.roundSkill();
  f.findSoldier(2)->hp = 100;
  while (f.round < 2) f.roundSkill();
  std::size_t orders = f.orderList.size();
  EXPECT_EQ(f.findSoldier(2)->hp, 0u);
  EXPECT_TRUE(f.checkRoundEnd());
  EXPECT_EQ(f.orderList.back().order_id, tc::kFightRoundInit);
  trans::SFightSkillObject p = f.roundSkillSoldier();
  EXPECT_EQ(p.order.order_id, tc::kFightRoundEnd);
  auto next = f.roundSkill();
  ASSERT_TRUE(next);
  EXPECT_EQ(f.round, 3u) << "the next step opens the next round";
  EXPECT_EQ(f.orderList.size(), orders + 1);
  EXPECT_TRUE(std::any_of(f.soldierList.begin(), f.soldierList.end(), [](const auto& s) {
    return s->guid == 3;
  })) << "the reinforcement side stands on the field";
  EXPECT_FALSE(f.checkEnd());
}

TEST_F(EngineFixture, DrawWithoutScriptUsesTheSeededGenerator) {
  CFightData& f = make({side(1, tc::kFightLeft, {Unit{.guid = 1}})}, tc::kFightTypeCopy, 12345);
  f.setRandomSource(nullptr);
  std::uint32_t seed = 12345;
  std::int32_t expect = trans::rand(0, 100, seed);
  EXPECT_EQ(f.fightRand(100), expect);
  EXPECT_EQ(f.fightSeed.value, seed);
  EXPECT_TRUE(w.logged("fight_seed:12345"));
}

TEST_F(EngineFixture, TotemCastOnRequestNeedsATotemThatIsReady) {
  CFightData& f =
      make({side(1, tc::kFightLeft,
                 {Unit{.guid = 1}, Unit{.guid = 5, .attr = tc::kAttrTotem, .skills = {9}}}, 300),
            side(2, tc::kFightRight, {Unit{.guid = 2}})});
  EXPECT_FALSE(f.useTotemSkill(*f.findSoldier(1))) << "not a totem: nothing";
  f.roundSkill();
  SFightSoldier& totem = *f.findSoldier(5);
  ASSERT_TRUE(totem.checkTotemSkill());
  std::size_t orders = f.orderList.size();
  auto logs = f.useTotemSkill(totem);
  ASSERT_TRUE(logs);
  EXPECT_EQ(logs->size(), 1u);
  EXPECT_EQ(f.orderList.size(), orders + 1);
  EXPECT_EQ(f.orderList.back().guid, 5u);
  EXPECT_EQ(f.userList[0]->totem_value, 0u);
  EXPECT_FALSE(totem.checkTotemSkill());
  auto again = f.useTotemSkill(totem);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->empty());
  EXPECT_EQ(f.orderList.size(), orders + 1);
}

// The replay reads a manual side's round-start entry (guid 0) as a round start, even when
// a fighter's entry carries guid 0: only a real fighter's guid is a cast on request.
TEST_F(EngineFixture, ARoundStartEntryIsNoCastBesideAFighterOfGuidZero) {
  CFightData& f = make({side(1, tc::kFightLeft,
                             {Unit{.guid = 1, .fightIndex = 1},
                              Unit{.guid = 0, .attr = tc::kAttrTotem, .fightIndex = 3, .skills = {9}}},
                             300),
                        side(2, tc::kFightRight, {Unit{.guid = 2}})});
  ASSERT_NE(f.findSoldier(0), nullptr);
  ASSERT_FALSE(f.checkEnd());
  f.checkOrderList = {trans::SFightOrder{}};  // the round start, then the list ends
  EXPECT_EQ(server::checkServer(f), trans::err::kErrFightCheck);
  EXPECT_EQ(f.round, 1u) << "the entry opened the round";
  EXPECT_FALSE(w.logged("client0server0"));
}

}  // namespace
}  // namespace battle_test
