/*
 * Shifts the C library's date fields to the game's ranges and counts calendar days by arithmetic
 * alone, without time zones.
 */
#include "core/ServerDate.h"

namespace core {

ServerDate ServerDate::fromTm(const std::tm& tm) {
  return ServerDate{
      .year = tm.tm_year + 1900,
      .month = tm.tm_mon + 1,
      .day = tm.tm_mday,
      .hour = tm.tm_hour,
      .min = tm.tm_min,
      .sec = tm.tm_sec,
      .wday = tm.tm_wday + 1,
      .yday = tm.tm_yday + 1,
      .isdst = tm.tm_isdst > 0,
  };
}

long long dayNumber(const ServerDate& d) {
  // Civil date to day count, proleptic Gregorian (March-based years).
  long long y = d.year;
  const auto m = static_cast<unsigned>(d.month);
  // January and February count as the end of the previous year, so a leap day falls last and
  // shifts no later month: 1970-01-01 becomes year 1969, doy 306, and returns 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d.day) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace core
