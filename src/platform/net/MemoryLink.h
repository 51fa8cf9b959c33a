#pragma once
// MemoryLink: a game connection without a socket. It records what is sent, and the
// test (or a tool) plays the server: it announces the connection, delivers messages
// and loses the connection at will. Notices that the real connection posts (the
// disconnect notice after disconnect()) wait for the next poll, as they would there.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/MessageLink.h"
#include "trans/Catalogue.h"

namespace net {

class MemoryLink final : public MessageLink {
 public:
  struct Sent {
    trans::AnyMessage message;
    bool flag = false;
  };

  void connect(const std::string& host, std::uint16_t port) override;
  void send(const trans::AnyMessage& message, bool flag) override;
  void disconnect() override;
  void setDelivery(Delivery delivery) override { delivery_ = std::move(delivery); }
  void poll() override;
  using MessageLink::send;

  // The server's side.
  void deliver(const trans::AnyMessage& message);
  template <trans::IsRecord T>
  void deliver(T message, std::uint32_t order = 0) {
    message.order = order;
    deliver(trans::AnyMessage(std::move(message)));
  }
  void announceConnected();  // delivers PRSystemNetConnected now
  void announceLost();       // delivers PRSystemNetDisconnected now (a loss nobody asked for)

  bool connected() const { return connected_; }
  const std::vector<Sent>& sent() const { return sent_; }
  std::vector<std::string> sentNames() const;
  std::size_t count(std::string_view name) const;
  // The last sent message of that kind, if any.
  template <trans::IsRecord T>
  std::optional<T> last() const {
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
      if (const T* m = it->message.as<T>()) return *m;
    }
    return std::nullopt;
  }
  template <trans::IsRecord T>
  std::vector<T> all() const {
    std::vector<T> out;
    for (const Sent& s : sent_) {
      if (const T* m = s.message.as<T>()) out.push_back(*m);
    }
    return out;
  }
  void clearSent() { sent_.clear(); }

  std::vector<std::pair<std::string, std::uint16_t>> connects;
  int disconnects = 0;

 private:
  Delivery delivery_;
  std::vector<Sent> sent_;
  std::deque<trans::AnyMessage> posted_;
  bool connected_ = false;
};

}  // namespace net
