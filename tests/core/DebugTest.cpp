/*
 * Checks timing laps by name, dumping values as text and appending lines to log.txt. Laps are
 * measured on the test root's clock, which the tests move by hand, so the times can be compared
 * exactly. The dump tests call a static function and need no root, while the log tests add a
 * temporary writable folder and the file service to the timing fixture.
 */
#include "core/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "core/FileUtils.h"
#include "support/TestRoot.h"

using core::Value;
namespace fs = std::filesystem;

namespace {

struct DebugTest : ::testing::Test {
  testing_support::TestRoot t;
  core::Debug& dbg = t.root.emplace<core::Debug>();
};

TEST_F(DebugTest, ShowTimeStartsThenReportsLapsAndLogsSlowOnes) {
  t.log->open("time");
  EXPECT_FALSE(dbg.showTime("load"));  // not running: starts it
  t.clock->advance(0.02);
  EXPECT_EQ(dbg.showTime("load"), 0.02);
  EXPECT_TRUE(t.printedOn("time").empty());
  t.clock->advance(0.05);
  EXPECT_EQ(dbg.showTime("load"), 0.05);  // measured from the previous lap
  ASSERT_EQ(t.printedOn("time").size(), 1u);
  EXPECT_EQ(t.printedOn("time")[0], "load 0.05 ");
  t.clock->advance(0.0347);
  EXPECT_EQ(dbg.showTime("load"), 0.034);  // cut down to whole milliseconds
}

TEST_F(DebugTest, ResetAndClearTime) {
  t.clock->setProcessSeconds(10.3);
  dbg.resetTime("a");
  t.clock->setProcessSeconds(10.5);
  dbg.resetTime("a");  // restarts
  t.clock->setProcessSeconds(10.7);
  // The second reset at 10.5 is the start that counts. In plain doubles 10.7 - 10.5 falls just
  // below 0.2, and cutting that difference to whole milliseconds would give 0.199.
  EXPECT_EQ(dbg.showTime("a"), 0.2);
  dbg.clearTime();
  EXPECT_TRUE(dbg.timeMap.empty());
  EXPECT_FALSE(dbg.showTime("a"));
  // A lap under the threshold is still returned, but not logged.
  dbg.timeThreshold = 0.5;
  t.log->open("time");
  t.clock->advance(0.4);
  EXPECT_EQ(dbg.showTime("a"), 0.4);
  EXPECT_TRUE(t.printedOn("time").empty());
}

TEST(DebugDump, RendersValuesAndRecords) {
  struct Case {
    Value value;
    const char* text;
  };
  // Arrays are numbered from 1. A nil element is left out without closing the gap, so the fourth
  // element keeps [4]. Empty objects and arrays look the same.
  const Case cases[] = {
      {Value(3), "3"},
      {Value(1.5), "1.5"},
      {Value(true), "true"},
      {Value(), "nil"},
      {Value("say \"hi\"\n"), "\"say \\\"hi\\\"\n\""},  // only quotes are escaped
      {Value::object(), "{\n}"},
      {Value::array(), "{\n}"},
      {Value::object({{"level", 3}}), "{\n\t[\"level\"] = 3,\n}"},
      {Value::array({1, "x", Value(), false}), "{\n\t[1] = 1,\n\t[2] = \"x\",\n\t[4] = false,\n}"},
      {Value::object({{"a", Value::object({{"b", Value::array({7})}})}, {"z", "q"}}),
       "{\n\t[\"a\"] = {\n\t\t[\"b\"] = {\n\t\t\t[1] = 7,\n\t\t},\n\t},\n\t[\"z\"] = \"q\",\n}"},
  };
  for (const Case& c : cases) EXPECT_EQ(core::Debug::dump(c.value), c.text);
}

TEST(DebugDump, DeepRecordsStopAtTheDepthCap) {
  Value v = Value::array({1});
  // This makes 501 nested arrays, far past the cap.
  for (int i = 0; i < 500; ++i) {
    core::Array wrap;
    wrap.push_back(std::move(v));
    v = Value(std::move(wrap));
  }
  const std::string text = core::Debug::dump(v);
  // Records at depths 0..63 open a brace; the one at depth 64 is cut.
  EXPECT_EQ(std::count(text.begin(), text.end(), '{'), core::Debug::kMaxDumpDepth);
  EXPECT_NE(text.find("[1] = ...,"), std::string::npos);
  EXPECT_EQ(text.back(), '}');
}

struct DebugLogTest : DebugTest {
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("gc_debuglog_" + std::to_string(::getpid()));
  core::FileUtils* files = nullptr;
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    files = &t.root.emplace<core::FileUtils>(std::vector<fs::path>{}, dir);
    t.clock->setMsec(1704099907000LL);  // 2024-01-01 09:05:07 UTC
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw on a file system error, so a failed cleanup cannot
    // fail the test.
    fs::remove_all(dir, ec);
  }
};

TEST_F(DebugLogTest, AppendsLocalTimeAndTextLines) {
  dbg.Log("hello");
  t.clock->setUtcOffsetMinutes(60);
  dbg.Log(Value(42));
  // The time parts are not padded, and the second line is an hour later only because the zone
  // moved by 60 minutes.
  EXPECT_EQ(files->readWritable("log.txt"), "9:5:7   hello\r\n10:5:7   42\r\n");
}

TEST_F(DebugLogTest, WritesNothingWhenTheFileCannotBeOpened) {
  ASSERT_TRUE(files->writeWritable("blocker", "x"));
  // No log.txt can be created beneath a plain file, so opening it fails; the empty path below is
  // the other case Log() must survive.
  files->setWritablePath(dir / "blocker");  // a file, not a folder
  EXPECT_NO_THROW(dbg.Log("lost"));
  files->setWritablePath({});
  EXPECT_NO_THROW(dbg.Log("lost"));
}

}  // namespace
