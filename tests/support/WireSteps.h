#pragma once
// The steps of the tests over the real connection to the stand-in game server in the same
// thread: the pump (a frame of the test's root, then the server polled, until a condition
// holds) and the login of a role on the message link.
#include <chrono>
#include <cstdint>

#include "platform/net/MessageLink.h"
#include "support/StandInGameServer.h"
#include "trans/gen/Records.h"

namespace testing_support {

// Runs `frame` and polls the server in turn until `cond` holds or `limit` has passed; the
// answer is then `cond` once more.
template <class Frame, class F>
bool pumpUntil(StandInGameServer& server, Frame&& frame, F&& cond,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    frame();
    if (cond()) return true;
    server.pollFor(std::chrono::milliseconds(1));
  }
  return cond();
}

// Connects the message link to the server and asks to log in as the role.
inline void sendLogin(const StandInGameServer& server, std::uint32_t role, std::uint32_t session) {
  net::messageLink().connect("127.0.0.1", server.port());
  trans::PQSystemLogin q;
  q.role_id = role;
  q.session = session;
  net::messageLink().send(q, true);
}

}  // namespace testing_support
