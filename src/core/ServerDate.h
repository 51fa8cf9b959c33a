#pragma once
// A calendar date as the game's rules read it: month 1-12, wday 1 (Sunday) to 7 (Saturday),
// the full year, not std::tm's offsets.
#include <ctime>

namespace core {

struct ServerDate {
  int year = 1970;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;     // 0-23
  int min = 0;      // 0-59
  int sec = 0;      // 0-60 (a leap second is 60)
  int wday = 5;     // 1 Sunday to 7 Saturday
  int yday = 1;     // 1-366
  bool isdst = false;

  // The one conversion from the C library's calendar fields.
  static ServerDate fromTm(const std::tm& tm);

  bool operator==(const ServerDate&) const = default;
};

// Days from 1970-01-01 to the date (year, month, day; the rest is ignored): the
// difference of two is the number of calendar days between them, whatever daylight
// saving did to the hours in between.
long long dayNumber(const ServerDate& d);

}  // namespace core
