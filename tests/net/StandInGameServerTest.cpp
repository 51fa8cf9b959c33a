// The test game server with two clients at once: each connection counts its own order
// numbers and keeps its own resend history, a reply goes to the connection whose request
// it answers (or to the one named), and losing one leaves the other served.
#include "support/StandInGameServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/net/GameConnection.h"
#include "support/TestRoot.h"
#include "trans/Catalogue.h"

namespace {

using namespace std::chrono_literals;
using net::GameConnection;
using testing_support::StandInGameServer;

struct Client {
  explicit Client(const core::DeviceClock& clock) : conn(clock) {
    conn.setDelivery([this](const trans::AnyMessage& m) {
      if (m.as<trans::PRVarSet>()) orders.push_back(m.head()->order);
    });
  }
  GameConnection conn;
  std::vector<std::uint32_t> orders;  // of the PRVarSet replies, as they came
};

struct StandInGameServerTest : ::testing::Test {
  testing_support::TestRoot t;
  StandInGameServer server;
  Client a{*t.clock}, b{*t.clock};
  std::vector<StandInGameServer::Connection> closed;

  StandInGameServerTest() {
    t.log->open("net");
    server.onClosed = [this](StandInGameServer::Connection c) { closed.push_back(c); };
    // A PQVarSet is answered on its own connection; one keyed "both" also reaches the
    // other open connection.
    server.onRequest = [](StandInGameServer& s, const trans::AnyMessage& m) {
      const auto* q = m.as<trans::PQVarSet>();
      if (!q) return;
      s.sendOrdered(trans::PRVarSet{});
      if (q->var_key != "both") return;
      for (auto c : s.connections())
        if (c != s.current()) s.sendOrderedTo(c, trans::PRVarSet{});
    };
  }

  template <class F>
  bool until(F cond, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      a.conn.poll();
      b.conn.poll();
      if (cond()) return true;
      server.pollFor(1ms);
    }
    return cond();
  }
  void settle() { until([] { return false; }, 50ms); }
  static void ask(Client& c, const char* key = "own") {
    trans::PQVarSet q;
    q.var_key = key;
    c.conn.send(q);
  }
  void connectBoth() {
    a.conn.connect("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return server.connections().size() == 1; }));
    b.conn.connect("127.0.0.1", server.port());
    ASSERT_TRUE(until([&] { return server.connections().size() == 2; }));
  }
};

TEST_F(StandInGameServerTest, EachConnectionCountsItsOwnOrdersAndGetsItsOwnReplies) {
  connectBoth();
  const auto first = server.connections()[0], second = server.connections()[1];
  EXPECT_EQ(server.current(), second);  // outside a request: the newest

  ask(a);
  ask(a);
  ASSERT_TRUE(until([&] { return a.orders.size() == 2; }));
  ask(b);
  ASSERT_TRUE(until([&] { return b.orders.size() == 1; }));
  settle();
  EXPECT_EQ(a.orders, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(b.orders, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(server.requestConnections(), (std::vector<StandInGameServer::Connection>{first, first, second}));

  // A reply sent to the other connection takes that connection's next number.
  ask(b, "both");
  ASSERT_TRUE(until([&] { return a.orders.size() == 3 && b.orders.size() == 2; }));
  EXPECT_EQ(a.orders.back(), 3u);
  EXPECT_EQ(b.orders.back(), 2u);

  // A resend asked on one connection sends that connection's history only.
  trans::PQSystemResend resend;
  resend.server_order = 1;
  b.conn.send(resend);
  ASSERT_TRUE(until([&] { return b.orders.size() == 4; }));
  settle();
  EXPECT_EQ(b.orders, (std::vector<std::uint32_t>{1, 2, 1, 2}));
  EXPECT_EQ(a.orders.size(), 3u);
}

TEST_F(StandInGameServerTest, ADroppedConnectionLeavesTheOtherServed) {
  connectBoth();
  const auto first = server.connections()[0], second = server.connections()[1];
  server.drop(first);
  EXPECT_EQ(closed, std::vector<StandInGameServer::Connection>{first});
  EXPECT_FALSE(server.isOpen(first));
  EXPECT_TRUE(server.hasClient());
  EXPECT_EQ(server.current(), second);
  EXPECT_THROW(server.sendOrderedTo(first, trans::PRVarSet{}), std::logic_error);

  ask(b);
  ASSERT_TRUE(until([&] { return b.orders.size() == 1; }));
  EXPECT_TRUE(until([&] { return a.conn.state() == GameConnection::State::kWaitingToRetry; }));
  EXPECT_TRUE(a.orders.empty());

  // The other one closing by itself is seen too; then no client is left.
  b.conn.disconnect();
  ASSERT_TRUE(until([&] { return !server.hasClient(); }));
  EXPECT_EQ(closed, (std::vector<StandInGameServer::Connection>{first, second}));
}

TEST_F(StandInGameServerTest, TheOneClientBackAfterALossGoesOnWithItsNumbers) {
  a.conn.connect("127.0.0.1", server.port());
  ASSERT_TRUE(until([&] { return server.hasClient(); }));
  ask(a);
  ASSERT_TRUE(until([&] { return a.orders.size() == 1; }));
  server.dropClient();
  ASSERT_TRUE(until([&] { return a.conn.state() == GameConnection::State::kWaitingToRetry; }));
  t.clock->advance(1.0);  // the retry is due
  ask(a);
  ASSERT_TRUE(until([&] { return a.orders.size() == 2; }));
  EXPECT_EQ(server.accepted(), 2);
  EXPECT_EQ(a.orders.back(), 2u);

  // Beside an open connection, a new one starts at 1.
  b.conn.connect("127.0.0.1", server.port());
  ask(b);
  ASSERT_TRUE(until([&] { return b.orders.size() == 1; }));
  EXPECT_EQ(b.orders.back(), 1u);
}

}  // namespace
