/*
 * Exercises the dispatcher between the connection and the message handlers, in both directions. An
 * arriving message first meets the order check against the session's server_order, then may wait
 * in the hold queue or for the delay tick, and at last reaches its handler, followed by any
 * callback its request left. Requests sent through the dispatcher can be stamped, repeated until
 * their paired reply comes, or put off by a frame. Most tests log in first, because numbered
 * messages are dropped until then. They read the results from handled, which lists each recorded
 * message as name#order, and from what the link has sent.
 */
#include "game/session/IncomingDispatch.h"

#include <gtest/gtest.h>

#include "ProtocolFixture.h"
#include "core/Command.h"
#include "core/Config.h"

namespace {

using testing_support::ProtocolFixture;

struct IncomingDispatchTest : ProtocolFixture {
  IncomingDispatchTest() {
    for (const char* n :
         {"PRChatContent", "PRSystemPing", "PRCopyOpen", "PRTeamLevelUp", "PRFormationList"}) {
      record(n);
    }
  }
  // Puts the next expected server number straight into the session and forgets what the login
  // sent, so that counts start from zero. The client's next stamp is 2 after this.
  void loggedIn(std::uint32_t expected = 1) {
    login();
    session->session->server_order = expected;
    link->clearSent();
  }
};

TEST_F(IncomingDispatchTest, TheOrderCheckHandlesDropsOrAsksForAResend) {
  // With 5 expected, 5 is handled and moves the expectation to 6. 4 is old and dropped silently. 7
  // leaves a gap, so it is dropped and a resend is asked for. 0 marks an unnumbered message,
  // handled without moving anything.
  struct Case {
    std::uint32_t order;
    bool handled;
    bool resend;
    std::uint32_t expectedAfter;
  };
  // The expectation stands at 5 before each case.
  for (Case c : {Case{5, true, false, 6}, Case{4, false, false, 5}, Case{7, false, true, 5},
                 Case{0, true, false, 5}}) {
    SCOPED_TRACE(c.order);
    // Logging in again for each case restores the 5 and empties the sent list, but not handled,
    // which is cleared on its own.
    loggedIn(5);
    handled.clear();
    trans::PRCopyOpen m;
    link->deliver(m, c.order);
    EXPECT_EQ(handled.size(), c.handled ? 1u : 0u);
    EXPECT_EQ(session->session->server_order, c.expectedAfter);
    ASSERT_EQ(link->count("PQSystemResend"), c.resend ? 1u : 0u);
    if (c.resend) {
      // Straight through the link, unstamped, with the session and the missing number.
      auto r = *link->last<trans::PQSystemResend>();
      EXPECT_EQ(r.server_order, 5u);
      EXPECT_EQ(r.role_id, kRole);
      EXPECT_EQ(r.session, kSession);
      EXPECT_EQ(r.order, 0u);
      EXPECT_EQ(r.action, 0u);
      EXPECT_EQ(session->session->client_order, 2u);  // the stamp did not move
    }
  }
}

TEST_F(IncomingDispatchTest, EveryMessageBeyondAGapAsksAgainUntilTheGapIsFilled) {
  loggedIn(1);
  link->deliver(trans::PRSystemPing{}, 1);
  link->deliver(trans::PRSystemPing{}, 3);
  link->deliver(trans::PRSystemPing{}, 4);
  EXPECT_EQ(link->count("PQSystemResend"), 2u);
  // 3 and 4 have to come again along with 2: messages beyond the gap were dropped, not kept for
  // later.
  for (std::uint32_t o : {2u, 3u, 4u}) link->deliver(trans::PRSystemPing{}, o);
  EXPECT_EQ(handled, (std::vector<std::string>{"PRSystemPing#1", "PRSystemPing#2", "PRSystemPing#3",
                                               "PRSystemPing#4"}));
  EXPECT_EQ(session->session->server_order, 5u);
}

TEST_F(IncomingDispatchTest, OrderedMessagesBeforeTheLoginReplyAreDropped) {
  // Before login even a number that would fit is dropped, and no resend is asked for. The
  // unnumbered one still gets through.
  link->deliver(trans::PRSystemPing{}, 1);
  link->deliver(trans::PRSystemPing{}, 0);
  EXPECT_EQ(handled, std::vector<std::string>{"PRSystemPing#0"});
  EXPECT_TRUE(link->sent().empty());
}

TEST_F(IncomingDispatchTest, TheHoldQueueKeepsAllButTheExemptAndStillEndsTheReSending) {
  loggedIn(1);
  dispatch->sentTimeoutMsg(trans::PQCopyOpen{});
  dispatch->lock_queue(true);
  // The order check runs before the hold, so message 1 counts as received while it waits. That is
  // why the exempt message 2 passes it without looking like a gap.
  link->deliver(trans::PRCopyOpen{}, 1);
  link->deliver(trans::PRChatContent{}, 2);
  link->deliver(trans::PRSystemPing{}, 0);
  EXPECT_EQ(handled, (std::vector<std::string>{"PRChatContent#2", "PRSystemPing#0"}));
  EXPECT_EQ(dispatch->heldCount(), 1u);
  // The reply ends the repeats when it arrives, not when its handler runs. Otherwise a long hold
  // would send the request again at 30 s, which the 31 seconds below would show.
  EXPECT_FALSE(dispatch->hasPendingResend("PQCopyOpen"));
  link->clearSent();
  frames(31);
  EXPECT_EQ(link->count("PQCopyOpen"), 0u);
  dispatch->lock_queue(false);
  EXPECT_EQ(handled.back(), "PRCopyOpen#1");
}

TEST_F(IncomingDispatchTest, ConnectionNoticesAreHeldLikeAnyOtherMessage) {
  loggedIn(1);
  dispatch->lock_queue(true);
  link->announceLost();
  link->announceConnected();
  link->deliver(trans::PRSystemSessionCheck{}, 1);
  EXPECT_TRUE(session->_isConnected);  // the loss is not seen yet
  EXPECT_FALSE(loading->disconnectShowing);
  EXPECT_EQ(link->count("PQSystemSessionCheck"), 0u);
  EXPECT_EQ(dispatch->heldCount(), 3u);
  // The three held items now run in the order they came: the loss, the new connection, which asks
  // for a session check, and the reply, which hides the disconnect display. Out of order, the
  // session could end up marked as disconnected.
  dispatch->lock_queue(false);
  EXPECT_EQ(link->count("PQSystemSessionCheck"), 1u);
  EXPECT_TRUE(session->_isConnected);
  EXPECT_EQ(loading->runs.back(), "loading disconnect hide");
}

TEST_F(IncomingDispatchTest, AHandlerThatHoldsAgainLeavesTheRestHeldInOrder) {
  loggedIn(1);
  // This handler locks the queue again while it is being emptied, so emptying has to look at the
  // lock after every message. Each unlock below therefore lets exactly one through: first 1, then
  // 2, with 3 still held.
  call->replace("PRCopyOpen", [this](const trans::AnyMessage& m) {
    handled.push_back("copy#" + std::to_string(m.head()->order));
    dispatch->lock_queue(true);
  });
  dispatch->lock_queue(true);
  for (std::uint32_t o : {1u, 2u, 3u}) link->deliver(trans::PRCopyOpen{}, o);
  dispatch->lock_queue(false);
  EXPECT_EQ(handled, std::vector<std::string>{"copy#1"});
  EXPECT_EQ(dispatch->heldCount(), 2u);
  EXPECT_TRUE(dispatch->locked());
  dispatch->lock_queue(false);
  EXPECT_EQ(handled, (std::vector<std::string>{"copy#1", "copy#2"}));
}

TEST_F(IncomingDispatchTest, AFailingHandlerIsLoggedAndTheHeldOnesAfterItStillRun) {
  loggedIn(1);
  // The exception must stay within its own message. If it left the loop that empties the queue,
  // PRTeamLevelUp would never run; instead one error line names the failing message.
  call->replace("PRCopyOpen", [](const trans::AnyMessage&) { throw std::runtime_error("boom"); });
  dispatch->lock_queue(true);
  link->deliver(trans::PRCopyOpen{}, 1);
  link->deliver(trans::PRTeamLevelUp{}, 2);
  dispatch->lock_queue(false);
  EXPECT_EQ(handled, std::vector<std::string>{"PRTeamLevelUp#2"});
  ASSERT_EQ(t.printedOn("error").size(), 1u);
  EXPECT_NE(t.printedOn("error")[0].find("PRCopyOpen"), std::string::npos);
}

TEST_F(IncomingDispatchTest, WithADelayRepliesWaitForTheDelayTickOneAtATime) {
  t.log->open("system");
  loggedIn(1);
  // Set after the login so that the login exchange itself is not delayed.
  t.root.get<core::Config>().data["delay"] = 2;
  link->deliver(trans::PRCopyOpen{}, 1);
  link->deliver(trans::PRTeamLevelUp{}, 2);
  // Exempt from the hold queue but not from the delay, so it waits here with the others.
  link->deliver(trans::PRChatContent{}, 3);
  link->deliver(trans::PRSystemPing{}, 4);  // exempt
  EXPECT_EQ(handled, std::vector<std::string>{"PRSystemPing#4"});
  EXPECT_EQ(dispatch->delayedCount(), 3u);
  // Each tick of 2 s releases one message, so three messages take three ticks and keep their
  // order.
  frames(2.0);
  EXPECT_EQ(handled.back(), "PRCopyOpen#1");
  frames(2.0);
  frames(2.0);
  EXPECT_EQ(handled, (std::vector<std::string>{"PRSystemPing#4", "PRCopyOpen#1", "PRTeamLevelUp#2",
                                               "PRChatContent#3"}));
  EXPECT_EQ(t.printedOn("system"),
            (std::vector<std::string>{"later run: PRCopyOpen ", "later run: PRTeamLevelUp ",
                                      "later run: PRChatContent "}));
}

TEST_F(IncomingDispatchTest, ATimedRequestIsSentAgainEveryThirtySecondsUntilItsReply) {
  loggedIn(1);
  link->announceConnected();
  link->clearSent();
  dispatch->sentTimeoutMsg(trans::PQTeamLevelUp{});
  frames(90);
  auto sent = link->all<trans::PQTeamLevelUp>();
  ASSERT_EQ(sent.size(), 4u);    // at 0, 30, 60 and 90 s
  EXPECT_EQ(sent[0].order, 3u);  // the reconnect's session check took 2
  for (std::size_t i = 1; i < sent.size(); ++i) {
    // Stamped anew each time (the pings in between take numbers too).
    EXPECT_GT(sent[i].order, sent[i - 1].order);
    EXPECT_EQ(sent[i].action, sent[i].order);
  }
  // Down: the due re-sends are skipped and the next ones armed.
  link->announceLost();
  // The re-sends due at 120 and 150 s fall in this time without a connection. Nothing goes out,
  // but the request stays pending, so the fifth copy leaves at 180 s, after the reconnect.
  frames(60);
  EXPECT_EQ(link->count("PQTeamLevelUp"), 4u);
  EXPECT_TRUE(dispatch->hasPendingResend("PQTeamLevelUp"));
  link->announceConnected();
  frames(30);
  EXPECT_EQ(link->count("PQTeamLevelUp"), 5u);
  link->deliver(trans::PRTeamLevelUp{}, 1);
  frames(90);
  EXPECT_EQ(link->count("PQTeamLevelUp"), 5u);
}

TEST_F(IncomingDispatchTest, OnlyRequestsOfThePairTableAreReSentAndRawOnesStayUnstamped) {
  loggedIn(1);
  // This request has no paired reply in the table, so nothing could end its repeats; it goes out
  // once.
  dispatch->sentTimeoutMsg(trans::PQSystemOnline{});
  trans::PQCopyRefurbish raw;
  raw.role_id = 9;
  // true sends the message as it is. The repeat keeps this too: order stays 0 and the role stays 9
  // instead of the session's.
  dispatch->sentTimeoutMsg(raw, true);
  frames(30);
  EXPECT_EQ(link->count("PQSystemOnline"), 1u);
  auto refurbish = link->all<trans::PQCopyRefurbish>();
  ASSERT_EQ(refurbish.size(), 2u);
  EXPECT_EQ(refurbish[1].order, 0u);
  EXPECT_EQ(refurbish[1].role_id, 9u);
  dispatch->removeTimeoutMsg("PQCopyRefurbish");
  frames(30);
  EXPECT_EQ(link->count("PQCopyRefurbish"), 2u);
}

TEST_F(IncomingDispatchTest, AReturnCallbackRunsAfterThePairedReplyOnceAndTheLatestWins) {
  loggedIn(1);
  std::vector<std::string> calls;
  dispatch->sendReturnMsg(trans::PQFormationSet{}, [&] { calls.push_back("first"); });
  // Replaces the first callback, although both requests are sent. The first reply runs the handler
  // and then "second"; the callback is used up by that, so the second reply runs the handler
  // alone.
  dispatch->sendReturnMsg(trans::PQFormationSet{}, [&] { calls.push_back("second"); });
  call->replace("PRFormationList", [&](const trans::AnyMessage&) { calls.push_back("handler"); });
  link->deliver(trans::PRFormationList{}, 1);
  link->deliver(trans::PRFormationList{}, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"handler", "second", "handler"}));
  EXPECT_EQ(link->count("PQFormationSet"), 2u);
}

TEST_F(IncomingDispatchTest, AReplyWithoutAHandlerIsIgnoredAndItsCallbackWaits) {
  loggedIn(1);
  call->remove("PRTaskSet");  // the quests handle it; this reply is to have none
  int calls = 0;
  dispatch->sendReturnMsg(trans::PQTaskFinish{}, [&] { ++calls; });
  // The number is counted even though no handler exists, so the expectation moves to 2. The
  // callback is tied to a handled reply and stays registered.
  link->deliver(trans::PRTaskSet{}, 1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(dispatch->hasReturnCallback("PQTaskFinish"));
  EXPECT_EQ(session->session->server_order, 2u);
}

TEST_F(IncomingDispatchTest, SendNextFrameStampsAndSendsOneFrameLater) {
  loggedIn(1);
  dispatch->sendNextFrame(trans::PQSystemPing{});
  EXPECT_EQ(link->count("PQSystemPing"), 0u);
  // A tick of zero length is enough: the send waits for the next frame, not for time to pass.
  sched.tick(0);
  ASSERT_EQ(link->count("PQSystemPing"), 1u);
  EXPECT_EQ(link->last<trans::PQSystemPing>()->order, 2u);
}

TEST_F(IncomingDispatchTest, TheExemptSetCanBeChangedAndIsLockMsgAnswersFalse) {
  loggedIn(1);
  // The set works both ways: PRCopyOpen now passes the hold, while PRChatContent, exempt by
  // default, is held.
  dispatch->setMsgExcept("PRCopyOpen", true);
  dispatch->setMsgExcept("PRChatContent", false);
  dispatch->lock_queue(true);
  link->deliver(trans::PRCopyOpen{}, 1);
  link->deliver(trans::PRChatContent{}, 2);
  EXPECT_EQ(handled, std::vector<std::string>{"PRCopyOpen#1"});
  EXPECT_FALSE(dispatch->isLockMsg("PRCopyOpen"));
}

TEST_F(IncomingDispatchTest, SystemDisconnectClosesTheConnection) {
  link->announceConnected();
  core::command().run("system disconnect");
  EXPECT_EQ(link->disconnects, 1);
  // The command only closes the link. The session learns of it when poll() hands over the notice,
  // so without this line _isConnected would still be true.
  link->poll();
  EXPECT_FALSE(session->_isConnected);
}

TEST_F(IncomingDispatchTest, TheDiagnosticOrderLogIsOffUnlessConfigured) {
  auto& data = t.root.get<core::Config>().data;
  data["host"] = "acct.test";
  loggedIn(1);
  trans::PRCopyOpen m;
  m.role_id = 1000030;  // the role that once had a built-in report
  link->deliver(m, 1);
  EXPECT_TRUE(urls->requests.empty());

  // Reporting starts once a role is configured and the message carries the same one. Message 1 has
  // already been handled, so 2 is expected, and the report for 3 shows server_order=2.
  data["order_log_role"] = 1000030;
  m.msg_cmd = 55;
  link->deliver(m, 3);  // a gap: reported, then answered with a resend
  m.role_id = 1;
  link->deliver(m, 2);  // another role: not reported
  ASSERT_EQ(urls->requests.size(), 1u);
  EXPECT_EQ(urls->requests[0].url,
            "https://acct.test/order_log.php?order=3&server_order=2&msg_cmd=55&role_id=1000030");
  // A host that names its scheme keeps it.
  m.role_id = 1000030;
  // Message 2 has filled the gap, so 3 is next and both loop messages arrive in order. They are
  // reported all the same: the log does not depend on a gap.
  std::uint32_t order = 3;
  for (const char* host : {"http://lab.test", "HTTPS://acct.test"}) {
    data["host"] = host;
    link->deliver(m, order++);
  }
  ASSERT_EQ(urls->requests.size(), 3u);
  EXPECT_EQ(urls->requests[1].url.substr(0, 30), "http://lab.test/order_log.php?");
  EXPECT_EQ(urls->requests[2].url.substr(0, 31), "HTTPS://acct.test/order_log.php");

  data["host"] = core::Value();
  link->deliver(m, order);
  EXPECT_EQ(urls->requests.size(), 3u);  // no host configured: no report
}

}  // namespace
