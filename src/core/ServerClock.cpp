/*
 * Answers server time as device seconds plus a stored offset; the base class's setters only throw,
 * for clocks that cannot be set.
 */
#include "core/ServerClock.h"

#include <stdexcept>

#include "core/Clock.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace core {

void ServerClock::setServerTime(std::int64_t, std::int32_t, std::int32_t, std::int64_t) {
  throw std::logic_error("this server clock cannot be set");
}

void ServerClock::setOpenTime(std::int64_t) {
  throw std::logic_error("this server clock cannot be set");
}

std::int64_t OffsetServerClock::getServerTime() const {
  return device_.timeSec() + time_.timeoffset;
}

ServerDate OffsetServerClock::getServerDate(std::optional<std::int64_t> timestamp) const {
  // A given timestamp is converted as it is; the offset enters only through getServerTime().
  return ServerDate::fromTm(device_.localTime(timestamp ? *timestamp : getServerTime()));
}

void OffsetServerClock::setServerTime(std::int64_t serverTime, std::int32_t minuteswest,
                                      std::int32_t dsttime, std::int64_t openTime) {
  time_.server_time = serverTime;
  time_.minuteswest = minuteswest;
  time_.dsttime = dsttime;
  time_.open_time = openTime;
  // With server time 1000 and device time 940 the offset is 60, so at device time 950
  // getServerTime() gives 1010.
  time_.timeoffset = serverTime - device_.timeSec();
  if (auto* s = Services::currentOrNull(); s && s->find<LogMgr>()) {
    s->get<LogMgr>().info("server time", serverTime, "minuteswest", minuteswest, "dsttime", dsttime);
  }
}

}  // namespace core
