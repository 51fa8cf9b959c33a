#pragma once
// Runs a test under another local time zone and puts the process's zone back after. The
// zone is given as a POSIX rule, so no zone database is needed: kBerlinRule moves the
// clocks on the last Sundays of March (02:00 -> 03:00) and October. ZoneClock reads the
// time of a test's clock and gives calendar fields in the process's zone.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/Clock.h"

namespace testing_support {

inline constexpr const char* kBerlinRule = "CET-1CEST,M3.5.0,M10.5.0/3";

class ZoneScope {
 public:
  explicit ZoneScope(const char* rule) {
    if (const char* was = std::getenv("TZ")) before_ = was;
    ::setenv("TZ", rule, 1);
    ::tzset();
  }
  ~ZoneScope() {
    if (before_) ::setenv("TZ", before_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

  // Epoch seconds of a local calendar time in the zone now in force.
  static std::int64_t localTime(int year, int month, int day, int hour, int minute = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
  }

 private:
  std::optional<std::string> before_;
};

class ZoneClock final : public core::DeviceClock {
 public:
  explicit ZoneClock(const core::DeviceClock& time) : time_(time) {}
  std::int64_t timeMsec() const override { return time_.timeMsec(); }
  double processSeconds() const override { return time_.processSeconds(); }
  std::tm localTime(std::int64_t timestamp) const override {
    const std::time_t t = static_cast<std::time_t>(timestamp);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
  }

 private:
  const core::DeviceClock& time_;
};

}  // namespace testing_support
