/*
 * Reads the version list and supplies the rules for ordering versions and accepting packet names.
 * parseVersionList cuts the text at line feeds and entryOf splits each line into version and
 * digest. compareVersions walks two versions piece by piece, with compareNumbers deciding between
 * numeric pieces.
 */
#include "preload/VersionList.h"

#include <algorithm>

namespace preload {

namespace {

// "1.2.3  ABCD" followed by a carriage return gives version "1.2.3" and digest "abcd". Words after
// the second are ignored, and a line with one word has an empty digest.
VersionEntry entryOf(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  VersionEntry e;
  const std::size_t blank = line.find_first_of(" \t");
  e.version = std::string(line.substr(0, blank));
  if (blank != std::string_view::npos) {
    std::string_view rest = line.substr(blank);
    const std::size_t from = rest.find_first_not_of(" \t");
    if (from != std::string_view::npos) {
      rest = rest.substr(from);
      e.digest = std::string(rest.substr(0, rest.find_first_of(" \t")));
      // Lower case gives digests one spelling, so they can be compared as plain text.
      std::transform(e.digest.begin(), e.digest.end(), e.digest.begin(),
                     [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c); });
    }
  }
  return e;
}

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only. With leading zeros gone the longer number is the larger, and equal lengths
// compare as text, so no piece is too long for an integer type: "010" beats "9".
int compareNumbers(std::string_view a, std::string_view b) {
  while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
  while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

std::vector<VersionEntry> parseVersionList(std::string_view text) {
  std::vector<VersionEntry> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      // A line feed at the end of the text adds no extra entry, but a blank line in between does,
      // so an entry's index matches its line.
      if (start < text.size()) out.push_back(entryOf(text.substr(start)));
      return out;
    }
    out.push_back(entryOf(text.substr(start, lf - start)));
    start = lf + 1;
  }
}

// Returns -1, 0 or 1. "1.10" comes after "1.9" because 10 > 9, and "1.2" equals "1.2.0" because a
// missing piece counts as 0. If either piece has a non-digit, both compare as text.
int compareVersions(std::string_view a, std::string_view b) {
  std::size_t ia = 0, ib = 0;
  while (ia <= a.size() || ib <= b.size()) {
    auto part = [](std::string_view s, std::size_t& at) -> std::string_view {
      if (at > s.size()) return "0";
      const std::size_t dot = s.find('.', at);
      const std::size_t end = dot == std::string_view::npos ? s.size() : dot;
      std::string_view p = s.substr(at, end - at);
      // Steps past the dot, or to size + 1 after the last piece, which is what ends the loop.
      at = end + 1;
      return p;
    };
    const std::string_view pa = part(a, ia);
    const std::string_view pb = part(b, ib);
    int c = 0;
    if (allDigits(pa) && allDigits(pb)) {
      c = compareNumbers(pa, pb);
    } else {
      const int r = pa.compare(pb);
      c = r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    if (c != 0) return c;
  }
  return 0;
}

bool isSafePacketName(std::string_view name) {
  // "." and ".." consist of allowed characters, so they are refused by name. Slash, backslash and
  // colon fail the character test below, and 64 characters is the longest name accepted.
  if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
  });
}

}  // namespace preload
