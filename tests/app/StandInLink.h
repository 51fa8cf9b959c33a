#pragma once
// A client connection to a stand-in wire server in the same thread, for tests of the
// stand-in's answers: a request goes out and the wire and the link are polled in turn
// until the reply of the asked type comes.
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/net/GameConnection.h"
#include "support/StandInGameServer.h"
#include "support/TestRoot.h"

namespace testing_support {

struct StandInLink {
  TestRoot t;
  StandInGameServer wire;
  std::vector<trans::AnyMessage> got;  // what the last ask brought
  net::GameConnection link{*t.clock};

  StandInLink() {
    link.setDelivery([this](const trans::AnyMessage& m) { got.push_back(m); });
    link.connect("127.0.0.1", wire.port());
  }
  ~StandInLink() { link.disconnect(); }

  // Sends the request and polls until a reply of type R comes (nothing after 500 rounds)
  // and with it everything else the request brought: the wire writes in the background, so
  // the reply can come a poll before the messages sent after it. The last numbered frame
  // the wire has sent marks the end.
  template <typename R, typename Q>
  std::optional<R> ask(const Q& q) {
    got.clear();
    link.send(q, true);
    std::optional<R> reply;
    for (int i = 0; i < 500; ++i) {
      link.poll();
      wire.pollFor(std::chrono::milliseconds(2));
      for (const auto& m : got) {
        if (reply) break;
        if (const R* r = m.as<R>()) reply = *r;
      }
      if (reply && lastSentArrived()) return reply;
    }
    return reply;
  }
  bool lastSentArrived() const {
    const std::uint32_t last = wire.nextOrder() - 1;
    if (last == 0) return true;
    for (const auto& m : got)
      if (m.head() && m.head()->order == last) return true;
    return false;
  }
  bool arrived(std::string_view name) const {
    for (const auto& m : got)
      if (m.name() == name) return true;
    return false;
  }
};

}  // namespace testing_support
