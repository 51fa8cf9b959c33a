/*
 * Follows log lines from the log manager to their possible destinations: the printed output, a
 * per-channel cache, the error report and the debug overlay. The fixture replaces the last two
 * with recorders, so each test can tell which destinations a line reached. Channel state and the
 * "debug" config flag decide the routing, and both can change between two calls. The last test
 * drives the progress hook with a hand-ticked scheduler and needs no fixture.
 */
#include "core/LogMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/TestRoot.h"

using core::Value;

namespace {

struct LogMgrTest : ::testing::Test {
  testing_support::TestRoot t;
  core::LogMgr& log = core::logMgr();
  std::vector<std::string> reports;
  std::vector<core::Command::Args> overlay;

  void SetUp() override {
    // Both callbacks write into fixture members through this, so they are valid only as long as
    // the fixture.
    log.setErrorReport([this](const std::string& line) { reports.push_back(line); });
    core::command().bind("logviewer", [this](const core::Command::Args& a) {
      overlay.push_back(a);
      return Value();
    });
  }
  void setDebug(bool on) { core::config().data["debug"] = on; }
};

TEST_F(LogMgrTest, DefaultChannelsPrintOnlyErrorAndCrash) {
  log.debug("quiet");
  log.info("quiet");
  log.error("loud", 1);
  log.log("crash", "boom");
  ASSERT_EQ(t.printed.size(), 2u);
  EXPECT_EQ(t.printed[0].channel, "error");
  // Each argument is followed by a blank, the last one too.
  EXPECT_EQ(t.printed[0].text, "loud 1 ");
  EXPECT_EQ(t.printed[1].channel, "crash");
  // A channel that does not cache returns no value, which is different from an empty cache.
  EXPECT_FALSE(log.get_cache_log("debug"));
}

TEST_F(LogMgrTest, AllOpensEveryChannel) {
  log.open("all");
  log.log("building", "x");
  EXPECT_EQ(t.printedOn("building").size(), 1u);
}

TEST_F(LogMgrTest, OnlyTheFirstTenErrorLinesAreReported) {
  // Even numbers go to error and odd ones to crash, so the limit of ten is shared by both
  // channels.
  for (int i = 0; i < 11; ++i) log.log(i % 2 ? "crash" : "error", "e", i);
  EXPECT_EQ(reports.size(), 10u);
  EXPECT_EQ(reports.front(), "e 0 ");
  EXPECT_EQ(t.printed.size(), 11u);  // the eleventh still prints
  EXPECT_EQ(log.reportedErrors(), 10);
}

TEST_F(LogMgrTest, ActionLinesPrintOnlyWithTheDebugFlag) {
  log.log("action", "[action] UI: x");
  EXPECT_TRUE(t.printedOn("action").empty());
  setDebug(true);
  log.log("action", "[action] UI: x");
  EXPECT_EQ(t.printedOn("action").size(), 1u);
}

TEST_F(LogMgrTest, FightCachesFromTheStartAndOtherChannelsOnClear) {
  log.log("fight", "round", 1);
  EXPECT_EQ(log.get_cache_log("fight"), "round 1 \n");
  // Clearing empties the cache but leaves caching on. For a channel that did not cache before, the
  // same call is what starts it, so "before" is lost and "a" is kept.
  log.clear_cache_log("fight");
  EXPECT_EQ(log.get_cache_log("fight"), "");
  log.log("copy", "before");
  EXPECT_FALSE(log.get_cache_log("copy"));
  log.clear_cache_log("copy");
  log.log("copy", "a");
  log.log("copy", "b", 2.5);
  EXPECT_EQ(log.get_cache_log("copy"), "a \nb 2.5 \n");
  EXPECT_TRUE(t.printedOn("copy").empty());
}

// A cache nobody clears keeps its newest whole lines, a few megabytes at most, behind one
// line that says how much of it went; a cleared cache starts afresh.
TEST_F(LogMgrTest, ACacheNobodyClearsKeepsItsNewestLinesUnderItsCap) {
  const std::string filler(1000, 'x');
  std::size_t written = 0;
  // Each line is a little over 1000 bytes, so about 20 MB are written in total.
  for (int i = 0; i < 20'000; ++i) {
    log.log("fight", "line", i, filler);
    written += ("line " + std::to_string(i) + " " + filler + " \n").size();
  }
  const std::string kept = log.get_cache_log("fight").value_or("");
  // Written past the cap several times over: the cache was cut again and again.
  ASSERT_GT(written, 3 * core::LogMgr::kMaxCacheBytes);
  EXPECT_LE(kept.size(), core::LogMgr::kMaxCacheBytes);
  EXPECT_GE(kept.size(), std::size_t{1} << 20);
  EXPECT_EQ(kept.rfind("line 19999 ", std::string::npos), kept.size() - filler.size() - 13);

  // The first line is the cut's note, with every line and byte dropped by all the cuts.
  const std::size_t noteEnd = kept.find('\n');
  ASSERT_NE(noteEnd, std::string::npos);
  const std::string lines = kept.substr(noteEnd + 1);
  EXPECT_EQ(lines.rfind("line ", 0), 0u);  // then a whole line
  const auto keptLines = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
  // lines excludes the note itself, so the differences are exactly what was dropped.
  EXPECT_EQ(kept.substr(0, noteEnd), core::LogMgr::cutNote(20'000 - keptLines, written - lines.size()));
  EXPECT_EQ(kept.substr(0, noteEnd).rfind("[log cut: the ", 0), 0u);
  // The note's figure is the cap the cache keeps to.
  const std::string note = kept.substr(0, noteEnd);
  const std::size_t under = note.rfind(" under ");
  ASSERT_NE(under, std::string::npos) << note;
  // " under " is 7 characters long, so under + 7 is where the number starts. stoul stops at the
  // blank after it, and the shift by 20 turns MiB into bytes.
  EXPECT_EQ(note.substr(note.find(' ', under + 7)), " MiB]");
  EXPECT_EQ(std::stoul(note.substr(under + 7)) << 20, core::LogMgr::kMaxCacheBytes) << note;

  log.clear_cache_log("fight");
  log.log("fight", "after");
  EXPECT_EQ(log.get_cache_log("fight"), "after \n");
}

TEST_F(LogMgrTest, OverlayGetsErrorsAndOpenTimeLinesInDebugOnly) {
  log.error("not shown");
  EXPECT_TRUE(overlay.empty());
  setDebug(true);
  // Closing the channel does not keep errors from the overlay, whereas a time line needs its
  // channel open.
  log.close("error");
  log.error("shown", 3);
  log.log("time", "closed");
  log.open("time");
  log.log("time", "open");
  ASSERT_EQ(overlay.size(), 2u);
  // The overlay receives the original arguments, not the joined text.
  EXPECT_EQ(overlay[0], (core::Command::Args{"shown", 3}));
  EXPECT_EQ(overlay[1], (core::Command::Args{"open"}));
}

TEST_F(LogMgrTest, AFailingOverlayNeverReachesTheCaller) {
  setDebug(true);
  // Replaces the recorder bound in SetUp; the exception must stay inside the log call, which still
  // returns true.
  core::command().rebind("logviewer", [](const core::Command::Args&) -> Value { throw std::runtime_error("x"); });
  EXPECT_TRUE(log.error("still fine"));
}

TEST_F(LogMgrTest, AFailingErrorReportNeverReachesTheCaller) {
  log.setErrorReport([](const std::string&) { throw std::runtime_error("offline"); });
  EXPECT_TRUE(log.error("still fine"));
  EXPECT_EQ(t.printedOn("error").size(), 1u);
  // A report that failed still uses up one of the ten.
  EXPECT_EQ(log.reportedErrors(), 1);
}

// Fires each entry once per whole second of ticks.
struct SecondScheduler final : core::Scheduler {
  struct Entry {
    Fn fn;
    double interval, acc = 0;
  };
  std::vector<Entry> entries;
  Id schedule(Fn fn, double interval, bool) override {
    entries.push_back({std::move(fn), interval});
    // Ids are positions counted from 1, which leaves 0 free to mean "nothing scheduled".
    return entries.size();
  }
  void unschedule(Id) override {}
  bool isScheduled(Id id) const override { return id != 0 && id <= entries.size(); }
  void setPaused(Id, bool) override {}
  void tick(double dt) {
    for (Entry& e : entries) {
      e.acc += dt;
      // The small tolerance keeps a rounding error in acc from delaying a call by a tick. The loop
      // fires several times if dt spans several intervals, and the remainder is carried over.
      while (e.acc + 1e-9 >= e.interval) {
        e.acc -= e.interval;
        e.fn(e.interval);
      }
    }
  }
};

TEST(LogMgrProgressHook, CallsTheOfferedHookOnceASecond) {
  SecondScheduler sched;
  EXPECT_EQ(core::LogMgr::hookProgress(sched, {}), 0u);  // not offered: nothing scheduled
  EXPECT_TRUE(sched.entries.empty());
  int calls = 0;
  EXPECT_NE(core::LogMgr::hookProgress(sched, [&] { ++calls; }), 0u);
  ASSERT_EQ(sched.entries.size(), 1u);
  EXPECT_EQ(sched.entries[0].interval, 1.0);
  // Ten ticks of 0.25 make 2.5 seconds: two calls, with half a second left over.
  for (int i = 0; i < 10; ++i) sched.tick(0.25);
  EXPECT_EQ(calls, 2);
}

}  // namespace
