// The boss dialog's, sweep results' and boss records' rules as tables.
#include <gtest/gtest.h>

#include "game/copy/BossRules.h"

namespace {

namespace br = game::bossrules;

// With attempts left, they are the base; with none left, the day's base is used (20 normal, 3
// elite). The base is cut to 10, and then to the tickets when at least one is held. Zero tickets
// do not cut it to zero, because diamonds can pay for the sweep.
TEST(BossRules, MultiSweepCountFollowsAttemptsAndTickets) {
  struct Case {
    std::int64_t left;
    std::uint32_t type;
    std::int64_t tickets;
    int count;
  } cases[] = {
      {0, 1, 0, 10},   // none left on a normal boss: min(10, 20)
      {0, 1, 4, 4},    // ... or the tickets when fewer are held
      {0, 2, 0, 3},    // elite base 3
      {7, 1, 3, 3},    // left 7 of 20 with 3 tickets
      {7, 1, 0, 7},    // no ticket: the attempts left
      {15, 1, 12, 10}, // never above 10
      {2, 2, 9, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(br::multiSweepCount(c.left, c.type, c.tickets), c.count) << c.left << " " << c.type << " " << c.tickets;
  }
}

TEST(BossRules, ProgressNeverDividesByZeroAndStopsAtAHundred) {
  EXPECT_EQ(br::progressPercent(12, 16), 75);
  EXPECT_EQ(br::progressPercent(1, 3), 33);
  // A total of zero gives 0 percent, unlike the experience bar's percentOf, which shows a full bar
  // for a zero maximum.
  EXPECT_EQ(br::progressPercent(5, 0), 0);
  EXPECT_EQ(br::progressPercent(20, 16), 100);
  EXPECT_EQ(br::progressPercent(-1, 16), 0);
}

TEST(BossRules, ASweepPressIsRefusedInOrderOrPlanned) {
  using K = br::SweepPlan;
  // shown is the count on the multi-sweep button and missing the tickets that diamonds must
  // replace. With 5 shown and 2 tickets, missing is 3. A single sweep plans 1 whatever shown says.
  struct Case {
    int stars;
    std::int64_t left;
    bool multi;
    int shown;
    std::uint32_t vip;
    std::int64_t tickets;
    K::Kind kind;
    int count;
    std::int64_t missing;
  } cases[] = {
      {2, 5, false, 1, 9, 9, K::kNothing, 0, 0},    // fewer than 3 stars: silent
      {3, 0, true, 10, 9, 9, K::kOfferReset, 0, 0}, // no attempt: reset offer, before the VIP rule
      {3, 7, true, 3, 3, 3, K::kNeedVip, 0, 0},
      {3, 7, true, 3, 4, 3, K::kSweep, 3, 0},       // 3 tickets: no diamonds
      {3, 7, true, 7, 4, 0, K::kSweep, 7, 7},       // no ticket: 7 diamonds
      {3, 7, false, 7, 0, 0, K::kSweep, 1, 1},      // the single sweep needs no VIP
      {3, 7, true, 5, 4, 2, K::kSweep, 5, 3},
  };
  // The refusals have a fixed order: stars, then attempts, then VIP level. VIP 3 is refused a
  // multi sweep and VIP 4 is not.
  for (const auto& c : cases) {
    const auto plan = br::planSweep(c.stars, c.left, c.multi, c.shown, c.vip, c.tickets);
    EXPECT_EQ(plan.kind, c.kind) << c.stars << " " << c.left << " " << c.multi << " " << c.vip;
    EXPECT_EQ(plan.count, c.count);
    EXPECT_EQ(plan.missing, c.missing);
  }
  EXPECT_EQ(br::ticketQuestion(7), "扫荡券不足，是否消耗7钻石扫荡7次？");
}

// The arguments are the resets allowed and the resets used. The used count is also the price row,
// and the question is asked while used is below allowed.
TEST(BossRules, AResetIsPricedByTheRowOfTheUsedCount) {
  const auto first = br::planReset(2, 0);
  EXPECT_TRUE(first.ask);
  EXPECT_EQ(first.priceRow, 0) << "row 0 prices the first reset";
  EXPECT_EQ(br::planReset(2, 1).priceRow, 1);
  EXPECT_FALSE(br::planReset(2, 2).ask);
  EXPECT_FALSE(br::planReset(0, 0).ask);
  EXPECT_EQ(br::resetQuestion(50, 0, 2),
            "[font=ZH_9]是否消耗[font=ZH_11]50[image=diamond.png][font=ZH_9]重置挑战次数[br][font=ZH_10](今日已重置0/2次)");
}

TEST(BossRules, TextsAndFrames) {
  EXPECT_EQ(br::addTimesTips("2026-12-30", "23:59:59", 5), "2026-12-30 23:59:59副本挑战次数增加5次");
  EXPECT_EQ(br::addTimesTips("%s", "x", 1), "%s x副本挑战次数增加1次") << "a date is not read as a placeholder";
  // Qualities outside the known range, such as 0 and 9, fall back to the white frame, so a bad
  // value still names an image.
  EXPECT_EQ(br::cardFrame(1), "image/ui/BossInfoUI/card/copy_card_white.png");
  EXPECT_EQ(br::cardFrame(4), "image/ui/BossInfoUI/card/copy_card_purple.png");
  EXPECT_EQ(br::cardFrame(5), "image/ui/BossInfoUI/card/copy_card_purple.png");
  EXPECT_EQ(br::cardFrame(0), "image/ui/BossInfoUI/card/copy_card_white.png");
  EXPECT_EQ(br::cardFrame(9), "image/ui/BossInfoUI/card/copy_card_white.png");
}

TEST(BossRules, ResultBlocksGrowByRowsOfThree) {
  struct Case {
    int cells, rows;
  } cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {7, 3}, {9, 3}};
  // Rows are the cells divided by three, rounded up, but at least one, so an empty block keeps the
  // height of one row. Seven cells need 3 rows, one cell 1 row, hence the difference of 2 * 110.
  for (const auto& c : cases) EXPECT_EQ(br::cellRows(c.cells), c.rows) << c.cells;
  EXPECT_DOUBLE_EQ(br::blockHeight(7, 110) - br::blockHeight(1, 110), 220) << "two row heights taller";
}

TEST(BossRules, RecordAgeAndReplayGap) {
  // The age is told in its largest whole unit and the rest is dropped: 3 h 20 min reads as 3
  // hours.
  EXPECT_EQ(br::recordAge(3 * 3600 + 20 * 60), "3时前");
  EXPECT_EQ(br::recordAge(2 * 86400 + 5), "2天前");
  EXPECT_EQ(br::recordAge(59), "59秒前");
  EXPECT_EQ(br::recordAge(-30), "1秒前") << "a record from the future still reads as just now";
  EXPECT_TRUE(br::replayAccepted(1000, 0));
  // The gap must be more than 10 seconds: exactly 10 is refused and 11 accepted.
  EXPECT_FALSE(br::replayAccepted(1010, 1000));
  EXPECT_TRUE(br::replayAccepted(1011, 1000));
}

}  // namespace
