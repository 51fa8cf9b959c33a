#pragma once
// Debug: the developer's output aids. Named stopwatches over the processor-time clock,
// a text dump of any value, and an append-only log file in the writable directory.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace core {

class Debug {
 public:
  // Records deeper than this dump as "..." (a value cannot contain itself, but it can
  // be nested deep enough to exhaust the stack).
  static constexpr int kMaxDumpDepth = 64;

  // Start readings of the running stopwatches, by key.
  std::map<std::string, double, std::less<>> timeMap;
  // Laps at least this long (seconds) are logged on "time".
  double timeThreshold = 0.03;

  // Starts or restarts the key's stopwatch now.
  void resetTime(std::string_view key);
  // For a running stopwatch: the elapsed seconds cut down to whole milliseconds, and the
  // stopwatch restarts. For a key without one: starts it and gives nothing.
  std::optional<double> showTime(std::string_view key);
  // Forgets all stopwatches.
  void clearTime();

  // The value as text: lists with their positions 1..n as keys, keyed records in key
  // order, one entry per line, tab-indented by depth.
  static std::string dump(const Value& value);

  // Appends "H:M:S   value\r\n" (local time, not zero-filled) to "log.txt" in the
  // writable directory; writes nothing when the file cannot be opened.
  void Log(const Value& value);
};

Debug& debug();

}  // namespace core
