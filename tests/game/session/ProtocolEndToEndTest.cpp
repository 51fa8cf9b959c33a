// The real client connection against the stand-in game server, with the virtual clock:
// the message layer of loadProtocol end to end. Waits for the socket are bounded polls.
#include <gtest/gtest.h>

#include <chrono>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/Protocol.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/ports/LoadingCommands.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/net/GameConnection.h"
#include "platform/net/MessageLink.h"
#include "support/StandInGameServer.h"
#include "support/TestRoot.h"
#include "support/WireSteps.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;

// The login request carries these two numbers and the server's login reply returns them, so a test
// that finds them in a later request knows that the session stamped it from that reply.
constexpr std::uint32_t kRole = 4321;
constexpr std::uint32_t kSession = 9876;

// The scheduler is declared before the root because members are destroyed in reverse order and the
// root's timers run on it. The three pointers refer to services that loadProtocol has set up, so
// they are filled in the constructor body and not by initialisers.
struct ProtocolEndToEndTest : ::testing::Test {
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  StandInGameServer server;
  game::Session* session = nullptr;
  game::IncomingDispatch* dispatch = nullptr;
  net::GameConnection* conn = nullptr;
  std::vector<std::string> handled;

  ProtocolEndToEndTest() {
    t.root.emplace<core::TimerMgr>(sched);
    // Both the timers and the clock are in the root before loadProtocol runs. No link is installed
    // here, unlike in ProtocolFixture, so loadProtocol brings the socket connection that the cast
    // below expects.
    t.root.install<core::ServerClock>(std::make_unique<core::OffsetServerClock>(*t.clock));
    game::loadProtocol(t.root);
    conn = dynamic_cast<net::GameConnection*>(&net::messageLink());
    session = &game::session();
    dispatch = &game::incomingDispatch();
    // The server logs the client in as soon as it asks.
    server.onRequest = [](StandInGameServer& s, const trans::AnyMessage& m) {
      if (const auto* q = m.as<trans::PQSystemLogin>()) {
        trans::PRSystemLogin r;
        r.role_id = q->role_id;
        r.session = q->session;
        r.server_time = 1'700'000'000;
        // A non-zero opening time keeps the session from polling for it, which would add requests
        // and use up order numbers.
        r.open_time = 1'600'000'000;
        // The login reply takes no place in the ordered sequence, so the first sendOrdered of a
        // test is number 1.
        s.sendUnordered(r);
      }
    };
  }

  // One frame without moving time (the link is polled by the frame loop), then the server.
  template <class F>
  bool until(F cond, std::chrono::milliseconds limit = 5000ms) {
    return testing_support::pumpUntil(server, [this] { sched.tick(0); }, cond, limit);
  }
  // Waits until the server has taken everything sent so far: a ping sent now reaches it
  // only after them (one ordered connection).
  bool barrier() {
    // The count is taken before the send because the ping timer may already have put pings on the
    // server. Without a login stamp send_msg returns false, and the barrier fails at once instead
    // of waiting.
    const std::size_t pings = server.count("PQSystemPing");
    return session->send_msg(trans::PQSystemPing{}) && until([&] { return server.count("PQSystemPing") > pings; });
  }
  // Moves the virtual clock and the frame loop, letting the sockets work in between.
  void advance(double seconds) {
    // Time moves in half-second steps, so 29.5 makes 59 of them and a length between two steps is
    // rounded up. The small tolerance keeps a rounding error in the argument from adding a step.
    for (double done = 0; done + 1e-9 < seconds; done += 0.5) {
      // The clock moves before the tick, so whatever the tick runs already reads the new time.
      t.clock->advance(0.5);
      sched.tick(0.5);
      server.poll();
    }
  }
  // Takes the place of the registered handler, which then does not run, and notes each message as
  // its name and order number, such as "PRTeamLevelUp#2".
  void recordOrders(std::string_view name) {
    game::replyTable().replace(name, [this](const trans::AnyMessage& m) {
      handled.push_back(std::string(m.name()) + "#" + std::to_string(m.head()->order));
    });
  }

  void connectAndLogin() {
    net::messageLink().connect("127.0.0.1", server.port());
    trans::PQSystemLogin login;
    login.role_id = kRole;
    login.session = kSession;
    // The login goes straight to the link because the session refuses to send until a login reply
    // has given it a stamp.
    net::messageLink().send(login, true);  // before the connection stands: it waits
    // The first condition shows that the client has handled the login reply, the second that its
    // join request has reached the server. That request used order 1, so the next stamped one in a
    // test carries 2.
    ASSERT_TRUE(
        until([&] { return session->hasSendMsg() && server.count("PQBroadCastSet") == 1; }));
  }
};

TEST_F(ProtocolEndToEndTest, RequestsAreStampedFromTheFirstOneAfterTheLoginReply) {
  connectAndLogin();
  ASSERT_EQ(server.requests()[0].name(), "PQSystemLogin");
  auto join = *server.last<trans::PQBroadCastSet>();
  EXPECT_EQ(join.role_id, kRole);
  EXPECT_EQ(join.session, kSession);
  EXPECT_EQ(join.order, 1u);
  EXPECT_EQ(join.action, 1u);
  advance(6);  // the ping timer
  ASSERT_TRUE(until([&] { return server.count("PQSystemPing") == 1; }));
  EXPECT_EQ(server.last<trans::PQSystemPing>()->order, 2u);
  // Six virtual seconds have passed, yet time() still holds the number from the login reply.
  EXPECT_EQ(core::use<core::ServerClock>().time().server_time, 1'700'000'000);
}

TEST_F(ProtocolEndToEndTest, AGapIsAnsweredWithAResendAndTheMessagesComeInOrder) {
  recordOrders("PRTeamLevelUp");
  connectAndLogin();
  server.sendOrdered(trans::PRTeamLevelUp{});
  // The lost message uses up number 2 without arriving, so the client meets 3 while it still
  // expects 2.
  server.sendLost(trans::PRTeamLevelUp{});
  server.sendOrdered(trans::PRTeamLevelUp{});
  ASSERT_TRUE(until([&] { return handled.size() == 3; }));
  EXPECT_EQ(handled,
            (std::vector<std::string>{"PRTeamLevelUp#1", "PRTeamLevelUp#2", "PRTeamLevelUp#3"}));
  ASSERT_GE(server.count("PQSystemResend"), 1u);
  auto resend = server.all<trans::PQSystemResend>()[0];
  // The resend request names the first missing number, not the last one received.
  EXPECT_EQ(resend.server_order, 2u);
  EXPECT_EQ(resend.session, kSession);
  EXPECT_EQ(resend.order, 0u);  // unstamped
}

TEST_F(ProtocolEndToEndTest, ADuplicateIsDroppedWithoutAWord) {
  recordOrders("PRTeamLevelUp");
  connectAndLogin();
  server.sendWithOrder(trans::PRTeamLevelUp{}, 1);
  server.sendWithOrder(trans::PRTeamLevelUp{}, 1);
  // Number 2 also serves as a marker: it travels behind the duplicate on the same connection, so
  // once it is handled the second copy of 1 has been dealt with.
  server.sendWithOrder(trans::PRTeamLevelUp{}, 2);
  ASSERT_TRUE(until([&] { return handled.size() == 2; }));
  EXPECT_EQ(handled, (std::vector<std::string>{"PRTeamLevelUp#1", "PRTeamLevelUp#2"}));
  EXPECT_EQ(server.count("PQSystemResend"), 0u);
}

TEST_F(ProtocolEndToEndTest, ADamagedMessageIsLoggedDroppedAndThenAskedForAgain) {
  recordOrders("PRTeamLevelUp");
  connectAndLogin();
  server.sendOrdered(trans::PRTeamLevelUp{});
  // The damaged message had number 2. Once dropped it leaves the same gap as a lost one, and the
  // resend request below asks for 2.
  server.sendCorrupted(trans::PRTeamLevelUp{});
  server.sendOrdered(trans::PRTeamLevelUp{});
  ASSERT_TRUE(until([&] { return handled.size() == 3; }));
  EXPECT_EQ(handled,
            (std::vector<std::string>{"PRTeamLevelUp#1", "PRTeamLevelUp#2", "PRTeamLevelUp#3"}));
  EXPECT_EQ(server.all<trans::PQSystemResend>()[0].server_order, 2u);
  EXPECT_FALSE(t.printedOn("error").empty());
}

TEST_F(ProtocolEndToEndTest, TheHoldQueueKeepsRepliesUntilItIsReleased) {
  recordOrders("PRCopyOpen");
  recordOrders("PRChatContent");
  connectAndLogin();
  dispatch->lock_queue(true);
  server.sendOrdered(trans::PRCopyOpen{});
  server.sendOrdered(trans::PRChatContent{});
  // Messages are taken in order, so when the chat message, number 2, has been handled, number 1
  // must have arrived and been held.
  ASSERT_TRUE(until([&] { return handled.size() == 1; }));
  EXPECT_EQ(handled, std::vector<std::string>{"PRChatContent#2"});
  EXPECT_EQ(dispatch->heldCount(), 1u);
  dispatch->lock_queue(false);
  // There is no wait before this check: releasing the queue runs the held handlers within the
  // call.
  EXPECT_EQ(handled, (std::vector<std::string>{"PRChatContent#2", "PRCopyOpen#1"}));
}

TEST_F(ProtocolEndToEndTest, ATimedLevelUpIsSentAgainEveryThirtySecondsUntilItsReply) {
  connectAndLogin();
  dispatch->sentTimeoutMsg(trans::PQTeamLevelUp{});
  ASSERT_TRUE(until([&] { return server.count("PQTeamLevelUp") == 1; }));
  advance(29.5);
  // The barrier gives the count below its meaning: a re-send made too early would have reached the
  // server by now and not still be on its way.
  ASSERT_TRUE(barrier());
  EXPECT_EQ(server.count("PQTeamLevelUp"), 1u);
  // This is the sixtieth half-second step, which completes the thirty seconds. The waits in
  // between tick with 0 and add nothing.
  advance(0.5);
  ASSERT_TRUE(until([&] { return server.count("PQTeamLevelUp") == 2; }));
  auto sent = server.all<trans::PQTeamLevelUp>();
  // Pings sent in the meantime took order numbers too, so the second copy has a higher number but
  // not the next one.
  EXPECT_GT(sent[1].order, sent[0].order);  // stamped anew
  server.sendOrdered(trans::PRTeamLevelUp{});
  ASSERT_TRUE(until([&] { return !dispatch->hasPendingResend("PQTeamLevelUp"); }));
  // Long enough for two more re-sends, had the reply not ended them.
  advance(60);
  ASSERT_TRUE(barrier());
  EXPECT_EQ(server.count("PQTeamLevelUp"), 2u);
}

TEST_F(ProtocolEndToEndTest, ADroppedConnectionReconnectsAndChecksTheSession) {
  connectAndLogin();
  auto& loading = t.root.get<game::LoadingCommands>();
  server.dropClient();
  // Waiting does not move the virtual clock, so the overlay can be checked before the reconnection
  // falls due.
  ASSERT_TRUE(until([&] { return !session->_isConnected; }));
  EXPECT_TRUE(loading.disconnectShowing);
  advance(1.0);  // the first reconnection attempt is due
  ASSERT_TRUE(until([&] { return server.count("PQSystemSessionCheck") == 1; }));
  EXPECT_TRUE(session->_isConnected);
  EXPECT_FALSE(loading.disconnectShowing);
  EXPECT_EQ(server.accepted(), 2);
  auto check = *server.last<trans::PQSystemSessionCheck>();
  EXPECT_EQ(check.session, kSession);
  // The session and its counter outlive the connection: the join was 1 and the check follows as 2,
  // with no new login.
  EXPECT_EQ(check.order, 2u);
}

TEST_F(ProtocolEndToEndTest, AServerErrorBecomesTheEventOfItsKey) {
  std::vector<std::int64_t> heard;
  auto h = core::EventMgr::handler(
      [&](const core::Value& v, const core::EventName&) { heard.push_back(v.asInt()); });
  core::eventMgr().addListener("kErrCoinLack", h);
  connectAndLogin();
  trans::PRSystemErrCode e;
  // The error number selects the event key of the same name, and err_desc becomes the value that
  // the listener receives.
  e.err_no = trans::err::kErrCoinLack;
  e.err_desc = 250;
  server.sendOrdered(e);
  ASSERT_TRUE(until([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, std::vector<std::int64_t>{250});
}

TEST_F(ProtocolEndToEndTest, LogoutClosesTheConnectionForGood) {
  connectAndLogin();
  core::command().run("system logout", {true});
  // Both ends are awaited, since the client's flag and the server's view of the socket change at
  // different moments.
  ASSERT_TRUE(until([&] { return !session->_isConnected && !server.hasClient(); }));
  advance(60);
  // The condition never holds, so this only gives the sockets a little time in which a new
  // connection could show up. Its result is of no interest.
  until([] { return false; }, 20ms);
  EXPECT_EQ(server.accepted(), 1);
  EXPECT_EQ(conn->state(), net::GameConnection::State::kIdle);
}

}  // namespace
