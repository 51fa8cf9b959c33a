// Layer: game. The incoming path of the game connection: a frame decoded, its order
// checked, and the message handed to its reply handler, in messages per second, against
// decoding alone (the baseline) in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/ServerClock.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/Protocol.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/net/MemoryLink.h"
#include "trans/Catalogue.h"

namespace {

// Sets both the number of messages in a stream and the highest order number in it, so a batch
// taken whole leaves the session's server_order at kBatch + 1, which is 1001. The item counts
// scale by it too, giving rates per message and not per batch.
constexpr std::uint32_t kBatch = 1000;

// A chat line and a level-up in turn: a text-carrying reply and a small one.
std::string wholeStream() {
  std::string bytes;
  // Orders start at 1 and rise by one without gaps. Odd ones carry chat and even ones level-ups,
  // so a batch of 1000 holds 500 of each and ends on a level-up.
  for (std::uint32_t order = 1; order <= kBatch; ++order) {
    if (order % 2) {
      trans::PRChatContent chat;
      chat.order = order;
      chat.name = "player" + std::to_string(order);
      chat.text = "see you at the world tree after the arena, bring healers";
      chat.level = 30;
      bytes += trans::encodeFrame(chat);
    } else {
      trans::PRTeamLevelUp up;
      up.order = order;
      up.new_level = 21;
      bytes += trans::encodeFrame(up);
    }
  }
  return bytes;
}

// Cuts the stream once, ahead of the timed loops, so benchmarks that take this list measure no
// splitting. The loop ends at the first status other than kFrame, and each frame is copied because
// the same string receives the next one.
std::vector<std::string> frames() {
  std::vector<std::string> out;
  std::string stream = wholeStream();
  trans::FrameSplitter splitter;
  splitter.feed(stream);
  std::string frame;
  while (splitter.next(frame) == trans::FrameSplitter::Status::kFrame) out.push_back(frame);
  return out;
}

// The message layer over an in-memory link, logged in, with counting handlers.
struct World {
  // Declared before root so that it is destroyed after it: the TimerMgr in root is built on this
  // scheduler.
  engine::FrameScheduler sched;
  core::Services root;
  game::Session* session = nullptr;
  game::IncomingDispatch* dispatch = nullptr;
  // Sum of the fields the handlers read, which gives them an observable effect. One full batch
  // adds 500 * 30 + 500 * 21 = 25500.
  std::uint64_t handled = 0;

  World() {
    auto& clock =
        root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    // Built on the device clock, which therefore has to be installed first.
    root.install<core::ServerClock>(std::make_unique<core::OffsetServerClock>(clock));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::EventMgr>();
    root.emplace<core::TimerMgr>(sched);
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::Command>();
    auto& link = root.install<net::MessageLink>(std::make_unique<net::MemoryLink>());
    // Has to come before the three lookups of Session, IncomingDispatch and ReplyTable, since
    // nothing else in this constructor sets them up.
    game::loadProtocol(root);
    session = &root.get<game::Session>();
    dispatch = &root.get<game::IncomingDispatch>();
    trans::PRSystemLogin login;
    login.role_id = 1;
    login.session = 2;
    // The manual clock's start value divided by 1000, so both sides name the same moment.
    login.server_time = 1'700'000'000;
    login.open_time = 1;
    // The cast holds because the link installed above is a MemoryLink; root hands it back as the
    // base type.
    static_cast<net::MemoryLink&>(link).deliver(login);
    auto& call = root.get<game::ReplyTable>();
    // Both handlers capture this, so a World must stay where it was built for as long as messages
    // are dispatched.
    call.on<trans::PRChatContent>([this](const trans::PRChatContent& m) { handled += m.level; });
    call.on<trans::PRTeamLevelUp>(
        [this](const trans::PRTeamLevelUp& m) { handled += m.new_level; });
  }
};

void BM_DecodeOnly(benchmark::State& state) {
  const auto input = frames();
  for (auto _ : state) {
    for (const std::string& f : input) {
      trans::DecodeResult r = trans::decodeFrame(f);
      benchmark::DoNotOptimize(r.message.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBatch);
}
BENCHMARK(BM_DecodeOnly);

void BM_IncomingPath(benchmark::State& state) {
  const auto input = frames();
  World w;
  for (auto _ : state) {
    w.session->session->server_order = 1;  // the batch's orders start again at 1
    for (const std::string& f : input) {
      trans::DecodeResult r = trans::decodeFrame(f);
      w.dispatch->OnListenMsg(r.message);
    }
  }
  // The order is reset for every batch, so this looks at the last one only: orders 1 to 1000 all
  // taken leave 1001.
  if (w.session->session->server_order != kBatch + 1) state.SkipWithError("messages were dropped");
  benchmark::DoNotOptimize(w.handled);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBatch);
}
BENCHMARK(BM_IncomingPath);

// As the connection does it: the byte stream cut into frames first.
void BM_IncomingPathFromTheStream(benchmark::State& state) {
  const std::string stream = wholeStream();
  World w;
  for (auto _ : state) {
    w.session->session->server_order = 1;
    // A new splitter for each batch carries no bytes over from the one before, and its feeding and
    // cutting are part of the measured time.
    trans::FrameSplitter splitter;
    splitter.feed(stream);
    std::string frame;
    while (splitter.next(frame) == trans::FrameSplitter::Status::kFrame) {
      w.dispatch->OnListenMsg(trans::decodeFrame(frame).message);
    }
  }
  // Also catches a splitter that stops early, since the frames it never returned leave the order
  // below 1001.
  if (w.session->session->server_order != kBatch + 1) state.SkipWithError("messages were dropped");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBatch);
}
BENCHMARK(BM_IncomingPathFromTheStream);

}  // namespace

BENCHMARK_MAIN();
