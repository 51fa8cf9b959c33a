// The arena's rules: reward time, counts and purchases, avatars, record ages and sides,
// the fall red point, result ranks, the cooldown text and the reward tip.
#include <gtest/gtest.h>

#include "game/arena/ArenaRules.h"

namespace {

using namespace game::arena;

// Both parsers read free text from design tables. A whole number may have spaces around it or a
// zero fraction, so \" 3 \" is 3 and \"5.0\" is 5. Lists, words, empty text and the twenty nines,
// which do not fit 64 bits, give no number instead of a partial one.
TEST(ArenaRules, DesignTextsParseDefensively) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> number;
  };
  for (const Case& k : {Case{"50", 50}, Case{" 3 ", 3}, Case{"5.0", 5}, Case{"-2", -2}, Case{"", std::nullopt},
                        Case{"3%0%50", std::nullopt}, Case{"22,0", std::nullopt}, Case{"abc", std::nullopt},
                        Case{"99999999999999999999", std::nullopt}}) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(parseWhole(k.text), k.number);
  }
  struct Time {
    const char* text;
    const char* shown;
  };
  // The comma becomes a colon and spaces go. A lone minute 0 is widened to 00, while 9,5 stays
  // 9:5, and text without a comma passes through unchanged.
  for (const Time& k : {Time{"22,0", "22:00"}, Time{"21,30", "21:30"}, Time{"22,00", "22:00"}, Time{"9,5", "9:5"},
                        Time{" 22 , 0 ", "22:00"}, Time{"22", "22"}, Time{"", ""}}) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(rewardTimeText(k.text), k.shown);
  }
}

TEST(ArenaRules, CountsAndPurchases) {
  // 5 free, base 3, bonus 5, one purchase, two fights.
  const Counts during = challengeCounts(1, 2, 5, 3, 5);
  // The bonus counts only towards what is left: 5 + 5 + 1 * 3 - 2 = 11, against 5 + 3 = 8 in all,
  // so left can be larger than all.
  EXPECT_EQ(during.left, 11);
  EXPECT_EQ(during.all, 8);
  EXPECT_EQ(challengeCounts(1, 2, 5, 3, 0).left, 6);

  struct Case {
    std::int64_t all, freeTimes, base, made;
  };
  // Purchases are worked back from the total: (11 - 5) / 3 = 2, and 12 gives 2 as well because the
  // division rounds down. A base of 0 or below gives 0 instead of dividing by it, and a total
  // under the free count gives 0, not a negative number.
  for (const Case& k : {Case{11, 5, 3, 2}, Case{5, 5, 3, 0}, Case{12, 5, 3, 2}, Case{11, 5, 0, 0},
                        Case{11, 5, -1, 0}, Case{2, 5, 3, 0}}) {
    SCOPED_TRACE(k.all * 100 + k.base);
    EXPECT_EQ(purchasesMade(k.all, k.freeTimes, k.base), k.made);
  }
  // Levels above 20 use row 20, the last one.
  EXPECT_EQ(vipRowFor(25), 20u);
  EXPECT_EQ(vipRowFor(20), 20u);
  EXPECT_EQ(vipRowFor(7), 7u);
  EXPECT_EQ(vipRowFor(0), 0u);
}

TEST(ArenaRules, IdsAndAvatars) {
  EXPECT_FALSE(isRealMan(999999));
  EXPECT_TRUE(isRealMan(1000000));
  // Avatar 0 means none is set, so one is derived from the id: 13 gives 5 and 16 gives 8. An
  // avatar that is set wins over the id.
  EXPECT_EQ(opponentAvatar(0, 13), 5u);
  EXPECT_EQ(opponentAvatar(0, 16), 8u);
  EXPECT_EQ(opponentAvatar(3, 16), 3u);
}

// The age is told in its largest whole unit, so 59 minutes stays in minutes and 60 becomes one
// hour. Anything under a minute reads as just now, and a time ahead of the clock gives no text.
TEST(ArenaRules, RecordAges) {
  const std::int64_t now = 1'000'000;
  struct Case {
    std::int64_t ago;
    std::optional<std::string> text;
  };
  for (const Case& k : {Case{59 * 60, "59分钟前"}, Case{60 * 60, "1小时前"}, Case{24 * 3600, "1天前"},
                        Case{59, "刚刚"}, Case{0, "刚刚"}, Case{-30, std::nullopt}, Case{-3600, std::nullopt}}) {
    SCOPED_TRACE(k.ago);
    EXPECT_EQ(elapsedText(elapsedSince(now, now - k.ago)), k.text);
  }
}

// A record is always told from the player's side: the name, avatar and id are the opponent's, and
// the winner flag, 1 for the attacker and 2 for the defender, is turned into the player's own win
// or loss.
TEST(ArenaRules, RecordSidesAndFalls) {
  const std::uint32_t me = 42;
  trans::SSingleArenaLog log;
  log.ack_id = 7;
  log.ack_name = "attacker";
  log.ack_avatar = 3;
  log.ack_level = 30;
  log.def_id = me;
  log.def_name = "me";
  log.fight_id = 900;
  log.log_time = 100;

  log.win_flag = 2;  // the defender won: that is the player
  auto r = recordFromLog(log, me, 160);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->winflag);
  EXPECT_EQ(r->name, "attacker");
  EXPECT_EQ(r->avatar, 3u);
  EXPECT_EQ(r->roleid, 7u);
  EXPECT_EQ(r->fightid, 900u);
  // 160 - 100 = 60 seconds, exactly one minute.
  EXPECT_EQ(r->time.minute, 1);

  log.win_flag = 1;
  log.rank_num = 7;  // a lost defence of 7 places
  r = recordFromLog(log, me, 160);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->winflag);
  EXPECT_EQ(r->downname, -7);

  // As the attacker the other side is the defender, and 1 is the player's win.
  std::swap(log.ack_id, log.def_id);
  // Only the ids were swapped, so the defender needs a name of its own to show that the other side
  // is now read from the defender's fields.
  log.def_name = "defender";
  r = recordFromLog(log, me, 160);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->winflag);
  EXPECT_EQ(r->name, "defender");
  EXPECT_EQ(r->downname, 7);

  // 3 names neither side, so no record is made.
  log.win_flag = 3;
  EXPECT_FALSE(recordFromLog(log, me, 160));
}

TEST(ArenaRules, FallRedPointAndResultRanks) {
  struct Case {
    std::int64_t stored, server;
    bool red;
  };
  // Only a worse place counts, and only when both ranks are known: an equal rank, or a 0 or -1 in
  // place of the stored rank or -1 from the server, leaves the point off.
  for (const Case& k : {Case{120, 150, true}, Case{0, 150, false}, Case{150, 120, false}, Case{120, 120, false},
                        Case{-1, 150, false}, Case{120, -1, false}}) {
    SCOPED_TRACE(k.stored * 1000 + k.server);
    EXPECT_EQ(rankFell(k.stored, k.server), k.red);
  }
  // The reply gives the new rank and the places gained, so the old rank is their sum: 100 + 20 =
  // 120.
  const auto up = resultRanks(100, 20);
  EXPECT_EQ(up.before, 120);
  EXPECT_EQ(up.after, 100);
  EXPECT_TRUE(up.gained);
  const auto same = resultRanks(100, 0);
  EXPECT_EQ(same.before, 100);
  EXPECT_FALSE(same.gained);
}

TEST(ArenaRules, CooldownTextAndPrompts) {
  EXPECT_FALSE(cooldownText(500, 500));  // ends at this second: no countdown
  EXPECT_FALSE(cooldownText(400, 500));
  // 125 seconds are 2 minutes and 5 seconds.
  EXPECT_EQ(cooldownText(500 + 125, 500), "冷却时间  02:05");
  EXPECT_EQ(cooldownText(500 + 3725, 500), "冷却时间  02:05");  // minutes modulo 60
  EXPECT_EQ(clearPrompt(30), "[image=diamond.png][font=ZH_3]  是否消耗30钻石重置冷却");
  EXPECT_EQ(buyPrompt(2, 40), "[image=diamond.png][font=ZH_3] 增加2次挑战需要消耗40钻石");
  EXPECT_EQ(rankLabel(0), "—");
  EXPECT_EQ(rankLabel(12), "12");
}

TEST(ArenaRules, RewardTipOfTheFirstRowHoldingTheRank) {
  // Each row holds its first and last rank, then its rewards. The ranges overlap from 50 to 100
  // and leave a gap from 201 to 299, which the checks below use.
  const std::vector<DayRewardRow> rows = {
      {1, 1, {{3, 0, 500}}},
      {2, 100, {{1, 0, 8000}, {4, 101, 1}, {16, 0, 80}}},
      {50, 200, {{3, 0, 1}}},
      {300, 400, {{3, 0, 1}, {3, 0, 2}, {3, 0, 3}, {3, 0, 4}, {3, 0, 5}, {3, 0, 6}}},
  };
  EXPECT_EQ(dayRewardTip(rows, 1), "[font=TIP_C]当前排名可获得：[br]钻石 * 500[br]");
  // Items are skipped; rank 60 takes the first matching row.
  EXPECT_EQ(dayRewardTip(rows, 60), "[font=TIP_C]当前排名可获得：[br]金币 * 8000[br]竞技场勋章 * 80[br]");
  // The row has six rewards and the tip stops after five.
  EXPECT_EQ(dayRewardTip(rows, 350), "[font=TIP_C]当前排名可获得：[br]钻石 * 1[br]钻石 * 2[br]钻石 * 3[br]钻石 * 4[br]钻石 * 5[br]");
  // Rank 250 falls in the gap and 0 lies before the first row, so neither has a tip.
  EXPECT_FALSE(dayRewardTip(rows, 250));
  EXPECT_FALSE(dayRewardTip(rows, 0));
}

}  // namespace
