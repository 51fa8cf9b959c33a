#pragma once
// GameConnection: the one TCP connection to the game server. All network work happens
// inside poll(), which the frame loop calls once per frame, so every delivery runs on
// the main thread in arrival order.
//
// - Requests sent while no connection stands wait in a queue and go out, in order, as
//   soon as one does; the flagged login request goes to the head of that queue.
// - A frame that does not decode (malformed, unknown id) is logged on "error" and
//   dropped; the server's order check then sees the gap. A stream whose framing
//   breaks cannot be trusted any more and is treated as a lost connection.
// - A loss the client did not ask for announces PRSystemNetDisconnected and reconnects
//   to the same host and port by itself: the first attempt 1 s after the loss, each
//   failed attempt doubling the wait up to 30 s; a connection that stands resets it.
//   Waits are measured on the device clock, so tests move them with a manual clock.
// - disconnect() closes, announces PRSystemNetDisconnected (on the next poll) when a
//   connection stood, drops the queue and reconnects never until the next connect().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/MessageLink.h"
#include "trans/Wire.h"

namespace core {
class DeviceClock;
}

namespace net {

class GameConnection final : public MessageLink {
 public:
  struct Options {
    double firstRetrySeconds = 1.0;
    double maxRetrySeconds = 30.0;
    std::size_t maxQueued = 1000;  // requests waiting for a connection; the oldest goes first
    trans::Limits limits;
  };
  enum class State { kIdle, kConnecting, kConnected, kWaitingToRetry };

  explicit GameConnection(const core::DeviceClock& clock);
  GameConnection(const core::DeviceClock& clock, Options options);
  ~GameConnection() override;
  GameConnection(const GameConnection&) = delete;
  GameConnection& operator=(const GameConnection&) = delete;

  void connect(const std::string& host, std::uint16_t port) override;
  void send(const trans::AnyMessage& message, bool flag) override;
  void disconnect() override;
  void setDelivery(Delivery delivery) override;
  void poll() override;
  using MessageLink::send;

  State state() const;
  // Requests waiting for a connection.
  std::size_t queued() const;
  // The wait the next scheduled reconnection attempt will get (the back-off as it stands).
  double retryDelaySeconds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net
