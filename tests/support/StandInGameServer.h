#pragma once
// StandInGameServer: a game server for tests. It listens on 127.0.0.1 on a free port,
// speaks the wire format, records every request of its clients, and sends what the
// test scripts: ordered replies (with the order numbers it counts), gaps, duplicates,
// raw bytes, and lost connections. It answers PQSystemResend by sending again the
// ordered messages from the asked number on, as a real server would.
//
// It holds several connections at once, each with its own order numbers and resend
// history. Sending goes to the current connection: the one whose request is being
// answered, else the newest one open (so a server with one client sends to it). The
// *To forms send to a connection the caller named by its handle.
//
// Single-threaded: nothing happens until the test polls it (poll, pollFor), so a test
// that also polls the client decides the interleaving itself.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trans/Catalogue.h"

namespace testing_support {

class StandInGameServer {
 public:
  using OnRequest =
      std::function<void(StandInGameServer& server, const trans::AnyMessage& request)>;

  // Listens on 127.0.0.1; port 0 picks a free one.
  explicit StandInGameServer(std::uint16_t port = 0);
  ~StandInGameServer();
  StandInGameServer(const StandInGameServer&) = delete;
  StandInGameServer& operator=(const StandInGameServer&) = delete;

  std::uint16_t port() const;
  // Runs the work that is ready; never blocks.
  void poll();
  // Waits up to the given time for work, running what comes.
  void pollFor(std::chrono::milliseconds limit);

  // A connection's handle: never reused within a server's life; 0 is none.
  using Connection = std::uint64_t;
  // Connections: any number at a time, in the order they were accepted. One accepted
  // while no other is open goes on with the numbers and resend history of the one that
  // closed last (the one client back after a loss).
  bool hasClient() const;
  int accepted() const { return accepted_; }
  std::vector<Connection> connections() const;
  bool isOpen(Connection c) const;
  // The connection sends go to (0 when none is open).
  Connection current() const;
  // While it lives, sends go to one connection, as while answering its request: for a
  // push to a player outside any request of theirs.
  class SendingTo {
   public:
    SendingTo(StandInGameServer& server, Connection c);
    ~SendingTo();
    SendingTo(const SendingTo&) = delete;
    SendingTo& operator=(const SendingTo&) = delete;

   private:
    StandInGameServer& server_;
    Connection before_;
  };
  // Closes every connection (a loss the clients did not ask for).
  void dropClient();
  // Closes one connection; the others stay.
  void drop(Connection c);
  // Called after a connection closed, whichever side closed it.
  std::function<void(Connection)> onClosed;
  // Closes the listening socket (connections are refused) and opens it again.
  void stopListening();
  void listenAgain();

  // Sending to the client. Ordered messages get the next order number (kept for
  // resends); withOrder sends any number (gaps, duplicates) and keeps it too.
  template <trans::IsRecord T>
  void sendUnordered(T message) {
    sendUnorderedTo(current(), std::move(message));
  }
  template <trans::IsRecord T>
  std::uint32_t sendOrdered(T message) {
    return sendOrderedTo(current(), std::move(message));
  }
  template <trans::IsRecord T>
  void sendWithOrder(T message, std::uint32_t order) {
    sendWithOrderTo(current(), std::move(message), order);
  }
  // An ordered message lost on the way: kept for resends, not sent now (a gap).
  template <trans::IsRecord T>
  std::uint32_t sendLost(T message) {
    const Connection c = current();
    std::uint32_t order = takeOrder(c);
    message.order = order;
    keep(c, order, trans::encodeFrame(message));
    return order;
  }
  // An ordered message whose frame arrives damaged (its message id unknown); the
  // intact one is kept for resends.
  template <trans::IsRecord T>
  std::uint32_t sendCorrupted(T message) {
    const Connection c = current();
    std::uint32_t order = takeOrder(c);
    message.order = order;
    std::string frame = trans::encodeFrame(message);
    keep(c, order, frame);
    writeFrame(c, corrupt(std::move(frame)));
    return order;
  }
  void sendRaw(std::string bytes) { writeFrame(current(), std::move(bytes)); }

  // The same to a named connection; sending to one that is closed is a programming error.
  template <trans::IsRecord T>
  void sendUnorderedTo(Connection c, T message) {
    message.order = 0;
    writeFrame(c, trans::encodeFrame(message));
  }
  template <trans::IsRecord T>
  std::uint32_t sendOrderedTo(Connection c, T message) {
    std::uint32_t order = takeOrder(c);
    sendWithOrderTo(c, std::move(message), order);
    return order;
  }
  template <trans::IsRecord T>
  void sendWithOrderTo(Connection c, T message, std::uint32_t order) {
    message.order = order;
    std::string frame = trans::encodeFrame(message);
    keep(c, order, frame);
    writeFrame(c, std::move(frame));
  }
  void sendRawTo(Connection c, std::string bytes) { writeFrame(c, std::move(bytes)); }

  // Requests received, in arrival order, from every connection.
  const std::vector<trans::AnyMessage>& requests() const { return requests_; }
  // The connection each request of requests() came on.
  const std::vector<Connection>& requestConnections() const { return requestConnections_; }
  std::size_t count(std::string_view name) const;
  template <trans::IsRecord T>
  std::vector<T> all() const {
    std::vector<T> out;
    for (const auto& m : requests_) {
      if (const T* r = m.as<T>()) out.push_back(*r);
    }
    return out;
  }
  template <trans::IsRecord T>
  std::optional<T> last() const {
    auto v = all<T>();
    return v.empty() ? std::nullopt : std::optional<T>(v.back());
  }
  // What arrived but did not decode.
  const std::vector<std::string>& malformed() const { return malformed_; }

  // Called for every request after it is recorded (scripted replies).
  OnRequest onRequest;

  // Canned answers a scripted onRequest may hand requests to; each returns whether it
  // answered. Line-ups: PQFormationSet is stored as the server's and answered with
  // PRFormationList of that type (ordered).
  bool answerLineUp(const trans::AnyMessage& request);
  // PQSystemLogin: PRSystemLogin (unordered, server time 1,700,000,000, open time
  // 1,600,000,000) and then PRUserData with the given record (ordered).
  bool answerLogin(const trans::AnyMessage& request, const trans::SUserData& record);
  // The line-ups the server holds, by type.
  std::map<std::uint32_t, std::vector<trans::SUserFormation>> lineUps;
  bool autoResend = true;
  // The order number the current connection's next ordered message gets (1 on a new one).
  std::uint32_t nextOrder() const;
  void setNextOrder(std::uint32_t order);
  // A connection goes on with another's (open or closed) numbers and resend history: a
  // client's session resumed on a new connection.
  void continueOrders(Connection from, Connection to);

 private:
  struct Impl;
  void writeFrame(Connection c, std::string frame);
  std::uint32_t takeOrder(Connection c);
  void keep(Connection c, std::uint32_t order, std::string frame);
  static std::string corrupt(std::string frame);
  void received(Connection c, const trans::AnyMessage& request);

  std::unique_ptr<Impl> impl_;
  std::vector<trans::AnyMessage> requests_;
  std::vector<Connection> requestConnections_;
  std::vector<std::string> malformed_;
  int accepted_ = 0;
};

}  // namespace testing_support
