#include "core/TimerMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/ServerClock.h"
#include "platform/engine/FrameScheduler.h"
#include "support/TestRoot.h"

using core::TimerMgr;

namespace {

struct TimerMgrTest : ::testing::Test {
  engine::FrameScheduler sched;  // outlives the root, whose TimerMgr holds it
  testing_support::TestRoot t;
  TimerMgr& timers = t.root.emplace<TimerMgr>(sched);

  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      t.clock->advance(dt);
      sched.tick(dt);
    }
  }
};

TEST_F(TimerMgrTest, KillTimerReturnsZeroAndIgnoresZero) {
  int calls = 0;
  auto id = timers.startTimer([&](double) { ++calls; }, 0.5);
  id = timers.killTimer(id);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(timers.killTimer(0), 0u);
  frames(60);
  EXPECT_EQ(calls, 0);
}

TEST_F(TimerMgrTest, IntervalTimerGetsTheElapsedSeconds) {
  std::vector<double> got;
  timers.startTimer([&](double e) { got.push_back(e); }, 0.5);
  frames(4, 0.25);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_DOUBLE_EQ(got[0], 0.5);
}

TEST_F(TimerMgrTest, CallLaterRunsOnceAndCanBeCancelled) {
  int a = 0, b = 0;
  timers.callLater([&] { ++a; }, 1.0);
  auto id = timers.callLater([&] { ++b; }, 1.0);
  frames(30, 0.02);
  timers.killTimer(id);
  frames(200, 0.02);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  timers.killTimer(id);  // killing a finished timer is harmless
}

TEST_F(TimerMgrTest, RunNextFramePassesItsArgumentsInOrder) {
  std::vector<std::string> got;
  timers.runNextFrame([&](const std::string& x, int y) { got.push_back(x + std::to_string(y)); }, std::string("a"), 7);
  EXPECT_TRUE(got.empty());
  frames(3);
  EXPECT_EQ(got, (std::vector<std::string>{"a7"}));
}

TEST_F(TimerMgrTest, CallPerFrameStartsOneTimerPerKey) {
  int calls = 0;
  int key = 0;
  timers.callPerFrame(&key, [&](double) { ++calls; });
  timers.callPerFrame(&key, [&](double) { calls += 100; });
  frames(3);
  EXPECT_EQ(calls, 3);
  timers.killPerFrame(&key);
  timers.killPerFrame(&calls);  // no timer: nothing happens
  frames(3);
  EXPECT_EQ(calls, 3);
}

TEST_F(TimerMgrTest, TimeFunsRunEachSecondAndReplaceByKey) {
  int a = 0;
  int key = 0;
  timers.addTimeFun(&key, [&](double) { a += 1; });
  timers.addTimeFun(&key, [&](double) { a += 10; });
  frames(120);
  EXPECT_EQ(a, 20);
  timers.removeTimeFun(&key);
  frames(120);
  EXPECT_EQ(a, 20);
}

TEST_F(TimerMgrTest, AFailingTimerIsLoggedAndOthersGoOn) {
  int calls = 0;
  timers.startTimer([](double) { throw std::runtime_error("bad timer"); }, 0);
  timers.startTimer([&](double) { ++calls; }, 0);
  frames(1);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(t.printedOn("error").size(), 1u);
}

struct ClockEventsTest : TimerMgrTest {
  core::OffsetServerClock& server =
      t.root.install<core::ServerClock>(std::make_unique<core::OffsetServerClock>(*t.clock));
  std::vector<std::string> events;

  void SetUp() override {
    for (auto name : {core::EventType::MINUTE_EVENT, core::EventType::HOUR_EVENT, core::EventType::DAY_EVENT}) {
      core::eventMgr().addListener(name, core::EventMgr::handler([this](const core::Value& d, const core::EventName& n) {
        events.push_back(n.text() + (d.isNil() ? "" : "=" + d.toText()));
      }));
    }
  }
  // Sets the server clock to a wall time of 2026-12-20 in the device zone (UTC here).
  void serverAt(int hour, int minute) {
    std::int64_t base = 1797724800;  // 2026-12-20 00:00:00 UTC
    server.setServerTime(base + hour * 3600 + minute * 60, 0, 0, 0);
  }
};

TEST_F(ClockEventsTest, NothingUntilALoginSetTheClock) {
  timers.checkClock();
  EXPECT_TRUE(events.empty());
}

TEST_F(ClockEventsTest, SixOClockBringsTheDayEventOnce) {
  serverAt(5, 59);
  timers.checkClock();
  EXPECT_EQ(events, (std::vector<std::string>{"MINUTE_EVENT", "HOUR_EVENT=5"}));
  events.clear();
  timers.checkClock();  // same minute
  EXPECT_TRUE(events.empty());

  serverAt(6, 0);
  timers.checkClock();
  EXPECT_EQ(events, (std::vector<std::string>{"MINUTE_EVENT", "HOUR_EVENT=6", "DAY_EVENT"}));
  events.clear();
  frames(2, 30.0);  // two 30 s checks: the same minute, then the next one
  EXPECT_EQ(events, (std::vector<std::string>{"MINUTE_EVENT"}));
}

// No check fell in the 06:00 hour (a stall from 05:50 to 07:10, or a whole day away): the
// day event still comes, once, late; going back never turns a day.
TEST_F(ClockEventsTest, ADayTurnedWithoutASixOClockCheckBringsTheDayEventLate) {
  struct Case {
    int fromHour, toHour, toDayOffset;
    bool day;
  };
  const Case cases[] = {
      {5, 7, 0, true},    // the 06:00 hour skipped
      {23, 7, 1, true},   // overnight, woken after 07:00
      {7, 7, 1, true},    // the same hour, a day later
      {7, 23, 0, false},  // the same game day
      {23, 5, 1, false},  // past midnight, before 06:00: still the same game day
      {7, 7, -1, false},  // the clock set back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromHour) + " -> " + std::to_string(c.toHour) + " +" +
                 std::to_string(c.toDayOffset) + "d");
    serverAt(c.fromHour, 50);
    timers.checkClock();
    events.clear();
    serverAt(c.toDayOffset * 24 + c.toHour, 10);
    timers.checkClock();
    timers.checkClock();  // the next check sends nothing more
    const auto days = std::count(events.begin(), events.end(), "DAY_EVENT");
    EXPECT_EQ(days, c.day ? 1 : 0);
    if (c.day) {
      EXPECT_EQ(events.back(), "DAY_EVENT");
    }
  }
}

}  // namespace

namespace {

TEST(TimerMgrLifetime, PendingCallsMayOutliveTheManager) {
  engine::FrameScheduler sched;
  int later = 0, next = 0;
  auto timers = std::make_unique<TimerMgr>(sched);
  timers->callLater([&] { ++later; }, 0.5);
  timers->runNextFrame([&] { ++next; });
  timers.reset();
  sched.tick(1.0);
  sched.tick(1.0);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(next, 1);
}

}  // namespace
