/*
 * Splits timestamps into calendar fields, formats them as text, and renders durations in seconds.
 * Calendar work goes through local(), so the DeviceClock service decides the time zone, and the
 * integer forms are parsed back from formatted text. Duration methods use no clock; they peel off
 * days, hours and minutes with floor division. getCurrTime is the one method that falls back on
 * the server's time.
 */
#include "utils/DateTools.h"

#include <ctime>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/ServerClock.h"
#include "core/Services.h"

namespace core {

namespace {

std::tm local(std::int64_t timestamp) {
  return use<DeviceClock>().localTime(timestamp);
}

// Formats with a buffer that grows, so long caller formats are not cut to nothing.
std::string strftimeText(const std::tm& tm, std::string_view format) {
  if (format.empty()) return {};
  const std::string fmt(format);
  // strftime returns 0 both when the buffer is too small and when the result is empty, so the two
  // cannot be told apart. The loop therefore tries four sizes, each eight times the last, and then
  // settles for an empty text.
  std::vector<char> buf(64 + fmt.size() * 8);
  for (int tries = 0; tries < 4; ++tries) {
    std::size_t n = std::strftime(buf.data(), buf.size(), fmt.c_str(), &tm);
    if (n > 0) return std::string(buf.data(), n);
    buf.resize(buf.size() * 8);
  }
  // Either the format really yields nothing (an empty zone name) or it is absurd.
  return {};
}

std::string format(std::int64_t timestamp, std::string_view fmt) {
  return strftimeText(local(timestamp), fmt);
}

// Expects digits only and few enough to fit an int; the callers here pass six. Leading zeros
// vanish in the number.
int digitsToInt(const std::string& digits) {
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

// Floor division and modulo, so negative durations fold into 0..unit-1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // C++ division rounds toward zero, so a remainder with operands of opposite sign needs one step
  // down: -1 / 60 gives 0, corrected to -1, and floorMod then yields 59.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
std::int64_t floorMod(std::int64_t a, std::int64_t b) {
  return a - floorDiv(a, b) * b;
}

int twoDigitYear(const std::tm& tm) {
  int year = tm.tm_year + 1900;
  // Adding 100 before the second modulo keeps the result in 0..99 for negative years too.
  return ((year % 100) + 100) % 100;
}

std::string twoDigits(std::int64_t v) {
  std::string s = std::to_string(v);
  return v < 10 ? "0" + s : s;
}

}  // namespace

std::int64_t DateTools::getTime() {
  return use<DeviceClock>().timeSec();
}
std::int64_t DateTools::getMiliSecond() {
  return use<DeviceClock>().timeMsec();
}

int DateTools::getYear(std::int64_t timestamp) {
  return twoDigitYear(local(timestamp));
}
int DateTools::getYearInt(std::int64_t timestamp) {
  // tm_year counts from 1900, and tm_mon below counts from 0, hence the offsets.
  return local(timestamp).tm_year + 1900;
}
int DateTools::getMonth(std::int64_t timestamp) {
  return local(timestamp).tm_mon + 1;
}
int DateTools::getDay(std::int64_t timestamp) {
  return local(timestamp).tm_mday;
}
int DateTools::getHour(std::int64_t timestamp) {
  return local(timestamp).tm_hour;
}
int DateTools::getMinute(std::int64_t timestamp) {
  return local(timestamp).tm_min;
}
int DateTools::getSecond(std::int64_t timestamp) {
  return local(timestamp).tm_sec;
}

std::string DateTools::toDateString(std::int64_t timestamp) {
  return format(timestamp, "%Y-%m-%d");
}
std::string DateTools::toTimeString(std::int64_t timestamp) {
  return format(timestamp, "%H:%M:%S");
}
int DateTools::toDateInt(std::int64_t timestamp) {
  // 5 March 2024 gives 240305, while the same day in 2005 gives 50305, so the number may have
  // fewer than six digits.
  return digitsToInt(format(timestamp, "%y%m%d"));
}
int DateTools::toTimeInt(std::int64_t timestamp) {
  // 07:05:09 becomes 70509. Within one day these numbers sort in time order, but their difference
  // is not a number of seconds.
  return digitsToInt(format(timestamp, "%H%M%S"));
}
std::string DateTools::toFormatString(std::int64_t timestamp, std::string_view fmt) {
  return format(timestamp, fmt);
}
std::string DateTools::getDate(std::int64_t timestamp) {
  return format(timestamp, "%x");
}

std::string DateTools::getCurrTime(std::optional<std::int64_t> timestamp) {
  std::int64_t t = timestamp ? *timestamp : use<ServerClock>().getServerTime();
  return padTimeText(format(t, "%X"));
}

std::string DateTools::padTimeText(std::string text) {
  // Adds a single zero, enough for a one-digit hour: "7:05:09" becomes "07:05:09". Text of eight
  // or more characters is left alone.
  if (text.size() < 8) text.insert(text.begin(), '0');
  return text;
}

std::string DateTools::secondToString(std::int64_t seconds, int n) {
  // Each written part takes its unit off the running remainder; a skipped part does
  // not, so exactly one hour reads 60分0秒.
  std::string out;
  int parts = 0;
  std::int64_t rest = seconds;
  // n limits how many parts are written, starting with the largest. Thresholds look at the full
  // duration and are strict, so exactly one day is written as 24 hours.
  if (parts < n && seconds > TIME_OF_DAY) {
    out += std::to_string(floorDiv(rest, TIME_OF_DAY)) + "天";
    rest = floorMod(rest, TIME_OF_DAY);
    ++parts;
  }
  // Once a larger part is written, the smaller ones follow even when zero: 90000 seconds reads
  // 1天1时0分0秒 with n of 4, and 1天1时 with n of 2.
  if (parts < n && (parts > 0 || seconds > TIME_OF_HOUR)) {
    out += std::to_string(floorDiv(rest, TIME_OF_HOUR)) + "时";
    rest = floorMod(rest, TIME_OF_HOUR);
    ++parts;
  }
  if (parts < n && (parts > 0 || seconds > TIME_OF_MINUTE)) {
    out += std::to_string(floorDiv(rest, TIME_OF_MINUTE)) + "分";
    rest = floorMod(rest, TIME_OF_MINUTE);
    ++parts;
  }
  // What is left is at most 60 (exactly 60 s reads 60秒, as no minute was written);
  // a negative duration passes no threshold and folds into 0..59.
  if (parts < n) out += std::to_string(rest < 0 ? floorMod(rest, TIME_OF_MINUTE) : rest) + "秒";
  return out;
}

std::string DateTools::secondToStringTwo(std::int64_t seconds, int n) {
  std::string out;
  int fields = 0;
  std::int64_t rest = seconds;
  // Unlike secondToString, a duration equal to a unit already uses it, so 3600 gives 01:00:00 when
  // n is 3 or more. Leading units that are not reached are left out, and 59 gives just 59.
  if (fields < n && seconds >= TIME_OF_DAY) {
    out += twoDigits(floorDiv(rest, TIME_OF_DAY)) + ":";
    rest = floorMod(rest, TIME_OF_DAY);
    ++fields;
  }
  if (fields < n && (fields > 0 || seconds >= TIME_OF_HOUR)) {
    out += twoDigits(floorDiv(rest, TIME_OF_HOUR)) + ":";
    rest = floorMod(rest, TIME_OF_HOUR);
    ++fields;
  }
  if (fields < n && (fields > 0 || seconds >= TIME_OF_MINUTE)) {
    out += twoDigits(floorDiv(rest, TIME_OF_MINUTE)) + ":";
    rest = floorMod(rest, TIME_OF_MINUTE);
    ++fields;
  }
  if (fields < n) out += twoDigits(floorMod(rest, TIME_OF_MINUTE));
  return out;
}

std::string DateTools::toFullString(std::int64_t seconds) {
  // Flooring keeps the clock part within 00:00:00 to 23:59:59 for negative input as well: -1
  // splits into day -1 and 86399 seconds. 90061 gives 1天01:01:01.
  std::int64_t days = floorDiv(seconds, TIME_OF_DAY);
  std::int64_t rest = floorMod(seconds, TIME_OF_DAY);
  std::string clock = twoDigits(rest / TIME_OF_HOUR) + ":" +
                      twoDigits(rest % TIME_OF_HOUR / TIME_OF_MINUTE) + ":" +
                      twoDigits(rest % TIME_OF_MINUTE);
  if (days == 0) return clock;
  return std::to_string(days) + "天" + clock;
}

bool DateTools::isOneDayPass(std::int64_t first, std::int64_t second) {
  // Ordering the two times first makes the answer independent of the argument order.
  if (second < first) std::swap(first, second);
  const DeviceClock& clock = use<DeviceClock>();
  const std::tm early = clock.localTime(first);
  const std::tm late = clock.localTime(second);
  if (twoDigitYear(early) != twoDigitYear(late)) return true;
  if (early.tm_mon != late.tm_mon) return true;
  const int dayGap =
      late.tm_mday > early.tm_mday ? late.tm_mday - early.tm_mday : early.tm_mday - late.tm_mday;
  if (dayGap >= 2) return true;
  if (dayGap == 1) return late.tm_hour >= kDayStartHour;
  // On the same date the day start is crossed only when the earlier time lies before that hour and
  // the later one at or after it.
  return early.tm_hour < kDayStartHour && late.tm_hour >= kDayStartHour;
}

}  // namespace core
