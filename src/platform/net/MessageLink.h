#pragma once
// MessageLink: the game connection as the message layer sees it. Connect, send,
// disconnect, and one delivery callback that receives every decoded server message on
// the main thread in arrival order, with the connection notices PRSystemNetConnected and
// PRSystemNetDisconnected (order 0) among them. GameConnection is the socket one;
// MemoryLink lets the session and the dispatch run without a socket.
#include <cstdint>
#include <functional>
#include <string>

#include "trans/AnyMessage.h"
#include "trans/Record.h"

namespace net {

class MessageLink {
 public:
  using Delivery = std::function<void(const trans::AnyMessage& message)>;

  virtual ~MessageLink() = default;

  // Opens the connection to the game server; a connection already open is closed first.
  virtual void connect(const std::string& host, std::uint16_t port) = 0;
  // Encodes and sends a message as it stands (the codec writes msg_cmd). `flag` marks
  // the login request, which goes out first on the next connection.
  virtual void send(const trans::AnyMessage& message, bool flag) = 0;
  // Closes the connection; nothing reconnects until the next connect.
  virtual void disconnect() = 0;
  virtual void setDelivery(Delivery delivery) = 0;
  // Does the pending network work and delivers what arrived; once per frame.
  virtual void poll() = 0;

  template <trans::IsRecord T>
  void send(const T& message, bool flag = false) {
    send(trans::AnyMessage(message), flag);
  }
};

// The connection's own notices: made by the link, never taken from the server's bytes.
bool isConnectionNotice(const trans::AnyMessage& message);

// The root's link (the game connection in the client).
MessageLink& messageLink();

}  // namespace net
