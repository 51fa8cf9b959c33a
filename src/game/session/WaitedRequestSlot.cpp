#include "game/session/WaitedRequestSlot.h"

#include <utility>

namespace game {

namespace {

using Id = WaitedRequests::Id;

// Empties the slot for the end of its request; false when the slot is gone.
bool cleared(const std::weak_ptr<Id>& slot, Id id) {
  auto held = slot.lock();
  if (!held) return false;
  if (*held == id) *held = 0;
  return true;
}

}  // namespace

bool WaitedRequestSlot::wait(WaitedRequests::Request request) {
  forget();
  auto* ledger = findWaitedRequests();
  if (!ledger) return false;
  std::weak_ptr<Id> slot = id_;
  request.onReply = [slot, call = std::move(request.onReply)](Id id, const trans::AnyMessage& m) {
    if (cleared(slot, id) && call) call(id, m);
  };
  request.onRefused = [slot, call = std::move(request.onRefused)](Id id, const std::string& key) {
    if (cleared(slot, id) && call) call(id, key);
  };
  request.onTimeout = [slot, call = std::move(request.onTimeout)](Id id) {
    if (cleared(slot, id) && call) call(id);
  };
  *id_ = ledger->wait(std::move(request));
  return true;
}

bool WaitedRequestSlot::waiting() const {
  const auto* ledger = findWaitedRequests();
  return *id_ != 0 && ledger && ledger->waiting(*id_);
}

void WaitedRequestSlot::forget() {
  const Id id = std::exchange(*id_, 0);
  if (auto* ledger = findWaitedRequests(); id && ledger) ledger->forget(id);
}

}  // namespace game
