// Layer: app. The copy window's material tab of the established demo account, booted and
// logged in through the stand-in servers on 127.0.0.1 as `scripts/run` does:
// - an idle frame of the main city (nothing but the per-frame work);
// - a frame with the world-tree node shown over it: the tree answered by the stand-in, six
//   material points each running its countdown, the bless and loot cooldowns rewritten
//   every frame.
// The stand-in's answers are taken between timed frames, outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "GameStandIn.h"
#include "StandInWeb.h"
#include "app/Game.h"
#include "core/FileUtils.h"
#include "game/player/GameData.h"
#include "game/tree/ResFightData.h"
#include "game/tree/view/ResCollectUI.h"
#include "game/tree/view/TreeWindows.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;

class TabWorld {
 public:
  TabWorld() : dir_(fs::temp_directory_path() / ("gc_bench_tree_" + std::to_string(::getpid()))) {
    account_.setIssuedFile(issued_);
    account_.setGameServer("127.0.0.1", game_.port());
    ok_ = account_.start() && resource_.start() && resource_.prepare({account_.address(), "", ""});
    if (!ok_) return;
    auto config = core::safeDecodeJson(
        core::FileUtils::readFile(GC_SOURCE_DIR "/res/local_config.json").value_or(""));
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
  ~TabWorld() {
    closeTab();
    client_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  TabWorld(const TabWorld&) = delete;
  TabWorld& operator=(const TabWorld&) = delete;

  bool ok() const { return ok_; }
  int errors() const { return errors_; }
  app::Game& client() { return *client_; }
  void answer() { game_.poll(); }
  bool inMain() {
    auto* scenes = client_->services().find<manager::SceneMgr>();
    return scenes && scenes->getSceneName().value_or("") == "main";
  }

  // The tab with six points counting down, once the tree has come.
  bool openTab() {
    if (tab_) return true;
    auto& list = game::gameData().user.copy_material_list;
    list.resize(6);
    const auto now = static_cast<std::uint32_t>(game::gameData().getServerTime());
    for (std::uint32_t i = 0; i < 6; ++i) {
      list[i].collect_level = i + 1;
      list[i].left_collect_times = i;
      list[i].del_timestamp = now;
    }
    tab_ = game::tree::openMaterialTab(engine::director().getRunningScene());
    return until([] { return game::resFightData().treeInfo.has_value(); });
  }
  void closeTab() {
    if (tab_) game::tree::closeMaterialTab(tab_);
  }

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
  std::shared_ptr<game::tree::view::ResCollectUI> tab_;
  bool ok_ = false;
  int errors_ = 0;
};

TabWorld* world(benchmark::State& state) {
  static TabWorld* w = new TabWorld();  // one boot for every benchmark of the run
  if (!w->ok()) state.SkipWithError("the demo world did not reach the main city");
  return w;
}

void BM_IdleFrame(benchmark::State& state) {
  TabWorld* w = world(state);
  if (!w->ok()) return;
  w->closeTab();
  for (auto _ : state) w->client().frame(kFrame);
  state.counters["error_lines"] = w->errors();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_MaterialTabFrame(benchmark::State& state) {
  TabWorld* w = world(state);
  if (!w->ok()) return;
  if (!w->openTab()) {
    state.SkipWithError("the tree did not come");
    return;
  }
  for (auto _ : state) {
    w->client().frame(kFrame);
    state.PauseTiming();
    w->answer();
    state.ResumeTiming();
  }
  w->closeTab();
  state.counters["error_lines"] = w->errors();
}
BENCHMARK(BM_MaterialTabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
