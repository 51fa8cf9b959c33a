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

  // Declared first: destroyed after the sockets.
  asio::io_context io;
  StandInGameServer& owner;
  tcp::acceptor acceptor;
  std::uint16_t port = 0;
  std::unique_ptr<tcp::socket> client;
  std::uint64_t generation = 0;  // raised whenever the client goes
  std::array<char, 16 * 1024> buffer{};
  trans::FrameSplitter splitter;
  std::deque<std::string> writing;
  bool writeBusy = false;

  void listen(std::uint16_t at) {
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), at);
    acceptor.open(ep.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(ep);
    acceptor.listen();
    port = acceptor.local_endpoint().port();
    accept();
  }

  void accept() {
    acceptor.async_accept([this](const asio::error_code& ec, tcp::socket s) {
      if (ec) return;  // closed
      closeClient();
      client = std::make_unique<tcp::socket>(std::move(s));
      client->set_option(tcp::no_delay(true));
      splitter = trans::FrameSplitter();
      ++owner.accepted_;
      read();
      accept();
    });
  }

  void closeClient() {
    ++generation;
    if (client) {
      asio::error_code ignored;
      client->shutdown(tcp::socket::shutdown_both, ignored);
      client->close(ignored);
      client.reset();
    }
    writing.clear();
    writeBusy = false;
  }

  void read() {
    const std::uint64_t gen = generation;
    client->async_read_some(asio::buffer(buffer),
                            [this, gen](const asio::error_code& ec, std::size_t n) {
                              if (gen != generation) return;
                              if (ec) return closeClient();
                              splitter.feed(std::string_view(buffer.data(), n));
                              std::string frame;
                              for (;;) {
                                auto status = splitter.next(frame);
                                if (status == trans::FrameSplitter::Status::kNeedMore) break;
                                if (status == trans::FrameSplitter::Status::kError) {
                                  owner.malformed_.push_back(splitter.error());
                                  return closeClient();
                                }
                                trans::DecodeResult r = trans::decodeFrame(frame);
                                if (!r.ok()) {
                                  owner.malformed_.push_back(r.error);
                                  continue;
                                }
                                owner.received(r.message);
                                if (gen != generation) return;
                              }
                              read();
                            });
  }

  void write() {
    if (writeBusy || writing.empty() || !client) return;
    writeBusy = true;
    const std::uint64_t gen = generation;
    asio::async_write(*client, asio::buffer(writing.front()),
                      [this, gen](const asio::error_code& ec, std::size_t) {
                        if (gen != generation) return;
                        writeBusy = false;
                        if (ec) return closeClient();
                        writing.pop_front();
                        write();
                      });
  }
};

StandInGameServer::StandInGameServer(std::uint16_t port) : impl_(std::make_unique<Impl>(*this)) {
  impl_->listen(port);
}

StandInGameServer::~StandInGameServer() {
  impl_->closeClient();
  asio::error_code ignored;
  impl_->acceptor.close(ignored);
}

std::uint16_t StandInGameServer::port() const {
  return impl_->port;
}

void StandInGameServer::poll() {
  impl_->io.restart();
  impl_->io.poll();
}

void StandInGameServer::pollFor(std::chrono::milliseconds limit) {
  impl_->io.restart();
  impl_->io.run_for(limit);
}

bool StandInGameServer::hasClient() const {
  return impl_->client != nullptr;
}

void StandInGameServer::dropClient() {
  impl_->closeClient();
}

void StandInGameServer::stopListening() {
  asio::error_code ignored;
  impl_->acceptor.close(ignored);
}

void StandInGameServer::listenAgain() {
  if (impl_->acceptor.is_open()) return;
  impl_->listen(impl_->port);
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

void StandInGameServer::writeFrame(std::string frame) {
  if (!impl_->client) throw std::logic_error("stand-in game server: no client to send to");
  impl_->writing.push_back(std::move(frame));
  impl_->write();
}

std::string StandInGameServer::corrupt(std::string frame) {
  // Bytes 4..7 are the message id; no catalogue id has all bits set.
  for (std::size_t i = 4; i < 8 && i < frame.size(); ++i) frame[i] = static_cast<char>(0xFF);
  return frame;
}

void StandInGameServer::received(const trans::AnyMessage& request) {
  requests_.push_back(request);
  if (autoResend) {
    if (const auto* resend = request.as<trans::PQSystemResend>()) {
      for (auto it = history_.lower_bound(resend->server_order); it != history_.end(); ++it) {
        writeFrame(it->second);
      }
    }
  }
  if (onRequest) onRequest(*this, request);
}

}  // namespace testing_support
