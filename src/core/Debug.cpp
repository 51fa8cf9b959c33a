/*
 * Measures laps between calls, prints values as indented text and appends lines to a log file. The
 * stopwatches share timeMap, which holds one start reading per key, and take their time from the
 * current root's DeviceClock. The dump recurses through appendDump, one depth level per nested
 * container.
 */
#include "core/Debug.h"

#include <cmath>
#include <fstream>

#include "core/Clock.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace core {

namespace {

double processNow() {
  return use<DeviceClock>().processSeconds();
}

// Only the double quote is escaped; backslashes and line breaks pass through unchanged.
void appendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

void appendScalar(std::string& out, const Value& v) {
  if (v.isString()) {
    appendQuoted(out, v.asString());
  } else {
    out += v.toText();
  }
}

void appendDump(std::string& out, const Value& v, int depth) {
  if (!v.isArray() && !v.isObject()) {
    appendScalar(out, v);
    return;
  }
  // Checked for containers only, so a scalar at the limit still prints in full.
  if (depth >= Debug::kMaxDumpDepth) {
    out += "...";
    return;
  }
  const std::string indent(static_cast<std::size_t>(depth) + 1, '\t');
  // The key is passed as a writer because lists print a bare position and records a quoted name.
  // Each entry starts its own line and ends with a comma, the last one included.
  auto entry = [&](auto&& writeKey, const Value& item) {
    out += '\n';
    out += indent;
    out += '[';
    writeKey();
    out += "] = ";
    appendDump(out, item, depth + 1);
    out += ',';
  };
  out += '{';
  if (v.isArray()) {
    const Array& a = v.asArray();
    for (std::size_t i = 0; i < a.size(); ++i) {
      // Skipping does not renumber: the list 5, nil, 7 prints [1] = 5 and [3] = 7.
      if (a[i].isNil()) continue;  // a nil element is no entry
      entry([&] { out += std::to_string(i + 1); }, a[i]);
    }
  } else {
    for (const auto& member : v.asObject()) {
      if (member.second.isNil()) continue;
      entry([&] { appendQuoted(out, member.first); }, member.second);
    }
  }
  out += '\n';
  out.append(static_cast<std::size_t>(depth), '\t');
  out += '}';
}

}  // namespace

Debug& debug() {
  return use<Debug>();
}

void Debug::resetTime(std::string_view key) {
  const double now = processNow();
  auto it = timeMap.find(key);
  if (it == timeMap.end()) {
    timeMap.emplace(std::string(key), now);
  } else {
    it->second = now;
  }
}

std::optional<double> Debug::showTime(std::string_view key) {
  const double now = processNow();
  auto it = timeMap.find(key);
  if (it == timeMap.end()) {
    timeMap.emplace(std::string(key), now);
    return std::nullopt;
  }
  // Whole milliseconds; the small bias keeps 0.02 from reading as 0.019 after the
  // subtraction of two readings.
  double elapsed = std::floor(std::max(0.0, now - it->second) * 1000.0 + 1e-6) / 1000.0;
  if (elapsed >= timeThreshold) logMgr().log("time", std::string(key), elapsed);
  // The reading taken on entry is stored, so time spent logging counts towards the next lap.
  it->second = now;
  return elapsed;
}

void Debug::clearTime() {
  timeMap.clear();
}

std::string Debug::dump(const Value& value) {
  std::string out;
  appendDump(out, value, 0);
  return out;
}

void Debug::Log(const Value& value) {
  const std::string dir = fileUtils().writablePath();
  if (dir == "/") return;  // no writable directory set: never write at the filesystem root
  const DeviceClock& clock = use<DeviceClock>();
  const std::tm tm = clock.localTime(clock.timeSec());
  std::string line = std::to_string(tm.tm_hour) + ":" + std::to_string(tm.tm_min) + ":" +
                     std::to_string(tm.tm_sec) + "   " + value.toText() + "\r\n";
  // Opened anew for each line and closed on return, so earlier lines are already in the file if
  // the program stops later.
  std::ofstream out(dir + "log.txt", std::ios::binary | std::ios::app);
  if (!out) return;
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace core
