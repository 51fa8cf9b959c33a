/*
 * Carries out at most one pending order for each request kind, so a test can have a single request
 * refused, dropped or held. The ordering methods write an entry into a map keyed by kind, and
 * take() removes that entry as it acts on it. Requests put on hold gather in a list, which
 * takeHeld() empties from the front.
 */
#include "RequestFaults.h"

#include <algorithm>
#include <iterator>

#include "trans/Registry.h"

namespace standin {

bool RequestFaults::refuseNext(const std::string& kind, std::string_view errorKey) {
  const std::optional<std::uint32_t> code = trans::findErr(errorKey);
  if (!code) return false;
  // Replaces an order still waiting for this kind: orders don't queue up, the last call wins.
  next_[kind] = Order{true, false, *code, std::string(errorKey)};
  return true;
}

void RequestFaults::dropNext(const std::string& kind) {
  // With neither flag set, take() treats the order as a drop.
  next_[kind] = Order{};
}

void RequestFaults::holdNext(const std::string& kind) {
  Order o;
  o.hold = true;
  next_[kind] = o;
}

bool RequestFaults::holdThenRefuseNext(const std::string& kind, std::string_view errorKey) {
  const std::optional<std::uint32_t> code = trans::findErr(errorKey);
  if (!code) return false;
  next_[kind] = Order{true, true, *code, std::string(errorKey)};
  return true;
}

std::vector<RequestFaults::Held> RequestFaults::takeHeld(std::size_t count) {
  // Clamped to what is held: with 3 held and a count of 2, the third stays as the new oldest.
  const auto n = static_cast<std::ptrdiff_t>(std::min(count, held_.size()));
  std::vector<Held> out(std::make_move_iterator(held_.begin()), std::make_move_iterator(held_.begin() + n));
  held_.erase(held_.begin(), held_.begin() + n);
  return out;
}

bool RequestFaults::pending(std::string_view kind) const {
  return next_.find(kind) != next_.end();
}

bool RequestFaults::take(const trans::AnyMessage& request, testing_support::StandInGameServer& wire,
                         const std::function<void(const std::string&)>& say) {
  auto it = next_.find(request.name());
  if (it == next_.end()) return false;
  const Order order = it->second;
  next_.erase(it);
  const std::string name(request.name());
  if (order.hold) {
    // Hold is tested before refuse, because a hold-then-refuse order sets both flags.
    held_.push_back({request, order.refuse ? order.code : 0, order.key, wire.current()});
    if (say) say(name + ": held as told (until let through)");
    return true;
  }
  if (!order.refuse) {
    if (say) say(name + ": dropped as told (never answered)");
    return true;
  }
  trans::PRSystemErrCode r;
  r.err_no = order.code;
  wire.sendOrdered(r);
  if (say) say(name + ": refused as told (" + order.key + ")");
  return true;
}

}  // namespace standin
