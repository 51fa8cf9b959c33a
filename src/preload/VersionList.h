#pragma once
// The resource servers' version list ("version.idx"): one entry per line, oldest first.
// A line is "<version> <sha256 of the packet>"; a packet is only taken when its bytes
// have the digest its line names. Versions compare as dotted numbers ("1.9" < "1.10").
#include <string>
#include <string_view>
#include <vector>

namespace preload {

struct VersionEntry {
  std::string version;
  std::string digest;  // lower-case hex; empty when the line names none
  bool operator==(const VersionEntry&) const = default;
};

// Every text before a line feed is an entry (an empty line an empty entry); the rest
// after the last line feed is one unless it is empty. A carriage return before a line
// feed is dropped.
std::vector<VersionEntry> parseVersionList(std::string_view text);

// Below 0, 0 or above 0 as a is older than, the same as or newer than b. Parts are split
// at "."; two parts of digits compare as numbers, others byte by byte; a missing part
// counts as "0".
int compareVersions(std::string_view a, std::string_view b);

// A version that may name a file of "packet/" and a path on the resource servers: one
// component of ASCII letters, digits, ".", "-" and "_", not "." or "..", at most 64 bytes.
bool isSafePacketName(std::string_view name);

}  // namespace preload
