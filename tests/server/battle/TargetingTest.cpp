// Target selection: filters, scan order, the random and grouped picks with their draws,
// the cross, the row and depth rules.
#include <gtest/gtest.h>

#include "server/battle/CombatWorld.h"
#include "server/battle/Targeting.h"

namespace {

using namespace combat_test;
using G = std::vector<std::uint32_t>;

// The rule on a side's live fighters, as the fight object calls it.
G pick(CombatWorld& w, std::uint32_t actor, double cond, double count, std::uint32_t side = 2000,
       double sideRule = tc::kFightTargetOpposite, double type = tc::kFightPhysical) {
  // Side 2000 is the opposing side and the default. Tests that aim at the actor's own side pass
  // 1000 together with kFightTargetSelf.
  server::SFightPlayerInfo* s = w.fight.findUser(side);
  EXPECT_NE(s, nullptr);
  return guidsOf(
      server::getTargetSoldier(*s, s->getLiveSoldier(), w.f(actor), cond, count, sideRule, type));
}

// Enemies 10 + station on each of the given stations, in station order.
std::vector<Unit> enemiesAt(std::initializer_list<std::uint32_t> stations) {
  std::vector<Unit> u;
  // The guid gives the station away: 16 in an expectation is the enemy on station 6.
  for (std::uint32_t s : stations) u.push_back({.guid = 10 + s, .station = s});
  return u;
}

// Depth outranks row: 16 stands in front and comes first for both actors, though it is in neither
// one's row. At mid depth the actor's own row leads, so the actor in row 2 gets 14 before 11 and
// the actor in row 1 gets 11 before 14.
TEST(Targeting, ScanGoesDepthByDepthWithTheActorsRowFirst) {
  // Row 3 front (6), row 2 mid (4), row 1 mid (1).
  CombatWorld w({{.guid = 1, .station = 3}, {.guid = 2, .station = 0}}, enemiesAt({1, 4, 6}));
  EXPECT_EQ(pick(w, 1, tc::kFightSkillCommon, 1), (G{16}));
  EXPECT_EQ(pick(w, 1, tc::kFightSkillCommon, 3), (G{16, 14, 11}));
  EXPECT_EQ(pick(w, 2, tc::kFightSkillCommon, 3), (G{16, 11, 14}));
  EXPECT_TRUE(w.random.draws.empty());
}

// The two line-ups differ only in station 0, the front of the actor's own row and so the first
// station scanned. With it empty, count 0 yields nothing; with it filled, the whole line-up.
TEST(Targeting, ScanWithCountZeroTakesNothingOrEveryone) {
  CombatWorld empty({{.guid = 1, .station = 0}}, enemiesAt({4, 8}));
  EXPECT_EQ(pick(empty, 1, tc::kFightSkillCommon, 0), G{});
  CombatWorld front({{.guid = 1, .station = 0}}, enemiesAt({0, 4, 8}));
  EXPECT_EQ(pick(front, 1, tc::kFightSkillCommon, 0), (G{10, 14, 18}));
}

// Enemies 10 and 11 stand at the front and mid of the actor's row, so an unfiltered single pick
// gives 10; a result of 11 shows a filter at work. When the taunter is also hidden, the pick does
// not fall back to 10 but stays empty.
TEST(Targeting, Filters) {
  struct Case {
    const char* name;
    std::uint32_t cond;
    double count;
    double type;
    // Guid 1 is the actor: the perception status goes on it, the others on the enemies.
    std::vector<std::pair<std::uint32_t, double>> holdings;  // (guid, odd id)
    G expected;
  } cases[] = {
      {"taunt forces a single physical target",
       tc::kFightSkillCommon,
       1,
       tc::kFightPhysical,
       {{11, 2501}},
       {11}},
      {"taunt binds no wide skill",
       tc::kFightSkillCommon,
       2,
       tc::kFightPhysical,
       {{11, 2501}},
       {10, 11}},
      {"taunt binds no heal type",
       tc::kFightSkillCommon,
       1,
       tc::kFightHPRecover,
       {{11, 2501}},
       {10}},
      {"hidden taunter leaves nothing",
       tc::kFightSkillCommon,
       1,
       tc::kFightPhysical,
       {{11, 2501}, {11, 2502}},
       {}},
      {"perception sees the hidden",
       tc::kFightSkillCommon,
       1,
       tc::kFightPhysical,
       {{11, 2501}, {11, 2502}, {1, 2503}},
       {11}},
      {"hidden skipped by single target",
       tc::kFightSkillCommon,
       1,
       tc::kFightPhysical,
       {{10, 2502}},
       {11}},
      {"hidden hit by a wide skill",
       tc::kFightSkillCommon,
       3,
       tc::kFightPhysical,
       {{10, 2502}},
       {10, 11}},
      {"storm is never a candidate", tc::kFightSkillAll, 3, tc::kFightPhysical, {{10, 2504}}, {11}},
  };
  for (const Case& c : cases) {
    CombatWorld w({{.guid = 1, .station = 0}}, enemiesAt({0, 1}));
    // The statuses go on before the pick, because the filters read what actor and targets hold at
    // that moment.
    for (auto [guid, id] : c.holdings) w.hold(guid, id);
    EXPECT_EQ(pick(w, 1, c.cond, c.count, 2000, tc::kFightTargetOpposite, c.type), c.expected)
        << c.name;
  }
}

TEST(Targeting, ConfusedActorIsNeverItsOwnTarget) {
  CombatWorld w({{.guid = 1, .station = 0}, {.guid = 2, .station = 1}});
  EXPECT_EQ(pick(w, 1, tc::kFightSkillAll, 9, 1000, tc::kFightTargetSelf), (G{1, 2}));
  w.hold(1, 2505);
  EXPECT_EQ(pick(w, 1, tc::kFightSkillAll, 9, 1000, tc::kFightTargetSelf), (G{2}));
  // The rule that aims at the actor itself is the exception: confusion does not remove the actor
  // there.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillSelf, 1, 1000, tc::kFightTargetSelf), (G{1}));
}

// Both the picks and the bounds are compared, since a right result reached with different draws
// would still change the draws that follow. The rules that draw their count do so before looking
// at candidates, so they draw even against an empty side; a plain random pick without candidates
// does not.
TEST(Targeting, RandomPicksAndTheirDraws) {
  struct Case {
    const char* name;
    std::uint32_t cond;
    double count;
    std::uint32_t side;
    std::vector<std::uint32_t> enemies;  // stations of the right side
    // Answers are indexes into the current candidates. Without repetition the list shrinks: 2
    // takes 12 out of 10, 11, 12, then 0 takes 10 out of the remaining two, with bounds 3 and 2.
    // An answer of 7 is cut to the last entry, and -1 to the first.
    std::deque<std::int32_t> script;
    G expected;
    // For a drawn count the bound is the number of possible counts: 2 to 5 gives 4, 1 to 3 gives
    // 3. In that last case the answer 0 means one pick, and the second bound of 3 is the candidate
    // list.
    std::vector<std::int32_t> bounds;
  } cases[] = {
      {"all when few enough", tc::kFightSkillRandom, 3, 2000, {0, 1, 2}, {}, {10, 11, 12}, {}},
      {"without repetition", tc::kFightSkillRandom, 2, 2000, {0, 1, 2}, {2, 0}, {12, 10}, {3, 2}},
      {"with repetition", tc::kFightSkillRandomN, 3, 2000, {4}, {}, {14, 14, 14}, {1, 1, 1}},
      {"no draw without candidates", tc::kFightSkillRandomN, 3, 2000, {}, {}, {}, {}},
      {"a draw past the list takes its last entry", tc::kFightSkillRandomN, 2, 2000, {0, 1, 2}, {7, -1}, {12, 10}, {3, 3}},
      {"a repeat count past any line-up is cut to 100", tc::kFightSkillRandomN, 1e9, 2000, {4}, {}, G(100, 14),
       std::vector<std::int32_t>(100, 1)},
      {"drawing the actor uses up a draw",
       tc::kFightSkillRandomNotSelf,
       1,
       1000,
       {},
       {0, 0},
       {2},
       {3, 2}},
      {"count 2 to N drawn first", tc::kFightSkillRandom2N, 5, 2000, {}, {}, {}, {4}},
      {"count 1 to N drawn first",
       tc::kFightSkillRandom1N,
       3,
       2000,
       {0, 1, 2},
       {0, 1},
       {11},
       {3, 3}},
      {"rage count drawn without candidates", tc::kFightSkillRage1N, 2, 2000, {}, {}, {}, {2}},
      {"one-member row still draws",
       tc::kFightSkillCurrentRowRandom,
       3,
       2000,
       {1, 4},
       {},
       {11},
       {1}},
      {"cross around a random candidate",
       tc::kFightSkillTenRandom,
       1,
       2000,
       {0, 4, 5},
       {1},
       {14, 15},
       {3}},
  };
  for (const Case& c : cases) {
    std::vector<Unit> right;
    for (std::uint32_t s : c.enemies) right.push_back({.guid = 10 + s, .station = s});
    // The left side has three fighters in every case. They are candidates only when the case names
    // side 1000: there index 0 hits the actor, which is dropped, and the next draw has bound 2.
    CombatWorld w({{.guid = 1, .station = 0}, {.guid = 2, .station = 1}, {.guid = 3, .station = 2}},
                  right);
    w.random.script = c.script;
    EXPECT_EQ(pick(w, 1, c.cond, c.count, c.side,
                   c.side == 1000 ? tc::kFightTargetSelf : tc::kFightTargetOpposite),
              c.expected)
        << c.name;
    EXPECT_EQ(w.random.bounds(), c.bounds) << c.name;
  }
}

TEST(Targeting, GroupedPicksDrawOnlyInTheGroupThatOverflows) {
  // Shares: 10, 11, 12 at 0.5; 13 at 0.2 (lowest); 14 at 0.9.
  CombatWorld w({{.guid = 1}}, {{.guid = 10, .hp = 500, .station = 0},
                                {.guid = 11, .hp = 250, .maxHp = 500, .station = 1},
                                {.guid = 12, .hp = 500, .station = 2},
                                {.guid = 13, .hp = 200, .station = 3},
                                {.guid = 14, .hp = 900, .station = 4}});
  // 13 has the lowest share and is taken without a draw. Two places are left for the three
  // fighters at 0.5: index 2 takes 12, then index 0 of 10 and 11 takes 10.
  w.random.script = {2, 0};
  EXPECT_EQ(pick(w, 1, tc::kFightSkillHPMin, 3), (G{13, 12, 10}));
  EXPECT_EQ(w.random.bounds(), (std::vector<std::int32_t>{3, 2}));

  // The recorded draws are cleared so that the final check covers just the picks below.
  w.random.draws.clear();
  // With five places the group at 0.5 fits whole, so it keeps line-up order and needs no draw.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillHPMin, 5), (G{13, 10, 11, 12, 14}));
  EXPECT_EQ(pick(w, 1, tc::kFightSkillHPMinFix, 2), (G{13, 11}));  // lowest hp, not share
  EXPECT_TRUE(w.random.draws.empty());
}

TEST(Targeting, GroupedPickByRageThenSpeedAndByAttack) {
  CombatWorld w({{.guid = 1}}, {{.guid = 10, .rage = 50, .speed = 5, .station = 0},
                                {.guid = 11, .ack = 900, .rage = 80, .speed = 1, .station = 1},
                                {.guid = 12, .mack = 950, .rage = 50, .speed = 9, .station = 2}});
  // 80 rage puts 11 first; 12 and 10 tie at 50, and speed 9 beats speed 5. The tie is settled
  // without a draw.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillRage, 3), (G{11, 12, 10}));
  // The mack of 950 beats the ack of 900, so the rule weighs both attack values.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillAttackMax, 1), (G{12}));
  EXPECT_TRUE(w.random.draws.empty());
}

TEST(Targeting, HpMinNotSelfLeavesTheActorOut) {
  CombatWorld w({{.guid = 1, .hp = 100, .station = 0},
                 {.guid = 2, .hp = 700, .station = 1},
                 {.guid = 3, .hp = 400, .station = 2}});
  EXPECT_EQ(pick(w, 1, tc::kFightSkillHPMin, 1, 1000, tc::kFightTargetSelf), (G{1}));
  // The actor would win with 100 hp. Left out, it makes way for the next lowest, 3 with 400, and
  // not for 2 with 700.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillHPMinNotSelf, 1, 1000, tc::kFightTargetSelf), (G{3}));
}

// A fighter whose maximum hp is cut to 0 counts as whole (share 1): in a lowest-share pick
// it ties with a fighter at full health, and the tie is drawn.
TEST(Targeting, AFighterWithoutMaximumHpCountsAsWhole) {
  CombatWorld w({{.guid = 1, .station = 0},
                 {.guid = 2, .hp = 500, .maxHp = 0, .station = 1},
                 {.guid = 3, .hp = 900, .station = 2}});
  // Fighter 3 has a share of 0.9, below the 1 of the two others, so a single pick needs no draw.
  // Had the missing maximum counted as share 0, fighter 2 would have won.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillHPMin, 1, 1000, tc::kFightTargetSelf), (G{3}));
  EXPECT_TRUE(w.random.draws.empty());
  w.random.script = {1};
  const G two = pick(w, 1, tc::kFightSkillHPMin, 2, 1000, tc::kFightTargetSelf);
  EXPECT_EQ(w.random.bounds(), (std::vector<std::int32_t>{2}));  // 1 and 2 tie at share 1
  ASSERT_EQ(two.size(), 2u);
  // The second place belongs to whichever of the tied two the draw chose; only the first is fixed.
  EXPECT_EQ(two[0], 3u);
}

// The cross is the centre and the stations 1 and 3 away from it, by plain arithmetic. Centre 3
// therefore takes station 2, which is the back of the row before, and centre 2 takes station 3.
// Results below 0, as for centre 0, match no fighter. The picks come in station order, with the
// centre not put first.
TEST(Targeting, CrossIsUnclippedAndReachesAcrossRowEnds) {
  struct Case {
    std::uint32_t centre;
    G expected;
  } cases[] = {{0, {10, 11, 13}},
               {3, {10, 12, 13, 14, 16}},
               {4, {11, 13, 14, 15, 17}},
               {2, {11, 12, 13, 15}}};
  for (const Case& c : cases) {
    CombatWorld w({{.guid = 1, .station = c.centre}}, enemiesAt({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pick(w, 1, tc::kFightSkillTenSelf, 1), c.expected) << "centre " << c.centre;
  }
  // The cross of the first scanned station that holds a candidate.
  CombatWorld w({{.guid = 1, .station = 3}}, enemiesAt({1, 4, 7}));
  // No enemy stands in front, so the scan stops at station 4, the mid of the actor's row. Its
  // cross takes in 1 and 7.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillCommonTen, 1), (G{11, 14, 17}));
  // Station 9 lies outside the stations that are scanned, so no centre is found.
  CombatWorld none({{.guid = 1}}, {{.guid = 20, .station = 9}});
  EXPECT_EQ(pick(none, 1, tc::kFightSkillCommonTen, 1), G{});
}

// Actor 1 stands in the empty row 2 and actor 2 in row 3, so the same enemies show both the
// fallback to another row and the direct hit.
TEST(Targeting, RowRules) {
  // Right side: row 1 holds 0 and 2, row 3 holds 6 and 7; row 2 is empty.
  CombatWorld w({{.guid = 1, .station = 4}, {.guid = 2, .station = 8}}, enemiesAt({0, 2, 6, 7}));
  EXPECT_EQ(pick(w, 1, tc::kFightSkillCurrentRowFirst, 2), G{});     // own row 2 only
  // The first row with a candidate is taken whole; the count of 1 does not limit it.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillCurrentRow, 1), (G{10, 12}));  // rows 2, 1, 3
  EXPECT_EQ(pick(w, 2, tc::kFightSkillCurrentRow, 1), (G{16, 17}));  // rows 3, 2, 1
  // Rows come in the same order but are read from the back: 12 and 10 from row 1, then 17 from row
  // 3.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillCurrentRowLast, 3), (G{12, 10, 17}));
  EXPECT_EQ(pick(w, 1, tc::kFightSkillCurrentRowLast, 0), (G{12}));  // count 0: one take
  EXPECT_EQ(pick(w, 2, tc::kFightSkillCurrentRowFirst, 1), (G{16}));
  EXPECT_EQ(pick(w, 2, tc::kFightSkillCurrentRowLastTen, 1), (G{16, 17}));  // cross around 7
}

// Stations 0 and 3 are front, 2 and 8 are back, and no enemy stands at mid. A depth rule returns
// the whole depth despite the count of 1.
TEST(Targeting, DepthRulesFallBack) {
  CombatWorld w({{.guid = 1}}, enemiesAt({0, 2, 3, 8}));
  EXPECT_EQ(pick(w, 1, tc::kFightSkillMid, 1), (G{12, 18}));  // no mid: the back
  EXPECT_EQ(pick(w, 1, tc::kFightSkillFront, 1), (G{10, 13}));
  EXPECT_EQ(pick(w, 1, tc::kFightSkillBack, 1), (G{12, 18}));
  CombatWorld onlyFront({{.guid = 1}}, enemiesAt({3}));
  // With mid and back both empty the rule falls through to the front.
  EXPECT_EQ(pick(onlyFront, 1, tc::kFightSkillMid, 1), (G{13}));
}

TEST(Targeting, AttributeRulesAndUnknownRules) {
  CombatWorld w({{.guid = 1}}, {{.guid = 10, .station = 0, .occupation = 2, .equip = 4},
                                {.guid = 11, .station = 1, .occupation = 3, .equip = 4}});
  w.hold(11, 2091);  // a stun
  // For the attribute rules the count argument carries the value to match: occupation 3, equip 4
  // or a status kind. It does not limit how many are taken.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillOccu, 3), (G{11}));
  EXPECT_EQ(pick(w, 1, tc::kFightSkillEquip, 4), (G{10, 11}));
  EXPECT_EQ(pick(w, 1, tc::kFightSkillStatusId, tc::kFightOddStun), (G{11}));
  // Here the argument is a count again: the stunned 11 goes first, and 10 fills the second place.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillStunFirst, 2), (G{11, 10}));
  EXPECT_EQ(pick(w, 1, 99, 1), G{});
  // The condition arrives as a double. A fractional one matches no rule and yields nothing, rather
  // than being cut to 4.
  EXPECT_EQ(pick(w, 1, 4.5, 1), G{});
  CombatWorld alone(std::vector<Unit>{{.guid = 1}});
  // The right side is empty, yet the self rule still returns the actor: it does not depend on the
  // side it is given.
  EXPECT_EQ(pick(alone, 1, tc::kFightSkillSelf, 1), (G{1}));
  EXPECT_EQ(pick(alone, 1, tc::kFightSkillAll, 1), G{});
}

TEST(Targeting, StationsBelowZeroCountAsRowOne) {
  // A summon at -2 (the record keeps the 32-bit wrap) stands at depth mid of row 1.
  EXPECT_EQ(server::depthOfStation(-2), tc::kFightIndexMid);
  EXPECT_EQ(server::depthOfStation(-1), tc::kFightIndexBack);
  // The results agree with C++ division, which truncates toward zero: -2 / 3 is 0, like stations 0
  // to 2, while -3 / 3 is -1 and falls outside the rows, as station 9 does at the other end. Row 0
  // means no row.
  EXPECT_EQ(server::rowOfStation(-2), tc::kFightIndexFirst);
  EXPECT_EQ(server::rowOfStation(-3), 0u);
  EXPECT_EQ(server::rowOfStation(9), 0u);
  CombatWorld w({{.guid = 1}}, {{.guid = 10, .station = 0},
                                {.guid = 11, .station = static_cast<std::uint32_t>(-2)}});
  EXPECT_EQ(pick(w, 1, tc::kFightSkillMid, 1), (G{11}));
  // 11 was added after 10 but comes first: the row is read by signed station, -2 before 0.
  EXPECT_EQ(pick(w, 1, tc::kFightSkillCurrentRow, 1), (G{11, 10}));
}

}  // namespace
