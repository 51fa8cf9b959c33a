/*
 * Reads time from the system, or from the values a ManualClock was given, and turns timestamps
 * into calendar fields. The shared format goes through the virtual localTime, so its text follows
 * each clock's own time zone.
 */
#include "core/Clock.h"

#include <chrono>

namespace core {

std::string DeviceClock::format(std::int64_t timestamp, const char* fmt) const {
  std::tm tm = localTime(timestamp);
  char buf[256];
  // A result that does not fit the buffer makes strftime return 0, which gives an empty string.
  std::size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
  return std::string(buf, n);
}

std::int64_t SystemClock::timeMsec() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::processSeconds() const {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

std::tm SystemClock::localTime(std::int64_t timestamp) const {
  std::time_t t = static_cast<std::time_t>(timestamp);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::tm ManualClock::localTime(std::int64_t timestamp) const {
  // Shifting the timestamp first lets gmtime_r yield local fields: timestamp 0 with offset 480
  // reads 08:00, and tm_gmtoff becomes 28800.
  std::time_t t = static_cast<std::time_t>(timestamp + std::int64_t{offset_} * 60);
  std::tm tm{};
  gmtime_r(&t, &tm);
  tm.tm_gmtoff = std::int64_t{offset_} * 60;
  return tm;
}

}  // namespace core
