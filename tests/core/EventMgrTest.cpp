/*
 * Exercises the manager returned by core::eventMgr(): handlers are registered under a name and a
 * priority, dispatch runs them, and they leave a trace in a vector that the test compares, so
 * order and number of calls are checked together. The fixture builds the test root first and then
 * takes its reference to the manager. Tests that remove or register a handler again keep it in a
 * variable and pass that same object.
 */
#include "core/EventMgr.h"

#include <gtest/gtest.h>

#include "core/Assert.h"
#include "support/TestRoot.h"

using core::EventMgr;
using core::Value;

namespace {

struct EventMgrTest : ::testing::Test {
  // Must stay above ev: members are initialised in declaration order, so the root stands before
  // eventMgr() is asked for.
  testing_support::TestRoot t;
  EventMgr& ev = core::eventMgr();
  std::vector<std::string> calls;

  EventMgr::Handler recorder(std::string tag) {
    // The tag is copied, but calls is reached through this, so a recorder must not run after the
    // fixture is gone.
    return EventMgr::handler([this, tag](const Value&, const core::EventName&) { calls.push_back(tag); });
  }
};

TEST_F(EventMgrTest, TableHoldsEveryNameSpelledAsItsValue) {
  EXPECT_EQ(core::EventType::kAll.size(), 238u);
  EXPECT_EQ(core::EventType::TaskFinsh, "TaskFinsh");
  EXPECT_EQ(core::EventType::NewDayBegain, "NewDayBegain");
  // These names differ only in the case of their first letter, so matching has to respect case.
  EXPECT_NE(core::EventType::ShowMailContent, core::EventType::showMailContent);
  EXPECT_TRUE(core::EventType::contains("UerEquipStoneMergeAndInsert"));
  EXPECT_FALSE(core::EventType::contains("chatUpdate"));
}

TEST_F(EventMgrTest, SameHandlerTwiceKeepsOneEntryWithTheLastContext) {
  std::vector<std::string> seen;
  auto h = EventMgr::handlerWithContext([&](const Value& ctx, const Value& data, const core::EventName& name) {
    seen.push_back(ctx.asString() + ":" + data.toText() + ":" + name.text());
  });
  ev.addListener("UserLogout", h, Value("first"));
  // The second registration replaces the context and adds no entry: one dispatch gives the single
  // line "second:7:UserLogout".
  ev.addListener("UserLogout", h, Value("second"));
  EXPECT_TRUE(ev.dispatch("UserLogout", 7));
  EXPECT_EQ(seen, (std::vector<std::string>{"second:7:UserLogout"}));
}

TEST_F(EventMgrTest, PrioritiesRunHigherThenNormalThenLower) {
  // Registered lowest first, so registration order alone cannot produce the expected result.
  ev.addListener("SceneShow", recorder("lower"), std::nullopt, EventMgr::LOWER);
  ev.addListener("SceneShow", recorder("normal"));
  ev.addListener("SceneShow", recorder("higher"), std::nullopt, EventMgr::HIGHER);
  ev.dispatch("SceneShow");
  EXPECT_EQ(calls, (std::vector<std::string>{"higher", "normal", "lower"}));
}

TEST_F(EventMgrTest, RemoveTakesTheHandlerFromAllPriorities) {
  auto h = recorder("x");
  ev.addListener("A", h, std::nullopt, EventMgr::HIGHER);
  ev.addListener("A", h);
  ev.addListener("A", h, std::nullopt, EventMgr::LOWER);
  ev.removeListener("A", h);
  // Removal names no priority and clears all three; with nobody left, dispatch answers false.
  EXPECT_FALSE(ev.dispatch("A"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventMgrTest, DispatchResultFollowsWhatIsLeftAfterHandlersRan) {
  EXPECT_FALSE(ev.dispatch("Nobody"));
  ev.addListener("Stays", recorder("s"));
  EXPECT_TRUE(ev.dispatch("Stays"));

  EventMgr::Handler self;
  // self is captured by reference because it is assigned only after the lambda exists. The handler
  // runs and removes itself, so nothing is left when the result is formed.
  self = EventMgr::handler([&](const Value&, const core::EventName& n) { ev.removeListener(n, self); });
  ev.addListener("Leaves", self);
  EXPECT_FALSE(ev.dispatch("Leaves"));
}

TEST_F(EventMgrTest, ListenerRemovedBeforeItsTurnIsNotCalled) {
  auto second = recorder("second");
  auto first = EventMgr::handler([&](const Value&, const core::EventName&) {
    calls.push_back("first");
    // The removal happens inside the running dispatch and already counts there, not just from the
    // next one.
    ev.removeListener("E", second);
  });
  ev.addListener("E", first);
  ev.addListener("E", second);
  ev.dispatch("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(EventMgrTest, HasListenerLooksAtNormalByDefault) {
  auto h = recorder("h");
  ev.addListener("E", h, std::nullopt, EventMgr::HIGHER);
  EXPECT_FALSE(ev.hasListener("E", h));
  EXPECT_TRUE(ev.hasListener("E", h, EventMgr::HIGHER));
}

TEST_F(EventMgrTest, NumbersAreNamesToo) {
  ev.addListener(std::int64_t{33754927}, recorder("num"));
  EXPECT_FALSE(ev.dispatch("33754927"));  // the text is another name
  EXPECT_TRUE(ev.dispatch(std::int64_t{33754927}));
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventMgrTest, EmptyNameIsAProgrammingError) {
  auto h = recorder("h");
  try {
    ev.dispatch("");
    FAIL();
  } catch (const core::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "事件名不能为空");
  }
  EXPECT_THROW(ev.addListener("", h), core::AssertionFailure);
  EXPECT_THROW(ev.hasListener("", h), core::AssertionFailure);
  EXPECT_THROW(ev.removeListener("", h), core::AssertionFailure);
}

TEST_F(EventMgrTest, AddListAndRemoveListRegisterAWindowsMap) {
  // The list holds the handlers themselves, so removeList can pass back exactly those that addList
  // registered.
  EventMgr::EventList list{{"UserCoinUpdate", recorder("coin")}, {"UserItemUpdate", recorder("item")}};
  ev.addList(list);
  ev.dispatch("UserCoinUpdate");
  ev.dispatch("UserItemUpdate");
  ev.removeList(list);
  ev.dispatch("UserCoinUpdate");
  EXPECT_EQ(calls, (std::vector<std::string>{"coin", "item"}));
}

}  // namespace
