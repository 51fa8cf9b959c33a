/*
 * Checks the UTF-8 text helpers, which step through a text by the length its lead bytes announce,
 * and a converter from hex pairs to decimals. The fixture installs a logger whose output is
 * collected in a list, so a test can check what was reported as well as what was returned. A lead
 * byte without a length ends a walk and logs one error, which is why some tests count the lines.
 * Tests without the fixture run with no logger from this file.
 */
#include "utils/StringTools.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/Value.h"

namespace core {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

class StringToolsTest : public ::testing::Test {
 protected:
  StringToolsTest() {
    auto& log = root.emplace<LogMgr>();
    log.open("debug");
    // The views own no text, so both are copied into strings before being kept.
    log.setSink([this](std::string_view channel, std::string_view text) {
      lines.emplace_back(std::string(channel), std::string(text));
    });
  }
  Services root;
  Lines lines;
};

const std::string kZhong = "中";  // 3 bytes
const std::string kWen = "文";
const std::string kEmoji = "\xF0\x9F\x98\x80";  // 4 bytes

TEST(StringToolsLead, CharacterLengthByLeadByte) {
  // The pairs sit at the edges of the ranges. Continuation bytes, 128 to 191, count as 2 like real
  // 2-byte leads, and only 254 and 255 give 0, the length that stops a walk. Bytes are held as int
  // so that a failure prints a number.
  const std::pair<int, std::size_t> cases[] = {
      {0, 1},   {127, 1}, {128, 2}, {191, 2}, {223, 2}, {224, 3}, {239, 3}, {240, 4},
      {247, 4}, {248, 5}, {251, 5}, {252, 6}, {253, 6}, {254, 0}, {255, 0},
  };
  for (auto [byte, length] : cases) {
    EXPECT_EQ(StringTools::charLength(static_cast<unsigned char>(byte)), length) << byte;
  }
}

TEST_F(StringToolsTest, SplitsIntoCharacters) {
  const std::string text = "a" + kZhong + "b" + kEmoji;
  EXPECT_EQ(StringTools::disposeUtf8String(text),
            (std::vector<std::string>{"a", kZhong, "b", kEmoji}));
  EXPECT_EQ(StringTools::disposeUtf8String(Value(text)).size(), 4u);
  EXPECT_EQ(StringTools::disposeUtf8String("").size(), 0u);
  // A stray continuation byte opens a 2-byte character; a cut-off one keeps its bytes.
  EXPECT_EQ(StringTools::disposeUtf8String("\x80"
                                           "ab"),
            (std::vector<std::string>{"\x80"
                                      "a",
                                      "b"}));
  // The lead byte announces three bytes and only two are left, so the last piece is shorter.
  EXPECT_EQ(StringTools::disposeUtf8String("a\xE4\xB8"),
            (std::vector<std::string>{"a", "\xE4\xB8"}));
  // Neither a stray nor a cut-off character is reported; that is kept for lead bytes of length 0.
  EXPECT_TRUE(lines.empty());
}

TEST_F(StringToolsTest, NonTextIsAProgrammingError) {
  // The cast selects the form that takes a C string.
  EXPECT_THROW(StringTools::disposeUtf8String(static_cast<const char*>(nullptr)), AssertionFailure);
  // A number is not turned into the text "12", and an empty Value is not taken for an empty text.
  EXPECT_THROW(StringTools::disposeUtf8String(Value(12)), AssertionFailure);
  EXPECT_THROW(StringTools::disposeUtf8String(Value()), AssertionFailure);
}

TEST_F(StringToolsTest, InvalidLeadByteStopsTheWalkWithAnError) {
  // The literal is split because "c" and "d" are hex digits and would otherwise be read as part of
  // the escape.
  const std::string text =
      "ab\xFE"
      "cd";
  EXPECT_EQ(StringTools::disposeUtf8String(text), (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, "error");
  EXPECT_EQ(lines[0].second, "invalid UTF-8 character sequence ");

  EXPECT_EQ(StringTools::len(text), 2u);
  EXPECT_EQ(StringTools::subUtf8String(text, 5), "ab");
  EXPECT_EQ(StringTools::subByteString(text + "xyz", 4), "ab");
  EXPECT_EQ(StringTools::obtainIndexChar(text, 4), "");
  // The two letters before the bad byte count 10 each.
  EXPECT_EQ(StringTools::getStringWidth(text, 20), 20);
  // The rest stays on the line, so a wrapping caller cannot stall on the bad byte.
  EXPECT_EQ(StringTools::cutStringForWidth("\xFF"
                                           "abc",
                                           20, 20),
            5u);
  // One line from the split at the top and one from each of the six calls since.
  EXPECT_EQ(lines.size(), 7u);

  // A text within the limit is returned whole, without a walk.
  EXPECT_EQ(StringTools::subByteString(text, 5), text);
  // The text is 5 bytes long, so a limit of 5 returns it, bad byte included, and the count stays
  // at 7.
  EXPECT_EQ(lines.size(), 7u);
}

TEST_F(StringToolsTest, CountsAndCutsByCharacter) {
  const std::string text = "a" + kZhong + "b";
  EXPECT_EQ(StringTools::len(text), 3u);
  EXPECT_EQ(StringTools::len(""), 0u);
  EXPECT_EQ(StringTools::subUtf8String(text, 2), "a" + kZhong);
  // A count past the end gives the whole text, while 0 and negative counts give an empty one.
  EXPECT_EQ(StringTools::subUtf8String(text, 9), text);
  EXPECT_EQ(StringTools::subUtf8String(text, 0), "");
  EXPECT_EQ(StringTools::subUtf8String(text, -1), "");
  EXPECT_EQ(StringTools::obtainIndexChar(text, 1), "a");
  // Indexes count characters from 1, not bytes: index 3 is "b", although it is the fifth byte.
  EXPECT_EQ(StringTools::obtainIndexChar(text, 2), kZhong);
  EXPECT_EQ(StringTools::obtainIndexChar(text, 3), "b");
  EXPECT_EQ(StringTools::obtainIndexChar(text, 4), "");
  EXPECT_EQ(StringTools::obtainIndexChar(text, 0), "");
}

TEST_F(StringToolsTest, CutsByBytesBetweenWholeCharacters) {
  const std::string two = kZhong + kWen;
  struct Case {
    std::string text;
    std::size_t limit;
    std::string cut;
  };
  // A character that does not fit whole is dropped. Of the six bytes of two Chinese characters, a
  // limit of 5 keeps the first three and a limit of 2 keeps nothing.
  const Case cases[] = {
      {"abcde", 3, "abc"},    {"abcde", 5, "abcde"},
      {"abcde", 0, ""},       {two, 5, kZhong},
      {two, 6, two},          {two, 2, ""},
      {"a" + kZhong, 3, "a"}, {"a" + kEmoji + "b", 5, "a" + kEmoji},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringTools::subByteString(c.text, c.limit), c.cut) << c.text << " " << c.limit;
  }
}

TEST(StringToolsWidth, CharacterAndTextWidths) {
  // The first argument is the byte length: three bytes or more take the full size, one or two take
  // half.
  EXPECT_EQ(StringTools::getCharWidth(3, 20), 20);
  EXPECT_EQ(StringTools::getCharWidth(4, 20), 20);
  EXPECT_EQ(StringTools::getCharWidth(2, 20), 10);
  // Half of an odd size keeps its fraction.
  EXPECT_EQ(StringTools::getCharWidth(1, 25), 12.5);

  struct Case {
    std::string text;
    double width;
  };
  // A character starting at the last byte is not counted.
  const Case cases[] = {
      {"", 0},          {"a", 0},           {"ab", 10},         {"abc", 20},
      {kZhong, 20},     {kZhong + "a", 20}, {"a" + kZhong, 30}, {kZhong + kWen, 40},
      {"\xC3\xA9", 10},  // a 2-byte character at the end is counted at half size
  };
  // For example, "abc" is 10 + 10, since "c" starts at the last byte, whereas the Chinese
  // character in the mixed text starts at byte 2 of 4 and counts fully: 10 + 20.
  for (const Case& c : cases) EXPECT_EQ(StringTools::getStringWidth(c.text, 20), c.width) << c.text;
}

TEST(StringToolsWidth, CutPositionForAWidth) {
  struct Case {
    std::string text;
    double width;
    std::size_t position;
  };
  // The position is the byte, counted from 1, at which the character reaching the width starts;
  // the third Chinese character starts at byte 7. Unlike in getStringWidth, a letter at the last
  // byte counts here: "ab" reaches 20 at "b".
  const Case cases[] = {
      {"a" + kZhong, 20, 2},  // the letter fits with 10, the Chinese reaches 30
      {"ab", 20, 2},          // reaching the width exactly cuts there
      {"a", 20, 2},           // stays below: byte length plus 1
      {"", 20, 1},           {kZhong + kZhong + kZhong, 50, 7},  // 20, 40, then 60 at the third
      {"abc", 100, 4},       {"abc", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringTools::cutStringForWidth(c.text, 20, c.width), c.position)
        << c.text << " width " << c.width;
  }
}

TEST_F(StringToolsTest, HexPairsToDecimals) {
  // Each pair of digits is one number: 0a is 10 and ff is 255.
  EXPECT_EQ(StringTools::hexToDecimal("0aff"), "10,255");
  EXPECT_EQ(StringTools::hexToDecimal(std::string("0AFf7F")), "10,255,127");
  EXPECT_EQ(StringTools::hexToDecimal(""), "");
  EXPECT_TRUE(lines.empty());

  // Failures return the same empty text as a valid empty input, so only the log tells them apart.
  // A missing text has its own message; an odd length and a wrong digit share one.
  EXPECT_EQ(StringTools::hexToDecimal(std::nullopt), "");
  EXPECT_EQ(StringTools::hexToDecimal("abc"), "");
  // The valid first pair is not returned either: one bad digit voids the whole input.
  EXPECT_EQ(StringTools::hexToDecimal("0azz"), "");
  const Lines expected = {{"debug", "请输入十六进制字符串 "},
                          {"debug", "请输入合法的十六进制字符串 "},
                          {"debug", "请输入合法的十六进制字符串 "}};
  EXPECT_EQ(lines, expected);
}

// Leaves out the fixture on purpose, as that would install a LogMgr.
TEST(StringToolsNoRoot, WorksWithoutALogger) {
  // Utilities may run before the root has a logger; the bad byte is still handled.
  EXPECT_EQ(StringTools::len("a\xFE"), 1u);
  EXPECT_EQ(StringTools::hexToDecimal(std::nullopt), "");
}

}  // namespace
}  // namespace core
