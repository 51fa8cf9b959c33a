/*
 * Checks the three helpers an update relies on: splitting the server's list into names and
 * digests, ordering versions, and deciding which names may stand for a packet.
 */
#include "preload/VersionList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using preload::VersionEntry;

TEST(VersionList, EntriesAreTheLinesWithTheirDigests) {
  struct Case {
    std::string text;
    std::vector<VersionEntry> entries;
  };
  // Blank lines stay as empty entries, and a last line needs no line break. Digests are lowered to
  // small letters; a carriage return and further words are dropped.
  const std::vector<Case> cases = {
      {"a\nb\n", {{"a", ""}, {"b", ""}}},
      {"a\n\nb", {{"a", ""}, {"", ""}, {"b", ""}}},
      {"1.0.1 ABCdef\r\n1.0.2  0123 extra\n", {{"1.0.1", "abcdef"}, {"1.0.2", "0123"}}},
      {"", {}},
      {"\n", {{"", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(preload::parseVersionList(c.text), c.entries) << c.text;
}

TEST(VersionList, VersionsCompareAsDottedNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Missing parts count as 0 and leading zeros are ignored. The twenty-digit parts exceed 64 bits
  // and must still compare without overflow.
  const std::vector<Case> cases = {
      {"1.9", "1.10", -1}, {"1.10", "1.9", 1}, {"1.0.0", "1.0.0", 0}, {"1.0", "1.0.0", 0},
      {"1.0.1", "1.0", 1}, {"2", "10", -1},    {"1.01", "1.1", 0},    {"1.0a", "1.0b", -1},
      {"99999999999999999999.1", "99999999999999999999.2", -1},
  };
  for (const auto& c : cases) {
    const int got = preload::compareVersions(c.a, c.b);
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(VersionList, OnlyPlainNamesMayNameAPacket) {
  for (const char* ok : {"1.0.1", "v2_beta-3", "local"}) EXPECT_TRUE(preload::isSafePacketName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc", "a b", "a\\b", "版本"}) {
    EXPECT_FALSE(preload::isSafePacketName(bad)) << bad;
  }
  // Plain letters throughout: 65 of them are refused for length alone.
  EXPECT_FALSE(preload::isSafePacketName(std::string(65, 'a')));
}

}  // namespace
