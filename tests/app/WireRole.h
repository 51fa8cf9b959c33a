#pragma once
// One role's own connection to the game stand-in, as a client holds it: its requests carry
// the role and session the account server issued, and every reply that reaches it is kept.
#include <cstdint>
#include <vector>

#include "platform/net/GameConnection.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace testing_support {

struct WireRole {
  WireRole(const core::DeviceClock& clock, std::uint32_t r, std::uint32_t s) : link(clock), role(r), session(s) {
    link.setDelivery([this](const trans::AnyMessage& m) { got.push_back(m); });
  }
  template <class T>
  void send(T q) {
    q.role_id = role;
    q.session = session;
    link.send(q);
  }
  // Every reply of the type that came, oldest first.
  template <class T>
  std::vector<T> all() const {
    std::vector<T> out;
    for (const auto& m : got)
      if (const T* r = m.as<T>()) out.push_back(*r);
    return out;
  }
  // The codes of the refusals that came, oldest first.
  std::vector<std::uint32_t> errors() const {
    std::vector<std::uint32_t> out;
    for (const auto& r : all<trans::PRSystemErrCode>()) out.push_back(r.err_no);
    return out;
  }
  net::GameConnection link;
  std::uint32_t role, session;
  std::vector<trans::AnyMessage> got;
};

}  // namespace testing_support
