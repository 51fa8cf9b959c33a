#pragma once
// Runs a test under another local time zone and puts the process's zone back after. The
// zone is given as a POSIX rule, so no zone database is needed: kBerlinRule moves the
// clocks on the last Sundays of March (02:00 -> 03:00) and October.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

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

 private:
  std::optional<std::string> before_;
};

}  // namespace testing_support
