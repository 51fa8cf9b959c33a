// The world tree's plain rules: camp states, the loot rank window, protect types, reward
// sums, the interaction log, bars, prices and countdown texts.
#include <gtest/gtest.h>

#include <map>

#include "game/tree/TreeRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;
namespace t = game::tree;

// The sums below hang on these fields: entries with equal cate and objid are merged into one by
// adding val, so the order cate, objid, val matters in every expected list.
trans::S3UInt32 coin(std::uint32_t cate, std::uint32_t objid, std::uint32_t val) {
  trans::S3UInt32 x;
  x.cate = cate;
  x.objid = objid;
  x.val = val;
  return x;
}

// Bit 0 of the flag is the first camp and bit 1 the second, so 3 means both are beaten. A value
// above 3 gives no state at all, which a caller must tell apart from the pair of two false values
// that 0 gives.
TEST(TreeRules, CampStateOfEveryDefeatFlag) {
  using P = std::pair<bool, bool>;
  const std::map<std::uint32_t, std::optional<P>> cases = {
      {0, P{false, false}}, {1, P{true, false}}, {2, P{false, true}},
      {3, P{true, true}},   {4, std::nullopt},   {0xFFFFFFFF, std::nullopt}};
  for (const auto& [flag, want] : cases) EXPECT_EQ(t::campState(flag), want) << flag;
}

TEST(TreeRules, DefenceDataPicksTheFirstCampOfEachSide) {
  std::vector<trans::STreeDefence> camps(3);
  // The camp at pos 2 stands first in the list, so a lookup by index instead of by pos would fail
  // here. Two camps share pos 1, and the earlier one, user 10, has to win.
  camps[0].pos = 2, camps[0].user_id = 20;
  camps[1].pos = 1, camps[1].user_id = 10;
  camps[2].pos = 1, camps[2].user_id = 11;
  ASSERT_NE(t::defenceData(camps, true), nullptr);
  EXPECT_EQ(t::defenceData(camps, true)->user_id, 10u);
  EXPECT_EQ(t::defenceData(camps, false)->user_id, 20u);
  // No camp on the asked side means a null pointer, so a caller has to test the result before
  // reading it.
  EXPECT_EQ(t::defenceData({}, true), nullptr);
}

// The window runs from 50 below the rank to 50 above it, with the lower end held at 0. The field
// count carries the upper end and not a width: rank 200 asks for 150 and 250, rank 30 for 0 and
// 80. Only rank 0 asks for nothing; -1 still goes through the same sum and gives 0 and 49.
TEST(TreeRules, LootRankWindowAroundTheArenaRank) {
  struct Case {
    std::int64_t rank;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> ask;
  };
  for (const Case& k : {Case{0, std::nullopt}, Case{30, {{0, 80}}}, Case{200, {{150, 250}}},
                        Case{-1, {{0, 49}}}, Case{50, {{0, 100}}}}) {
    auto got = t::lootRankAsk(k.rank);
    // Both sides have to agree on having a value first, since the comparison below dereferences
    // k.ask whenever got is filled.
    ASSERT_EQ(got.has_value(), k.ask.has_value()) << k.rank;
    if (got) {
      EXPECT_EQ(std::make_pair(got->index, got->count), *k.ask) << k.rank;
    }
  }
}

TEST(TreeRules, NextProtectTypeFillsTheFirstGap) {
  // Builds a list in which only num is set, as the search for a free type looks at the numbers in
  // use.
  auto with = [](std::initializer_list<std::uint32_t> nums) {
    std::vector<trans::STreeProtect> list;
    for (auto n : nums) {
      trans::STreeProtect p;
      p.num = static_cast<std::uint8_t>(n);
      list.push_back(p);
    }
    return list;
  };
  EXPECT_EQ(t::nextFormateType(with({})), c::kFormationTypeTreeProtect1);
  // With 15 and 17 taken the gap at 16 is filled, rather than counting on from the highest number.
  // The next case lists 16 before 15 to show that the list needs no sorting, and a full set of
  // three gives no type.
  EXPECT_EQ(t::nextFormateType(with({15, 17})), c::kFormationTypeTreeProtect2);
  EXPECT_EQ(t::nextFormateType(with({16, 15})), c::kFormationTypeTreeProtect3);
  EXPECT_EQ(t::nextFormateType(with({15, 16, 17})), std::nullopt);
}

// Level 3 yields 10 gold an hour and 2 of item 7; level 4 yields 30 gold.
std::vector<trans::S3UInt32> hourly(std::uint32_t level) {
  // Passed to the sums as their level lookup. A level other than 3 or 4 yields an empty list, so
  // it adds nothing.
  if (level == 3) return {coin(1, 0, 10), coin(4, 7, 2)};
  if (level == 4) return {coin(1, 0, 30)};
  return {};
}

TEST(TreeRules, ProductionNetsLostHoursOfTheSameLevelAndLeavesItsInputAlone) {
  std::vector<trans::STreeReward> produce(3);
  // Hours are netted per level before they are priced. Level 3 has 5 - 1 = 4 hours, which is 40
  // gold and 8 of item 7; level 4 has 2 hours, which is 60 gold. The gold of both levels then
  // merges into one entry of 100.
  produce[0].type = c::kObjectAdd, produce[0].level = 3, produce[0].times = 5;
  produce[1].type = c::kObjectAdd, produce[1].level = 4, produce[1].times = 2;
  produce[2].type = c::kObjectDel, produce[2].level = 3, produce[2].times = 1;
  const auto copy = produce;
  const std::vector<trans::S3UInt32> want = {coin(1, 0, 40 + 60), coin(4, 7, 8)};
  EXPECT_EQ(t::treeReward(produce, hourly), want);
  EXPECT_EQ(t::treeReward(produce, hourly), want);  // asked twice, same sum
  EXPECT_EQ(produce.size(), copy.size());
  // More lost than produced gives nothing, not a negative sum.
  produce[2].times = 9;
  // Level 3 is now at 5 - 9 hours and drops out whole: item 7 has no entry, not even one of 0, and
  // the 60 gold of level 4 is not reduced by the surplus loss.
  EXPECT_EQ(t::treeReward(produce, hourly), (std::vector<trans::S3UInt32>{coin(1, 0, 60)}));
}

TEST(TreeRules, EventSumCountsFinishedEventsOfAnyKind) {
  std::vector<trans::STreeEvent> events(3);
  // The lost defence counts like any other finished event and the unfinished one is skipped, so
  // two events at 5 each make 10.
  events[0].type = c::kTreeEventDefenceLost, events[0].finish = 1, events[0].reward = 9;
  events[1].type = c::kTreeEventMoney, events[1].finish = 0, events[1].reward = 9;
  events[2].type = c::kTreeEventMoney, events[2].finish = 1, events[2].reward = 9;
  auto reward = [](std::uint32_t id) {
    return id == 9 ? std::vector<trans::S3UInt32>{coin(3, 0, 5)} : std::vector<trans::S3UInt32>{};
  };
  EXPECT_EQ(t::randomReward(events, reward), (std::vector<trans::S3UInt32>{coin(3, 0, 10)}));
}

// Each protection is cut to whole hours on its own. The first two both run at level 3, and their
// 59 and 150 minutes pooled would make 3 hours; cut one by one they make 0 + 2, hence 20 gold and
// 4 of item 7. Level 0 in an entry stands for the tree's level.
TEST(TreeRules, ProtectionCountsWholeHoursAtItsOwnOrTheTreesLevel) {
  const std::int64_t now = 100000;
  std::vector<trans::STreeProtect> list(3);
  list[0].level = 0, list[0].begin_time = now - 59 * 60;          // under an hour: nothing
  list[1].level = 0, list[1].begin_time = now - 2 * 3600 - 1800;  // 2.5 h at the tree's level 3
  list[2].level = 4, list[2].begin_time = now - 3600;             // ended one, at its level 4
  EXPECT_EQ(t::protectReward(list, 3, now, hourly),
            (std::vector<trans::S3UInt32>{coin(1, 0, 20 + 30), coin(4, 7, 4)}));
  // A start in the future (a clock ahead on the server) gives nothing.
  list.assign(1, list[1]);
  // The elapsed time is now minus two hours, which must neither turn into a negative reward nor
  // wrap round to a huge one.
  list[0].begin_time = now + 7200;
  EXPECT_TRUE(t::protectReward(list, 3, now, hourly).empty());
}

TEST(TreeRules, LogChangesBySetType) {
  auto entry = [](std::uint8_t type, std::uint32_t target, std::uint32_t time) {
    trans::STreeLog l;
    l.type = type;
    l.target_id = target;
    l.time = time;
    return l;
  };
  std::vector<trans::STreeLog> log = {entry(1, 7, 10), entry(2, 7, 20), entry(1, 7, 30)};
  // The entry passed in has time 0 and still finds its match, so the time plays no part in
  // matching. Of the entries at 10 and 30 the later one is removed.
  t::applyTreeLog(log, c::kObjectDel, entry(1, 7, 0));  // the last match goes
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].time, 10u);
  t::applyTreeLog(log, c::kObjectAdd, entry(5, 8, 40));
  ASSERT_EQ(log.size(), 3u);
  t::applyTreeLog(log, 2, entry(1, 7, 99));  // an update replaces every match
  EXPECT_EQ(log[0].time, 99u);
  t::applyTreeLog(log, c::kObjectDel, entry(4, 4, 0));  // no match: nothing
  EXPECT_EQ(log.size(), 3u);
  // Newest first: 99, 40, 20. The 20 also shows that the update left the type 2 entry alone,
  // although it has the same target 7.
  const auto sorted = t::sortedLog(log);
  EXPECT_EQ(sorted.front().time, 99u);
  EXPECT_EQ(sorted.back().time, 20u);

  // Only type 2 entries count, so the newer type 1 entry at 90 is passed over. Targets 6 and 7 tie
  // at 70, and the one listed first is returned.
  std::vector<trans::STreeLog> accepts = {entry(2, 5, 50), entry(2, 6, 70), entry(2, 7, 70),
                                          entry(1, 8, 90)};
  ASSERT_TRUE(t::newestAccept(accepts));
  EXPECT_EQ(t::newestAccept(accepts)->target_id, 6u);
  EXPECT_FALSE(t::newestAccept({entry(1, 1, 1)}));
}

TEST(TreeRules, BarsCountersAndTexts) {
  EXPECT_DOUBLE_EQ(t::xpPercent(50, 0), 100.0);  // a level-up of 0 is a full bar, no division
  EXPECT_DOUBLE_EQ(t::xpPercent(50, 200), 25.0);
  EXPECT_DOUBLE_EQ(t::xpPercent(500, 200), 100.0);

  trans::STreeSimple s;
  s.self_bless_times = 2;
  s.frd_be_bless_times = 4;
  // The second number is frd_be_bless_times as it stands, for either kind of tree; only the first
  // depends on whose tree it is.
  EXPECT_EQ(t::blessUsed(true, s), (std::pair<std::int64_t, std::int64_t>{3, 4}));
  EXPECT_EQ(t::blessUsed(false, s), (std::pair<std::int64_t, std::int64_t>{1, 4}));

  EXPECT_EQ(t::collectCountdown(200), "(03:20后次数+1)");
  EXPECT_EQ(t::cdText(3725), "01:02:05");
  // Zero gives an empty text and not 00:00:00, so a label goes blank when its time is up.
  EXPECT_EQ(t::cdText(0), "");
  for (int lv : {2, 3, 4, 5, 6}) EXPECT_EQ(t::collectOpenLevel(lv), (lv - 2) * 20 + 10);
  // Values are put in, never read as a format.
  EXPECT_EQ(t::fill("为%s祝福成功", {"%s%n"}), "为%s%n祝福成功");
  // A placeholder without a value becomes empty instead of staying in the text as %s.
  EXPECT_EQ(t::fill("%s/%s", {"1"}), "1/");
}

TEST(TreeRules, PriceTextsParseDefensively) {
  ASSERT_TRUE(t::parseCost("3%0%50"));
  EXPECT_EQ(*t::parseCost("3%0%50"), coin(3, 0, 50));
  // In turn: empty, a field too few, a field too many, the wrong separator, a letter, and a number
  // beyond the 4294967295 that 32 bits can hold.
  for (const char* bad : {"", "3%0", "3%0%50%1", "3;0;50", "a%0%50", "3%0%99999999999"})
    EXPECT_FALSE(t::parseCost(bad)) << bad;
  EXPECT_EQ(t::parseCount(" 3 "), 3);
  EXPECT_FALSE(t::parseCount("3x"));
}

TEST(TreeRules, ProtectRowStateLaterRulesWin) {
  struct Case {
    std::uint32_t count;
    bool defends, asked;
    const char* text;
    bool disabled;
  };
  // Being asked beats defending, which beats a full list, which beats the plain count. The last
  // case has free places and both flags set, yet reads as asked. Only the plain count leaves the
  // row enabled.
  for (const Case& k :
       {Case{2, false, false, "当前保护人数2/3", false}, Case{3, false, false, "名额已满", true},
        Case{3, true, false, "保护中", true}, Case{0, true, true, "已申请", true}}) {
    const auto s = t::protectRowState(k.count, k.defends, k.asked);
    EXPECT_EQ(s.text, k.text);
    EXPECT_EQ(s.disabled, k.disabled);
  }
}

}  // namespace
