#include "RequestFaults.h"

#include "trans/Registry.h"

namespace standin {

bool RequestFaults::refuseNext(const std::string& kind, std::string_view errorKey) {
  const std::optional<std::uint32_t> code = trans::findErr(errorKey);
  if (!code) return false;
  next_[kind] = Order{true, *code, std::string(errorKey)};
  return true;
}

void RequestFaults::dropNext(const std::string& kind) {
  next_[kind] = Order{};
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
