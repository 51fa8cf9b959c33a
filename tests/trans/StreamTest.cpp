// Byte streams and their files, packed records and the seeded random.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "support/TestRoot.h"
#include "trans/Catalogue.h"
#include "trans/Rand.h"
#include "trans/Seq.h"
#include "trans/Zlib.h"

namespace {

using namespace trans;
namespace fs = std::filesystem;

// Gives a test its own service root and its own scratch directory, which serves as the writable
// directory of FileUtils. Log lines gather in t_.printed for the length of the test.
class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time out of each
    // other's files.
    dir_ = fs::temp_directory_path() /
           ("trans_stream_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that ended before TearDown may have left a directory of
    // this name; clearing it keeps old files from satisfying a check.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    t_.root.emplace<core::FileUtils>(std::vector<fs::path>{}, dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Searches "channel: text", so a caller can pin the channel by starting with "error: " or match
  // just a piece of the message.
  bool logged(std::string_view part) const {
    for (const auto& l : t_.printed) {
      if ((l.channel + ": " + l.text).find(part) != std::string::npos) return true;
    }
    return false;
  }

  testing_support::TestRoot t_;
  fs::path dir_;
};

TEST_F(StreamTest, RecordsByTypeAndByNameShareOneEncoding) {
  SLocalData d;
  d.data = "hello";
  seq::Stream typed = seq::object_to_stream(d);
  // The key x is no field of the record. It must change neither the bytes nor, as the last line of
  // the test checks, the log.
  auto named =
      seq::object_to_stream("SLocalData", core::Value::object({{"data", "hello"}, {"x", 1}}));
  ASSERT_TRUE(named);
  EXPECT_EQ(*named, typed);
  EXPECT_EQ(seq::stream_length(typed), 4u + 5u);

  auto back = seq::stream_to_object("SLocalData", typed);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->get("data").asString(), "hello");
  EXPECT_EQ(seq::stream_to_object<SLocalData>(typed)->data, "hello");
  EXPECT_TRUE(t_.printed.empty());
}

TEST_F(StreamTest, UnknownNamesAndBadStreamsGiveNothingAndAnErrorLine) {
  EXPECT_FALSE(seq::object_to_stream("SNope", core::Value::object()));
  EXPECT_TRUE(logged("error: seq: unknown record 'SNope'"));
  // One byte cannot hold the four-byte length of a string, so decoding stops at the first field.
  EXPECT_FALSE(seq::stream_to_object("SLocalData", seq::string_to_stream("\x09")));
  EXPECT_TRUE(logged("SLocalData: data: needs 4 bytes, 1 left"));
  // The length says one byte but nothing follows it. The explicit 4 keeps the zero bytes, which a
  // plain C string would drop.
  EXPECT_FALSE(
      seq::stream_to_object<SLocalData>(seq::string_to_stream(std::string("\x01\0\0\0", 4))));
  EXPECT_TRUE(logged("data: needs 1 bytes, 0 left"));
}

TEST_F(StreamTest, FilesGoInsideTheWritableDirectory) {
  seq::Stream s = seq::string_to_stream(std::string("a\0b", 3));
  EXPECT_EQ(seq::stream_to_string(s), std::string("a\0b", 3));
  // The path is relative to the writable directory, and its missing parent directories are created
  // by the write. Reading back uses the full path.
  ASSERT_TRUE(seq::write_stream_file("local/deep/x.bin", s));
  EXPECT_EQ(seq::read_stream_file((dir_ / "local/deep/x.bin").string()), s);
  EXPECT_EQ(seq::stream_length(seq::read_stream_file((dir_ / "absent").string())), 0u);

  EXPECT_FALSE(seq::write_stream_file("../escape.bin", s));
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.bin"));
  EXPECT_TRUE(logged("cannot write '../escape.bin'"));
}

TEST(Zlib, PacksAndUnpacksRecords) {
  SUserData u;
  for (std::uint32_t i = 0; i < 50; ++i) u.item_map[1].emplace_back().guid = i;
  SCompressData packed = zlib::compressRecord(u);
  EXPECT_EQ(packed.size, encode(u).size());
  EXPECT_LT(packed.data.size(), packed.size);
  std::string error;
  auto back = zlib::uncompressRecord<SUserData>(packed, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, u);

  SCompressData empty = zlib::compress("");
  // Compares an optional with a string, so a failed unpack, which holds nothing, does not pass for
  // an empty result.
  EXPECT_EQ(zlib::uncompress(empty, &error), std::string());
}

TEST(Zlib, UnpackingChecksTheAnnouncedSize) {
  const std::string raw(1000, 'z');
  SCompressData good = zlib::compress(raw);
  struct Case {
    const char* what;
    SCompressData packed;
    std::size_t cap;
    const char* expect;
  };
  SCompressData bigger = good, smaller = good, huge = good, broken = good, trailing = good,
                cut = good, tiny = good;
  bigger.size = 1001;
  smaller.size = 999;
  huge.size = 0xFFFFFFFFu;
  broken.data[broken.data.size() / 2] ^= 0x55;
  // Damages a second spot, right after the two-byte zlib header, so the break does not depend on
  // the middle byte alone.
  broken.data[2] ^= 0x55;
  trailing.data += "xx";
  // Six bytes is more than the four-byte checksum closing a zlib stream, so compressed data is
  // lost as well.
  cut.data.resize(cut.data.size() - 6);
  tiny.data.resize(4);
  tiny.size = 60u << 20;  // under the cap, but no 4 bytes unpack to that
  std::vector<Case> cases = {
      {"size too big", bigger, 1u << 20, "not its size 1001"},
      {"size too small", smaller, 1u << 20, "more than its size 999"},
      {"size over the cap", huge, 1u << 20, "over the cap"},
      {"over a small cap", good, 999, "over the cap of 999"},
      {"broken stream", broken, 1u << 20, "zlib"},
      {"bytes after the stream", trailing, 1u << 20, "2 bytes after the end"},
      {"cut stream", cut, 1u << 20, "ends early"},
      {"impossible ratio", tiny, 64u << 20, "impossible for 4 packed bytes"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(zlib::uncompress(c.packed, &error, c.cap)) << c.what;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
  }
  // The untouched original still unpacks, so the refusals above come from the changes or the small
  // cap.
  EXPECT_EQ(zlib::uncompress(good), raw);
}

TEST(Rand, PinnedSequenceForTheServerHost) {
  SInteger seed;
  seed.value = 1;
  // seed 1 -> 1015568748, 1586005467, 2165703038 (see docs/protocol.md)
  EXPECT_EQ(rand(0, 10000, seed), 2364);
  EXPECT_EQ(seed.value, 1015568748u);
  EXPECT_EQ(rand(0, 10000, seed), 3692);
  EXPECT_EQ(seed.value, 1586005467u);
  EXPECT_EQ(rand(-5, 5, seed), 0);
  EXPECT_EQ(seed.value, 2165703038u);

  std::uint32_t s = 0;
  EXPECT_EQ(rand(0, 100, s), 23);
  EXPECT_EQ(s, 1013904223u);
}

TEST(Rand, StaysInRangeAndNeverGivesHigh) {
  SInteger seed;
  seed.value = 20240601;
  std::vector<int> hits(7, 0);
  for (int i = 0; i < 7000; ++i) {
    int v = rand(3, 10, seed);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 10);
    // The index stays within the seven counters only because the two fatal checks above hold v to
    // 3 through 9.
    ++hits[static_cast<std::size_t>(v - 3)];
  }
  for (int h : hits) EXPECT_GT(h, 800);  // every value comes out, none dominates
  std::uint32_t before = seed.value;
  // An empty or reversed range returns its low end.
  EXPECT_EQ(rand(5, 5, seed), 5);
  EXPECT_EQ(rand(9, 2, seed), 9);
  EXPECT_EQ(seed.value, nextSeed(nextSeed(before)));  // the seed advances on every call
  std::uint32_t wide = 7;
  // The width of this range, 4294967295, does not fit in an int, so the calculation needs a wider
  // or unsigned type.
  int v = rand(INT32_MIN, INT32_MAX, wide);
  EXPECT_LT(v, INT32_MAX);
}

}  // namespace
