#pragma once
// WaitedRequestSlot: an owner's one request on the session's ledger at a time (the boss
// fight, the copy open, a sweep window's sweep, the fight's end check, the arena's panel
// and preload lists, the chat clip playback waits for).
//
// A request put in the slot lets the one before go, calling nothing; `forget`, and the
// slot's own end with its owner, do the same. Each end of the request finds the slot
// empty before the owner's call runs, so that call may put the next request in; an end
// that comes after the slot is gone calls nothing.
#include <memory>

#include "game/session/WaitedRequests.h"

namespace game {

class WaitedRequestSlot {
 public:
  WaitedRequestSlot() = default;
  ~WaitedRequestSlot() { forget(); }
  WaitedRequestSlot(const WaitedRequestSlot&) = delete;
  WaitedRequestSlot& operator=(const WaitedRequestSlot&) = delete;

  // Puts the request just sent on the root's ledger in place of the slot's last one; false
  // where there is no ledger (nothing waits).
  bool wait(WaitedRequests::Request request);
  // Whether the slot's request is still on the ledger (a logout forgets it there).
  bool waiting() const;
  // Lets the slot's request go, calling nothing.
  void forget();

 private:
  // Shared with the request's ends, which clear it: they hold it weakly.
  std::shared_ptr<WaitedRequests::Id> id_ = std::make_shared<WaitedRequests::Id>(0);
};

}  // namespace game
