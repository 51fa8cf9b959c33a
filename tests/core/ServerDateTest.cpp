#include "core/ServerDate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "core/Clock.h"
#include "core/ServerClock.h"

namespace core {

// Readable failures: gtest finds this by argument-dependent lookup.
void PrintTo(const ServerDate& d, std::ostream* os) {
  *os << d.year << '-' << d.month << '-' << d.day << ' ' << d.hour << ':' << d.min << ':' << d.sec
      << " wday " << d.wday << " yday " << d.yday << (d.isdst ? " dst" : "");
}

namespace {

constexpr int kBeijing = 8 * 60;  // minutes east of UTC

struct DateCase {
  const char* name;
  std::int64_t timestamp;  // epoch seconds of the wall time below, read at UTC+8
  ServerDate date;
};

// Wall times in the device zone; at UTC+8 each midnight falls on the previous UTC day.
const DateCase kCases[] = {
    {"last second of April", 1809100799, {2027, 4, 30, 23, 59, 59, 6, 120}},
    {"first of May", 1809100800, {2027, 5, 1, 0, 0, 0, 7, 121}},
    {"last second of 2027", 1830268799, {2027, 12, 31, 23, 59, 59, 6, 365}},
    {"new year 2028 on a Saturday", 1830268800, {2028, 1, 1, 0, 0, 0, 7, 1}},
    {"28 Feb of a common year, a Sunday", 1803767400, {2027, 2, 28, 6, 30, 0, 1, 59}},
    {"1 Mar right after it", 1803830400, {2027, 3, 1, 0, 0, 0, 2, 60}},
    {"leap day", 1835409600, {2028, 2, 29, 12, 0, 0, 3, 60}},
    {"the day after the leap day", 1835474399, {2028, 3, 1, 5, 59, 59, 4, 61}},
    {"last day of a leap year", 1861891199, {2028, 12, 31, 23, 59, 59, 1, 366}},
};

TEST(ServerDateTest, GameFieldsAcrossMonthYearAndLeapDayEnds) {
  ManualClock device(0, kBeijing);
  OffsetServerClock server(device);
  for (const DateCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(server.getServerDate(c.timestamp), c.date);
  }
}

TEST(ServerDateTest, WithoutATimestampItReadsTheServerTimeNow) {
  ManualClock device(std::int64_t{1830268799} * 1000, kBeijing);
  OffsetServerClock server(device);
  server.setTimeOffset(1);  // the server is one second ahead: already 2028
  const ServerDate now = server.getServerDate();
  EXPECT_EQ(now, server.getServerDate(1830268800));
  EXPECT_EQ(now.year, 2028);
}

}  // namespace
}  // namespace core
