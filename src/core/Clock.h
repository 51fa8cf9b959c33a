#pragma once
// The device clock, injectable: the real one reads the system, tests use ManualClock.
#include <cstdint>
#include <ctime>
#include <string>

namespace core {

class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  // Device time in milliseconds since the epoch.
  virtual std::int64_t timeMsec() const = 0;
  // Device time in whole seconds.
  std::int64_t timeSec() const { return timeMsec() / 1000; }
  // The process's processor-time clock in seconds (stopwatches).
  virtual double processSeconds() const = 0;
  // Calendar fields of a timestamp in the device's time zone.
  virtual std::tm localTime(std::int64_t timestamp) const = 0;
  // strftime of a timestamp in the device's time zone.
  std::string format(std::int64_t timestamp, const char* fmt) const;
};

class SystemClock final : public DeviceClock {
 public:
  std::int64_t timeMsec() const override;
  double processSeconds() const override;
  std::tm localTime(std::int64_t timestamp) const override;
};

// A clock that moves only when told to, in a fixed time zone (minutes east of UTC).
class ManualClock final : public DeviceClock {
 public:
  explicit ManualClock(std::int64_t msec = 0, int utcOffsetMinutes = 0)
      : msec_(msec), offset_(utcOffsetMinutes) {}
  std::int64_t timeMsec() const override { return msec_; }
  double processSeconds() const override { return process_; }
  std::tm localTime(std::int64_t timestamp) const override;

  void setMsec(std::int64_t msec) { msec_ = msec; }
  void advance(double seconds) {
    msec_ += static_cast<std::int64_t>(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5));
    process_ += seconds;
  }
  void setProcessSeconds(double s) { process_ = s; }
  void setUtcOffsetMinutes(int m) { offset_ = m; }

 private:
  std::int64_t msec_;
  int offset_;
  double process_ = 0;
};

}  // namespace core
