// The refusal keys of one request in flight: heard while it waits, deaf from the moment it
// ends (even to a refusal dispatched in that same frame), and off the event manager a
// frame later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/copy/HeardRefusals.h"
#include "platform/engine/FrameScheduler.h"
#include "support/TestRoot.h"

namespace {

constexpr const char* kKeys[] = {"kErrCopyParam", "kErrCopyNotExist"};

struct HeardRefusalsTest : ::testing::Test {
  HeardRefusalsTest() { t.root.emplace<core::TimerMgr>(sched); }
  void listen() {
    refusals.listen(kKeys, [this](const core::EventName& key) { heard.push_back(key.text()); });
  }

  engine::FrameScheduler sched;  // outlives the root's timers
  testing_support::TestRoot t;
  game::HeardRefusals refusals;
  std::vector<std::string> heard;
};

TEST_F(HeardRefusalsTest, ARefusalEndsTheWaitWhileItWaitsAndOnlyThen) {
  core::eventMgr().dispatch("kErrCopyParam");
  EXPECT_TRUE(heard.empty()) << "nothing waits yet";
  listen();
  ASSERT_TRUE(refusals.listening());
  core::eventMgr().dispatch("kErrCopyNotExist");
  core::eventMgr().dispatch("kErrCopyData");  // not one of its keys
  EXPECT_EQ(heard, std::vector<std::string>{"kErrCopyNotExist"});
}

// The wait ended earlier in this frame (its answer came, or it gave up): a refusal heard in
// the same frame belongs to a later request and must not end this one again.
TEST_F(HeardRefusalsTest, ARefusalInTheFrameItsWaitEndedDoesNotAct) {
  listen();
  refusals.stop();
  EXPECT_FALSE(refusals.listening());
  const bool someoneHeard = core::eventMgr().dispatch("kErrCopyParam");
  EXPECT_TRUE(heard.empty()) << "the ended wait acted on a refusal";
  EXPECT_TRUE(someoneHeard) << "the key still counts as heard this frame: no unknown-refusal line";
  sched.tick(1.0 / 60);
  EXPECT_FALSE(core::eventMgr().dispatch("kErrCopyParam")) << "off the event manager a frame later";
  EXPECT_TRUE(heard.empty());

  // A wait already heard keeps its own call; after a stop, a listen is a fresh wait.
  listen();
  refusals.listen(kKeys, [](const core::EventName&) { ADD_FAILURE() << "a second listen replaced the first"; });
  core::eventMgr().dispatch("kErrCopyNotExist");
  EXPECT_EQ(heard, std::vector<std::string>{"kErrCopyNotExist"});
  refusals.stop();
  sched.tick(1.0 / 60);
  listen();
  core::eventMgr().dispatch("kErrCopyParam");
  EXPECT_EQ(heard, (std::vector<std::string>{"kErrCopyNotExist", "kErrCopyParam"}));
}

}  // namespace
