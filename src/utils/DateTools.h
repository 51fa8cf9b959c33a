#pragma once
// DateTools: time constants, calendar fields of a timestamp, the game-day rule and the
// texts that windows show for durations and dates. Timestamps are whole seconds since
// the epoch, read in the device's time zone through the root's DeviceClock; the clock
// of record for "now" is the root's ServerClock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

class DateTools {
 public:
  static constexpr std::int64_t TIME_OF_MINUTE = 60;
  static constexpr std::int64_t TIME_OF_HOUR = 3600;
  static constexpr std::int64_t TIME_OF_DAY = 86400;
  static constexpr std::int64_t TIME_OF_WEEK = 604800;

  // The game day begins at this hour.
  static constexpr int kDayStartHour = 6;

  // Device clock in whole seconds and in milliseconds.
  static std::int64_t getTime();
  static std::int64_t getMiliSecond();

  // Calendar fields in the device's time zone.
  static int getYear(std::int64_t timestamp);  // two digits, 0 to 99
  static int getYearInt(std::int64_t timestamp);
  static int getMonth(std::int64_t timestamp);  // 1 to 12
  static int getDay(std::int64_t timestamp);
  static int getHour(std::int64_t timestamp);  // 0 to 23
  static int getMinute(std::int64_t timestamp);
  static int getSecond(std::int64_t timestamp);

  static std::string toDateString(std::int64_t timestamp);  // 2026-12-20
  static std::string toTimeString(std::int64_t timestamp);  // 19:05:09
  static int toDateInt(std::int64_t timestamp);             // 261220
  static int toTimeInt(std::int64_t timestamp);             // 190509
  // strftime conversions in the caller's format ("%m月%d日 %H:%M:%S").
  static std::string toFormatString(std::int64_t timestamp, std::string_view format);
  // The locale's date text ("%x").
  static std::string getDate(std::int64_t timestamp);
  // The locale's time text ("%X") of the timestamp, or of the current server time.
  static std::string getCurrTime(std::optional<std::int64_t> timestamp = std::nullopt);
  // getCurrTime's padding: a "0" in front of a locale time text shorter than 8 characters.
  static std::string padTimeText(std::string text);

  // Durations: "1天1时1分1秒", "01:01:01:01", "1天01:01:01". n limits the parts written.
  static std::string secondToString(std::int64_t seconds, int n = 4);
  static std::string secondToStringTwo(std::int64_t seconds, int n = 4);
  static std::string toFullString(std::int64_t seconds);

  // Whether a game day boundary (06:00) lies between the two moments, in either order.
  static bool isOneDayPass(std::int64_t first, std::int64_t second);
};

}  // namespace core
