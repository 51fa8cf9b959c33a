/*
 * Reads reward line entries, tests activity times and builds short display texts, keeping no state
 * between calls. parseLine first vets both parts with isRun and then converts them with asNumber,
 * so a part that passes the first step can still come out as 0. isRunning and nearestEnd both ask
 * isPermanent, so an end_time of 0 means the same to them.
 */
#include "game/activity/ActivityRules.h"

#include <algorithm>
#include <charconv>

namespace game::activity {

namespace {

bool isAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isRun(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isAlnum); }

std::uint32_t asNumber(std::string_view s) {
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first non-digit, so "12a" leaves end short of the text and reads 0, as
  // does 4294967296, which overflows.
  if (ec != std::errc() || end != s.data() + s.size()) return 0;
  return v;
}

}  // namespace

std::optional<LineRef> parseLine(std::string_view entry) {
  const auto cut = entry.find('%');
  if (cut == std::string_view::npos) return std::nullopt;
  const auto first = entry.substr(0, cut);
  const auto second = entry.substr(cut + 1);
  // The cut is at the first '%', so a further one falls into the second part and fails isRun:
  // "5%6%7" gives none.
  if (!isRun(first) || !isRun(second)) return std::nullopt;
  LineRef line{asNumber(first), asNumber(second)};
  if (line.factor == 0) return std::nullopt;
  return line;
}

bool isPermanent(const trans::SActivityInfo& info) { return info.end_time == 0; }

bool isRunning(const trans::SActivityInfo& info, std::int64_t now) {
  if (static_cast<std::int64_t>(info.start_time) > now) return false;
  return isPermanent(info) || now <= static_cast<std::int64_t>(info.end_time);
}

std::int64_t nearestEnd(const std::vector<trans::SActivityInfo>& list, std::int64_t now) {
  std::int64_t first = 0;
  for (const auto& info : list) {
    const auto end = static_cast<std::int64_t>(info.end_time);
    if (isPermanent(info) || end < now) continue;
    // Here 0 stands for "none found yet"; std::min against it would keep the result at 0.
    first = first == 0 ? end : std::min(first, end);
  }
  return first;
}

std::string substitute(std::string_view text, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      // A value goes straight to the output and is not scanned again, so a "%s" inside it stays as
      // text.
      if (next < values.size()) out += values[next];
      ++next;
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string amountText(std::uint32_t value) {
  // 30000 gives "3/", while 15000 and 0 keep their plain digits.
  if (value >= 10000 && value % 10000 == 0) return std::to_string(value / 10000) + "/";
  return std::to_string(value);
}

std::string rankBand(std::int64_t first, std::int64_t last) {
  if (first == 1) return "1";
  return std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace game::activity
