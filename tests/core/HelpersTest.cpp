/*
 * Checks the free helper functions for numbers, texts, tables, paths, Base64, JSON and dates,
 * largely through tables of inputs with their expected results. Tests that need services such as
 * the clock, the random source or the printed log use the HelpersTest fixture, whose test root
 * provides them; the others call the helpers directly. Several helpers report bad input by
 * printing to the "error" channel, and those tests count the printed lines as well as the returned
 * values.
 */
#include "utils/Helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Assert.h"
#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "support/TestRoot.h"
#include "utils/Base64.h"
#include "utils/Json.h"
#include "utils/Number.h"

using core::Value;

namespace {

TEST(ToMyNumber, ReadsDecimalAndHexOnly) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  // Surrounding blanks are ignored, yet a lone blank is no number while the empty text is 0. Hex
  // takes no sign, fraction or exponent. Too large a value gives nullopt, too small a one gives 0.
  // The long hex case is 2^57 + 17: doubles there lie 32 apart, so one rounding goes up to 2^57 +
  // 32, while rounding after each digit would lose the earlier 1 and end at 2^57.
  const Case cases[] = {
      {"", 0.0},
      {"12", 12.0},
      {"-3", -3.0},
      {"1.5", 1.5},
      {" 7\t", 7.0},
      {"+4", 4.0},
      {"5.", 5.0},
      {".5", 0.5},
      {"2e3", 2000.0},
      {"1E-2", 0.01},
      {"0x1F", 31.0},
      {"0Xff", 255.0},
      {"-0x10", std::nullopt},
      {"+0x10", std::nullopt},
      {" 0x10 ", 16.0},
      {"0x200000000000011", 144115188075855904.0},  // rounded once, not digit by digit
      {"123456789012345", 123456789012345.0},
      {"1e-400", 0.0},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"5%3", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1e", std::nullopt},
      {" ", std::nullopt},
      {"--1", std::nullopt},
      {"1 2", std::nullopt},
      {"1e999", std::nullopt},
      {".", std::nullopt},
      {"0x1.8", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(core::toMyNumber(c.text), c.number) << '"' << c.text << '"';
  // Nil reads as 0 like the empty text, whereas a boolean is no number at all.
  EXPECT_EQ(core::toMyNumber(Value()), 0.0);
  EXPECT_EQ(core::toMyNumber(Value(5)), 5.0);
  EXPECT_EQ(core::toMyNumber(Value("0x10")), 16.0);
  EXPECT_EQ(core::toMyNumber(Value(true)), std::nullopt);
}

struct HelpersTest : ::testing::Test {
  testing_support::TestRoot t;
};

TEST_F(HelpersTest, ToS3UInt32ReadsTheFirstTriple) {
  struct Case {
    const char* text;
    core::Triple triple;
  };
  // The reader looks for the first three runs of letters or digits joined by single percent signs,
  // wherever they start. In "1.5%2%3" the dot ends the first run, so the triple begins at 5; in
  // "x%%1%2%3" the doubled sign breaks the match and the search goes on to 1. Fewer than three
  // runs give all zeros, not a partial triple.
  const Case cases[] = {
      {"3%1001%50", {3, 1001, 50}},
      {"3%1001", {0, 0, 0}},
      {"1%2%3%4", {1, 2, 3}},
      {"reward: 3%1001%50;", {3, 1001, 50}},
      {"3%-1%5", {0, 0, 0}},  // a minus sign is no letter or digit
      {"-5%3%7", {5, 3, 7}},
      {"1.5%2%3", {5, 2, 3}},
      {"5 % 3 % 7", {0, 0, 0}},
      {"x%%1%2%3", {1, 2, 3}},
      {"0x10%2%3", {16, 2, 3}},
      {"4294967295%0%1", {4294967295u, 0, 1}},
      {"", {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(core::toS3UInt32(c.text), c.triple) << c.text;
  // Finding no triple is not an error, so nothing may be printed for the whole table.
  EXPECT_TRUE(t.printedOn("error").empty());
}

TEST_F(HelpersTest, ToS3UInt32ReadsBadMembersAsZeroAndSaysSo) {
  // Here the triple is found but one member is unusable: "ab" is no number and 99999999999 does
  // not fit 32 bits. Only that member becomes 0, with one error line each.
  EXPECT_EQ(core::toS3UInt32("ab%3%4"), (core::Triple{0, 3, 4}));
  EXPECT_EQ(core::toS3UInt32("1%99999999999%2"), (core::Triple{1, 0, 2}));
  EXPECT_EQ(t.printedOn("error").size(), 2u);
}

TEST(CopyToSource, TakesOnlyKeysTheTargetHolds) {
  // A key holding nil counts as not held, which is why "off" stays nil although the source has 2
  // for it.
  Value target = Value::object({{"music", true}, {"sound", false}, {"off", Value()}});
  core::copyToSource(target, Value::object({{"music", false}, {"extra", 1}, {"off", 2}}));
  EXPECT_EQ(target, Value::object({{"music", false}, {"sound", false}, {"off", Value()}}));
  Value before = target;
  // A nil source and a source with none of the target's keys both leave the target as it was.
  core::copyToSource(target, Value());
  core::copyToSource(target, Value::array({1}));
  EXPECT_EQ(target, before);

  Value list = Value::array({1, 2});
  // For arrays the positions act as keys: the target has two, so the third source element is
  // dropped.
  core::copyToSource(list, Value::array({9, 8, 7}));
  EXPECT_EQ(list, Value::array({9, 8}));
}

TEST(TableHelpers, EmptyFindAndIndexOfKey) {
  EXPECT_TRUE(core::tableEmpty(Value::object()));
  EXPECT_TRUE(core::tableEmpty(Value()));
  // An array of nothing but nil counts as empty, but 0 is a real entry.
  EXPECT_TRUE(core::tableEmpty(Value::array({Value()})));
  EXPECT_FALSE(core::tableEmpty(Value::array({0})));
  EXPECT_TRUE(core::tableFind(Value::object({{"a", "x"}}), Value("x")));
  // The search goes over values, not keys, and 2 matches 2.0 below.
  EXPECT_FALSE(core::tableFind(Value::object({{"a", "x"}}), Value("a")));
  EXPECT_TRUE(core::tableFind(Value::array({1, 2}), Value(2.0)));

  core::Array rows = {Value::object({{"id", 5}}), Value::object({{"id", 6}}),
                      Value::object({{"id", 5}})};
  // Positions count from 1 and -1 means not found. Starting at 2 skips the first row with id 5 and
  // finds the one at 3; starting at 4 is past the end.
  EXPECT_EQ(core::indexOfKey(rows, "id", Value(5)), 1);
  EXPECT_EQ(core::indexOfKey(rows, "id", Value(5), 2), 3);
  EXPECT_EQ(core::indexOfKey(rows, "id", Value(7), 1, true), -1);
  EXPECT_EQ(core::indexOfKey(rows, "id", Value(5), 4), -1);
}

TEST(ListHelpers, FindRemoveAdd) {
  std::vector<int> list = {4, 5, 6};
  // Positions count from 1 here too, but a miss is 0, so the result must be tested before it
  // serves as an index.
  EXPECT_EQ(core::findKeyInList(list, 5), 2u);
  EXPECT_EQ(core::findKeyInList(list, 9), 0u);
  EXPECT_EQ(core::removeInList(list, 5), 5);
  EXPECT_EQ(core::removeInList(list, 5), std::nullopt);
  // A value already present is refused and the list stays unchanged; a new one goes to the end.
  EXPECT_TRUE(core::addInList(list, 7));
  EXPECT_FALSE(core::addInList(list, 4));
  EXPECT_EQ(list, (std::vector<int>{4, 6, 7}));
}

TEST(RichTextHelpers, FontTagsAndTagRemoval) {
  EXPECT_EQ(core::fontNameString("title_red"), "[font=title_red]");
  EXPECT_EQ(core::filterDesc("[font=a]Hello [br]world"), "Hello world");
  // A bracket that never closes is plain text and stays, together with what follows it.
  EXPECT_EQ(core::filterDesc("a[x]b[y]c[unclosed"), "abc[unclosed");
  EXPECT_EQ(core::filterDesc("no tags ]"), "no tags ]");
}

TEST(SplitName, FirstBalancedGroup) {
  using R = std::pair<std::string, std::optional<std::string>>;
  // What follows the group is dropped: the "x" appears in neither half.
  EXPECT_EQ(core::splitName("Bob(3)x"), (R{"Bob", "3"}));
  EXPECT_EQ(core::splitName("Bob"), (R{"Bob", std::nullopt}));
  EXPECT_EQ(core::splitName("a(b(c)d)e"), (R{"a", "b(c)d"}));
  // The first bracket never closes, so the group starts at the next one and the unmatched bracket
  // stays in the name.
  EXPECT_EQ(core::splitName("a(b(c)"), (R{"a(b", "c"}));
  EXPECT_EQ(core::splitName("a)(b"), (R{"a)(b", std::nullopt}));
  // Empty brackets give an empty text, which differs from nullopt, the answer when there is no
  // group.
  EXPECT_EQ(core::splitName("英雄()"), (R{"英雄", ""}));
}

TEST_F(HelpersTest, PathHelpers) {
  t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{}, "/data/w");
  EXPECT_EQ(core::findLastFolder("a/b/c.png"), "a/b/");
  EXPECT_EQ(core::findLastFolder("c.png"), "");
  EXPECT_EQ(core::getResFilename("image/a.png"), "/data/w/res/image/a.png");
  EXPECT_EQ(core::getResFilename(std::nullopt), std::nullopt);
  // A missing name is silent, so the two errors counted at the end come from the climbing path and
  // the absolute one.
  EXPECT_TRUE(t.printedOn("error").empty());
  EXPECT_EQ(core::getResFilename("../../etc/passwd"), std::nullopt);
  EXPECT_EQ(core::getResFilename("/etc/passwd"), std::nullopt);
  EXPECT_EQ(t.printedOn("error").size(), 2u);
}

TEST(Base64, EncodesWithPaddingAndDecodesLeniently) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(core::base64Encode(plain), coded);
    EXPECT_EQ(core::base64Decode(coded), plain);
  }
  // Bytes above 0x7f must be handled as unsigned: ff fe splits into the six-bit values 63, 63 and
  // 56, written as "//4" plus one pad.
  EXPECT_EQ(core::base64Encode("\xff\xfe"), "//4=");
  // Decoding skips line breaks, blanks and foreign characters, and does without the final padding.
  EXPECT_EQ(core::base64Decode("Zm9v\r\nYm Fy"), "foobar");
  EXPECT_EQ(core::base64Decode("Zm8"), "fo");
  EXPECT_EQ(core::base64Decode("Z!m9v"), "foo");
  std::string all;
  // Covers each byte value, zero included; 256 bytes leave one over after groups of three, so the
  // padded tail is tested too.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(core::base64Decode(core::base64Encode(all)), all);
}

TEST_F(HelpersTest, Table2JsonShapes) {
  struct Case {
    Value value;
    const char* json;
  };
  // A table without entries is written as {} whether it was an object or an array. Nil and opaque
  // members are left out, but an opaque element still counts as an entry, hence [] and not {}.
  // JSON has no NaN or infinity, so both become null.
  const Case cases[] = {
      {Value::object(), "{}"},
      {Value::array(), "{}"},
      {Value::array({1, 2}), "[1,2]"},
      {Value::object({{"a", 1.5}, {"b", true}, {"c", Value::array({"x"})}}),
       R"({"a":1.5,"b":true,"c":["x"]})"},
      {Value::object({{"gone", Value()}, {"obj", Value::opaque(3)}, {"k", 0}}), R"({"k":0})"},
      {Value::array({Value(), 1}), "[1]"},
      {Value::array({Value(), Value()}), "{}"},  // nil elements are no entries
      {Value::array({Value::opaque(1)}), "[]"},
      {Value::array({std::nan(""), HUGE_VAL}), "[null,null]"},
  };
  for (const Case& c : cases) {
    const std::string json = core::table2json(c.value);
    EXPECT_EQ(json, c.json);
    EXPECT_TRUE(nlohmann::json::accept(json)) << json;
  }
  // Only tables are accepted at the top level; a bare text or nil is a caller's mistake and
  // throws.
  EXPECT_THROW(core::table2json(Value("text")), core::AssertionFailure);
  EXPECT_THROW(core::table2json(Value()), core::AssertionFailure);
}

TEST_F(HelpersTest, Table2JsonEscapesTextsAndKeys) {
  const std::string nasty = "back\\slash \"quoted\"\nline\ttab\x01\x1f 中文";
  Value v = Value::object({{"name", nasty}, {"key\"with\nbreak", 1}});
  const std::string json = core::table2json(v);
  EXPECT_NE(json.find(R"(back\\slash \"quoted\"\nline\ttab\u0001\u001f 中文)"), std::string::npos);
  auto parsed = nlohmann::json::parse(json);  // throws on invalid JSON
  EXPECT_EQ(parsed["name"], nasty);
  EXPECT_EQ(parsed["key\"with\nbreak"], 1);
}

TEST_F(HelpersTest, Table2JsonCapsTheNesting) {
  Value v = Value::array({1});
  // Wraps the array ten levels deeper than the cap. The part below the cap is replaced by null, so
  // the output remains valid JSON, and the cut is reported once.
  for (int i = 0; i < core::kMaxJsonDepth + 10; ++i) {
    core::Array wrap;
    wrap.push_back(std::move(v));
    v = Value(std::move(wrap));
  }
  const std::string json = core::table2json(v);
  EXPECT_TRUE(nlohmann::json::accept(json));
  EXPECT_NE(json.find("null"), std::string::npos);
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

TEST(TextHelpers, EntitiesAndPositions) {
  EXPECT_EQ(core::htmlspecialcharsDecode("&lt;b&gt; &amp; &quot;x&quot; &#039;y&#039;"),
            "<b> & \"x\" 'y'");
  // Decoding is a single pass: the "&lt;" that results from "&amp;" is not decoded again.
  EXPECT_EQ(core::htmlspecialcharsDecode("&amp;lt;"), "&lt;");
  EXPECT_EQ(core::htmlspecialcharsDecode("&nbsp;&"), "&nbsp;&");
  // Positions count from 1 and 0 means not found, also for an empty search text.
  EXPECT_EQ(core::indexOf("a.b.c", "."), 2u);
  EXPECT_EQ(core::lastIndexOf("a.b.c", "."), 4u);
  EXPECT_EQ(core::indexOf("abc", "x"), 0u);
  EXPECT_EQ(core::lastIndexOf("abc", ""), 0u);
  EXPECT_EQ(core::indexOf("a..b", ".."), 2u);
}

TEST(TextHelpers, OlderTextHelpers) {
  // The limit counts characters, not bytes: "中文a" is three characters but seven bytes in UTF-8.
  EXPECT_EQ(core::subChineseText("中文abc", 3), "中文a");
  EXPECT_EQ(core::subChineseText("ab", 5), "ab");
  EXPECT_EQ(core::replaceExtension("a/b.png", "jpg"), "a/b.jpg");
  // The dot belongs to a folder, so the file has no extension and the new one is appended.
  EXPECT_EQ(core::replaceExtension("a.b/c", "txt"), "a.b/c.txt");
  // Only the empty piece at the end is dropped; one in the middle keeps its place.
  EXPECT_EQ(core::splitDropLastEmpty("a,b,", ","), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(core::splitDropLastEmpty("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(core::splitDropLastEmpty("a--b", "--"), (std::vector<std::string>{"a", "b"}));
  try {
    core::splitDropLastEmpty("a", "");
    FAIL();
  } catch (const core::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "bad delimiter");
  }
  // A blank becomes "+", so a real plus must become %2B to stay distinct. Non-ASCII bytes are not
  // encoded.
  EXPECT_EQ(core::formEncode("a b&c=d+e%f\n中"), "a+b%26c%3Dd%2Be%25f%0A中");
}

TEST_F(HelpersTest, OlderRecordHelpers) {
  Value record = Value::object({{"a", 1}, {"off", false}});
  // A stored false is a value and is kept; only missing keys take the default.
  core::fillDefaults(record, Value::object({{"a", 9}, {"off", true}, {"b", "x"}}));
  EXPECT_EQ(record, Value::object({{"a", 1}, {"off", false}, {"b", "x"}}));
  Value none;
  EXPECT_EQ(core::fillDefaults(none, Value::object({{"k", 2}})), Value::object({{"k", 2}}));

  const Value entry = Value::object({{"id", 7}, {"name", "n"}});
  EXPECT_EQ(core::copyWithField(entry, "name", "m"), Value::object({{"id", 7}, {"name", "m"}}));
  EXPECT_EQ(entry.get("name"), Value("n"));  // the entry itself is untouched

  EXPECT_EQ(core::mergedCopy(Value::object({{"a", 1}, {"b", 2}}),
                             Value::object({{"b", 3}, {"c", 4}})),
            Value::object({{"a", 1}, {"b", 3}, {"c", 4}}));

  const Value conf = Value::object({{"ui", Value::object({{"size", 20}})}});
  const Value base = Value::object({{"ui", Value::object({{"size", 10}, {"font", "f"}})}});
  // conf wins where it has the path and base fills the gaps. A path that goes on below a number,
  // as in ui.size.deeper, ends in nil.
  EXPECT_EQ(core::lookupPath(conf, "ui.size", base), Value(20));
  EXPECT_EQ(core::lookupPath(conf, "ui.font", base), Value("f"));
  EXPECT_TRUE(core::lookupPath(conf, "ui.size.deeper", base).isNil());
  EXPECT_TRUE(core::lookupPath(conf, "nothing").isNil());

  // The key is the time in seconds followed directly by a random number: 1704189600 and 0.25 give
  // "17041896000.25". Within one second only the random part tells keys apart.
  t.root.install<core::RandomSource>(
      std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.25, 0.5}));
  t.clock->setMsec(1704189600000LL);
  EXPECT_EQ(core::uniqueKey(), "17041896000.25");
  EXPECT_EQ(core::uniqueKey(), "17041896000.5");
}

TEST_F(HelpersTest, DateHelpersUseTheDeviceCalendar) {
  EXPECT_EQ(core::timestampFromText("2024-01-01 09:05:07"), 1704099907);
  EXPECT_EQ(core::timestampFromText("2024-1-1 9:5:7"), 1704099907);
  t.clock->setUtcOffsetMinutes(480);
  // The text is local time, so a device eight hours east of UTC reaches the same wall time 28800
  // seconds earlier.
  EXPECT_EQ(core::timestampFromText("2024-01-01 09:05:07"), 1704099907 - 8 * 3600);
  // The whole text must match and the date must exist: 30 February, hour 24, month 13, a missing
  // time and stray characters at either end are refused.
  for (const char* bad : {"2024-02-30 00:00:00", "2024-01-01", "2024-01-01 24:00:00",
                          "2024-01-01 00:00:00 ", "x2024-01-01 00:00:00", "2023-13-01 00:00:00"}) {
    EXPECT_EQ(core::timestampFromText(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(core::timestampFromText("2024-02-29 00:00:00").has_value(), true);

  t.clock->setUtcOffsetMinutes(0);
  t.clock->setMsec(1704189600000LL);                        // 2024-01-02 10:00:00
  EXPECT_EQ(core::chatTimeText(1704184200), "08:30");       // today
  // This is only ten hours and one minute before now; the calendar day decides, not the time
  // elapsed.
  EXPECT_EQ(core::chatTimeText(1704153540), "昨天 23:59");  // 2024-01-01 23:59
  EXPECT_EQ(core::chatTimeText(1704024000), "2023-12-31 12:00");
}

}  // namespace
