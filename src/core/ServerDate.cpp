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

}  // namespace core
