#include "utils/Helpers.h"

#include <cmath>
#include <cstdio>

#include "core/Assert.h"
#include "core/Clock.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "utils/Number.h"

namespace core {

namespace {

bool isAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Length of the run of letters and digits starting at i.
std::size_t runLength(std::string_view s, std::size_t i) {
  std::size_t j = i;
  while (j < s.size() && isAlnum(s[j])) ++j;
  return j - i;
}

std::uint32_t tripleMember(std::string_view part, std::string_view text) {
  std::optional<double> n = toMyNumber(part);
  if (n && *n >= 0 && *n <= 4294967295.0 && std::floor(*n) == *n) {
    return static_cast<std::uint32_t>(*n);
  }
  logMgr().error("toS3UInt32: member", std::string(part), "of", std::string(text),
                 "is no whole number in range, read as 0");
  return 0;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

unsigned daysInMonth(std::int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

std::int64_t localDayNumber(const std::tm& tm) {
  return daysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                       static_cast<unsigned>(tm.tm_mday));
}

}  // namespace

Triple toS3UInt32(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t a = runLength(text, i);
    if (a == 0) {
      ++i;
      continue;
    }
    // A match can only start at a run's beginning: a later start ends the run at the
    // same place and meets the same characters after it.
    std::size_t p1 = i + a;
    if (p1 < text.size() && text[p1] == '%') {
      std::size_t b = runLength(text, p1 + 1);
      std::size_t p2 = p1 + 1 + b;
      if (b > 0 && p2 < text.size() && text[p2] == '%') {
        std::size_t c = runLength(text, p2 + 1);
        if (c > 0) {
          return Triple{tripleMember(text.substr(i, a), text),
                        tripleMember(text.substr(p1 + 1, b), text),
                        tripleMember(text.substr(p2 + 1, c), text)};
        }
      }
    }
    i += a;
  }
  return Triple{};
}

void copyToSource(Value& target, const Value& source) {
  if (target.isObject() && source.isObject()) {
    Object& t = target.asObject();
    for (const auto& [key, value] : source.asObject()) {
      auto it = t.find(key);
      if (it != t.end() && !it->second.isNil()) it->second = value;
    }
  } else if (target.isArray() && source.isArray()) {
    Array& t = target.asArray();
    const Array& s = source.asArray();
    for (std::size_t k = 0; k < s.size() && k < t.size(); ++k) {
      if (!t[k].isNil() && !s[k].isNil()) t[k] = s[k];
    }
  }
}

bool tableEmpty(const Value& record) {
  if (record.isArray()) {
    for (const Value& v : record.asArray()) {
      if (!v.isNil()) return false;
    }
  } else if (record.isObject()) {
    for (const auto& entry : record.asObject()) {
      if (!entry.second.isNil()) return false;
    }
  }
  return true;
}

bool tableFind(const Value& record, const Value& value) {
  if (value.isNil()) return false;  // a nil entry is no entry
  if (record.isArray()) {
    for (const Value& v : record.asArray()) {
      if (v == value) return true;
    }
  } else if (record.isObject()) {
    for (const auto& entry : record.asObject()) {
      if (entry.second == value) return true;
    }
  }
  return false;
}

std::string fontNameString(std::string_view styleName) {
  std::string s = "[font=";
  s += styleName;
  s += ']';
  return s;
}

std::string filterDesc(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '[') {
      std::size_t close = text.find(']', i + 1);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::pair<std::string, std::optional<std::string>> splitName(std::string_view text) {
  for (std::size_t open = text.find('('); open != std::string_view::npos;
       open = text.find('(', open + 1)) {
    int depth = 0;
    for (std::size_t j = open; j < text.size(); ++j) {
      if (text[j] == '(') {
        ++depth;
      } else if (text[j] == ')' && --depth == 0) {
        return {std::string(text.substr(0, open)),
                std::string(text.substr(open + 1, j - open - 1))};
      }
    }
  }
  return {std::string(text), std::nullopt};
}

std::string findLastFolder(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::optional<std::string> getResFilename(std::optional<std::string_view> path) {
  if (!path) return std::nullopt;
  if (!FileUtils::isConfined(*path)) {
    logMgr().error("getResFilename: path leaves the resource tree:", std::string(*path));
    return std::nullopt;
  }
  std::string full = fileUtils().writablePath();
  full += "res/";
  full += *path;
  return full;
}

int indexOfKey(const Array& list, std::string_view key, const Value& value, int first,
               bool useLength) {
  // Both ends agree for a dense list; the flag is kept for the callers' sake.
  (void)useLength;
  const auto last = static_cast<long long>(list.size());
  for (long long pos = std::max(first, 1); pos <= last; ++pos) {
    if (list[static_cast<std::size_t>(pos - 1)].get(key) == value) return static_cast<int>(pos);
  }
  return -1;
}

std::string htmlspecialcharsDecode(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&quot;", '"'}, {"&#039;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, ch] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          out += ch;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

std::size_t indexOf(std::string_view text, std::string_view separator) {
  if (separator.empty()) return 0;
  std::size_t p = text.find(separator);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t lastIndexOf(std::string_view text, std::string_view separator) {
  if (separator.empty()) return 0;
  std::size_t p = text.rfind(separator);
  return p == std::string_view::npos ? 0 : p + 1;
}

Value& fillDefaults(Value& record, const Value& defaults) {
  if (!defaults.isObject()) return record;
  if (record.isNil()) record = Value::object();
  if (!record.isObject()) return record;
  for (const auto& [key, value] : defaults.asObject()) {
    Value& held = record[key];
    if (held.isNil()) held = value;
  }
  return record;
}

Value copyWithField(const Value& entry, std::string_view field, Value value) {
  Value copy = entry.isObject() ? entry : Value::object();
  copy[field] = std::move(value);
  return copy;
}

Value mergedCopy(const Value& first, const Value& second) {
  Value merged = first.isObject() ? first : Value::object();
  if (second.isObject()) {
    for (const auto& [key, value] : second.asObject()) {
      if (!value.isNil()) merged[key] = value;
    }
  }
  return merged;
}

Value lookupPath(const Value& record, std::string_view path, const Value& fallback) {
  auto walk = [path](const Value& from) {
    const Value* at = &from;
    std::size_t start = 0;
    while (true) {
      std::size_t dot = path.find('.', start);
      std::string_view part =
          path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
      at = &at->get(part);
      if (at->isNil() || dot == std::string_view::npos) return *at;
      start = dot + 1;
    }
  };
  Value found = walk(record);
  return found.isNil() ? walk(fallback) : found;
}

std::string uniqueKey() {
  const double fraction = use<RandomSource>().uniform();
  char text[32];
  std::snprintf(text, sizeof text, "%.14g", fraction);
  return std::to_string(use<DeviceClock>().timeSec()) + text;
}

std::string subChineseText(std::string_view text, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t count = 0; count < n && pos < text.size(); ++count) {
    pos += static_cast<unsigned char>(text[pos]) > 128 ? 3 : 1;
  }
  return std::string(text.substr(0, std::min(pos, text.size())));
}

std::string replaceExtension(std::string_view fileName, std::string_view extension) {
  std::size_t dot = fileName.rfind('.');
  std::size_t slash = fileName.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    dot = fileName.size();
  }
  std::string out(fileName.substr(0, dot));
  out += '.';
  out += extension;
  return out;
}

std::vector<std::string> splitDropLastEmpty(std::string_view text, std::string_view delimiter) {
  gcAssert(!delimiter.empty(), "bad delimiter");
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t p = text.find(delimiter, start);
    if (p == std::string_view::npos) break;
    parts.emplace_back(text.substr(start, p - start));
    start = p + delimiter.size();
  }
  if (start < text.size()) parts.emplace_back(text.substr(start));
  return parts;
}

std::string formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == ' ') {
      out += '+';
    } else if (c == '&' || c == '=' || c == '+' || c == '%' || u < 0x20 || u == 0x7F) {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::int64_t> timestampFromText(std::string_view text) {
  // year-month-day hour:minute:second, each a run of digits.
  std::int64_t f[6] = {};
  static constexpr char kSeparators[] = {'-', '-', ' ', ':', ':'};
  std::size_t i = 0;
  for (int k = 0; k < 6; ++k) {
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 9) {
      f[k] = f[k] * 10 + (text[i] - '0');
      ++i;
    }
    if (i == start) return std::nullopt;
    if (k < 5) {
      if (i >= text.size() || text[i] != kSeparators[k]) return std::nullopt;
      ++i;
    }
  }
  if (i != text.size()) return std::nullopt;
  const std::int64_t year = f[0];
  if (f[1] < 1 || f[1] > 12) return std::nullopt;
  const auto month = static_cast<unsigned>(f[1]);
  if (f[2] < 1 || f[2] > daysInMonth(year, month)) return std::nullopt;
  if (f[3] > 23 || f[4] > 59 || f[5] > 59) return std::nullopt;
  const std::int64_t asUtc = daysFromCivil(year, month, static_cast<unsigned>(f[2])) * 86400 +
                             f[3] * 3600 + f[4] * 60 + f[5];
  // Local fields to a timestamp: take the zone's offset near the moment, then once more
  // at the result, which settles a guess made on the other side of a clock change.
  const DeviceClock& clock = use<DeviceClock>();
  std::int64_t t = asUtc - clock.localTime(asUtc).tm_gmtoff;
  const std::int64_t offset = clock.localTime(t).tm_gmtoff;
  t = asUtc - offset;
  return t;
}

std::string chatTimeText(std::int64_t timestamp) {
  const DeviceClock& clock = use<DeviceClock>();
  const std::int64_t today = localDayNumber(clock.localTime(clock.timeSec()));
  const std::int64_t day = localDayNumber(clock.localTime(timestamp));
  if (day == today) return clock.format(timestamp, "%H:%M");
  if (day == today - 1) return clock.format(timestamp, "昨天 %H:%M");
  return clock.format(timestamp, "%Y-%m-%d %H:%M");
}

std::string urlencode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "%0D%0A";
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string urldecode(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

}  // namespace core
