// The opening's road as tables: the pending step of each `user_step`, a login's start,
// where a campaign position leads, the fake progress and the wait settings.
#include <gtest/gtest.h>

#include "game/opening/OpeningRules.h"

namespace {

using namespace game::opening;

// Runs the opening's rules as free functions on plain values, with no account, window or server
// set up. Each test feeds boundary values through one rule, so a moved threshold shows up in the
// row beside it.
TEST(OpeningRulesTest, EachUserStepNamesItsPendingStep) {
  struct Case {
    std::uint32_t userStep;
    bool hasStep;
    StepKind kind;
    int deviceStep;
  };
  // Rows without a step leave kind and deviceStep as fillers; the loop skips them before those
  // fields are compared.
  for (const Case& c : {Case{0, false, {}, 0}, Case{1, false, {}, 0}, Case{2, true, StepKind::Continue, 22},
                        Case{3, true, StepKind::FirstEntry, 23}, Case{4, false, {}, 0}, Case{9, false, {}, 0}}) {
    SCOPED_TRACE(c.userStep);
    const auto step = stepFor(c.userStep);
    ASSERT_EQ(step.has_value(), c.hasStep);
    if (!step) continue;
    EXPECT_EQ(step->key, c.userStep);
    EXPECT_EQ(step->kind, c.kind);
    EXPECT_EQ(step->deviceStep, c.deviceStep);
  }
}

TEST(OpeningRulesTest, OnlyANewAccountSeesTheNoticeAndGetsItsStepRaised) {
  for (std::uint32_t v : {0u, 1u}) {
    const auto s = startOfLogin(v);
    EXPECT_TRUE(s.needShowB) << v;
    // Both values rise to 2, the lowest step with a pending entry in the table above.
    EXPECT_EQ(s.raiseTo, std::optional<std::uint32_t>(2)) << v;
  }
  for (std::uint32_t v : {2u, 3u, 4u, 7u}) {
    const auto s = startOfLogin(v);
    EXPECT_FALSE(s.needShowB) << v;
    EXPECT_FALSE(s.raiseTo) << v;
  }
}

TEST(OpeningRulesTest, TheCampaignPositionPicksTheRoad) {
  struct Case {
    std::uint32_t copy;
    Road road;
  };
  // The rows sit on the edges: 1011 is still the first fight and 1012 the map, 2999 still the map
  // and 3000 the city.
  for (const Case& c : {Case{0, Road::Wait}, Case{1001, Road::FirstFight}, Case{1011, Road::FirstFight},
                        Case{1012, Road::CampaignMap}, Case{2999, Road::CampaignMap}, Case{3000, Road::MainCity},
                        Case{3011, Road::MainCity}}) {
    EXPECT_EQ(roadFor(c.copy), c.road) << c.copy;
  }
}

TEST(OpeningRulesTest, FakeProgressRisesByAFifthUntilItPasses95) {
  EXPECT_DOUBLE_EQ(nextFakePercent(0), 0.2);
  // The limit is tested before adding, so 94.9 still gains 0.2 and lands on 95.1, while 95 stays
  // put.
  EXPECT_DOUBLE_EQ(nextFakePercent(94.9), 95.1);
  EXPECT_DOUBLE_EQ(nextFakePercent(95), 95);
  EXPECT_DOUBLE_EQ(nextFakePercent(95.1), 95.1);
}

TEST(OpeningRulesTest, AWaitSettingMustBeAPositiveNumber) {
  // Missing, zero and negative settings fall back to 30; a fraction such as 12.5 is kept.
  EXPECT_EQ(settingSeconds(std::nullopt, 30), 30);
  EXPECT_EQ(settingSeconds(0.0, 30), 30);
  EXPECT_EQ(settingSeconds(-5.0, 30), 30);
  EXPECT_EQ(settingSeconds(12.5, 30), 12.5);
}

}  // namespace
