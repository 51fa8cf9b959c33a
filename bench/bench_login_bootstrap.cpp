// Layer: game. The login bootstrap on the large player profile: the player record reply
// (PRUserData) delivered through the incoming dispatch to the player feature, which
// unpacks and decodes the record, fills the store and the models and announces
// UserDataLoaded. The baseline, measured in the same run, is the unpack and decode alone:
// the ratio between the two is what the bootstrap adds to reading the record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "LargeProfile.h"
#include "core/Clock.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/ServerClock.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/FeatureContext.h"
#include "game/player/GameData.h"
#include "game/session/Protocol.h"
#include "manager/LocalDataMgr.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/net/MemoryLink.h"
#include "server/StaticDataMgr.h"
#include "trans/Catalogue.h"
#include "trans/Zlib.h"

namespace {

constexpr std::uint32_t kRole = 1234;

// A root with the message layer over an in-memory link and the player feature, on the
// player fixture's design tables; the log keeps nothing.
struct LoginWorld {
  engine::FrameScheduler sched;
  core::Services root;
  net::MemoryLink* link = nullptr;

  LoginWorld() {
    auto& clock =
        root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::EventMgr>();
    root.emplace<core::Command>();
    root.emplace<core::TimerMgr>(sched);
    const auto writable = std::filesystem::temp_directory_path() / "gc_bench_login/";
    root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_SOURCE_DIR "/tests/fixtures/xls-player"}, writable);
    root.emplace<manager::LocalDataMgr>();
    root.emplace<server::StaticDataMgr>();
    root.installIfMissing<core::ServerClock, core::OffsetServerClock>(clock);
    link = &root.install<net::MessageLink>(std::make_unique<net::MemoryLink>());
    game::loadProtocol(root);
    game::registerFeature(root, "player");
    trans::PRSystemLogin login;
    login.role_id = kRole;
    login.session = 7;
    login.server_time = 1'700'000'000;
    login.open_time = 1'600'000'000;
    link->deliver(login);
  }
  ~LoginWorld() { root.clear(); }
};

trans::PRUserData reply() {
  trans::PRUserData d;
  d.role_id = kRole;
  d.data = trans::zlib::compressRecord(bench_profile::makePlayer());
  return d;
}

void BM_LoginBootstrap(benchmark::State& state) {
  LoginWorld world;
  const trans::AnyMessage message(reply());
  for (auto _ : state) {
    world.link->deliver(message);
    benchmark::DoNotOptimize(game::gameData().user.item_map.size());
    world.link->clearSent();
  }
  if (!game::gameData().loaded() || game::gameData().user.item_map.size() != 4) {
    state.SkipWithError("the bootstrap did not fill the store");
  }
  state.counters["packed"] = static_cast<double>(reply().data.data.size());
}

void BM_BaselineUnpackAndDecode(benchmark::State& state) {
  const trans::SCompressData packed = reply().data;
  for (auto _ : state) {
    auto u = trans::zlib::uncompressRecord<trans::SUserData>(packed);
    benchmark::DoNotOptimize(u);
  }
}

BENCHMARK(BM_LoginBootstrap);
BENCHMARK(BM_BaselineUnpackAndDecode);

}  // namespace

BENCHMARK_MAIN();
