#pragma once
// RequestEnds: the senders' own calls for the requests a command puts on the session's
// ledger, whoever runs the command. The command returns the request's id; a sender that
// wants to hear its request's end leaves a call under that id, and the request's ends on
// the ledger call `end`. A call whose request the ledger no longer holds (a logout forgot
// it) goes when the next one is left.
#include <functional>
#include <map>
#include <utility>

#include "core/Value.h"
#include "game/session/WaitedRequests.h"

namespace game {

template <class... Args>
class RequestEnds {
 public:
  using Ended = std::function<void(WaitedRequests::Id, Args...)>;

  // The id a request command returned; 0 when nothing waits.
  static WaitedRequests::Id idOf(const core::Value& sent) {
    return sent.isNumber() ? static_cast<WaitedRequests::Id>(sent.asInt()) : WaitedRequests::Id{0};
  }

  // Leaves the sender's call for the request; nothing for 0.
  void leave(WaitedRequests::Id id, Ended ended) {
    if (!id) return;
    const WaitedRequests* ledger = findWaitedRequests();
    std::erase_if(ends_, [&](const auto& e) { return !ledger || !ledger->waiting(e.first); });
    ends_[id] = std::move(ended);
  }

  // The request ended: its sender's call, if one was left, is called once.
  void end(WaitedRequests::Id id, Args... args) {
    auto it = ends_.find(id);
    if (it == ends_.end()) return;
    Ended call = std::move(it->second);
    ends_.erase(it);
    if (call) call(id, args...);
  }

 private:
  std::map<WaitedRequests::Id, Ended> ends_;
};

}  // namespace game
