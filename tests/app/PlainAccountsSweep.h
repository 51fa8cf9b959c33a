#pragma once
// The plain-accounts sweep: each request nothing waits for, sent as the player sends it
// through the composed client against the game stand-in, must end as its owner's account
// says. Answered, it ends by one of the messages the account names (a "went in" line of
// the ledger naming that message), with nothing of it left on the ledger; refused with each
// key of its account (the stand-in's refuse knob), it ends by that refusal ("refused" line),
// with nothing of it left and no "error" line. One client runs a whole table of requests.
//
//   TEST_F(PlainAccountsStoreTest, EachEndsAsItsAccountSays) {
//     sweep({{"PQShopBuy", [](PlainAccountsSweep& s) { s.run("shop buy", {1, 2}); }}});
//   }
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "app/Game.h"
#include "core/LogMgr.h"
#include "game/session/WaitedRequests.h"
#include "manager/SceneMgr.h"

namespace testing_support {

struct PlainAccountsSweep;

// One plain request of a table: its catalogue name and what the player does to send it.
struct PlainSend {
  std::string kind;
  std::function<void(PlainAccountsSweep&)> send;
  // What must stand before each send (a window open, a record fetched); not swept itself.
  std::function<void(PlainAccountsSweep&)> before = {};
};

struct PlainAccountsSweep : DemoWorld {
  explicit PlainAccountsSweep(
      const std::string& scratch,
      const std::function<std::filesystem::path(const std::filesystem::path&)>& accountsIn = {})
      : DemoWorld(scratch, accountsIn) {}

  std::string accountName = "established";
  std::vector<std::string> netLines;  // the client's "net" channel

  game::WaitedRequests& ledger() { return client->services().get<game::WaitedRequests>(); }

  // Logs in as `accountName` onto the scene its road ends on (the city, or the campaign
  // map for an open copy), hearing the "error" and "net" channels.
  bool login(const std::string& onto = "main") {
    app::GameOptions o = options(accountName);
    o.printAllChannels = true;  // the ledger's lines are on "net"
    o.logSink = [this](std::string_view channel, std::string_view text) {
      // A logged line ends with the space after its last value.
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      if (channel == "error") errors.emplace_back(text);
      if (channel == "net") netLines.emplace_back(text);
    };
    client = std::make_unique<app::Game>(o);
    client->start();
    // Closed by default: the ledger's lines reach the sink only from an open channel.
    client->services().get<core::LogMgr>().open("net");
    return until(
        [this, &onto] {
          auto* scenes = client->services().find<manager::SceneMgr>();
          return scenes && scenes->getSceneName().value_or("") == onto;
        },
        std::chrono::seconds(60));
  }

  bool onTheLedger(const std::string& kind) {
    const auto kinds = ledger().kinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  }
  std::vector<std::string> netSince(std::size_t from) const {
    return {netLines.begin() + static_cast<long>(from), netLines.end()};
  }
  std::vector<std::string> errorsSince(std::size_t from) const {
    return {errors.begin() + static_cast<long>(from), errors.end()};
  }
  std::size_t sentCount(const std::string& kind) {
    const auto& requests = game.wire().requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(),
                                                  [&](const trans::AnyMessage& m) { return m.name() == kind; }));
  }
  static bool anyStartsWith(const std::vector<std::string>& lines, const std::string& head) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
  }

  // One send of the row; false (with a failure) when the request did not go out.
  bool sendOnce(const PlainSend& row) {
    if (row.before) row.before(*this);
    EXPECT_TRUE(quiet()) << row.kind << ": the client did not settle before the send";
    const std::size_t sentBefore = sentCount(row.kind);
    row.send(*this);
    EXPECT_TRUE(quiet()) << row.kind << ": the client did not settle after the send";
    if (sentCount(row.kind) <= sentBefore) {
      ADD_FAILURE() << row.kind << ": the player's action sent no such request";
      return false;
    }
    return true;
  }

  void answered(const PlainSend& row, const game::WaitedRequests::Account& owner) {
    SCOPED_TRACE(row.kind + " answered");
    const std::size_t net = netLines.size(), errs = errors.size();
    if (!sendOnce(row)) return;
    EXPECT_FALSE(onTheLedger(row.kind)) << "still on the ledger after the stand-in answered";
    const auto lines = netSince(net);
    const bool wentIn = std::any_of(owner.replies.begin(), owner.replies.end(), [&](const std::string& reply) {
      return std::find(lines.begin(), lines.end(), "went in: " + owner.feature + " (" + reply + ")") != lines.end();
    });
    EXPECT_TRUE(wentIn) << "no message its account names ended it; net lines: " << ::testing::PrintToString(lines);
    EXPECT_FALSE(anyStartsWith(lines, "no word of: " + owner.feature));
    EXPECT_EQ(errorsSince(errs), std::vector<std::string>{});
  }

  void refused(const PlainSend& row, const game::WaitedRequests::Account& owner, const std::string& key) {
    SCOPED_TRACE(row.kind + " refused with " + key);
    const std::size_t net = netLines.size(), errs = errors.size();
    ASSERT_TRUE(game.faults().refuseNext(row.kind, key)) << key << " is no error key";
    if (!sendOnce(row)) {
      game.faults().clear();
      return;
    }
    EXPECT_FALSE(onTheLedger(row.kind)) << "still on the ledger after its refusal";
    const auto lines = netSince(net);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "refused: " + owner.feature + " (" + key + ")"), lines.end())
        << "its refusal did not end it; net lines: " << ::testing::PrintToString(lines);
    EXPECT_EQ(errorsSince(errs), std::vector<std::string>{});
  }

  // Logs in and sweeps the table: each row answered, then refused with each of its keys.
  // A row whose request goes in silently (its account names no message) is swept for its
  // refusals only.
  void sweep(const std::vector<PlainSend>& rows) {
    ASSERT_TRUE(login()) << "the login did not reach the city";
    for (const PlainSend& row : rows) {
      const game::WaitedRequests::Account* owner = ledger().described(row.kind);
      ASSERT_NE(owner, nullptr) << row.kind << " has no account";
      ASSERT_FALSE(owner->waited || owner->unrefused) << row.kind << " is no plain request";
      if (!owner->replies.empty()) answered(row, *owner);
      for (const std::string& key : owner->refusals) refused(row, *owner, key);
    }
  }
};

}  // namespace testing_support
