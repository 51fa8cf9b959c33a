/*
 * Stands in for the server connection by recording calls and handing messages straight to the
 * delivery callback. The connected flag changes only through the announce methods and
 * disconnect(), whose notice waits in a queue until poll().
 */
#include "platform/net/MemoryLink.h"

#include "core/Protected.h"
#include "core/Services.h"

namespace net {

void MemoryLink::connect(const std::string& host, std::uint16_t port) {
  connects.emplace_back(host, port);
}

void MemoryLink::send(const trans::AnyMessage& message, bool flag) {
  sent_.push_back(Sent{message, flag});
}

void MemoryLink::disconnect() {
  ++disconnects;
  // The flag is cleared here, so a second disconnect() posts no second notice.
  if (connected_) {
    connected_ = false;
    posted_.push_back(trans::AnyMessage(trans::PRSystemNetDisconnected{}));
  }
}

void MemoryLink::poll() {
  while (!posted_.empty()) {
    // Taken out before delivery, because the handler may call disconnect() and post another
    // notice, which this same loop then delivers.
    trans::AnyMessage m = std::move(posted_.front());
    posted_.pop_front();
    deliver(m);
  }
}

void MemoryLink::deliver(const trans::AnyMessage& message) {
  if (delivery_) core::protectedCall("message delivery", [&] { delivery_(message); });
}

void MemoryLink::announceConnected() {
  connected_ = true;
  deliver(trans::AnyMessage(trans::PRSystemNetConnected{}));
}

void MemoryLink::announceLost() {
  connected_ = false;
  deliver(trans::AnyMessage(trans::PRSystemNetDisconnected{}));
}

std::vector<std::string> MemoryLink::sentNames() const {
  std::vector<std::string> out;
  for (const Sent& s : sent_) out.emplace_back(s.message.name());
  return out;
}

std::size_t MemoryLink::count(std::string_view name) const {
  std::size_t n = 0;
  for (const Sent& s : sent_) n += s.message.name() == name ? 1 : 0;
  return n;
}

}  // namespace net
