/*
 * Drives a GameConnection against a game server on the local machine, both polled in turn from the
 * test's own thread. What the connection delivers, server messages and its own connect and
 * disconnect notices alike, lands in one list, so tests can check the order between them. Socket
 * traffic is awaited in real time, while retry waits run on the test clock and pass only when a
 * test advances it. Most tests therefore connect, disturb the link, advance the clock and poll
 * until the expected message shows up.
 */
#include "platform/net/GameConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/StandInGameServer.h"
#include "support/TestRoot.h"
#include "trans/Catalogue.h"

namespace {

using namespace std::chrono_literals;
using net::GameConnection;
using testing_support::StandInGameServer;

// The connection keeps time by the clock in t, so t must be declared before conn.
struct GameConnectionTest : ::testing::Test {
  testing_support::TestRoot t;
  StandInGameServer server;
  GameConnection conn{*t.clock};
  std::vector<trans::AnyMessage> got;

  GameConnectionTest() {
    t.log->open("net");
    conn.setDelivery([this](const trans::AnyMessage& m) { got.push_back(m); });
  }

  // Polls both ends until the condition holds; bounded in real time.
  template <class F>
  bool until(F cond, std::chrono::milliseconds limit = 5000ms) {
    // The condition is checked after each side's poll, so a state that the other side's next step
    // would change is not missed. The deadline is real time, since the test clock stands still
    // here.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      conn.poll();
      if (cond()) return true;
      server.pollFor(1ms);
      if (cond()) return true;
    }
    return cond();
  }
  // Polls both ends for a short while (to show that something does NOT happen).
  void settle(std::chrono::milliseconds span = 50ms) {
    // The condition never holds, so both ends are polled for the whole span.
    until([] { return false; }, span);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& m : got) out.emplace_back(m.name());
    return out;
  }
  std::size_t countGot(std::string_view name) const {
    std::size_t n = 0;
    for (const auto& m : got) n += m.name() == name ? 1 : 0;
    return n;
  }
  void connectAndWait() {
    conn.connect("127.0.0.1", server.port());
    // Waits for both ends, because the client can see itself connected before the server has
    // accepted it. A test that then dropped the client would find none.
    ASSERT_TRUE(until([&] { return countGot("PRSystemNetConnected") >= 1 && server.hasClient(); }));
  }
};

TEST_F(GameConnectionTest, RequestsSentBeforeTheConnectionGoOutWithTheLoginFirst) {
  trans::PQSystemPing ping;
  ping.order = 7;
  conn.send(ping);
  conn.connect("127.0.0.1", server.port());
  trans::PQSystemLogin login;
  login.role_id = 42;
  login.session = 99;
  // The second argument marks the login, which goes ahead of the ping that was queued earlier.
  conn.send(login, true);
  EXPECT_EQ(conn.queued(), 2u);

  ASSERT_TRUE(until([&] { return server.requests().size() == 2; }));
  EXPECT_EQ(server.requests()[0].name(), "PQSystemLogin");
  EXPECT_EQ(server.requests()[1].name(), "PQSystemPing");
  EXPECT_EQ(server.last<trans::PQSystemLogin>()->session, 99u);
  EXPECT_EQ(server.last<trans::PQSystemPing>()->order, 7u);
  // The codec writes the message id into msg_cmd.
  EXPECT_EQ(server.last<trans::PQSystemPing>()->msg_cmd, 660488974u);
  ASSERT_EQ(names(), std::vector<std::string>{"PRSystemNetConnected"});
  // The connected notice is made by the connection itself and carries order 0, not a number from
  // the server.
  EXPECT_EQ(got[0].head()->order, 0u);
  EXPECT_EQ(conn.state(), GameConnection::State::kConnected);
}

TEST_F(GameConnectionTest, ANewerLoginReplacesTheOneStillWaiting) {
  trans::PQSystemLogin login;
  login.role_id = 42;
  for (std::uint32_t session : {1u, 2u, 3u}) {
    login.session = session;
    conn.send(login, true);
  }
  trans::PQSystemPing ping;
  conn.send(ping);
  // Three logins and a ping leave two entries: the waiting login was replaced each time, so only
  // session 3 remains.
  EXPECT_EQ(conn.queued(), 2u);
  conn.connect("127.0.0.1", server.port());
  ASSERT_TRUE(until([&] { return server.requests().size() == 2; }));
  // Gives a leftover older login time to arrive, which the size check after it would then show.
  settle();
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].name(), "PQSystemLogin");
  EXPECT_EQ(server.last<trans::PQSystemLogin>()->session, 3u);
}

TEST_F(GameConnectionTest, DeliversMessagesInArrivalOrderWhateverTheReadsCutThem) {
  connectAndWait();
  trans::PRSystemPing a;
  a.server_time = 1;
  trans::PRSystemPing b;
  b.server_time = 2;
  trans::PRSystemPing c;
  c.server_time = 3;
  // Two frames in one write, then one frame split in two writes.
  server.sendRaw(trans::encodeFrame(a) + trans::encodeFrame(b));
  std::string third = trans::encodeFrame(c);
  // Five bytes are the four of the length and the first of the message id, so the cut falls inside
  // the header. Settling before the rest is sent lets this piece be read alone.
  server.sendRaw(third.substr(0, 5));
  settle(20ms);
  server.sendRaw(third.substr(5));
  ASSERT_TRUE(until([&] { return countGot("PRSystemPing") == 3; }));
  std::vector<std::uint32_t> times;
  for (const auto& m : got) {
    if (auto* p = m.as<trans::PRSystemPing>()) times.push_back(p->server_time);
  }
  EXPECT_EQ(times, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(GameConnectionTest, MalformedOrUnknownMessagesAreLoggedAndDropped) {
  connectAndWait();
  trans::PRSystemPing ok;
  ok.server_time = 5;
  std::string unknown = trans::encodeFrame(ok);
  // Bytes 4 to 7 hold the message id, after the four byte length. The length stays right, so the
  // reader can step over the frame.
  unknown[4] = unknown[5] = unknown[6] = unknown[7] = static_cast<char>(0xFF);  // no such id
  std::string truncated = trans::encodeFrame(trans::PRSystemErrCode{});
  truncated = truncated.substr(0, truncated.size() - 2);
  // The length counts what follows its own four bytes, low byte first. With it corrected the
  // framing holds and only decoding the body fails.
  truncated[0] = static_cast<char>(truncated.size() - 4);  // a consistent length, a short body
  server.sendRaw(unknown);
  server.sendRaw(truncated);
  server.sendUnordered(trans::PRSystemNetDisconnected{});  // only the connection makes notices
  server.sendUnordered(ok);
  // The good ping was sent last, so its arrival shows that the three bad messages before it have
  // been handled and did not stop the stream.
  ASSERT_TRUE(until([&] { return countGot("PRSystemPing") == 1; }));
  EXPECT_EQ(names(), (std::vector<std::string>{"PRSystemNetConnected", "PRSystemPing"}));
  auto errors = t.printedOn("error");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("unknown message id"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("PRSystemErrCode"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("notice"), std::string::npos) << errors[2];
  EXPECT_EQ(conn.state(), GameConnection::State::kConnected);
}

TEST_F(GameConnectionTest, ALostConnectionIsAnnouncedAndReestablishedAfterTheBackOff) {
  connectAndWait();
  server.dropClient();
  ASSERT_TRUE(until([&] { return countGot("PRSystemNetDisconnected") == 1; }));
  EXPECT_EQ(conn.state(), GameConnection::State::kWaitingToRetry);
  trans::PQSystemSessionCheck check;
  conn.send(check);  // waits for the new connection

  // Polling alone does not move the test clock, so the one second wait cannot run out here.
  settle();  // no attempt before the wait is over
  EXPECT_EQ(server.accepted(), 1);
  t.clock->advance(1.0);
  ASSERT_TRUE(until([&] { return countGot("PRSystemNetConnected") == 2; }));
  ASSERT_TRUE(
      until([&] { return server.accepted() == 2 && server.count("PQSystemSessionCheck") == 1; }));
  EXPECT_EQ(names(), (std::vector<std::string>{"PRSystemNetConnected", "PRSystemNetDisconnected",
                                               "PRSystemNetConnected"}));
}

// The wait doubles from 1 s, and the step after 16 is cut from 32 to 30. Failed attempts are
// counted by their lines in the net log, since they deliver no message.
TEST_F(GameConnectionTest, FailedAttemptsDoubleTheWaitUpToTheCapAndAConnectionResetsIt) {
  connectAndWait();
  server.stopListening();
  server.dropClient();
  ASSERT_TRUE(until([&] { return countGot("PRSystemNetDisconnected") == 1; }));
  // Waits of 1, 2, 4, 8, 16, 30, 30 s: each attempt comes only when its wait is over.
  const double waits[] = {1, 2, 4, 8, 16, 30, 30};
  auto failures = [&] {
    int n = 0;
    for (const auto& line : t.printedOn("net"))
      n += line.find("failed") != std::string::npos ? 1 : 0;
    return n;
  };
  for (int i = 0; i < 7; ++i) {
    // Stops half a second short of each wait. For the third one, 3.5 s must bring no attempt and
    // the last 0.5 s must bring it.
    t.clock->advance(waits[i] - 0.5);
    settle(10ms);
    ASSERT_EQ(failures(), i) << "attempt " << i << " came early";
    t.clock->advance(0.5);
    ASSERT_TRUE(until([&] { return failures() == i + 1; })) << "attempt " << i;
  }
  EXPECT_EQ(countGot("PRSystemNetDisconnected"), 1u);  // failed attempts announce nothing
  server.listenAgain();
  // The wait is still at its cap, so the full 30 s must pass before the attempt that succeeds.
  t.clock->advance(30);
  ASSERT_TRUE(until([&] { return countGot("PRSystemNetConnected") == 2; }));
  EXPECT_DOUBLE_EQ(conn.retryDelaySeconds(), 1.0);
}

// A length of 1 cannot hold the four byte id, so the start of the next frame is unknown. Unlike a
// bad message in a sound frame, this costs the connection, which then retries after the usual
// first wait.
TEST_F(GameConnectionTest, ABrokenByteStreamCountsAsALoss) {
  connectAndWait();
  server.sendRaw(std::string("\x01\x00\x00\x00\x00", 5));  // a length below a message id
  ASSERT_TRUE(until([&] { return countGot("PRSystemNetDisconnected") == 1; }));
  t.clock->advance(1.0);
  ASSERT_TRUE(until([&] { return countGot("PRSystemNetConnected") == 2; }));
  EXPECT_FALSE(t.printedOn("error").empty());
}

TEST_F(GameConnectionTest, DisconnectClosesAnnouncesOnTheNextPollAndNeverReconnects) {
  connectAndWait();
  conn.disconnect();
  EXPECT_EQ(countGot("PRSystemNetDisconnected"), 0u);  // posted, not delivered inside the call
  conn.send(trans::PQSystemPing{});                    // waits for a next connect
  ASSERT_TRUE(
      until([&] { return countGot("PRSystemNetDisconnected") == 1 && !server.hasClient(); }));
  // Four times the longest retry wait, so a retry left pending would have fired by now.
  t.clock->advance(120);
  settle();
  EXPECT_EQ(server.accepted(), 1);
  EXPECT_EQ(conn.state(), GameConnection::State::kIdle);
  // The ping sent after disconnect() was kept in the queue and goes out on this new connection.
  conn.connect("127.0.0.1", server.port());
  ASSERT_TRUE(until([&] { return server.count("PQSystemPing") == 1; }));
}

TEST_F(GameConnectionTest, ConnectingWhereNobodyListensRetriesSilently) {
  std::uint16_t port = server.port();
  server.stopListening();
  conn.connect("127.0.0.1", port);
  ASSERT_TRUE(until([&] { return conn.state() == GameConnection::State::kWaitingToRetry; }));
  // Nothing was connected yet, so there is no loss to announce and the failed attempt delivers no
  // notice.
  EXPECT_TRUE(got.empty());
  server.listenAgain();
  t.clock->advance(1.0);
  ASSERT_TRUE(until([&] { return countGot("PRSystemNetConnected") == 1; }));
}

}  // namespace
