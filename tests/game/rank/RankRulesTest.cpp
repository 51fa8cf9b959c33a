// The leaderboards window's rules: offered and initial slots, the refusals of the mode
// buttons and slot touches, and how a row shows its place, change and equipment.
#include "game/rank/RankRules.h"

#include <gtest/gtest.h>

#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;
namespace r = game::rank;
using game::RankType;

// The second member is empty here, so the ranking number alone picks the board. The arena and the
// guild work the other way round: ranking 0 with that member set.
const RankType kGold{c::kRankingTypeGoldNum, {}};
const RankType kFight{c::kRankingTypeFightValue, {}};
const RankType kLevel{c::kRankingTypeTeamLevel, {}};

TEST(RankRules, SlotsOfferedAndTheOneAWindowOpensOn) {
  using V = std::vector<std::uint32_t>;
  // Below the temple's and the auction house's levels, no diamond activity: neither, and
  // never the guild.
  EXPECT_EQ(r::offeredSlots(20, 25, 30, false), (V{1, 2, 3, 4, 6, 9, 10}));
  // Level 30 equals the higher of the two limits and both gated slots, 5 and 7, appear, so a limit
  // counts as reached at its own level. The flag adds 11 at the end, and 8 stays out of both
  // lists.
  EXPECT_EQ(r::offeredSlots(30, 25, 30, true), (V{1, 2, 3, 4, 5, 6, 7, 9, 10, 11}));

  EXPECT_EQ(r::initialSlot(RankType{0, RankType::kArena}, false).index, 9u);
  // The gold type keeps its own slot only while that slot is offered. Otherwise the result is the
  // whole of slot 1, with its type as well as its index, so a caller must take the type from the
  // result and not keep the one it asked with.
  EXPECT_EQ(r::initialSlot(kGold, true).index, 11u);
  const auto fallback = r::initialSlot(kGold, false);
  EXPECT_EQ(fallback.index, 1u);
  EXPECT_EQ(fallback.type, kLevel);
  // An unknown ranking falls back to slot 1 too, even with the activity flag set.
  EXPECT_EQ(r::initialSlot(RankType{99, {}}, true).index, 1u);
  EXPECT_EQ(r::captionOf(RankType{c::kRankingTypeMarket, {}}), "拍卖行收入");
  EXPECT_EQ(r::captionOf(RankType{0, RankType::kGuild}), "公会");
}

TEST(RankRules, ModeButtonsAndSlotTouchesRefuseDuringAndAfterActivities) {
  struct Row {
    RankType type;
    bool goldBadge, fightBadge, passedOneDay;
    std::optional<std::string> yesterday;
  };
  // Gold is refused either way: as over without its badge, as running with it. Fight is refused
  // only while its own badge shows. Level ignores both badges, and only the first server day stops
  // it.
  const Row rows[] = {
      {kGold, false, false, true, r::kActivityOver},
      {kGold, true, false, true, r::kNoYesterdayInActivity},
      {kFight, false, true, true, r::kNoYesterdayInActivity},
      {kFight, false, false, true, std::nullopt},
      {kLevel, false, false, false, r::kFirstDay},
      {kLevel, true, true, true, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type.ranking);
    EXPECT_EQ(r::yesterdayRefusal(row.type, row.goldBadge, row.fightBadge, row.passedOneDay), row.yesterday);
  }
  EXPECT_EQ(r::realTimeRefusal(kGold, false), r::kActivityOver);
  EXPECT_EQ(r::realTimeRefusal(kGold, true), std::nullopt);
  EXPECT_EQ(r::realTimeRefusal(kLevel, false), std::nullopt);

  // The second argument is the badge of the touched slot, the third the time mode now selected.
  // With the badge up, yesterday's mode is refused and real time passes. Without it slot 11 is
  // refused even in real time, while slot 10 opens.
  EXPECT_EQ(r::slotTouchRefusal(11, true, c::kRankAttrCopy), r::kNoYesterdayInActivity);
  EXPECT_EQ(r::slotTouchRefusal(10, true, c::kRankAttrCopy), r::kNoYesterdayInActivity);
  EXPECT_EQ(r::slotTouchRefusal(11, false, c::kRankAttrReal), r::kActivityOver);
  EXPECT_EQ(r::slotTouchRefusal(10, false, c::kRankAttrCopy), std::nullopt);
  EXPECT_EQ(r::slotTouchRefusal(11, true, c::kRankAttrReal), std::nullopt);

  // The flags come as fight, then gold, the reverse of yesterdayRefusal(). Both are plain bools,
  // so a swapped pair would compile without complaint.
  EXPECT_TRUE(r::activityButtonShows(kGold, false, true));
  EXPECT_FALSE(r::activityButtonShows(kGold, true, false));
  EXPECT_TRUE(r::activityButtonShows(kFight, true, false));
  EXPECT_FALSE(r::activityButtonShows(kLevel, true, true));
}

TEST(RankRules, RowsShowPlaceChangeAndEquipment) {
  using P = r::PlaceMark;
  EXPECT_EQ(r::placeMark(1), P::kFirst);
  EXPECT_EQ(r::placeMark(3), P::kMedal);
  EXPECT_EQ(r::placeMark(4), P::kNumber);
  EXPECT_EQ(r::placeMark(50), P::kNumber);
  EXPECT_EQ(r::placeMark(51), P::kOffBoard);
  EXPECT_EQ(r::placeMark(0), P::kOffBoard);  // an own entry at -1

  using K = r::Change::Kind;
  // The earlier place comes before the present one, and a smaller number is better: 12 to 10 rises
  // by 2, 7 to 10 falls by 3. An earlier place of 0 means there is none to compare, so it gives
  // kSame and not a fall of 10.
  EXPECT_EQ(r::changeOf(c::kRankAttrCopy, 12, 10), (r::Change{K::kRise, 2}));
  EXPECT_EQ(r::changeOf(c::kRankAttrCopy, 7, 10), (r::Change{K::kFall, 3}));
  EXPECT_EQ(r::changeOf(c::kRankAttrCopy, 0, 10), (r::Change{K::kSame, 0}));
  EXPECT_EQ(r::changeOf(c::kRankAttrCopy, 10, 10), (r::Change{K::kSame, 0}));
  // In real time nothing is subtracted: the result carries yesterday's place, 12, as it is.
  EXPECT_EQ(r::changeOf(c::kRankAttrReal, 12, 10), (r::Change{K::kYesterday, 12}));

  EXPECT_EQ(r::equipText(5, 3), "T5 锁甲");
  EXPECT_EQ(r::equipText(2, 9), "T2 布甲");
  EXPECT_EQ(r::columnJump(3), r::ColumnJump::kTop);
  EXPECT_EQ(r::columnJump(5), r::ColumnJump::kMiddle);
  EXPECT_EQ(r::columnJump(11), r::ColumnJump::kBottom);
}

}  // namespace
