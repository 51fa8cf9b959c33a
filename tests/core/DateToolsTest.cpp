/*
 * Checks calendar fields, date and time texts, the change of the game day at six and the texts for
 * durations. Moments are built by at(), which does its own calendar arithmetic, so the expected
 * values do not come from the code being tested. The fixture's root holds a manual device clock in
 * UTC+8 and a server clock that runs at an offset from it. Calendar results take their zone from
 * the device clock, so changing its offset changes the answer for the same second; the padding and
 * duration tests need no clock at all.
 */
#include "utils/DateTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/ServerClock.h"
#include "core/Services.h"

namespace core {
namespace {

constexpr int kBeijing = 8 * 60;  // minutes east of UTC

// Seconds since the epoch of a civil date and time in a zone (minutes east of UTC).
std::int64_t at(int y, int m, int d, int hh, int mm, int ss, int offsetMinutes = kBeijing) {
  // January and February count as the end of the year before, which puts the leap day last in the
  // counted year.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 to round down: year -1
  // gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days since 1 March: 10 March gives 0 + 10 - 1 = 9, and 1 February gives (153 * 11 + 2) / 5 =
  // 337.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days, and 719468 makes 1 January 1970 day 0: era 4 gives 584388 and
  // the day within the era is 135080, which add up to 719468.
  const std::int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + hh * 3600 + mm * 60 + ss - std::int64_t{offsetMinutes} * 60;
}

class DateToolsTest : public ::testing::Test {
 protected:
  DateToolsTest() {
    // The device clock goes in first because the server clock is built on it. The root owns both;
    // the pointers are kept so that tests can move them.
    clock = &root.install<DeviceClock>(std::make_unique<ManualClock>(0, kBeijing));
    server = &root.install<ServerClock>(std::make_unique<OffsetServerClock>(*clock));
  }
  Services root;
  ManualClock* clock;
  OffsetServerClock* server;
};

TEST_F(DateToolsTest, CalendarFieldsAndTextsReadTheDeviceZone) {
  const std::int64_t t = at(2026, 12, 20, 19, 5, 9);
  EXPECT_EQ(DateTools::getYear(t), 26);
  EXPECT_EQ(DateTools::getYearInt(t), 2026);
  EXPECT_EQ(DateTools::getMonth(t), 12);
  EXPECT_EQ(DateTools::getDay(t), 20);
  EXPECT_EQ(DateTools::getHour(t), 19);
  EXPECT_EQ(DateTools::getMinute(t), 5);
  EXPECT_EQ(DateTools::getSecond(t), 9);
  EXPECT_EQ(DateTools::toDateString(t), "2026-12-20");
  EXPECT_EQ(DateTools::toTimeString(t), "19:05:09");
  EXPECT_EQ(DateTools::toDateInt(t), 261220);
  EXPECT_EQ(DateTools::toTimeInt(t), 190509);
  EXPECT_EQ(DateTools::toFormatString(t, "%m月%d日 %H:%M:%S"), "12月20日 19:05:09");
  EXPECT_EQ(DateTools::getDate(t), "12/20/26");

  // The same moment on a device in UTC.
  clock->setUtcOffsetMinutes(0);
  EXPECT_EQ(DateTools::getHour(t), 11);
  EXPECT_EQ(DateTools::toTimeString(t), "11:05:09");
}

TEST_F(DateToolsTest, NumbersOfDateTextsDropLeadingZeros) {
  const std::int64_t t = at(2005, 1, 2, 0, 0, 7);
  EXPECT_EQ(DateTools::getYear(t), 5);
  // Read as one number, 05 01 02 loses its first zero and becomes 50102.
  EXPECT_EQ(DateTools::toDateInt(t), 50102);
  EXPECT_EQ(DateTools::toTimeInt(t), 7);
}

TEST_F(DateToolsTest, LongCallerFormatsAreNotCut) {
  std::string format;
  // 200 copies of an 11-character date make 2200 characters, all of which must come back.
  for (int i = 0; i < 200; ++i) format += "%Y-%m-%d ";
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += "2026-12-20 ";
  EXPECT_EQ(DateTools::toFormatString(at(2026, 12, 20, 1, 0, 0), format), expected);
  EXPECT_EQ(DateTools::toFormatString(0, ""), "");
}

TEST_F(DateToolsTest, ClocksReadTheDeviceAndCurrTimeTheServer) {
  clock->setMsec(at(2026, 12, 20, 8, 0, 0) * 1000 + 250);
  // The offset is in seconds: 10861 on top of 08:00:00 gives 11:01:01. getTime() and
  // getMiliSecond() stay on the device's time, and getCurrTime() with an argument formats that
  // moment without adding the offset.
  server->setTimeOffset(3 * 3600 + 61);  // the server is 3h 1m 1s ahead
  EXPECT_EQ(DateTools::getTime(), at(2026, 12, 20, 8, 0, 0));
  EXPECT_EQ(DateTools::getMiliSecond(), at(2026, 12, 20, 8, 0, 0) * 1000 + 250);
  EXPECT_EQ(DateTools::getCurrTime(), "11:01:01");
  EXPECT_EQ(DateTools::getCurrTime(at(2026, 12, 20, 19, 5, 9)), "19:05:09");
}

TEST(DateToolsPadding, ShortLocaleTimeGetsALeadingZero) {
  EXPECT_EQ(DateTools::padTimeText("9:05:09"), "09:05:09");
  EXPECT_EQ(DateTools::padTimeText("19:05:09"), "19:05:09");
  EXPECT_EQ(DateTools::padTimeText("19:05:09 PM"), "19:05:09 PM");
}

TEST_F(DateToolsTest, GameDayPassesAtSixInEitherOrder) {
  struct Case {
    std::int64_t a, b;
    bool passed;
    const char* why;
  };
  // Within a month the day turns at 06:00, so 10:00 to 05:00 the next morning has not passed. A
  // change of month or year counts at once, even at 01:00. Each pair is also tried reversed, as
  // the order of the arguments must not matter.
  const Case cases[] = {
      {at(2026, 1, 31, 23, 0, 0), at(2026, 2, 1, 1, 0, 0), true, "month changes"},
      {at(2025, 12, 31, 23, 0, 0), at(2026, 12, 31, 23, 0, 0), true, "year changes"},
      {at(2026, 3, 10, 10, 0, 0), at(2026, 3, 11, 5, 0, 0), false, "next day before six"},
      {at(2026, 3, 10, 10, 0, 0), at(2026, 3, 11, 6, 0, 0), true, "next day at six"},
      {at(2026, 3, 10, 1, 0, 0), at(2026, 3, 12, 1, 0, 0), true, "two days apart"},
      {at(2026, 3, 10, 5, 59, 0), at(2026, 3, 10, 6, 0, 0), true, "same day across six"},
      {at(2026, 3, 10, 6, 0, 0), at(2026, 3, 10, 23, 59, 0), false, "same day after six"},
      {at(2026, 3, 10, 0, 0, 0), at(2026, 3, 10, 5, 59, 59), false, "same day before six"},
      {at(2026, 3, 10, 12, 0, 0), at(2026, 3, 10, 12, 0, 0), false, "same moment"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTools::isOneDayPass(c.a, c.b), c.passed) << c.why;
    EXPECT_EQ(DateTools::isOneDayPass(c.b, c.a), c.passed) << c.why << " (reversed)";
  }
}

TEST_F(DateToolsTest, GameDayUsesTheDeviceZone) {
  // 21:30 and 22:30 UTC are 05:30 and 06:30 the next morning in UTC+8.
  const std::int64_t a = at(2026, 3, 10, 21, 30, 0, 0);
  const std::int64_t b = at(2026, 3, 10, 22, 30, 0, 0);
  EXPECT_TRUE(DateTools::isOneDayPass(a, b));
  // In UTC both moments fall on the evening of 10 March, with no six o'clock between them.
  clock->setUtcOffsetMinutes(0);
  EXPECT_FALSE(DateTools::isOneDayPass(a, b));
}

TEST(DateToolsDurations, UnitText) {
  struct Case {
    std::int64_t s;
    int n;
    const char* text;
  };
  // A larger unit appears only when the value exceeds it: 60 stays 60秒 and 61 becomes 1分1秒. n
  // keeps that many units from the largest down, so 90061 (a day, an hour, a minute and a second)
  // loses its seconds at n = 3. Negative values leave only seconds, wrapped into 0 to 59: -3700 +
  // 62 * 60 = 20.
  const Case cases[] = {
      {0, 4, "0秒"},
      {59, 4, "59秒"},
      {60, 4, "60秒"},
      {61, 4, "1分1秒"},
      {3600, 4, "60分0秒"},
      {3601, 4, "1时0分1秒"},
      {86400, 4, "24时0分0秒"},
      {86401, 4, "1天0时0分1秒"},
      {90061, 4, "1天1时1分1秒"},
      {90061, 1, "1天"},
      {90061, 3, "1天1时1分"},
      {3700, 2, "1时1分"},
      {3700, 1, "1时"},
      {-5, 4, "55秒"},
      {-3700, 4, "20秒"},
      {90061, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTools::secondToString(c.s, c.n), c.text) << c.s << " n=" << c.n;
  }
  EXPECT_EQ(DateTools::secondToString(90061), "1天1时1分1秒");
}

TEST(DateToolsDurations, ClockText) {
  struct Case {
    std::int64_t s;
    int n;
    const char* text;
  };
  // Here a unit appears as soon as it is reached, so 60 is 01:00, unlike in secondToString().
  // Cutting by n keeps the colon after the last unit shown, and days may grow past two digits.
  const Case cases[] = {
      {5, 4, "05"},
      {59, 4, "59"},
      {60, 4, "01:00"},
      {3599, 4, "59:59"},
      {3600, 4, "01:00:00"},
      {86400, 4, "01:00:00:00"},
      {90061, 4, "01:01:01:01"},
      {90061, 3, "01:01:01:"},
      {90061, 1, "01:"},
      {100 * 86400 + 10, 4, "100:00:00:10"},
      {-5, 4, "55"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTools::secondToStringTwo(c.s, c.n), c.text) << c.s << " n=" << c.n;
  }
  EXPECT_EQ(DateTools::secondToStringTwo(90061), "01:01:01:01");
}

TEST(DateToolsDurations, FullText) {
  // The clock part is shown in full even for 0, while the day part starts at exactly 86400
  // seconds.
  EXPECT_EQ(DateTools::toFullString(90061), "1天01:01:01");
  EXPECT_EQ(DateTools::toFullString(59), "00:00:59");
  EXPECT_EQ(DateTools::toFullString(0), "00:00:00");
  EXPECT_EQ(DateTools::toFullString(86399), "23:59:59");
  EXPECT_EQ(DateTools::toFullString(86400), "1天00:00:00");
  EXPECT_EQ(DateTools::toFullString(12 * 86400 + 3600), "12天01:00:00");
}

}  // namespace
}  // namespace core
