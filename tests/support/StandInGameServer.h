#pragma once
// StandInGameServer: a game server for tests. It listens on 127.0.0.1 on a free port,
// speaks the wire format, records every request of its client, and sends what the
// test scripts: ordered replies (with the order numbers it counts), gaps, duplicates,
// raw bytes, and lost connections. It answers PQSystemResend by sending again the
// ordered messages from the asked number on, as a real server would.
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

  // Connections: one client at a time; a new one replaces the old.
  bool hasClient() const;
  int accepted() const { return accepted_; }
  // Closes the client's connection (a loss the client did not ask for).
  void dropClient();
  // Closes the listening socket (connections are refused) and opens it again.
  void stopListening();
  void listenAgain();

  // Sending to the client. Ordered messages get the next order number (kept for
  // resends); withOrder sends any number (gaps, duplicates) and keeps it too.
  template <trans::IsRecord T>
  void sendUnordered(T message) {
    message.order = 0;
    writeFrame(trans::encodeFrame(message));
  }
  template <trans::IsRecord T>
  std::uint32_t sendOrdered(T message) {
    std::uint32_t order = nextOrder++;
    sendWithOrder(std::move(message), order);
    return order;
  }
  template <trans::IsRecord T>
  void sendWithOrder(T message, std::uint32_t order) {
    message.order = order;
    std::string frame = trans::encodeFrame(message);
    history_[order] = frame;
    writeFrame(std::move(frame));
  }
  // An ordered message lost on the way: kept for resends, not sent now (a gap).
  template <trans::IsRecord T>
  std::uint32_t sendLost(T message) {
    std::uint32_t order = nextOrder++;
    message.order = order;
    history_[order] = trans::encodeFrame(message);
    return order;
  }
  // An ordered message whose frame arrives damaged (its message id unknown); the
  // intact one is kept for resends.
  template <trans::IsRecord T>
  std::uint32_t sendCorrupted(T message) {
    std::uint32_t order = nextOrder++;
    message.order = order;
    std::string frame = trans::encodeFrame(message);
    history_[order] = frame;
    writeFrame(corrupt(std::move(frame)));
    return order;
  }
  void sendRaw(std::string bytes) { writeFrame(std::move(bytes)); }

  // Requests received, in arrival order.
  const std::vector<trans::AnyMessage>& requests() const { return requests_; }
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
  std::uint32_t nextOrder = 1;

 private:
  struct Impl;
  void writeFrame(std::string frame);
  static std::string corrupt(std::string frame);
  void received(const trans::AnyMessage& request);

  std::unique_ptr<Impl> impl_;
  std::vector<trans::AnyMessage> requests_;
  std::vector<std::string> malformed_;
  std::map<std::uint32_t, std::string> history_;
  int accepted_ = 0;
};

}  // namespace testing_support
