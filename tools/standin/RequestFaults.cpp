#include "RequestFaults.h"

#include "trans/Registry.h"

namespace standin {

bool RequestFaults::refuseNext(const std::string& kind, std::string_view errorKey) {
  const std::optional<std::uint32_t> code = trans::findErr(errorKey);
  if (!code) return false;
  next_[kind] = Order{true, false, *code, std::string(errorKey)};
  return true;
}

void RequestFaults::dropNext(const std::string& kind) {
  next_[kind] = Order{};
}

void RequestFaults::holdNext(const std::string& kind) {
  Order o;
  o.hold = true;
  next_[kind] = o;
}

std::vector<trans::AnyMessage> RequestFaults::takeHeld() {
  auto out = std::move(held_);
  held_.clear();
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
    held_.push_back(request);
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
