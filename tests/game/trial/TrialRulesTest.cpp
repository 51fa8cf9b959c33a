// The trials' rules as tables: weekday opening across the 06:00 turn, tries over all
// difficulties, reward tiers, merged fight rewards, card texts and the sweep checks.
#include <gtest/gtest.h>

#include "game/trial/TrialRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace tr = game::trialrules;
namespace c = trans::consts;

// Calendar weekdays: 1 Sunday .. 7 Saturday.
constexpr int kSun = 1, kMon = 2, kTue = 3, kThu = 5, kFri = 6;

// Before 06:00 the previous day still counts. At 05:00 on Tuesday it is still Monday, so days {1,
// 4} are open; at 06:00 they close.
TEST(TrialRules, WeekdayOpeningFollowsTheGameDay) {
  struct Case {
    // Counted from 1 for Monday to 7 for Sunday, unlike the calendar's `wday`. Monday at 03:00 has
    // `wday` 2, steps back to Sunday and matches 7. Values outside the range, such as 0 and 9,
    // match no day.
    std::vector<std::uint32_t> days;
    int wday, hour;
    bool open;
  } cases[] = {
      {{1, 4}, kMon, 6, true},   {{1, 4}, kTue, 5, true},   {{1, 4}, kThu, 12, true}, {{1, 4}, kFri, 3, true},
      {{1, 4}, kTue, 6, false},  {{1, 4}, kMon, 5, false},  {{7}, kMon, 3, true},     {{7}, kSun, 6, true},
      {{7}, kSun, 5, false},     {{}, kMon, 12, false},     {{0, 9}, kMon, 12, false},
  };
  for (const auto& k : cases)
    EXPECT_EQ(tr::checkWday(k.wday, k.hour, k.days), k.open) << "wday " << k.wday << " hour " << k.hour;
}

// Zero stands for "no match" in both directions, so a tomb line-up is not taken for a trial's.
TEST(TrialRules, KindsMapToLineUpsAndFightsBothWays) {
  EXPECT_EQ(tr::trailFormationType(c::kTrialSurvival), c::kFormationTypeTrialSurvival);
  EXPECT_EQ(tr::trailFormationType(c::kTrialIntelligence), c::kFormationTypeIntelligence);
  EXPECT_EQ(tr::trailFormationType(5), 0u);
  // Each of the four kinds must survive the round trip; two kinds sharing a line-up would fail
  // here.
  for (std::uint32_t id = 1; id <= 4; ++id) EXPECT_EQ(tr::formationTrailType(tr::trailFormationType(id)), id);
  EXPECT_EQ(tr::formationTrailType(c::kFormationTypeTomb), 0u);
  EXPECT_EQ(tr::trialFightType(c::kTrialAgile), c::kFightTypeTrialAgile);
}

// Builds a record from the values the rules look at. `best` defaults to 1, so a record counts as
// never played only when a test passes 0.
trans::SUserTrial rec(std::uint32_t id, std::uint32_t d, std::uint32_t stars, std::uint32_t tries,
                      std::uint32_t rewards = 0, std::uint32_t best = 1) {
  return {id, d, stars, tries, rewards, best};
}

TEST(TrialRules, TriesAreSharedByDifficultiesAndRecordsUpsertInPlace) {
  std::vector<trans::SUserTrial> map = {rec(1, 1, 3, 1), rec(1, 2, 2, 1), rec(2, 1, 1, 2)};
  // One try at each of two difficulties makes 2; trial 2's tries are not mixed in.
  EXPECT_EQ(tr::usedTries(map, 1), 2);
  EXPECT_EQ(tr::usedTries(map, 3), 0);
  EXPECT_EQ(tr::findTrial(map, 1, 3), nullptr);
  tr::upsert(map, rec(1, 2, 3, 2));
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map[1].trial_val, 3u) << "a known pair is replaced at its place";
  // A new pair is appended even when its stars and tries are zero.
  tr::upsert(map, rec(1, 3, 0, 0));
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map[3].difficulty, 3u);
}

// The result holds the next tier's value, the number of tiers reached and the last value reached.
// For 25 that is 30, 2 and 20.
TEST(TrialRules, RewardTiers) {
  const std::vector<tr::Tier> tiers = {{1, 10}, {2, 20}, {3, 30}};
  EXPECT_EQ(tr::getMaxVal(tiers, 5u), (tr::MaxVal{10, 0, 0}));
  EXPECT_EQ(tr::getMaxVal(tiers, 25u), (tr::MaxVal{30, 2, 20}));
  // A tier is reached at exactly its value. At or past the top there is no next tier, so the first
  // number stays at 30.
  EXPECT_EQ(tr::getMaxVal(tiers, 30u), (tr::MaxVal{30, 3, 30}));
  EXPECT_EQ(tr::getMaxVal(tiers, 99u), (tr::MaxVal{30, 3, 30}));
  // No value and no tiers both give all zeros, whereas a low value such as 5 still names 10 as its
  // target.
  EXPECT_EQ(tr::getMaxVal(tiers, std::nullopt), (tr::MaxVal{}));
  EXPECT_EQ(tr::getMaxVal({}, 50u), (tr::MaxVal{}));
  EXPECT_EQ(tr::rewardsReached(tiers, 20).size(), 2u);
}

// Entries merge only when category and object both match: item 61 becomes 5 + 3 = 8, while item 62
// stays separate. The result keeps the order of first appearance.
TEST(TrialRules, FightRewardsMergeByCategoryAndObject) {
  const auto merged = tr::mergeRewards({{c::kCoinItem, 61, 5}, {c::kCoinItem, 62, 1}, {c::kCoinItem, 61, 3},
                                        {c::kCoinMoney, 0, 100}, {c::kCoinMoney, 0, 50}});
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0], (trans::S3UInt32{c::kCoinItem, 61, 8}));
  EXPECT_EQ(merged[1], (trans::S3UInt32{c::kCoinItem, 62, 1}));
  EXPECT_EQ(merged[2], (trans::S3UInt32{c::kCoinMoney, 0, 150}));
}

TEST(TrialRules, CardTextsAndButtons) {
  EXPECT_EQ(tr::weekdayText("TRIAL_ONE", {1, 3, 5}), "[font=TRIAL_ONE]每周[font=TRIAL_TWO]一、三、五[font=TRIAL_ONE]开放");
  // Day 7 is written 日, not as a numeral.
  EXPECT_EQ(tr::weekdayText("TRIAL_THREE", {7}), "[font=TRIAL_THREE]每周[font=TRIAL_TWO]日[font=TRIAL_THREE]开放");
  // Activity bonus 2 over two tries, one used: 3 of 2, plus 2.
  EXPECT_EQ(tr::triesText("TRIAL_ONE", 1, 4, 2), "[font=TRIAL_ONE]剩余次数：[font=TRIAL_TWO]3/2 [font=TRIAL_1]+2");
  // The total includes the bonus, which is taken off for the figure after the slash. With no bonus
  // the "+" part is left out.
  EXPECT_EQ(tr::triesText("TRIAL_ONE", 2, 2, 0), "[font=TRIAL_ONE]剩余次数：[font=TRIAL_TWO]0/2");
  EXPECT_EQ(tr::difficultyTriesText(1, 4), "[font=TRIAL_THREE]剩余次数：[font=TRIAL_TWO]3/4");
  EXPECT_EQ(tr::lockedText(40), "[font=TRIAL_FOUR]40级[font=TRIAL_THREE]可进入");
  // Tries left give an enabled enter button and spent tries a disabled finish one. The first
  // argument overrides both: the return button stays enabled with no tries left.
  EXPECT_EQ(tr::cardButton(false, 1, 2), (tr::CardButton{"TrialMain_Enter.png", true}));
  EXPECT_EQ(tr::cardButton(false, 2, 2), (tr::CardButton{"TrialMain_Finish.png", false}));
  EXPECT_EQ(tr::cardButton(true, 2, 2), (tr::CardButton{"TrialMain_Return.png", true}));
}

// The first failing check decides the text: a played record, then the VIP level, then three stars.
TEST(TrialRules, SweepChecksAnswerInOrder) {
  // Neither a try nor a best value, while the next record has a best value but no try. Both are
  // refused like a missing record.
  const auto never = rec(1, 1, 3, 0, 0, 0);
  const auto untried = rec(1, 1, 3, 0);
  const auto twoStars = rec(1, 1, 2, 1);
  const auto three = rec(1, 1, 3, 1);
  const std::string first = "该玩法还未进行挑战，无法扫荡！[btn=one]";
  EXPECT_EQ(tr::sweepRefusal(nullptr, 2, 5), first);
  EXPECT_EQ(tr::sweepRefusal(&never, 2, 0), first);
  EXPECT_EQ(tr::sweepRefusal(&untried, 2, 0), first) << "no try recorded comes before the VIP and star checks";
  EXPECT_EQ(tr::sweepRefusal(&three, 2, 1), "需要VIP2级[btn=one]");
  // VIP 2 meets a requirement of 2, so the check moves on to the stars.
  EXPECT_EQ(tr::sweepRefusal(&twoStars, 2, 2), "需三星通关才能扫荡！[btn=one]");
  EXPECT_EQ(tr::sweepRefusal(&three, std::nullopt, 0), std::nullopt) << "no global row, no VIP test";
  EXPECT_EQ(tr::sweepRefusal(&three, 2, 2), std::nullopt);
  EXPECT_EQ(tr::sweepQuestion("板甲试炼"), "是否一键扫荡“板甲试炼”");
}

// Both conditions must hold. Value 25 reaches two tiers, and in the last case both are untaken,
// yet the remaining try keeps the point off.
TEST(TrialRules, RedPointWantsSpentTriesAndAnUntakenTier) {
  const std::vector<tr::Tier> tiers = {{1, 10}, {2, 20}, {3, 30}};
  EXPECT_TRUE(tr::recordRedPoint(rec(1, 1, 25, 2, 1), 2, tiers));
  EXPECT_FALSE(tr::recordRedPoint(rec(1, 1, 25, 2, 2), 2, tiers)) << "both reached tiers taken";
  EXPECT_FALSE(tr::recordRedPoint(rec(1, 1, 25, 1, 0), 2, tiers)) << "a try left";
}

TEST(TrialRules, RulesTextsNameTheTrial) {
  EXPECT_NE(tr::trialRules(3).find("皮甲试炼："), std::string::npos);
  // An unknown trial gives an empty text rather than some other trial's rules.
  EXPECT_EQ(tr::trialRules(9), "");
  const std::string general = tr::generalRules(tr::countAddLine("2026-12-01", "2026-12-31", "2"));
  // `rfind` with position 0 tests the beginning only, so the activity line must come before the
  // general rules.
  EXPECT_EQ(general.rfind("[font=TRIAL_2]2026-12-01-2026-12-31试炼次数增加2次[br]", 0), 0u);
  EXPECT_NE(general.find("3、奖励说明："), std::string::npos);
}

}  // namespace
