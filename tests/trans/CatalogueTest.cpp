// The catalogue's ids and codes, checked against an MD5 of our own so the generator's
// arithmetic is not trusted blindly, and the registry's lookups.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "trans/Catalogue.h"

namespace {

// Compact MD5 (RFC 1321); only the first four bytes of the digest are needed.
std::array<std::uint8_t, 16> md5(const std::string& text) {
  // One additive constant per step; step i of the loop below adds k[i].
  static const std::uint32_t k[64] = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
      0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
      0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
      0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
      0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
      0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
      0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
      0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
      0xeb86d391};
  // The left rotation of each step, four amounts repeated through each group of sixteen. They lie
  // between 4 and 23, so neither shift of the rotation reaches 0 or 32 bits, and a shift by 32
  // would be undefined.
  static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
  std::string msg = text;
  // Taken from text before the padding goes in, as MD5 appends the length of the original message
  // in bits.
  std::uint64_t bits = static_cast<std::uint64_t>(text.size()) * 8;
  // The 0x80 byte is added even when the length already fits. Zeros then fill up to 56 modulo 64,
  // leaving eight bytes for the length. The 12 bytes of "PQSystemPing" become 13, then 56, then
  // 64: a single block.
  msg.push_back(static_cast<char>(0x80));
  while (msg.size() % 64 != 56) msg.push_back('\0');
  // Lowest byte first. These eight bytes bring msg to a multiple of 64, so the block loop never
  // reads past its end.
  for (int i = 0; i < 8; ++i) msg.push_back(static_cast<char>(bits >> (8 * i)));
  std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (std::size_t off = 0; off < msg.size(); off += 64) {
    std::uint32_t w[16];
    // Loads the words in the host's byte order, which matches MD5's little-endian words on a
    // little-endian host.
    std::memcpy(w, msg.data() + off, 64);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    // Four groups of sixteen steps, each with its own mixing function f and its own order g of
    // reading the block. Step 20 reads word (5 * 20 + 1) % 16 = 5, step 35 reads word (3 * 35 + 5)
    // % 16 = 14.
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f;
      int g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // The order matters: f was computed from the old b, c and d, and x below still needs the old
      // a. That is why the old d waits in t and reaches a last.
      std::uint32_t t = d;
      d = c;
      c = b;
      // Unsigned addition wraps modulo 2^32, which is what MD5 asks for.
      std::uint32_t x = a + f + k[i] + w[g];
      b = b + ((x << r[i]) | (x >> (32 - r[i])));
      a = t;
    }
    // The block's result is added to the state instead of replacing it, so each block depends on
    // those before it.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  }
  std::array<std::uint8_t, 16> out;
  std::memcpy(out.data(), h, 16);
  return out;
}

// Reads the first four digest bytes as a little-endian number: 01 02 03 04 gives 0x04030201. Each
// byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as an int would run
// into the sign bit. Callers mask the result further.
std::uint32_t md5Low32(const std::string& name) {
  auto d = md5(name);
  return static_cast<std::uint32_t>(d[0]) | static_cast<std::uint32_t>(d[1]) << 8 |
         static_cast<std::uint32_t>(d[2]) << 16 | static_cast<std::uint32_t>(d[3]) << 24;
}

TEST(CatalogueIds, KnownValuesFromTheRules) {
  EXPECT_EQ(trans::Meta<trans::PQSystemPing>::id, 660488974u);
  EXPECT_EQ(trans::Meta<trans::PRSystemPing>::id, 1271524422u);
  EXPECT_EQ(trans::err::kErrCoinLack, 33754927u);
  // The two fixed exceptions, although the digest rule gives other values.
  EXPECT_EQ(trans::consts::kPathEquipSelect, 1u);
  EXPECT_EQ(trans::err::kErrTreeMaxVictimTimes, 5u);
  // Proves that the two names really are exceptions: the rule yields something else, so a
  // generator that lost the special case would fail above.
  EXPECT_NE(md5Low32("kPathEquipSelect") & 0x7FFFFFFF, 1u);
  EXPECT_NE(md5Low32("kErrTreeMaxVictimTimes") & 0x7FFFFFFF, 5u);
  EXPECT_EQ(trans::findConst("kPathEquipSelect"), 1);
  EXPECT_EQ(trans::findErr("kErrTreeMaxVictimTimes"), 5u);
}

// Walks the registry instead of a fixed list, so a newly added record is checked without touching
// this test.
TEST(CatalogueIds, EveryMessageIdFollowsTheRuleAndIsUnique) {
  std::map<std::uint32_t, std::string_view> seen;
  std::size_t messages = 0;
  for (const trans::RecordInfo* r : trans::allRecords()) {
    std::string name(r->name);
    // rfind with position 0 can match only at the start, so this tests for a prefix without
    // scanning the rest of the name.
    bool pq = name.rfind("PQ", 0) == 0, pr = name.rfind("PR", 0) == 0;
    if (!pq && !pr) {
      // Records that are not messages share id 0 and have no head, so they are left out of the
      // uniqueness check.
      EXPECT_EQ(r->id, 0u) << name;
      EXPECT_EQ(r->head, nullptr) << name;
      continue;
    }
    ++messages;
    // Keeps the low 30 bits of the digest and uses bit 30 to mark PR, so a request and a reply
    // cannot collide. PRSystemPing is 1073741824 + 197782598 = 1271524422.
    std::uint32_t want = (md5Low32(name) & 0x3FFFFFFF) | (pr ? 0x40000000u : 0u);
    EXPECT_EQ(r->id, want) << name;
    EXPECT_EQ((r->id >> 31) & 1u, 0u) << name;
    EXPECT_EQ((r->id >> 30) & 1u, pr ? 1u : 0u) << name;
    // emplace does not replace an existing key; second is false when another message already took
    // the id.
    EXPECT_TRUE(seen.emplace(r->id, r->name).second) << name << " shares its id";
    EXPECT_EQ(trans::findMessage(r->id), r) << name;
    EXPECT_NE(r->head, nullptr) << name;
  }
  EXPECT_GT(messages, 500u);  // the whole catalogue, not a stub
}

// Codes keep 31 bits of the digest, one more than message ids, because no bit is set aside for a
// direction. Errors and paths go into separate sets, so uniqueness is required within each kind
// and not between them.
TEST(CatalogueIds, EveryCodeFollowsTheRuleIsUniqueAndReversesToItsName) {
  std::set<std::uint32_t> errs;
  for (const trans::ConstInfo& c : trans::allErrs()) {
    std::string name(c.name);
    ASSERT_EQ(name.rfind("kErr", 0), 0u) << name;
    auto code = static_cast<std::uint32_t>(c.value);
    std::uint32_t want = name == "kErrTreeMaxVictimTimes" ? 5u : (md5Low32(name) & 0x7FFFFFFF);
    EXPECT_EQ(code, want) << name;
    EXPECT_EQ(code >> 31, 0u) << name;
    EXPECT_TRUE(errs.insert(code).second) << name << " shares its code";
    EXPECT_EQ(trans::errName(code), c.name);
  }
  std::set<std::uint32_t> paths;
  for (const trans::ConstInfo& c : trans::allConsts()) {
    // Constants of other kinds carry plain values, such as kObjectKick with 3, and do not follow
    // the digest rule.
    if (c.kind != trans::ConstKind::kPath) continue;
    std::string name(c.name);
    auto code = static_cast<std::uint32_t>(c.value);
    std::uint32_t want = name == "kPathEquipSelect" ? 1u : (md5Low32(name) & 0x7FFFFFFF);
    EXPECT_EQ(code, want) << name;
    EXPECT_TRUE(paths.insert(code).second) << name << " shares its code";
    EXPECT_EQ(trans::pathName(code), c.name);
  }
  EXPECT_GT(errs.size(), 100u);
  EXPECT_GT(paths.size(), 50u);
  EXPECT_EQ(trans::errName(0x7FFFFFFFu), "");
}

TEST(CatalogueRegistry, LooksUpRecordsConstantsAndFields) {
  const trans::RecordInfo* item = trans::findRecord("SUserItem");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->base, "SWildItem");
  EXPECT_EQ(item->baseInfo(), trans::findRecord("SWildItem"));
  auto fields = item->fields();
  // Strictly more fields than its own means the base contributed some. It also keeps the index two
  // lines below in range.
  ASSERT_GT(fields.size(), item->ownFields.size());
  EXPECT_EQ(fields.front().name, "item_id");  // base fields first
  // Own fields stand at the end, so total minus own count is the position of the first of them.
  EXPECT_EQ(fields[fields.size() - item->ownFields.size()].name, "guid");
  EXPECT_EQ(&trans::recordInfo<trans::SUserItem>(), item);

  const trans::RecordInfo* market = trans::findRecord("CMarket");
  ASSERT_NE(market, nullptr);
  bool found = false;
  for (const auto& f : market->ownFields) {
    if (f.name == "down_map") {
      EXPECT_EQ(f.type, "indices indices array uint32");
      found = true;
    }
  }
  // Without the flag the loop would pass silently if down_map were gone.
  EXPECT_TRUE(found);

  EXPECT_EQ(trans::findRecord("PQSystemPing")->base, "SMsgHead");
  EXPECT_EQ(trans::findRecord("PQCopyCommitEventFight")->base, "PQCopyCommitEvent");
  EXPECT_EQ(trans::findRecord("SNoSuchRecord"), nullptr);
  // Many records have id 0, yet looking up 0 must not return one of them.
  EXPECT_EQ(trans::findMessage(0), nullptr);
  EXPECT_EQ(trans::findMessage(12345), nullptr);

  EXPECT_EQ(trans::findConst("kObjectKick"), 3);
  EXPECT_EQ(trans::consts::kAttrSoldierYesterday, 100u);
  EXPECT_EQ(trans::findConst("kPlacardFlagGM"), trans::consts::kPlacardFlagGM);
  EXPECT_EQ(trans::findConst("kNoSuchConst"), std::nullopt);
  EXPECT_EQ(trans::findErr("kErrCoinLack"), trans::err::kErrCoinLack);
  EXPECT_EQ(trans::findErr("kObjectAdd"), std::nullopt);  // trans.const and trans.err are apart

  // Every record is complete: no placeholder for a module that was never written.
  for (const trans::RecordInfo* r : trans::allRecords()) EXPECT_FALSE(r->placeholder) << r->name;
}

}  // namespace
