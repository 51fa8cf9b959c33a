/*
 * Exercises small helpers: random sources and the integer draw built on them, angles and
 * distances, a binary search, a thrown-object curve and two keyed containers. Random results are
 * made repeatable by feeding known fractions, either passed straight to the draw or installed as
 * the root's source. Comparisons allow an explicit tolerance where the curve's arithmetic rounds.
 * No test relies on objects left behind by another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "algorithm/Algorithm.h"
#include "core/Assert.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "utils/Dictionary.h"
#include "utils/MathUtil.h"
#include "utils/ParaCurve.h"
#include "utils/Pool.h"

namespace core {
namespace {

// ---- random sources and MathUtil::random

struct StuckSource final : RandomSource {
  // Takes the value unchecked, unlike SequenceRandomSource, so a test can feed 1.0 or NaN to
  // MathUtil::random.
  explicit StuckSource(double v) : value(v) {}
  double uniform() override { return value; }
  double value;
};

TEST(RandomSourceTest, SequenceRepeatsItsValuesAndRejectsBadOnes) {
  // With two values the third draw wraps round to the first, while draws() keeps counting past the
  // end of the list.
  SequenceRandomSource seq({0.25, 0.5});
  EXPECT_EQ(seq.uniform(), 0.25);
  EXPECT_EQ(seq.uniform(), 0.5);
  EXPECT_EQ(seq.uniform(), 0.25);
  EXPECT_EQ(seq.draws(), 3u);
  // An empty list has nothing to repeat, and 1.0 is refused because a fraction lies in the
  // half-open range from 0 up to but not including 1.
  EXPECT_THROW(SequenceRandomSource({}), AssertionFailure);
  EXPECT_THROW(SequenceRandomSource({0.5, 1.0}), AssertionFailure);
  EXPECT_THROW(SequenceRandomSource({-0.1}), AssertionFailure);
}

TEST(RandomSourceTest, DeviceSourceStaysInTheUnitRangeAndSeedsReproduce) {
  DeviceRandomSource entropy;
  DeviceRandomSource a(42), b(42);
  // Starting at the opposite ends lets the first draw set both bounds.
  double low = 1, high = 0;
  for (int i = 0; i < 2000; ++i) {
    double u = entropy.uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    low = std::min(low, u);
    high = std::max(high, u);
    // Both sources were seeded with 42 and are drawn in step, so a single extra draw on one side
    // would break every later comparison.
    ASSERT_EQ(a.uniform(), b.uniform());
  }
  // Not a constant: 2000 draws spread over most of the range.
  EXPECT_LT(low, 0.05);
  // An even source misses the top twentieth 2000 times running with a chance of 0.95 to the power
  // 2000, below 1e-40, so this does not fail by bad luck.
  EXPECT_GT(high, 0.95);
}

TEST(MathUtilRandom, MapsTheFractionOntoTheClosedRange) {
  // The results are min plus the whole part of fraction times count. For 1 to 6, 0.5 * 6 = 3 gives
  // 4, and 0.16 * 6 = 0.96 is cut to 0 and gives 1, where rounding would give 2.
  SequenceRandomSource seq({0.0, 0.5, 0.999999, 0.16});
  EXPECT_EQ(MathUtil::random(seq, 1, 6), 1);
  EXPECT_EQ(MathUtil::random(seq, 1, 6), 4);
  EXPECT_EQ(MathUtil::random(seq, 1, 6), 6);
  EXPECT_EQ(MathUtil::random(seq, 1, 6), 1);
  // The fifth draw wraps to 0.0 and so yields the lower bound, also when both bounds are negative.
  EXPECT_EQ(MathUtil::random(seq, -3, -1), -3);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(MathUtil::random(seq, 3, 3), 3);
}

TEST(MathUtilRandom, LimitedToMax) {
  StuckSource top(1.0);  // a source that misbehaves at the top of its range
  // Unlimited, 1 + 1.0 * 6 would be 7, one past the range.
  EXPECT_EQ(MathUtil::random(top, 1, 6), 6);
  StuckSource mid(0.5);
  EXPECT_EQ(MathUtil::random(mid, 5, 3), 3);  // reversed range
  const auto lo = std::numeric_limits<std::int64_t>::min();
  const auto hi = std::numeric_limits<std::int64_t>::max();
  // The full range holds 2^64 values, a count that no 64-bit integer can hold. Half of it above
  // the minimum of -2^63 is exactly 0.
  EXPECT_EQ(MathUtil::random(mid, lo, hi), 0);
  StuckSource nan(std::nan(""));
  // Converting NaN to an integer is undefined in C++, so the draw has to fail before it gets that
  // far.
  EXPECT_THROW(MathUtil::random(nan, 1, 6), AssertionFailure);
}

TEST(MathUtilRandom, DrawsFromTheRootsSource) {
  Services root;
  // The root owns the source; the reference is kept to count the draws. Calls without a source
  // argument must reach it: 0.9 of ten values is 9, 0.1 is 1.
  auto& seq = root.install<RandomSource>(
      std::make_unique<SequenceRandomSource>(std::vector<double>{0.9, 0.1}));
  EXPECT_EQ(MathUtil::random(0, 9), 9);
  EXPECT_EQ(MathUtil::random(0, 9), 1);
  EXPECT_EQ(seq.draws(), 2u);
}

// ---- angles and distances

TEST(MathUtilGeometry, AnglesAndDistances) {
  EXPECT_DOUBLE_EQ(MathUtil::getAngleByXY(0, 0, 1, 1), 45);
  // The heading runs from the first point to the second: (1, 2) minus (2, 2) is (-1, 0), hence
  // 180.
  EXPECT_DOUBLE_EQ(MathUtil::getAngleByXY(2, 2, 1, 2), 180);
  EXPECT_DOUBLE_EQ(MathUtil::getAngleByXY(0, 0, 0, -3), -90);
  // The quotient of the two differences is 1 here, as it is for 45 degrees; only their signs tell
  // the quadrants apart.
  EXPECT_DOUBLE_EQ(MathUtil::getAngleByXY(0, 0, -1, -1), -135);
  EXPECT_DOUBLE_EQ(MathUtil::getAngleByPoint({1, 1}, {1, 5}), 90);
  EXPECT_DOUBLE_EQ(MathUtil::getRadiansByXY(0, 0, 0, 1), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(MathUtil::getRadiansByPoint({0, 0}, {-1, 0}), std::numbers::pi);
  EXPECT_DOUBLE_EQ(MathUtil::getRadians(180), std::numbers::pi);
  EXPECT_DOUBLE_EQ(MathUtil::getAngle(std::numbers::pi / 4), 45);
  EXPECT_DOUBLE_EQ(MathUtil::getDistance(1, 1, 4, 5), 5);
  // The sum 9 + 16 without the square root that makes it 5 above.
  EXPECT_DOUBLE_EQ(MathUtil::getPowDistance(1, 1, 4, 5), 25);
  EXPECT_DOUBLE_EQ(MathUtil::getPowDisByPoint({-1, 0}, {2, 4}), 25);
}

// ---- binary search

TEST(AlgorithmTest, PositionsCountFromOneAndAbsentIsZero) {
  // The values ascend, as a binary search requires. Positions start at 1 so that 0 is free to mean
  // absent.
  const std::vector<std::int32_t> ids = {101, 103, 105, 107, 109};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(Algorithm::binarySearch(ids, ids[i]), i + 1);
  }
  // One value below the first, two in gaps and one above the last, so the search runs out on both
  // sides.
  for (std::int32_t missing : {100, 102, 108, 110}) {
    EXPECT_EQ(Algorithm::binarySearch(ids, missing), 0u) << missing;
  }
  EXPECT_EQ(Algorithm::binarySearch(std::vector<std::int32_t>{}, 1), 0u);
  EXPECT_EQ(Algorithm::binarySearch(std::vector<std::int32_t>{7}, 7), 1u);
  EXPECT_EQ(Algorithm::binarySearch(std::vector<std::int32_t>{7}, 3), 0u);
  EXPECT_EQ(Algorithm::binarySearch(std::vector<std::uint32_t>{0, 4000000000u}, 0u), 1u);
  EXPECT_EQ(Algorithm::binarySearch(std::vector<std::int64_t>{-5, 1LL << 40}, 1LL << 40), 2u);
  EXPECT_EQ(Algorithm::binarySearch(std::vector<double>{0.5, 1.5, 2.5}, 1.5), 2u);
  const std::vector<std::string> names = {"a", "b", "c"};
  EXPECT_EQ(Algorithm::binarySearch(names, "c"), 3u);
  EXPECT_EQ(Algorithm::binarySearch(names, "bb"), 0u);
}

TEST(AlgorithmTest, RepeatedValuesFollowTheLowerMiddleProbe) {
  // An upper-middle probe would answer 2 and 4.
  EXPECT_EQ(Algorithm::binarySearch(std::vector<std::int32_t>{2, 2}, 2), 1u);
  // The first probe over positions 1 to 6 is the lower middle, 3, which already holds a 2. The
  // search stops there and does not look for the first 2.
  EXPECT_EQ(Algorithm::binarySearch(std::vector<std::int32_t>{1, 2, 2, 2, 2, 3}, 2), 3u);
  // First probe 3 (too small), then the lower middle of 4..6 is 5.
  EXPECT_EQ(Algorithm::binarySearch(std::vector<std::int32_t>{1, 1, 1, 4, 4, 4}, 4), 5u);
}

// ---- thrown-object curve

TEST(ParaCurveTest, StartsAndEndsOnItsPointsWithItsOwnGravity) {
  const double g = -0.0015;
  ParaCurve curve(10, 20, 310, 120, 400, g);
  EXPECT_DOUBLE_EQ(curve.getCurrentX(0), 10);
  EXPECT_DOUBLE_EQ(curve.getCurrentY(0), 20);
  EXPECT_DOUBLE_EQ(curve.getCurrentX(400), 310);
  EXPECT_NEAR(curve.getCurrentY(400), 120, 1e-9);
  // The horizontal speed is constant: (310 - 10) / 400.
  EXPECT_DOUBLE_EQ(curve.speedX, 0.75);
  // The vertical speed changes by the gravity per unit of time, here by -0.15 over 100 units.
  EXPECT_NEAR(curve.getCurrentSpeedY(100) - curve.getCurrentSpeedY(0), g * 100, 1e-12);
  EXPECT_DOUBLE_EQ(curve.gravity, g);

  ParaCurve plain(0, 0, 100, 0, 50);
  EXPECT_DOUBLE_EQ(plain.gravity, ParaCurve::defaultGravity);
  EXPECT_DOUBLE_EQ(ParaCurve::defaultGravity, -0.02);
  EXPECT_DOUBLE_EQ(plain.speedY, 0.5);  // -(-0.02 * 2500 / 2) / 50
}

TEST(ParaCurveTest, RotationFollowsTheHeading) {
  ParaCurve curve(0, 0, 100, 0, 50);  // symmetric arc, speedX 2, speedY 0.5
  EXPECT_NEAR(curve.getCurrentRotation(0), std::atan(0.25) * 180 / std::numbers::pi, 1e-9);
  EXPECT_NEAR(curve.getCurrentRotation(25), 0, 1e-9);  // top of the arc
  // By then the vertical speed is 0.5 - 0.02 * 50 = -0.5, so the angle mirrors the one at the
  // start.
  EXPECT_NEAR(curve.getCurrentRotation(50), -std::atan(0.25) * 180 / std::numbers::pi, 1e-9);

  // A quotient of the speeds would divide by zero here, and at the top, where both are 0, it would
  // be NaN. The three angles are therefore expected exactly.
  ParaCurve straightUp(0, 0, 0, 0, 50);  // speedX 0: straight up, then down
  EXPECT_EQ(straightUp.getCurrentRotation(0), 90);
  EXPECT_EQ(straightUp.getCurrentRotation(25), 0);
  EXPECT_EQ(straightUp.getCurrentRotation(50), -90);

  // Both speeds are divided by the duration, so 0 is refused on construction.
  EXPECT_THROW(ParaCurve(0, 0, 1, 1, 0), AssertionFailure);
}

// ---- keyed containers

TEST(DictionaryTest, CountsKeysNotWrites) {
  auto dict = Dictionary<std::string, int>::create();
  // Taken before the first add: the same reference must follow the adds, removals and the clear
  // below.
  const auto& list = dict.getList();
  dict.add("a", 1);
  dict.add("a", 2);
  dict.add("b", 3);
  EXPECT_EQ(dict.getLength(), 2u);
  ASSERT_NE(dict.get("a"), nullptr);
  EXPECT_EQ(*dict.get("a"), 2);
  EXPECT_TRUE(dict.has("b"));
  EXPECT_FALSE(dict.has("c"));
  EXPECT_EQ(dict.get("c"), nullptr);
  EXPECT_EQ(list.size(), 2u);  // the content itself, not a copy
  EXPECT_EQ(&list, &dict.getList());

  EXPECT_EQ(dict.remove("c"), std::nullopt);
  EXPECT_EQ(dict.getLength(), 2u);
  // Removing hands the value back, here the 2 of the second write.
  EXPECT_EQ(dict.remove("a"), 2);
  EXPECT_EQ(dict.getLength(), 1u);
  EXPECT_FALSE(dict.has("a"));

  dict.add("b", std::nullopt);  // adding nothing leaves the key unheld
  EXPECT_EQ(dict.getLength(), 0u);
  EXPECT_FALSE(dict.has("b"));

  dict.add("x", 1);
  dict.add("y", 1);
  dict.clear();
  EXPECT_EQ(dict.getLength(), 0u);
  EXPECT_TRUE(list.empty());
}

TEST(DictionaryTest, HoldsMoveOnlyValues) {
  // A unique_ptr cannot be copied, so this compiles only if add and remove move the value through.
  Dictionary<int, std::unique_ptr<int>> dict;
  dict.add(1, std::make_unique<int>(7));
  std::optional<std::unique_ptr<int>> out = dict.remove(1);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(**out, 7);
  EXPECT_EQ(dict.getLength(), 0u);
}

TEST(PoolTest, LastInFirstOutPerKey) {
  Pool<std::string, int> pool;
  EXPECT_EQ(pool.getObject("cell"), std::nullopt);
  EXPECT_EQ(pool.getSize(), 0u);

  pool.disposeObject("cell", 1);
  pool.disposeObject("cell", 2);
  pool.disposeObject("icon", 9);
  EXPECT_EQ(pool.getSize(), 3u);
  // The array lists the oldest first and getObject takes from its back, hence 2 before 1 below.
  EXPECT_EQ(pool.getArray("cell"), (std::vector<int>{1, 2}));
  EXPECT_EQ(pool.getObject("cell"), 2);
  EXPECT_EQ(pool.getObject("cell"), 1);
  EXPECT_EQ(pool.getObject("cell"), std::nullopt);
  // The icon is left: emptying one key does not touch another.
  EXPECT_EQ(pool.getSize(), 1u);

  EXPECT_TRUE(pool.getArray("new").empty());  // made on demand, counts nothing
  EXPECT_EQ(pool.getSize(), 1u);

  pool.clear();
  EXPECT_EQ(pool.getSize(), 0u);
  EXPECT_EQ(pool.getObject("icon"), std::nullopt);
}

TEST(PoolTest, HoldsMoveOnlyObjects) {
  // As with the dictionary, an object must be moved in and out, never copied.
  Pool<int, std::unique_ptr<std::string>> pool;
  pool.disposeObject(3, std::make_unique<std::string>("node"));
  auto got = pool.getObject(3);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(**got, "node");
}

}  // namespace
}  // namespace core
