/*
 * Runs a TCP server on the loopback address whose network handlers run inside poll and pollFor, on
 * the caller's thread. Bytes read from a connection are split into frames, decoded and handed to
 * received, which records the request, replays kept frames when asked to, and then calls
 * onRequest. Outgoing frames wait in a queue per connection. Order numbers and the frames kept
 * under them belong to a connection, but outlive it in a retired table, so a returning client can
 * continue the sequence.
 */
#include "support/StandInGameServer.h"

#include <array>
#include <asio.hpp>
#include <deque>
#include <stdexcept>

#include "trans/Zlib.h"

namespace testing_support {

using asio::ip::tcp;

struct StandInGameServer::Impl {
  explicit Impl(StandInGameServer& o) : owner(o), acceptor(io) {}

  // One client's connection. Handlers hold it by shared pointer and check `open`, so a
  // closed one is never read into or written from again.
  struct Conn {
    Connection id = 0;
    std::unique_ptr<tcp::socket> socket;
    bool open = true;
    std::array<char, 16 * 1024> buffer{};
    trans::FrameSplitter splitter;
    // The front frame is the one being sent; asio reads from it in place, so it stays here until
    // its write completes.
    std::deque<std::string> writing;
    bool writeBusy = false;
    std::uint32_t nextOrder = 1;
    // Frames by order number, the source for a resend.
    std::map<std::uint32_t, std::string> history;
  };

  // Declared first: destroyed after the sockets.
  asio::io_context io;
  StandInGameServer& owner;
  tcp::acceptor acceptor;
  // The port actually bound, which differs from the one asked for when that was 0; listenAgain
  // binds it again.
  std::uint16_t port = 0;
  std::map<Connection, std::shared_ptr<Conn>> conns;  // the open ones, oldest first
  Connection lastId = 0;
  Connection answering = 0;  // whose request is being handled
  // What a closed connection had counted and sent, for the one that takes its place.
  struct Numbers {
    std::uint32_t nextOrder = 1;
    std::map<std::uint32_t, std::string> history;
  };
  // Entries stay after a successor has taken their numbers, so continueOrders can still name an
  // older connection.
  std::map<Connection, Numbers> retired;
  Connection lastClosed = 0;

  void listen(std::uint16_t at) {
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), at);
    acceptor.open(ep.protocol());
    // Must come before bind: connections from an earlier listen that linger in the system could
    // otherwise block the same port.
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
    port = acceptor.local_endpoint().port();
    accept();
  }

  void accept() {
    acceptor.async_accept([this](const asio::error_code& ec, tcp::socket s) {
      if (ec) return;  // closed
      auto c = std::make_shared<Conn>();
      c->id = ++lastId;
      c->socket = std::make_unique<tcp::socket>(std::move(s));
      c->socket->set_option(tcp::no_delay(true));
      // With another client still open, a newcomer starts at order 1 with an empty history. If
      // connection 1 left with nextOrder 7 and none is open, connection 2 goes on at 7.
      if (conns.empty() && lastClosed != 0) {
        // The one client back after a loss: its numbers go on, as they did before it left.
        const Numbers& n = retired[lastClosed];
        c->nextOrder = n.nextOrder;
        c->history = n.history;
      }
      conns[c->id] = c;
      ++owner.accepted_;
      read(c);
      accept();
    });
  }

  Conn* find(Connection id) const {
    auto it = conns.find(id);
    return it == conns.end() ? nullptr : it->second.get();
  }

  // Does nothing for an id already closed. The connection leaves the map and is marked not open
  // before its socket goes, so handlers that complete later return without touching the null
  // socket. onClosed comes last and sees the connection gone and its numbers retired.
  void close(Connection id) {
    auto it = conns.find(id);
    if (it == conns.end()) return;
    std::shared_ptr<Conn> c = it->second;
    conns.erase(it);
    c->open = false;
    retired[id] = Numbers{c->nextOrder, std::move(c->history)};
    lastClosed = id;
    asio::error_code ignored;
    c->socket->shutdown(tcp::socket::shutdown_both, ignored);
    c->socket->close(ignored);
    c->socket.reset();
    c->writing.clear();
    if (owner.onClosed) owner.onClosed(id);
  }

  void read(const std::shared_ptr<Conn>& c) {
    c->socket->async_read_some(asio::buffer(c->buffer), [this, c](const asio::error_code& ec, std::size_t n) {
      if (!c->open) return;
      if (ec) return close(c->id);
      c->splitter.feed(std::string_view(c->buffer.data(), n));
      std::string frame;
      for (;;) {
        auto status = c->splitter.next(frame);
        if (status == trans::FrameSplitter::Status::kNeedMore) break;
        // After a splitting error the connection is closed, whereas a whole frame that fails to
        // decode is noted and skipped.
        if (status == trans::FrameSplitter::Status::kError) {
          owner.malformed_.push_back(c->splitter.error());
          return close(c->id);
        }
        trans::DecodeResult r = trans::decodeFrame(frame);
        if (!r.ok()) {
          owner.malformed_.push_back(r.error);
          continue;
        }
        owner.received(c->id, r.message);
        // The request's handler may have dropped this connection; reading on would use a socket
        // that no longer exists.
        if (!c->open) return;
      }
      read(c);
    });
  }

  // Keeps one write in flight per connection, since overlapping async_write calls could mix the
  // bytes of two frames. Each completion removes the sent frame and calls this again until the
  // queue is empty.
  void write(const std::shared_ptr<Conn>& c) {
    if (c->writeBusy || c->writing.empty() || !c->open) return;
    c->writeBusy = true;
    asio::async_write(*c->socket, asio::buffer(c->writing.front()), [this, c](const asio::error_code& ec, std::size_t) {
      if (!c->open) return;
      c->writeBusy = false;
      if (ec) return close(c->id);
      c->writing.pop_front();
      write(c);
    });
  }
};

StandInGameServer::StandInGameServer(std::uint16_t port) : impl_(std::make_unique<Impl>(*this)) {
  impl_->listen(port);
}

StandInGameServer::~StandInGameServer() {
  onClosed = nullptr;  // the owner is going: nobody to tell
  dropClient();
  asio::error_code ignored;
  impl_->acceptor.close(ignored);
}

std::uint16_t StandInGameServer::port() const {
  return impl_->port;
}

void StandInGameServer::poll() {
  // An io_context that ran out of work stays stopped, and poll would return at once without this.
  impl_->io.restart();
  impl_->io.poll();
}

// Blocks for up to the limit, handling events as they come; it returns earlier if no work is left,
// as when nothing listens and no client is connected.
void StandInGameServer::pollFor(std::chrono::milliseconds limit) {
  impl_->io.restart();
  impl_->io.run_for(limit);
}

bool StandInGameServer::hasClient() const {
  return !impl_->conns.empty();
}

std::vector<StandInGameServer::Connection> StandInGameServer::connections() const {
  std::vector<Connection> out;
  for (const auto& [id, c] : impl_->conns) out.push_back(id);
  return out;
}

bool StandInGameServer::isOpen(Connection c) const {
  return impl_->find(c) != nullptr;
}

// The connection whose request is being handled, if still open, else the newest open one, else 0.
// With 2 and 5 open and no request in hand, this gives 5.
StandInGameServer::Connection StandInGameServer::current() const {
  if (impl_->find(impl_->answering)) return impl_->answering;
  return impl_->conns.empty() ? 0 : impl_->conns.rbegin()->first;
}

// Redirects current() to c for this object's lifetime. The earlier target is put back at the end,
// so such scopes can nest; if c is not open, current() falls back to the newest connection.
StandInGameServer::SendingTo::SendingTo(StandInGameServer& server, Connection c)
    : server_(server), before_(server.impl_->answering) {
  server_.impl_->answering = c;
}

StandInGameServer::SendingTo::~SendingTo() { server_.impl_->answering = before_; }

// Takes the first entry afresh each round, because close erases it and onClosed may change the map
// too.
void StandInGameServer::dropClient() {
  while (!impl_->conns.empty()) impl_->close(impl_->conns.begin()->first);
}

void StandInGameServer::drop(Connection c) {
  impl_->close(c);
}

// Connections already accepted stay open.
void StandInGameServer::stopListening() {
  asio::error_code ignored;
  impl_->acceptor.close(ignored);
}

void StandInGameServer::listenAgain() {
  if (impl_->acceptor.is_open()) return;
  impl_->listen(impl_->port);
}

std::uint32_t StandInGameServer::nextOrder() const {
  const Impl::Conn* c = impl_->find(current());
  return c ? c->nextOrder : 1;
}

void StandInGameServer::setNextOrder(std::uint32_t order) {
  if (Impl::Conn* c = impl_->find(current())) c->nextOrder = order;
}

// Copies numbers and history, leaving the source as it was. An unknown source or a closed target
// changes nothing.
void StandInGameServer::continueOrders(Connection from, Connection to) {
  Impl::Conn* target = impl_->find(to);
  if (!target || from == to) return;
  if (const Impl::Conn* open = impl_->find(from)) {
    target->nextOrder = open->nextOrder;
    target->history = open->history;
  } else if (auto it = impl_->retired.find(from); it != impl_->retired.end()) {
    target->nextOrder = it->second.nextOrder;
    target->history = it->second.history;
  }
}

// Returns the number before the increment: at 1 it gives 1 and leaves 2 for the next frame.
std::uint32_t StandInGameServer::takeOrder(Connection c) {
  Impl::Conn* conn = impl_->find(c);
  if (!conn) throw std::logic_error("stand-in game server: no such connection to send to");
  return conn->nextOrder++;
}

void StandInGameServer::keep(Connection c, std::uint32_t order, std::string frame) {
  if (Impl::Conn* conn = impl_->find(c)) conn->history[order] = std::move(frame);
}

bool StandInGameServer::answerLogin(const trans::AnyMessage& request, const trans::SUserData& record) {
  const auto* q = request.as<trans::PQSystemLogin>();
  if (!q) return false;
  trans::PRSystemLogin r;
  r.role_id = q->role_id;
  r.session = q->session;
  r.server_time = 1'700'000'000;
  r.open_time = 1'600'000'000;
  sendUnordered(r);
  trans::PRUserData d;
  d.role_id = q->role_id;
  d.data = trans::zlib::compressRecord(record);
  sendOrdered(d);
  return true;
}

bool StandInGameServer::answerLineUp(const trans::AnyMessage& request) {
  const auto* q = request.as<trans::PQFormationSet>();
  if (!q) return false;
  // The latest line-up of a type replaces the earlier one and is echoed without checks.
  lineUps[q->formation_type] = q->formation_list;
  trans::PRFormationList r;
  r.formation_type = q->formation_type;
  r.formation_list = q->formation_list;
  sendOrdered(r);
  return true;
}

std::size_t StandInGameServer::count(std::string_view name) const {
  std::size_t n = 0;
  for (const auto& m : requests_) n += m.name() == name ? 1 : 0;
  return n;
}

// Sends the frame as given, without numbering or keeping it. If a write is in flight, the frame
// just waits its turn.
void StandInGameServer::writeFrame(Connection c, std::string frame) {
  auto it = impl_->conns.find(c);
  if (it == impl_->conns.end()) throw std::logic_error("stand-in game server: no client to send to");
  it->second->writing.push_back(std::move(frame));
  impl_->write(it->second);
}

// The size and the first four bytes stay as they were; a frame of 6 bytes has just bytes 4 and 5
// changed.
std::string StandInGameServer::corrupt(std::string frame) {
  // Bytes 4..7 are the message id; no catalogue id has all bits set.
  for (std::size_t i = 4; i < 8 && i < frame.size(); ++i) frame[i] = static_cast<char>(0xFF);
  return frame;
}

void StandInGameServer::received(Connection c, const trans::AnyMessage& request) {
  // Recorded before onRequest runs, so count() called from there includes this request.
  requests_.push_back(request);
  requestConnections_.push_back(c);
  const Connection before = impl_->answering;
  impl_->answering = c;
  if (autoResend) {
    if (const auto* resend = request.as<trans::PQSystemResend>()) {
      if (Impl::Conn* conn = impl_->find(c)) {
        // A copy: a write may close the connection under the loop.
        const auto history = conn->history;
        // Starts at the first kept order not below the one asked for: with 1 to 5 kept, a request
        // for 3 resends 3, 4 and 5 under their old numbers.
        for (auto it = history.lower_bound(resend->server_order); it != history.end() && isOpen(c); ++it) {
          writeFrame(c, it->second);
        }
      }
    }
  }
  if (onRequest) onRequest(*this, request);
  impl_->answering = before;
}

}  // namespace testing_support
