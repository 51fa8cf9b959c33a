// The seeded altar draw against a scripted random source: which rows qualify and in which
// order, the weighted walk, the pity replacements and the hero conversion, each with the
// bounds of its random numbers, which must match the server's call for call.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "server/AltarDraw.h"
#include "trans/Rand.h"

namespace {

using namespace soldier_test;
namespace altar = server::altar;
using Ids = std::vector<std::uint32_t>;
using Bounds = std::vector<std::int32_t>;

// Keeps the order of the rows, so comparing its result with an Ids list checks the order as well
// as the membership.
Ids idsOf(const std::vector<server::AltarPtr>& rows) {
  Ids out;
  for (const auto& r : rows) out.push_back(static_cast<std::uint32_t>(r->id));
  return out;
}

// Draws run against one player record and a scripted source. The script decides which row each
// weighted walk lands on, so the seeds only need to be set for the altar and count in use. t_type
// 1 makes the type altar offer rows 301 and 302; 303 belongs to type 2.
struct AltarDrawTest : SoldierFixture {
  AltarDrawTest() {
    info.money_seed_1 = 11;
    info.money_seed_10 = 12;
    info.gold_seed_1 = 21;
    info.gold_seed_10 = 22;
    info.type_seed_1 = 31;
    info.t_type = 1;
  }
  std::optional<altar::DrawResult> draw(std::uint32_t type, std::uint32_t count, std::uint32_t ordinal,
                                        bool first, std::vector<std::int32_t> script) {
    // Each draw replaces the script, but random.bounds keeps growing from draw to draw. A test
    // that checks the bounds of a second draw has to clear them first.
    random.script.assign(script.begin(), script.end());
    // The 10 is the team level, high enough for rows 101 to 110 but not for 120.
    altar::DrawRequest q{&info, 10, type, count, ordinal, first, owns};
    return altar::RandomRewards(q, random);
  }
  trans::SAltarInfo info;
  ScriptedRandom random;
  std::function<bool(std::uint32_t)> owns = [](std::uint32_t) { return false; };
};

TEST(AltarDrawRandom, WalksTheWeightsInListOrder) {
  auto row = [](double id, double prob) {
    auto r = std::make_shared<server::AltarRecord>();
    r->id = id;
    r->prob = prob;
    return r;
  };
  const std::vector<server::AltarPtr> rows = {row(1, 0), row(2, 5), row(3, 5)};
  // The walk takes the first row whose running sum is at least the number. The sums here are 0, 5
  // and 10, so 0 lands on row 1 despite its zero weight, 5 still belongs to row 2, and 6 is the
  // first number for row 3. The bound passed is the sum of the weights, 10.
  const std::pair<std::int32_t, std::uint32_t> cases[] = {{0, 1}, {5, 2}, {6, 3}, {9, 3}};
  for (const auto& [r, id] : cases) {
    ScriptedRandom random;
    random.script = {r};
    trans::SInteger seed;
    auto picks = altar::Random(rows, 1, seed, random);
    EXPECT_EQ(idsOf(picks), Ids{id}) << r;
    EXPECT_EQ(random.bounds, Bounds{10});
  }
  // Nothing to pick from still takes one number per pick.
  ScriptedRandom random;
  trans::SInteger seed;
  // An empty list has weight 0, so the three calls carry bound 0, yet the seed still ends at 3.
  // Skipping them would put later numbers out of step with the server.
  EXPECT_TRUE(altar::Random({}, 3, seed, random).empty());
  EXPECT_EQ(random.bounds, (Bounds{0, 0, 0}));
  EXPECT_EQ(seed.value, 3u);
}

TEST_F(AltarDrawTest, CandidatesKeepIdOrderLevelTypeFirstDrawAndPool) {
  EXPECT_EQ(idsOf(altar::GetCandicates(10, c::kAltarLotteryByMoney, 0, altar::kPoolAll, false)),
            (Ids{101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));  // 120 needs level 30
  EXPECT_EQ(idsOf(altar::GetCandicates(30, c::kAltarLotteryByMoney, 0, altar::kPoolTen, false)),
            (Ids{101, 102, 103}));
  EXPECT_EQ(idsOf(altar::GetCandicates(10, c::kAltarLotteryByGold, 0, altar::kPoolRare, false)),
            (Ids{201, 202, 203}));
  EXPECT_EQ(idsOf(altar::GetCandicates(10, c::kAltarLotteryByGold, 0, altar::kPoolRare, true)),
            (Ids{203}));  // 10701 and 10804 left out
  EXPECT_EQ(idsOf(altar::GetCandicates(10, c::kAltarLotteryByType, 2, altar::kPoolAll, false)),
            (Ids{303}));
}

TEST_F(AltarDrawTest, TenthSingleDrawIsReplacedFromTheTenPoolUnlessAlreadyThere) {
  // Ordinal 10 is the tenth single draw. The ten rows weigh 10 each, so 95 falls under the last
  // sum, 100, and picks 110. That is outside the ten pool, so a second number is taken over 101 to
  // 103 (bound 30), where 15 passes 10 and stops at 20, row 102.
  auto r = draw(c::kAltarLotteryByMoney, 1, 10, false, {95, 15});  // 110, then 102
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id_list, Ids{102});
  EXPECT_EQ(random.bounds, (Bounds{100, 30}));

  random.bounds.clear();
  r = draw(c::kAltarLotteryByMoney, 1, 10, false, {15});  // 102 is in the ten pool
  EXPECT_EQ(r->id_list, Ids{102});
  EXPECT_EQ(random.bounds, Bounds{100});

  random.bounds.clear();
  // One draw earlier the same 95 keeps 110, and no second number is asked for.
  r = draw(c::kAltarLotteryByMoney, 1, 9, false, {95});
  EXPECT_EQ(r->id_list, Ids{110});
  EXPECT_EQ(random.bounds, Bounds{100});
}

TEST_F(AltarDrawTest, TenDrawWithoutARarePickHasItsLastOneReplaced) {
  // Parentheses matter here and in the lists below: they make ten copies of 95, while braces would
  // make the two elements 10 and 95.
  std::vector<std::int32_t> script(10, 95);
  script.push_back(0);
  auto r = draw(c::kAltarLotteryByMoney, 10, 0, false, script);
  ASSERT_TRUE(r);
  Ids expect(9, 110);
  expect.push_back(101);
  EXPECT_EQ(r->id_list, expect);
  Bounds bounds(10, 100);
  // The eleventh number is the replacement's, taken over the rare pool with its total weight of
  // 10, after all ten normal picks.
  bounds.push_back(10);
  EXPECT_EQ(random.bounds, bounds);
  EXPECT_EQ(r->reward_list.back(), (trans::S3UInt32{c::kCoinSoldier, 201, 1}));
  EXPECT_EQ(r->extra_reward_list.size(), 10u);
}

TEST_F(AltarDrawTest, AHeroDrawnTwiceOrAlreadyOwnedTurnsIntoItsStones) {
  // Ten zeros pick row 101 each time. Only the first gives hero 201 itself; the other nine become
  // stones, because repeats inside one draw count as well as heroes owned before it.
  auto r = draw(c::kAltarLotteryByMoney, 10, 0, false, std::vector<std::int32_t>(10, 0));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->reward_list.front(), (trans::S3UInt32{c::kCoinSoldier, 201, 1}));
  for (std::size_t i = 1; i < 10; ++i) EXPECT_EQ(r->reward_list[i], (trans::S3UInt32{4, 5201, 10})) << i;
  EXPECT_EQ(random.bounds.size(), 10u);  // a rare pick is there: no replacement

  // With 201 already owned, even the first copy in a draw is converted.
  owns = [](std::uint32_t id) { return id == 201; };
  r = draw(c::kAltarLotteryByMoney, 1, 1, false, {0});
  EXPECT_EQ(r->reward_list, (std::vector<trans::S3UInt32>{{4, 5201, 10}}));
}

TEST_F(AltarDrawTest, FirstPaidDiamondDrawEndsRareWithoutTheExcludedRewards) {
  // The first number picks from the full pool (bound 100) and its row is then replaced from the
  // rare pool. With the first-draw flag only 203 is left there, hence bound 10 and id 203.
  auto r = draw(c::kAltarLotteryByGold, 1, 2, true, {0, 0});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id_list, Ids{203});
  EXPECT_EQ(random.bounds, (Bounds{100, 10}));  // the first pick consumed its number too

  // The first ten draw: no excluded reward, the usual rare pity only.
  random.bounds.clear();
  std::vector<std::int32_t> script(10, 99);
  script.push_back(0);
  r = draw(c::kAltarLotteryByGold, 10, 0, true, script);
  ASSERT_TRUE(r);
  for (std::uint32_t id : r->id_list) EXPECT_TRUE(id != 201 && id != 202) << id;
  EXPECT_EQ(r->id_list.back(), 203u);
  EXPECT_EQ(random.bounds.back(), 10);
}

TEST_F(AltarDrawTest, TypeAltarAtItsLimitDrawsFromTheTenPoolAfterTheRoll) {
  info.t_count = 2;  // the third purchase of three
  // The roll of 9999 would miss, but the purchase limit forces the ten pool anyway. The roll is
  // still taken first, so the order of the numbers stays the same in both cases.
  auto r = draw(c::kAltarLotteryByType, 1, 0, false, {9999, 0});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id_list, Ids{302});
  EXPECT_EQ(random.bounds, (Bounds{10000, 10}));

  info.t_count = 1;
  random.bounds.clear();
  // A miss draws from both rows of type 1, with bound 20, and 0 picks 301. A hit narrows the pool
  // to 302, with bound 10.
  r = draw(c::kAltarLotteryByType, 1, 0, false, {3001, 0});  // the roll misses 3000
  EXPECT_EQ(r->id_list, Ids{301});
  EXPECT_EQ(random.bounds, (Bounds{10000, 20}));
  random.bounds.clear();
  r = draw(c::kAltarLotteryByType, 1, 0, false, {3000, 0});  // and hits at 3000
  EXPECT_EQ(r->id_list, Ids{302});
  EXPECT_EQ(random.bounds, (Bounds{10000, 10}));
}

TEST_F(AltarDrawTest, DrawsThatCannotBeMadeGiveNothingWithTheirLine) {
  // Neither pair has a seed to draw with: the type altar has no ten draw, and a count of 5 is
  // neither a single nor a ten draw.
  struct Case {
    std::uint32_t type, count;
    const char* line;
  } cases[] = {
      {c::kAltarLotteryByType, 10, "抽卡系统：种子有问题"},
      {c::kAltarLotteryByMoney, 5, "抽卡系统：种子有问题"},
  };
  for (const Case& k : cases) {
    EXPECT_FALSE(draw(k.type, k.count, 0, false, {}));
    EXPECT_TRUE(mentions(t.printedOn("debug"), k.line)) << k.type << " " << k.count;
  }
  // A request without a player record is refused before any draw.
  EXPECT_FALSE(altar::RandomRewards({nullptr, 10, 1, 1, 1, false, {}}, random));
  // Ten draws need ten rows: at team level 0 there are none.
  altar::DrawRequest low{&info, 0, c::kAltarLotteryByMoney, 10, 0, false, {}};
  EXPECT_FALSE(altar::RandomRewards(low, random));
  EXPECT_TRUE(mentions(t.printedOn("debug"), "抽卡系统：altar表数据有问题"));
}

TEST_F(AltarDrawTest, TheSeededSourceReplaysTheSameDraw) {
  server::altar::SeededSource seeded;
  altar::DrawRequest q{&info, 10, c::kAltarLotteryByMoney, 10, 0, false, {}};
  auto a = altar::RandomRewards(q, seeded);
  // Equal results need the first draw to leave info's seed unchanged; the check below also reads
  // that seed after both draws.
  auto b = altar::RandomRewards(q, seeded);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->id_list, b->id_list);
  // The first pick is the first number of trans::rand on the ten-draw seed.
  std::uint32_t seed = info.money_seed_10;
  const std::int32_t r = trans::rand(0, 100, seed);
  // Turns the number into a row of weight 10: 10 gives 101, 11 gives 102 and 99 gives 110. Zero
  // needs the r <= 10 branch, because the cast applies to r - 1 before the division and -1 would
  // wrap to a huge unsigned value.
  EXPECT_EQ(a->id_list.front(), 101u + (r <= 10 ? 0u : static_cast<std::uint32_t>(r - 1) / 10));
}

}  // namespace
