// The opening targets' rules: the open day with its 06:00 turn, the done test of the
// condition kinds, groups and line order, the purchase slots and the scroll share.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "game/opentarget/OpenTargetRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace r = game::opentarget;
namespace c = trans::consts;

// Runs the opening targets' rules on hand-built rows and UTC seconds, with no player, window or
// tables loaded. This conversion is handed to the open-day rule as its calendar, so the expected
// days do not depend on the machine's time zone. Its counterpart builds seconds from a March date,
// and the two must stay on the same zone for the day tables to hold.
core::ServerDate utcDate(std::int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  return core::ServerDate::fromTm(tm);
}

// Seconds of a UTC calendar time.
std::int64_t at(int day, int hour, int minute = 0) {
  // tm_year counts from 1900 and tm_mon from 0; timegm reads the fields as UTC, where mktime would
  // use the local zone.
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 2;  // March
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  return static_cast<std::int64_t>(timegm(&tm));
}

// Both times move back by the shift before their dates are compared, which turns 06:00 into
// midnight. Opened at 07:00 on the 1st, 05:59 on the 2nd becomes 23:59 on the 1st: still day 1.
int dayAt(std::int64_t now, std::int64_t open) {
  return r::openDay(now - r::kDayShift, open - r::kDayShift, utcDate);
}

// Without v1 the row has no target value, which is different from a target of 0 although both must
// fail the level and tomb cases below.
server::OpenTargetPtr row(int day, int id, int aType, int ifType, std::optional<double> v1 = std::nullopt) {
  auto p = std::make_shared<server::OpenTargetRecord>();
  p->day = day;
  p->id = id;
  p->a_type = aType;
  p->if_type = ifType;
  p->if_value_1 = v1;
  return p;
}

TEST(OpenTargetRules, TheDayTurnsAtSixFromTheOpening) {
  struct Case {
    const char* what;
    std::int64_t open, now;
    int day;
  };
  // An opening at 05:00 still belongs to the previous date, so day 2 starts an hour later at
  // 06:00. A time before the opening gives 1, not zero or a negative day.
  const Case cases[] = {
      {"opened 05:00, 05:59 that date", at(1, 5), at(1, 5, 59), 1},
      {"opened 05:00, 06:00 that date", at(1, 5), at(1, 6), 2},
      {"opened 07:00, 05:59 next date", at(1, 7), at(2, 5, 59), 1},
      {"opened 07:00, 06:00 next date", at(1, 7), at(2, 6), 2},
      {"before the opening itself", at(5, 7), at(3, 12), 1},
      {"ten days on", at(1, 7), at(11, 6), 11},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(dayAt(k.now, k.open), k.day);
  }
}

TEST(OpenTargetRules, EachKindIsDoneByItsOwnTest) {
  struct Case {
    const char* what;
    int kind;
    std::optional<double> target;
    std::int64_t value, dayCount;
    bool done;
  };
  // The value is read by kind: a level must reach its target, an arena rank must be at or under it
  // with 0 meaning unranked, and the kind that waits for the others compares it with dayCount,
  // which must not be 0.
  const Case cases[] = {
      {"login always", c::kOpenTargetIfTypeLogin, std::nullopt, 0, 0, true},
      {"level reached", c::kOpenTargetIfTypeTeamLevel, 20, 20, 0, true},
      {"level short", c::kOpenTargetIfTypeTeamLevel, 20, 19, 0, false},
      {"no target value is never reached", c::kOpenTargetIfTypeTeamLevel, std::nullopt, 99, 0, false},
      {"a target of 0 is never reached", c::kOpenTargetIfTypeTomb, 0, 5, 0, false},
      {"arena unranked", c::kOpenTargetIfTypeSingleare, 100, 0, 0, false},
      {"arena rank 100 of 100", c::kOpenTargetIfTypeSingleare, 100, 100, 0, true},
      {"arena rank 101", c::kOpenTargetIfTypeSingleare, 100, 101, 0, false},
      {"all five others done", c::kOpenTargetIfTypeAll, std::nullopt, 5, 5, true},
      {"four of five", c::kOpenTargetIfTypeAll, std::nullopt, 4, 5, false},
      {"a day with no other target", c::kOpenTargetIfTypeAll, std::nullopt, 0, 0, false},
      {"unknown kind", 55, 1, 100, 0, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(r::isDone(*row(1, 1, 1, k.kind, k.target), k.value, k.dayCount), k.done);
  }
  // The row that waits for the others is left out of the day's count, as otherwise it would wait
  // for itself.
  EXPECT_FALSE(r::countsForDay(*row(1, 1, 1, c::kOpenTargetIfTypeAll)));
  EXPECT_FALSE(r::countsForDay(*row(1, 1, 1, 0)));
  EXPECT_TRUE(r::countsForDay(*row(1, 1, 1, c::kOpenTargetIfTypeLogin)));
}

TEST(OpenTargetRules, GroupsFollowTheirFirstRowAndLinesSortByState) {
  const std::vector<server::OpenTargetPtr> rows{row(1, 1, 3, 1), row(1, 2, 1, 1), row(1, 3, 3, 1),
                                                row(1, 4, 4, 0), row(1, 5, 1, 1)};
  // Groups come in the order their a_type first appears, here 3, 1, 4, and not in numeric order.
  const auto groups = r::groupRows(rows);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].size(), 2u);  // a_type 3: ids 1 and 3
  EXPECT_EQ(groups[0][1]->id, 3);
  EXPECT_EQ(groups[1].front()->id, 2);
  EXPECT_EQ(groups[2].front()->id, 4);

  auto lines = rows;
  // Rows matching the first test go to the front and those matching the second to the back. Input
  // order holds inside each part: 2 before 4, then 3 before 5, then 1.
  r::sortLines(
      lines, [](const server::OpenTargetRecord& x) { return x.id == 4 || x.id == 2; },
      [](const server::OpenTargetRecord& x) { return x.id == 1; });
  std::vector<double> ids;
  for (const auto& l : lines) ids.push_back(l->id);
  EXPECT_EQ(ids, (std::vector<double>{2, 4, 3, 5, 1}));
}

TEST(OpenTargetRules, TextsSlotsAndScrollShares) {
  EXPECT_EQ(r::ratioText(3, 20), "3/20");
  EXPECT_EQ(r::campaignText(1012, std::string("狼穴")), "当前: 狼穴");
  // Without a name the number itself is shown; position 0 gives an empty text even when a name is
  // passed.
  EXPECT_EQ(r::campaignText(1012, std::nullopt), "当前: 1012");
  EXPECT_EQ(r::campaignText(0, std::string("x")), "");
  EXPECT_EQ(r::periodText(utcDate(at(1, 0)), utcDate(at(11, 0))),
            "活动时间：2026年3月1日 06:00:00 至 2026年3月11日 06:00:00");
  // The key holds the day, then the row's id. The player's variables are looked up by this exact
  // text, so a changed spelling would make taken rows look untaken.
  EXPECT_EQ(r::takeVarName(3, 7), "opent_target_take_3_7");
  EXPECT_EQ(r::buyVarName(1, 6), "opent_target_buy_1_6");
  // The arguments are the number of items, then the slot counted from 1.
  EXPECT_DOUBLE_EQ(r::buySlotX(1, 1), 236);
  EXPECT_DOUBLE_EQ(r::buySlotX(2, 1), 144);
  EXPECT_DOUBLE_EQ(r::buySlotX(2, 2), 248);
  // A range of 0 has no share, which avoids dividing by zero. Otherwise the share is a percentage,
  // 50 of 200 being 25, and an offset below 0 counts as 0.
  EXPECT_FALSE(r::scrollShare(10, 0));
  EXPECT_DOUBLE_EQ(*r::scrollShare(50, 200), 25);
  EXPECT_DOUBLE_EQ(*r::scrollShare(-5, 200), 0);
  EXPECT_DOUBLE_EQ(r::offsetForShare(25, 400), 100);
  // A share over 100 is held to the full range, so 150 gives 400 and not 600.
  EXPECT_DOUBLE_EQ(r::offsetForShare(150, 400), 400);
  EXPECT_DOUBLE_EQ(r::listScrollRange(5), 265);  // 140 a row less 435
  // Three rows take 420, less than 435, so the range stops at 0 instead of going negative.
  EXPECT_DOUBLE_EQ(r::listScrollRange(3), 0);
}

}  // namespace
