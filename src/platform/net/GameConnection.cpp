/*
 * Runs one asio TCP connection on the thread that calls poll(), whose ready completions resolve,
 * connect, read, write and deliver. Outgoing messages are encoded at once and wait in pending
 * until a connection stands, then move to writing, whose front is the frame being sent. Incoming
 * bytes pass the splitter, the decoder and a notice filter before they reach the delivery
 * callback. The generation number ties socket and resolver completions to their attempt, so
 * leftovers of a closed socket do nothing.
 */
#include "platform/net/GameConnection.h"

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <deque>
#include <string_view>
#include <utility>

#include "core/Clock.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "trans/Catalogue.h"

namespace net {

namespace {

using asio::ip::tcp;

void logLine(std::string_view channel, const std::string& text) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->log(channel, text);
}

}  // namespace

struct GameConnection::Impl {
  Impl(const core::DeviceClock& c, Options o)
      : clock(c), options(o), resolver(io), splitter(o.limits), retryDelay(o.firstRetrySeconds) {}

  // Declared first: destroyed last, after every socket that uses it.
  asio::io_context io;
  // Held by reference: the clock must outlive this connection.
  const core::DeviceClock& clock;
  Options options;
  tcp::resolver resolver;
  std::unique_ptr<tcp::socket> socket;
  Delivery delivery;

  std::string host;
  std::uint16_t port = 0;
  bool wanted = false;  // the client asked for a connection and did not close it
  State state = State::kIdle;
  // Every close or new attempt raises it; a completion of an older one is ignored.
  std::uint64_t generation = 0;

  std::deque<std::string> pending;  // frames waiting for a connection
  bool loginAtHead = false;         // the front of pending is a flagged login request
  std::deque<std::string> writing;  // frames handed to the socket; the front is in flight
  bool writeBusy = false;
  std::array<char, 16 * 1024> readBuffer{};
  trans::FrameSplitter splitter;

  double retryDelay;
  std::int64_t retryAtMsec = 0;

  std::string target() const { return host + ":" + std::to_string(port); }

  void deliver(const trans::AnyMessage& message) {
    if (delivery) core::protectedCall("game connection delivery", [&] { delivery(message); });
  }

  // Operations cancelled here still complete afterwards, and the raised generation makes them
  // return at once. An aborted write thus never clears writeBusy itself; without the reset here
  // the next connection could not write.
  void closeSocket() {
    ++generation;
    resolver.cancel();
    if (socket) {
      asio::error_code ignored;
      socket->shutdown(tcp::socket::shutdown_both, ignored);
      socket->close(ignored);
      socket.reset();
    }
    writeBusy = false;
  }

  void startAttempt() {
    closeSocket();
    state = State::kConnecting;
    const std::uint64_t gen = generation;
    socket = std::make_unique<tcp::socket>(io);
    // Half a frame left from the old connection must not be joined to the first bytes of the new
    // one.
    splitter = trans::FrameSplitter(options.limits);
    resolver.async_resolve(
        host, std::to_string(port),
        [this, gen](const asio::error_code& ec, tcp::resolver::results_type results) {
          if (gen != generation) return;
          if (ec) return attemptFailed(ec.message());
          asio::async_connect(*socket, results,
                              [this, gen](const asio::error_code& ec2, const tcp::endpoint&) {
                                if (gen != generation) return;
                                if (ec2) return attemptFailed(ec2.message());
                                onConnected();
                              });
        });
  }

  // The wait is used first and doubled after, so the default options give 1, 2, 4, 8, 16 and then
  // 30 s, where the cap cuts off 32.
  void scheduleRetry() {
    state = State::kWaitingToRetry;
    retryAtMsec = clock.timeMsec() + static_cast<std::int64_t>(retryDelay * 1000.0);
    logLine("net", "game connection: next attempt in " + core::numberText(retryDelay) + " s");
    retryDelay = std::min(retryDelay * 2.0, options.maxRetrySeconds);
  }

  void attemptFailed(const std::string& why) {
    logLine("net", "game connection: connecting to " + target() + " failed: " + why);
    closeSocket();
    scheduleRetry();
  }

  void onConnected() {
    state = State::kConnected;
    retryDelay = options.firstRetrySeconds;
    asio::error_code ignored;
    socket->set_option(tcp::no_delay(true), ignored);
    logLine("net", "game connection: connected to " + target());
    // What waited goes out first, in order; then the notice, whose handler may send more.
    while (!pending.empty()) {
      writing.push_back(std::move(pending.front()));
      pending.pop_front();
    }
    loginAtHead = false;
    startRead();
    startWrite();
    // Delivered last, since the handler may disconnect or connect anew, and nothing after it here
    // may touch the socket.
    deliver(trans::AnyMessage(trans::PRSystemNetConnected{}));
  }

  // One read is outstanding at a time: the next starts after the whole frames received so far are
  // handled, and a partial frame waits in the splitter for more bytes.
  void startRead() {
    const std::uint64_t gen = generation;
    socket->async_read_some(asio::buffer(readBuffer), [this, gen](const asio::error_code& ec,
                                                                  std::size_t n) {
      if (gen != generation) return;
      if (ec)
        return lost(ec == asio::error::eof ? std::string("closed by the server") : ec.message());
      splitter.feed(std::string_view(readBuffer.data(), n));
      std::string frame;
      for (;;) {
        auto status = splitter.next(frame);
        if (status == trans::FrameSplitter::Status::kNeedMore) break;
        if (status == trans::FrameSplitter::Status::kError) {
          logLine("error", "game connection: the server's byte stream broke: " + splitter.error());
          return lost("broken stream");
        }
        trans::DecodeResult r = trans::decodeFrame(frame, options.limits);
        // The frame boundaries still hold, so one bad frame is skipped and reading goes on.
        if (!r.ok()) {
          logLine("error", "game connection: dropped a malformed server message: " + r.error);
          continue;
        }
        if (isConnectionNotice(r.message)) {
          logLine("error", "game connection: dropped a connection notice sent by the server");
          continue;
        }
        deliver(r.message);
        if (gen != generation) return;  // the handler closed or replaced the connection
      }
      startRead();
    });
  }

  // One write at a time, because async_write may send in several pieces and a second write could
  // mix its bytes in. The buffer points into the front string, which stays valid because push_back
  // on a deque does not move existing elements.
  void startWrite() {
    if (writeBusy || writing.empty() || state != State::kConnected) return;
    writeBusy = true;
    const std::uint64_t gen = generation;
    asio::async_write(*socket, asio::buffer(writing.front()),
                      [this, gen](const asio::error_code& ec, std::size_t) {
                        if (gen != generation) return;
                        writeBusy = false;
                        if (ec) return lost(ec.message());
                        // Removed only once written whole; a frame cut off midway is still in
                        // front, and lost() queues it to be sent again in full.
                        writing.pop_front();
                        startWrite();
                      });
  }

  // A loss the client did not ask for: requeue what did not go out, retry, announce.
  void lost(const std::string& why) {
    logLine("net", "game connection: lost " + target() + ": " + why);
    const bool wasConnected = state == State::kConnected;
    // Moving from the back of one queue to the front of the other keeps the order: writing A, B
    // and pending C become A, B, C. A login among them then counts as an ordinary frame, so a
    // newer login goes ahead of it instead of replacing it.
    while (!writing.empty()) {
      pending.push_front(std::move(writing.back()));
      writing.pop_back();
      loginAtHead = false;
    }
    closeSocket();
    if (wanted) {
      scheduleRetry();
    } else {
      state = State::kIdle;
    }
    if (wasConnected) deliver(trans::AnyMessage(trans::PRSystemNetDisconnected{}));
  }

  void enqueue(std::string frame, bool login) {
    if (login && loginAtHead) {
      // A newer login supersedes the one still waiting: one login goes out per connection.
      pending.front() = std::move(frame);
    } else if (login) {
      pending.push_front(std::move(frame));
      loginAtHead = true;
    } else {
      pending.push_back(std::move(frame));
    }
    // With maxQueued 3, a queue of login, A, B that gains C loses A; with no login in front, the
    // front itself goes.
    if (pending.size() > options.maxQueued) {
      // The oldest request goes; a login request at the head stays.
      pending.erase(pending.begin() + (loginAtHead && pending.size() > 1 ? 1 : 0));
      logLine("error",
              "game connection: too many requests wait for the connection; dropped the oldest");
    }
  }
};

GameConnection::GameConnection(const core::DeviceClock& clock) : GameConnection(clock, Options{}) {}

GameConnection::GameConnection(const core::DeviceClock& clock, Options options)
    : impl_(std::make_unique<Impl>(clock, options)) {}

// Destroying the io_context discards handlers that have not run, so none is called with a pointer
// to a destroyed Impl.
GameConnection::~GameConnection() {
  impl_->delivery = nullptr;
  impl_->closeSocket();
}

// Requests already pending are kept and go to the new host. The old connection's notice is posted,
// so its handler does not run inside this call, and it is queued before the new attempt starts.
void GameConnection::connect(const std::string& host, std::uint16_t port) {
  Impl& d = *impl_;
  if (d.state == State::kConnected) {
    asio::post(d.io, [&d] { d.deliver(trans::AnyMessage(trans::PRSystemNetDisconnected{})); });
  }
  d.host = host;
  d.port = port;
  d.wanted = true;
  d.retryDelay = d.options.firstRetrySeconds;
  d.startAttempt();
}

// The flag matters only while no connection stands; on an open one a login takes its turn behind
// the frames in writing.
void GameConnection::send(const trans::AnyMessage& message, bool flag) {
  Impl& d = *impl_;
  std::string frame = trans::encodeFrame(message);
  if (d.state == State::kConnected) {
    d.writing.push_back(std::move(frame));
    d.startWrite();
  } else {
    d.enqueue(std::move(frame), flag);
  }
}

void GameConnection::disconnect() {
  Impl& d = *impl_;
  const bool wasConnected = d.state == State::kConnected;
  d.wanted = false;
  d.closeSocket();
  d.state = State::kIdle;
  d.pending.clear();
  d.loginAtHead = false;
  d.writing.clear();
  if (wasConnected) {
    logLine("net", "game connection: closed " + d.target());
    asio::post(d.io, [&d] { d.deliver(trans::AnyMessage(trans::PRSystemNetDisconnected{})); });
  }
}

void GameConnection::setDelivery(Delivery delivery) {
  impl_->delivery = std::move(delivery);
}

void GameConnection::poll() {
  Impl& d = *impl_;
  if (d.state == State::kWaitingToRetry && d.clock.timeMsec() >= d.retryAtMsec) d.startAttempt();
  // An io_context that ran out of work stays stopped, and its poll() would run nothing until
  // restarted.
  d.io.restart();
  d.io.poll();
}

GameConnection::State GameConnection::state() const {
  return impl_->state;
}

// Frames in writing are not counted, so this is 0 while connected even if some have not gone out.
std::size_t GameConnection::queued() const {
  return impl_->pending.size();
}

double GameConnection::retryDelaySeconds() const {
  return impl_->retryDelay;
}

}  // namespace net
