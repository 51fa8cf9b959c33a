/*
 * Checks how saved action lines collect in a bounded queue and leave as one message after a quiet
 * spell, on going to the background or on a direct upload(). The fixture builds the trail over a
 * fake uplink that records what it accepts. The clock and the scheduler are stepped separately:
 * frames() moves both so that the delayed upload can fire, while the tests of the minute limit
 * move the clock alone.
 */
#include "manager/ActionMgr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "platform/engine/FrameScheduler.h"
#include "support/TestRoot.h"
#include "trans/Catalogue.h"

namespace {

using manager::ActionMgr;

// The message layer and player store as the trail sees them.
struct FakeUplink final : manager::TrailUplink {
  bool hasSendMsg() const override { return installed; }
  // A refused message is not recorded, so sent holds only what really went out.
  bool send_msg(const trans::AnyMessage& m) override {
    if (!installed) return false;
    sent.push_back(m);
    return true;
  }
  bool hasUserSimple() const override { return simple; }
  std::optional<std::uint32_t> teamLevel() const override { return level; }

  bool installed = true;
  bool simple = true;
  // Below 20, so the trail may go out unless a test changes the level.
  std::optional<std::uint32_t> level = 5;
  std::vector<trans::AnyMessage> sent;

  std::vector<std::string> saves() const {
    std::vector<std::string> out;
    for (const auto& m : sent) {
      if (auto* s = m.as<trans::PQUserActionSave>()) out.push_back(s->last_action);
    }
    return out;
  }
  std::size_t onlines() const {
    std::size_t n = 0;
    for (const auto& m : sent) n += m.is<trans::PQSystemOnline>() ? 1 : 0;
    return n;
  }
};

struct ActionMgrTest : ::testing::Test {
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  FakeUplink uplink;
  ActionMgr* trail = nullptr;

  ActionMgrTest() {
    t.root.emplace<core::TimerMgr>(sched);
    trail = &t.root.emplace<ActionMgr>(uplink);
  }
  void frames(double seconds, double dt = 0.25) {
    // The small slack absorbs rounding: ten steps of 0.1 add up to just under 1.0, which would
    // otherwise run an eleventh step.
    for (double done = 0; done + 1e-9 < seconds; done += dt) {
      t.clock->advance(dt);
      sched.tick(dt);
    }
  }
};

TEST_F(ActionMgrTest, KeepsTheLatestTenLinesOldestFirst) {
  t.log->open("action");
  for (int i = 1; i <= 11; ++i) trail->save("UI", "w" + std::to_string(i) + " show");
  const auto& q = trail->data().queue;
  ASSERT_EQ(q.size(), 10u);
  EXPECT_EQ(q.front(), "UI: w2 show");
  EXPECT_EQ(q.back(), "UI: w11 show");
  // The printed line has a channel prefix and a trailing space that the queued line lacks.
  EXPECT_EQ(t.printedOn("action").back(), "[action] UI: w11 show ");
}

TEST_F(ActionMgrTest, ABurstUploadsOnceTwoSecondsAfterItsLastLine) {
  for (int i = 0; i < 10; ++i) {
    trail->save("scene", "show " + std::to_string(i));
    // One second is shorter than the two-second wait, so each save puts the upload off again.
    frames(1.0);
  }
  EXPECT_TRUE(uplink.sent.empty());
  // The last save was at second 9 and the loop ended at 10, so this completes its two seconds.
  frames(1.0);
  ASSERT_EQ(uplink.saves().size(), 1u);
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "scene: show " + std::to_string(i) + "\n";
  EXPECT_EQ(uplink.saves()[0], expected);
  EXPECT_EQ(uplink.onlines(), 1u);
  EXPECT_EQ(trail->data().timer_id, 0u);
  frames(10.0);
  EXPECT_EQ(uplink.saves().size(), 1u);
}

TEST_F(ActionMgrTest, TheTrailGoesOnlyBelowLevelTwentyAndTheKeepAliveAtMostOncePerMinute) {
  struct Case {
    std::optional<std::uint32_t> level;
    bool saved;
  };
  for (Case c : {Case{19, true}, Case{20, false}, Case{45, false}, Case{std::nullopt, true}}) {
    SCOPED_TRACE(c.level ? int(*c.level) : -1);
    uplink.sent.clear();
    uplink.level = c.level;
    // Longer than the minute limit, so a keep-alive is due in each case whatever the level does to
    // the trail. No line is saved in this test: an empty queue still sends its save message.
    t.clock->advance(61);
    trail->upload();
    EXPECT_EQ(uplink.saves().size(), c.saved ? 1u : 0u);
    EXPECT_EQ(uplink.onlines(), 1u);
  }
  uplink.sent.clear();
  t.clock->advance(30);
  trail->upload();
  t.clock->advance(30);
  trail->upload();  // 60 s after the last keep-alive: not more than 60
  EXPECT_EQ(uplink.onlines(), 0u);
  t.clock->advance(1);
  trail->upload();
  EXPECT_EQ(uplink.onlines(), 1u);
}

TEST_F(ActionMgrTest, NothingGoesOutWithoutAPlayerOrASessionAndTheLinesWait) {
  uplink.simple = false;
  trail->save("UI", "a");
  frames(3.0);
  EXPECT_TRUE(uplink.sent.empty());
  uplink.simple = true;
  uplink.installed = false;
  trail->save("UI", "b");
  frames(3.0);
  EXPECT_TRUE(uplink.sent.empty());
  uplink.installed = true;
  // The two earlier attempts left their lines queued, so this upload carries all three in order.
  trail->save("UI", "c");
  frames(3.0);
  EXPECT_EQ(uplink.saves(), std::vector<std::string>{"UI: a\nUI: b\nUI: c\n"});
}

TEST_F(ActionMgrTest, GoingToTheBackgroundUploadsAtOnce) {
  trail->save("UI", "a");
  // No frame runs after the dispatch, so the upload must happen inside it.
  core::eventMgr().dispatch(core::EventType::EnterBackground);
  EXPECT_EQ(uplink.saves().size(), 1u);
}

TEST_F(ActionMgrTest, ALogoutEmptiesTheTrailSoTheNextAccountNeverSeesIt) {
  trail->save("UI", "old account");
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_TRUE(trail->data().queue.empty());
  frames(3.0);
  EXPECT_TRUE(uplink.sent.empty());  // the pending upload went with it
  trail->save("UI", "new account");
  frames(3.0);
  EXPECT_EQ(uplink.saves(), std::vector<std::string>{"UI: new account\n"});
}

}  // namespace
