// Fighters and attribute blocks: rage, health, totem value, attribute effects of status
// effects, the block arithmetic and the turn order.
#include "server/battle/BattleWorld.h"
#include "server/battle/FightOdd.h"
#include "trans/Record.h"

namespace battle_test {
namespace {

using server::SFightSoldier;

// Each test gets its own World. fight stays null until make runs and then points at the fight made
// last, so a test that reads fight must call make first.
struct FighterFixture : ::testing::Test {
  World w;
  server::CFightData* fight = nullptr;

  // The left list must not be empty: its first fighter is looked up by guid and returned by
  // reference, so changes made through it reach the fight itself. The default opponent 50 lets a
  // test name just the fighters it cares about.
  SFightSoldier& make(std::vector<Unit> left, std::vector<Unit> right = {Unit{.guid = 50}}) {
    fight = &w.registry->initFight(1, trans::SInteger{7});
    fight->addFightUser(side(1, tc::kFightLeft, left));
    fight->addFightUser(side(2, tc::kFightRight, right));
    return *fight->findSoldier(left.front().guid);
  }
};

// One gain with its modifiers. The Fix values are flat rage and the Per values are parts of 10000;
// odds are the status rows the fighter holds from the start.
struct RageCase {
  const char* what;
  std::uint32_t rage;
  double gain;
  std::uint32_t addFix, delFix, addPer, delPer;
  std::vector<std::uint32_t> odds;
  std::uint32_t expected;
};

TEST_F(FighterFixture, RageGainFollowsModifiersInOrder) {
  // The flat term is added first, then the percent, which counts as at least a tenth: (10 + 10) x
  // 1.1 = 22. The result is cut to a whole number, so 25 x 1.16, a hair under 29 in doubles, gives
  // 28. A flat term of -30 against a gain of 10 leaves the 40 rage as it was instead of lowering
  // it.
  const RageCase cases[] = {
      {"zero gain ignores the flat term", 0, 0, 50, 0, 0, 0, {}, 0},
      {"percent raised to a tenth", 0, 10, 0, 0, 0, 0, {}, 11},
      {"25 x 1.16 is just below 29", 0, 25, 0, 0, 1600, 0, {}, 28},
      {"rage buff adds to the percent", 0, 25, 0, 0, 1000, 0, {1}, 28},
      {"capped at 100", 95, 10, 0, 0, 0, 0, {}, 100},
      {"negative flat term never takes rage", 40, 10, 0, 30, 0, 0, {}, 40},
      {"stone stops every gain", 0, 30, 20, 0, 5000, 0, {2}, 0},
      {"flat term before the percent", 0, 10, 10, 0, 0, 0, {}, 22},
  };
  for (const RageCase& c : cases) {
    // Rage and modifiers would carry over from one case to the next, so each case gets a newly
    // made fighter.
    SFightSoldier& f = make({Unit{.guid = 1, .rage = c.rage, .odds = c.odds}});
    // The modifiers go straight into the final block, after make, so the case doesn't depend on a
    // status or an attribute that would supply them.
    f.last_ext_able.recover_add_fix = c.addFix;
    f.last_ext_able.recover_del_fix = c.delFix;
    f.last_ext_able.recover_add_per = c.addPer;
    f.last_ext_able.recover_del_per = c.delPer;
    f.addRage(c.gain);
    EXPECT_EQ(f.rage, c.expected) << c.what;
  }
}

// The log carries the amount asked for, not the amount taken: 20 rage less 30 logs 30 and ends at
// 0. A loss of 0 still writes its line.
TEST_F(FighterFixture, RageLossStopsAtZeroAndAlwaysLogs) {
  SFightSoldier& f = make({Unit{.guid = 3, .rage = 20}});
  f.delRage(30);
  EXPECT_EQ(f.rage, 0u);
  f.delRage(0);
  EXPECT_TRUE(w.logged("soldier(u3):3 delRage:30 nowrage:0"));
  EXPECT_TRUE(w.logged("soldier(u3):3 delRage:0 nowrage:0"));
}

TEST_F(FighterFixture, HealStopsAtMaximumButCountsTheWholeAmount) {
  SFightSoldier& f = make({Unit{.guid = 4, .hp = 900, .maxHp = 1000}});
  f.addHP(500);
  EXPECT_EQ(f.hp, 1000u);
  // Health rises by just 100, from 900 to the maximum, yet the side's recovery total and the log
  // line both take the full 500.
  EXPECT_EQ(fight->fightEndInfo.at(tc::kFightLeft).recover, 500u);
  EXPECT_TRUE(w.logged("soldier(u4):4 addHP:500 nowhp:1000"));
  f.hp = 0;
  f.addHP(0.5);  // a fraction never makes a fighter alive by rounding up
  EXPECT_EQ(f.hp, 0u);
}

// A field stops at zero and the part that was cut off is not remembered. Row 3 takes 80: 50 falls
// to 0, and removal adds the whole 80, so the fighter ends 30 above where it began.
TEST_F(FighterFixture, DebuffCutAtZeroGivesItsFullAmountBack) {
  SFightSoldier& f = make({Unit{.guid = 1}});
  f.last_ext_able.physical_def = 50;
  auto sunder = server::SFightOdd::newOdd(server::findOdd(3, 1));
  f.addFightExt(*sunder, nullptr);
  EXPECT_EQ(f.last_ext_able.physical_def, 0u);
  f.delFightExt(*sunder, nullptr);
  EXPECT_EQ(f.last_ext_able.physical_def, 80u);
}

TEST_F(FighterFixture, PercentEffectIsAShareOfTheBaseBlockTimesStacks) {
  SFightSoldier& f = make({Unit{.guid = 1}});
  // The two blocks differ on purpose: the gain of 50 is a tenth of the base 500, where a tenth of
  // the final 900 would have been 90.
  f.fight_ext_able.physical_ack = 500;
  f.last_ext_able.physical_ack = 900;
  auto share = server::SFightOdd::newOdd(server::findOdd(4, 1));
  f.addFightExt(*share, nullptr);
  EXPECT_EQ(f.last_ext_able.physical_ack, 950u);
  share->now_count = 3;  // effect_count 1: the effect follows the stacks
  // The first effect was not taken off, so the three stacks' 150 comes on top of it: 950 + 150 =
  // 1100.
  f.addFightExt(*share, nullptr);
  EXPECT_EQ(f.last_ext_able.physical_ack, 1100u);
}

TEST_F(FighterFixture, HpBuffHealsAndHpDebuffRemovalOnlyWritesAHealLine) {
  SFightSoldier& f = make({Unit{.guid = 1, .hp = 600, .maxHp = 1000}});
  server::Lines lines;
  auto vigour = server::SFightOdd::newOdd(server::findOdd(6, 1));
  f.addFightExt(*vigour, &lines);
  EXPECT_EQ(f.last_ext_able.hp, 1300u);
  EXPECT_EQ(f.hp, 900u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->fight_result, tc::kFightAddHP);
  EXPECT_EQ(lines[0]->fight_value, 300u);
  EXPECT_EQ(lines[0]->hp, 600u) << "the line shows the health before the heal";
  EXPECT_EQ(lines[0]->max_hp, 1300u) << "and the new maximum";

  // Row 5 lowers maximum and current health by 200 each, 1300 to 1100 and 900 to 700. The lines
  // are cleared before each step so that lines[0] belongs to the call just made.
  lines.clear();
  auto wither = server::SFightOdd::newOdd(server::findOdd(5, 1));
  f.addFightExt(*wither, &lines);
  EXPECT_EQ(f.last_ext_able.hp, 1100u);
  EXPECT_EQ(f.hp, 700u);
  lines.clear();
  // Removal gives back the maximum but not the health, which stays 700, although the line written
  // shows a heal of 200.
  f.delFightExt(*wither, &lines);
  EXPECT_EQ(f.last_ext_able.hp, 1300u);
  EXPECT_EQ(f.hp, 700u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->fight_result, tc::kFightAddHP);
  EXPECT_EQ(lines[0]->fight_value, 200u);
}

// A share is counted in parts of 10000 of the base field: 2000 x 1000 / 10000 = 200 for one stack.
TEST_F(FighterFixture, EffectIdsAndStacks) {
  server::FightExtAble base;
  base.hp = 2000;
  base.physical_ack = 500;
  base.magic_ack = 300;
  // 128 is the share form of kind 1 (hp); stacks 0 count as 1.
  EXPECT_EQ(server::ToFightExtAble(128, base, 1000, 0).hp, 200u);
  // 127 is the flat kind 127, which is no kind (and has no Effect row here).
  EXPECT_EQ(server::ToFightExtAble(127, base, 1000, 1), server::FightExtAble{});
  // kEffectAck changes both attacks; a flat amount ignores the base.
  auto ack = server::ToFightExtAble(tc::kEffectAck, base, 40, 2);
  // Flat 40 x 2 stacks = 80 on both attacks, though their bases are 500 and 300.
  EXPECT_EQ(ack.physical_ack, 80u);
  EXPECT_EQ(ack.magic_ack, 80u);
  EXPECT_EQ(ack.speed, 0u);
  // an id without an Effect row changes nothing
  EXPECT_EQ(server::ToFightExtAble(500, base, 40, 1), server::FightExtAble{});
}

TEST_F(FighterFixture, EffectRowsThroughAFightAnswerAsTheStoreDoes) {
  make({Unit{.guid = 1}});
  server::FightExtAble base;
  base.hp = 2000;
  // Ids 128 and 500 come twice, so a repeated lookup through the same fight is checked both for an
  // id with a row and for one without.
  for (double id : {128.0, 127.0, 500.0, 128.0, 500.0})
    EXPECT_EQ(server::ToFightExtAble(id, base, 1000, 1, fight),
              server::ToFightExtAble(id, base, 1000, 1))
        << id;
  // The loop just compares two answers, which would also agree if both were empty; this pins the
  // real value.
  EXPECT_EQ(server::ToFightExtAble(128, base, 1000, 1, fight).hp, 200u);
}

TEST(FighterKinds, AKindMaskAnswersAsItsKindsOneByOne) {
  using server::OddList;
  OddList l;
  EXPECT_FALSE(l.mayHoldAny(OddList::maskOf({6, 71, 200})));
  for (std::uint16_t kind : {6, 130}) {
    server::OddRef o = server::OddRef::make();
    o->status_id = kind;
    l.push_back(o);
  }
  EXPECT_TRUE(l.mayHoldAny(OddList::maskOf({6})));
  EXPECT_TRUE(l.mayHoldAny(OddList::maskOf({71, 130})));  // a kind in another word
  // Kinds 70 and 134 lie 64 and 128 above the held kind 6, so they share its bit position and
  // differ in the word. A test that mixed up the words would answer true here.
  EXPECT_FALSE(l.mayHoldAny(OddList::maskOf({70, 134})));  // the same bits in other words
  EXPECT_FALSE(l.mayHoldAny(OddList::maskOf({})));
  // The mask answer must match the single-kind answer over the whole range 0 to 255, held or not.
  for (std::uint32_t k = 0; k < 256; ++k)
    EXPECT_EQ(l.mayHoldAny(OddList::maskOf({k})), l.mayHold(k)) << k;
}

// toWhole cuts towards zero and holds the result in the target type's range: negatives and NaN
// give 0, too large values and +inf give the maximum. whole also cuts towards zero but stays a
// double, so 1e12 and -2 survive, while infinities and NaN become 0.
TEST(FighterNumbers, WholeNumbersOfDoubles) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double v;
    std::uint32_t field;  // toWhole
    std::uint8_t small;   // toWhole<std::uint8_t>
    double whole;
  } cases[] = {
      {0.0, 0, 0, 0.0},
      {-0.0, 0, 0, -0.0},
      {0.99, 0, 0, 0.0},
      {1.5, 1, 1, 1.0},
      {-2.7, 0, 0, -2.0},
      {-0.5, 0, 0, -0.0},
      {254.999, 254, 254, 254.0},
      {255.0, 255, 255, 255.0},
      {300.0, 300, 255, 300.0},
      {4294967294.5, 4294967294u, 255, 4294967294.0},
      {4294967295.0, 4294967295u, 255, 4294967295.0},
      {1e12, 4294967295u, 255, 1e12},
      {0x1p52 + 1, 4294967295u, 255, 0x1p52 + 1},
      {-0x1p60, 0, 0, -0x1p60},
      {inf, 4294967295u, 255, 0.0},
      {-inf, 0, 0, 0.0},
      {nan, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(server::toWhole(c.v), c.field) << c.v;
    EXPECT_EQ(server::toWhole<std::uint8_t>(c.v), c.small) << c.v;
    // The maximum is chosen before the cast because converting a double of 2^64 or more to 64 bits
    // is undefined. NaN fails both comparisons and so ends at 0.
    EXPECT_EQ(server::toWhole<std::uint64_t>(c.v),
              c.v >= 0x1p64 ? std::numeric_limits<std::uint64_t>::max()
                            : static_cast<std::uint64_t>(c.v > 0 ? std::trunc(c.v) : 0))
        << c.v;
    const double w = server::whole(c.v);
    EXPECT_EQ(w, c.whole) << c.v;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs a check of its own: -0.5 gives
    // -0.0, but -inf gives plain 0.0.
    EXPECT_EQ(std::signbit(w), std::signbit(c.whole)) << c.v;  // the log prints -0
  }
}

TEST_F(FighterFixture, BlockDifferenceNeverGoesBelowZero) {
  server::FightExtAble a, b;
  a.speed = 10;
  b.speed = 30;
  a.hp = 100;
  b.hp = 40;
  server::FightExtAble d = server::subExt(a, b);
  EXPECT_EQ(d.speed, 0u);
  EXPECT_EQ(d.hp, 60u);
  EXPECT_EQ(server::addExt(a, b).speed, 40u);
  // a sum past the field's range stops at its maximum, both ways round
  a.magic_def = 4000000000u;
  // The true sum is 4300000000; wrapped round in 32 bits it would be 5032704, a huge defence
  // turned into a small one.
  b.magic_def = 300000000u;
  EXPECT_EQ(server::addExt(a, b).magic_def, 4294967295u);
  EXPECT_EQ(server::addExt(b, a).magic_def, 4294967295u);
  a.crithurt = 4294967295u;
  EXPECT_EQ(server::addExt(a, b).crithurt, 4294967295u);
  EXPECT_EQ(server::subExt(a, b).crithurt, 4294967295u);
  EXPECT_EQ(server::getSubExt(5, 9), 0);
  // 1000 x 333 / 10000 is 33.3, cut to 33.
  EXPECT_EQ(server::getValue(1000, 1, 333), 33);  // truncated share
}

// Two dead allies raise a gain of 100 to 140, and the log shows the raised amount. A removal logs
// the 2000 asked for even though the value stops at 0.
TEST_F(FighterFixture, TotemValueGainCountsDeadAlliesAndCapsAt1000) {
  make({Unit{.guid = 1}, Unit{.guid = 2, .hp = 0}, Unit{.guid = 3, .hp = 0}});
  server::SFightPlayerInfo& s = *fight->userList[0];
  s.addTotemValue(100);
  EXPECT_EQ(s.totem_value, 140u);
  EXPECT_TRUE(w.logged("user guid:(1) add totemvalue:140 now:140"));
  s.totem_value = 950;
  // The value belongs to the side, so a call on the fighter changes s: 950 + 140 is held at 1000.
  fight->findSoldier(1)->addTotemValue(100);
  EXPECT_EQ(s.totem_value, 1000u);
  fight->findSoldier(1)->delTotemValue(2000);
  EXPECT_EQ(s.totem_value, 0u);
  EXPECT_TRUE(w.logged("soldier guid(u1):1 del totemvalue:2000 now:0"));
}

// Places run three to a row from 0: 5 is 1 x 3 + 2, second row and back. Index 9 lies past the
// last row and answers 0, which is no row.
TEST_F(FighterFixture, GridPlaces) {
  SFightSoldier& f = make({Unit{.guid = 1, .fightIndex = 5}});
  EXPECT_EQ(f.getPostion(), tc::kFightIndexBack);
  EXPECT_EQ(f.getRow(), tc::kFightIndexSecond);
  f.fight_index = 9;
  EXPECT_EQ(f.getRow(), 0u);
}

// Two instances of the same row keep separate use counts, while the fighter's own count, keyed by
// id 18, adds them up to 2.
TEST_F(FighterFixture, OddCountsPerInstanceAndPerFight) {
  SFightSoldier& f = make({Unit{.guid = 1}});
  auto a = server::SFightOdd::newOdd(server::findOdd(18, 1));
  auto b = server::SFightOdd::newOdd(server::findOdd(18, 1));
  f.addOddCount(*a);
  f.addOddCount(*b);
  EXPECT_EQ(a->use_count, 1u);
  EXPECT_EQ(f.limitCountAll.at(18), 2u);
}

// Logging off must change just the log: the rage still falls from 5 to 2. The test builds a second
// World because the fixture's own has logging on.
TEST_F(FighterFixture, LogLinesAreNotBuiltWithLoggingOff) {
  World quiet(kEngineData, /*fightLog=*/false);
  auto& f = quiet.registry->initFight(2, trans::SInteger{1});
  EXPECT_FALSE(f.logOn());
  f.addFightUser(side(1, tc::kFightLeft, {Unit{.guid = 1, .rage = 5}}));
  f.findSoldier(1)->delRage(3);
  EXPECT_TRUE(quiet.fightLines.empty());
  EXPECT_EQ(f.findSoldier(1)->rage, 2u);
}

// A bound side carries every field of its record but the fighters, which are bound one
// by one: each whole-number field gets a value of its own, so one the binding misses shows.
TEST_F(FighterFixture, ABoundSideKeepsEveryFieldOfItsRecord) {
  trans::SFightPlayerInfo rec = side(3, tc::kFightRight, {Unit{.guid = 60}});
  std::uint32_t next = 11;
  // The visitor is called with each field's name and a reference to it. Fields that are not whole
  // numbers keep what side() gave them, and camp is left alone so the record still names a real
  // side.
  auto fill = [&](std::string_view name, auto& field) {
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_integral_v<T>)
      if (name != "camp") field = static_cast<T>(next++);
  };
  trans::Meta<trans::SFightPlayerInfo>::fields(rec, fill);
  // The fight already has two sides by now, so the bound record is the last entry in userList.
  make({Unit{.guid = 1}});
  fight->addFightUser(rec);
  trans::SFightPlayerInfo bound = fight->userList.back()->toRecord();
  ASSERT_EQ(bound.soldier_list.size(), 1u);
  // The fighters are taken out of the comparison by copying the record's own list over them; their
  // number is checked beforehand.
  bound.soldier_list = rec.soldier_list;
  EXPECT_EQ(bound, rec);
}

}  // namespace
}  // namespace battle_test

namespace {

// A summon can stand before the grid; its depth and row must read the signed station.
TEST(FighterStations, SignedStationsGiveDepthAndRow) {
  namespace tc = trans::consts;
  // Depth is the remainder by three and row the quotient. Station -1 wraps to the back and stays
  // in the first row. Read as unsigned it would be 4294967295, which divides by three exactly and
  // would give the front.
  struct Case {
    std::int32_t station;
    std::uint32_t depth, row;
  } cases[] = {
      {0, tc::kFightIndexFront, tc::kFightIndexFirst}, {4, tc::kFightIndexMid, tc::kFightIndexSecond},
      {8, tc::kFightIndexBack, tc::kFightIndexThird},   {-1, tc::kFightIndexBack, tc::kFightIndexFirst},
      {-2, tc::kFightIndexMid, tc::kFightIndexFirst},
  };
  for (const Case& c : cases) {
    server::SFightSoldier f;
    f.fight_index = static_cast<std::uint32_t>(c.station);
    EXPECT_EQ(f.getPostion(), c.depth) << c.station;
    EXPECT_EQ(f.getRow(), c.row) << c.station;
  }
}

}  // namespace

namespace {

// An order's level is 16 bits: the turn choice keeps the low bits of a larger skill
// level, a strike-back holds it at 65535. Client and host must convert alike.
TEST(FighterOrders, SkillLevelsEnterOrdersByEachCallersRule) {
  using server::OrderLevel;
  // 65536 + 5 shows the two rules apart: its low 16 bits are 5, while the capped form holds it at
  // 65535.
  struct Case {
    std::uint32_t level;
    std::uint16_t low16, capped;
  } cases[] = {{7, 7, 7}, {65535, 65535, 65535}, {65536 + 5, 5, 65535}, {0x2ffff, 0xffff, 65535}};
  for (const Case& c : cases) {
    server::SFightSoldier f;
    f.guid = 9;
    // Skills are picked by a number counted from 1, so 2 means skill 12; the first entry is there
    // to expose an index that is off by one.
    f.skill_list = {{.skill_id = 11, .skill_level = 1}, {.skill_id = 12, .skill_level = c.level}};
    trans::SFightOrder low = server::skillOrder(f, 2, OrderLevel::kLow16);
    trans::SFightOrder capped = server::skillOrder(f, 2, OrderLevel::kCapped);
    EXPECT_EQ(low.guid, 9u);
    EXPECT_EQ(low.order_id, 12u);
    EXPECT_EQ(low.order_level, c.low16) << c.level;
    EXPECT_EQ(capped.order_level, c.capped) << c.level;
    // orderOf gets the skill without its fighter, so the guid stays 0 where skillOrder fills in 9.
    EXPECT_EQ(server::orderOf(&f.skill_list[1], OrderLevel::kLow16), (trans::SFightOrder{0, 12, c.low16}));
  }
  server::SFightSoldier f;
  f.guid = 4;
  // A fighter without that skill still gives an order under its own guid, with skill and level 0;
  // a null skill gives an order that is zero throughout.
  EXPECT_EQ(server::skillOrder(f, 1, OrderLevel::kCapped), (trans::SFightOrder{4, 0, 0}));
  EXPECT_EQ(server::orderOf(nullptr, OrderLevel::kLow16), trans::SFightOrder{});
}

}  // namespace
