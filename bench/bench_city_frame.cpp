// Layer: app. The main city of the established demo account, booted and logged in through
// the stand-in servers on 127.0.0.1 as `scripts/run` does:
// - an idle frame (nothing but the per-frame work: the wheel, the ground, the actions);
// - a frame in which every poll of the city is due at once (the red-point poll, the
//   one-second tick, the bubbles' re-arm, the clock check and the weather roll);
// - "main" shown again after another scene (a new wheel, the heads-up host, the polls).
// The stand-in's answers are taken between timed frames, outside the timing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "GameStandIn.h"
#include "StandInWeb.h"
#include "app/Game.h"
#include "core/FileUtils.h"
#include "manager/SceneMgr.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;
// Longer than the longest poll of the city (the weather roll, 300 s): one tick of it makes
// every poll due in the same frame.
constexpr double kEveryPollDue = 301;
// Idle frames between two re-phasings: well under the shortest poll (1 s at 60 frames/s).
constexpr int kIdleRun = 40;

class CityWorld {
 public:
  CityWorld() : dir_(fs::temp_directory_path() / ("gc_bench_city_" + std::to_string(::getpid()))) {
    account_.setIssuedFile(issued_);
    account_.setGameServer("127.0.0.1", game_.port());
    ok_ = account_.start() && resource_.start() && resource_.prepare({account_.address(), "", ""});
    if (!ok_) return;
    auto config =
        core::safeDecodeJson(core::FileUtils::readFile(GC_SOURCE_DIR "/res/local_config.json").value_or(""));
    if (!config) {
      ok_ = false;
      return;
    }
    core::Value c = *config;
    c["host"] = account_.address();
    c["resource"] = resource_.address();
    c["resource2"] = resource_.address();
    c["report_url"] = account_.address();
    core::FileUtils::writeFile(dir_ / "config/local_config.json", core::table2json(c));

    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = dir_ / "w";
    o.boot = true;
    o.configFolders = {dir_ / "config"};
    o.loginFile = fs::path(GC_SOURCE_DIR "/demo/accounts") / "established.login.json";
    o.logSink = [this](std::string_view channel, std::string_view) {
      if (channel == "error") ++errors_;
    };
    client_ = std::make_unique<app::Game>(o);
    client_->start();
    ok_ = until([this] { return inMain(); });
  }
  ~CityWorld() {
    client_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  CityWorld(const CityWorld&) = delete;
  CityWorld& operator=(const CityWorld&) = delete;

  bool ok() const { return ok_; }
  int errors() const { return errors_; }
  app::Game& client() { return *client_; }
  void answer() { game_.poll(); }
  bool inMain() {
    auto* scenes = client_->services().find<manager::SceneMgr>();
    return scenes && scenes->getSceneName().value_or("") == "main";
  }
  manager::SceneMgr& scenes() { return *client_->services().find<manager::SceneMgr>(); }
  // Frames (answering between them) until the condition holds; false after 60 s.
  template <class Done>
  bool until(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      client_->frame(kFrame);
      game_.pollFor(std::chrono::milliseconds(2));
      if (done()) return true;
    }
    return false;
  }

 private:
  fs::path dir_;
  std::string issued_ = (dir_ / "issued").string();
  standin::AccountServer account_{GC_SOURCE_DIR "/demo/account"};
  standin::ResourceServer resource_{GC_SOURCE_DIR "/demo/resource"};
  standin::GameStandIn game_{GC_SOURCE_DIR "/demo/accounts", issued_};
  std::unique_ptr<app::Game> client_;
  bool ok_ = false;
  int errors_ = 0;
};

CityWorld* world(benchmark::State& state) {
  static CityWorld* w = new CityWorld();  // one boot for every benchmark of the run
  if (!w->ok()) state.SkipWithError("the demo world did not reach the main city");
  return w;
}

void report(benchmark::State& state, CityWorld& w) {
  state.counters["error_lines"] = w.errors();
}

void BM_CityIdleFrame(benchmark::State& state) {
  CityWorld* w = world(state);
  if (!w->ok()) return;
  int run = 0;
  for (auto _ : state) {
    if (run++ % kIdleRun == 0) {
      // Fire every poll now, outside the timing, so none is due in the timed frames.
      state.PauseTiming();
      w->client().frame(kEveryPollDue);
      w->answer();
      state.ResumeTiming();
    }
    w->client().frame(kFrame);
  }
  report(state, *w);
}
BENCHMARK(BM_CityIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_CityFrameEveryPollDue(benchmark::State& state) {
  CityWorld* w = world(state);
  if (!w->ok()) return;
  for (auto _ : state) {
    w->client().frame(kEveryPollDue);
    state.PauseTiming();
    w->answer();
    state.ResumeTiming();
  }
  report(state, *w);
}
BENCHMARK(BM_CityFrameEveryPollDue)->Unit(benchmark::kMicrosecond);

// "main" shown again: timed from the scene change until "main" is the scene again,
// frames included; the other scene's entry is outside the timing.
void BM_MainShownAgain(benchmark::State& state) {
  CityWorld* w = world(state);
  if (!w->ok()) return;
  for (auto _ : state) {
    state.PauseTiming();
    w->scenes().enterScene("common");
    w->client().frame(kFrame);
    w->answer();
    state.ResumeTiming();
    w->scenes().enterScene("main");
    int frames = 0;
    while (!w->inMain() && frames++ < 600) w->client().frame(kFrame);
    if (!w->inMain()) {
      state.SkipWithError("\"main\" did not show again");
      break;
    }
  }
  report(state, *w);
}
BENCHMARK(BM_MainShownAgain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
