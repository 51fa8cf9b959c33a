#pragma once
// The server clock as the runtime core sees it: the player store owns the real one
// (device clock plus the offset set at login); this interface keeps the core free of it.
#include <cstdint>
#include <optional>

#include "core/ServerDate.h"

namespace core {

class DeviceClock;

// The server-time record of the player store, all 0 before the first login reply.
struct ServerTimeRecord {
  std::int64_t server_time = 0;
  std::int32_t minuteswest = 0;
  std::int32_t dsttime = 0;
  std::int64_t open_time = 0;
  std::int64_t timeoffset = 0;
};

class ServerClock {
 public:
  virtual ~ServerClock() = default;
  // The time record; clock events wait for its server_time to be non-zero.
  virtual const ServerTimeRecord& time() const = 0;
  // Current server time in whole seconds: device seconds plus timeoffset.
  virtual std::int64_t getServerTime() const = 0;
  // Calendar date of the timestamp (now when absent) in the device's time zone.
  virtual ServerDate getServerDate(std::optional<std::int64_t> timestamp = std::nullopt) const = 0;
  // Set by the login session: the login reply's clock (the offset becomes server time
  // minus device time), and the opening time when it arrives later. A clock that cannot
  // be set throws std::logic_error.
  virtual void setServerTime(std::int64_t serverTime, std::int32_t minuteswest,
                             std::int32_t dsttime, std::int64_t openTime);
  virtual void setOpenTime(std::int64_t openTime);
};

// The default server clock: the device clock plus the offset of the last setServerTime.
class OffsetServerClock : public ServerClock {  // a real default: the clock itself
 public:
  explicit OffsetServerClock(const DeviceClock& device) : device_(device) {}
  const ServerTimeRecord& time() const override { return time_; }
  std::int64_t getServerTime() const override;
  ServerDate getServerDate(std::optional<std::int64_t> timestamp = std::nullopt) const override;
  // Stores the login reply's clock and sets the offset to server time minus device time.
  void setServerTime(std::int64_t serverTime, std::int32_t minuteswest, std::int32_t dsttime,
                     std::int64_t openTime) override;
  void setOpenTime(std::int64_t openTime) override { time_.open_time = openTime; }
  void setTimeOffset(std::int64_t offset) { time_.timeoffset = offset; }
  void reset() { time_ = {}; }

 private:
  const DeviceClock& device_;
  ServerTimeRecord time_;
};

}  // namespace core
