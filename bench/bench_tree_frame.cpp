// Layer: app. The copy window's material tab of the established demo account, booted and
// logged in through the stand-in servers on 127.0.0.1 as `scripts/run` does:
// - an idle frame of the main city (nothing but the per-frame work);
// - a frame with the world-tree node shown over it: the tree answered by the stand-in, six
//   material points each running its countdown, the bless and loot cooldowns rewritten
//   every frame.
// The stand-in's answers are taken between timed frames, outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "DemoCity.h"
#include "app/Game.h"
#include "game/player/GameData.h"
#include "game/tree/ResFightData.h"
#include "game/tree/view/ResCollectUI.h"
#include "game/tree/view/TreeWindows.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"

namespace {

constexpr double kFrame = bench_support::DemoCity::kFrame;

// The city, with the copy window's material tab opened on request.
class TabWorld : public bench_support::DemoCity {
 public:
  TabWorld() : DemoCity("tree") {}
  ~TabWorld() { closeTab(); }
  TabWorld(const TabWorld&) = delete;
  TabWorld& operator=(const TabWorld&) = delete;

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

 private:
  std::shared_ptr<game::tree::view::ResCollectUI> tab_;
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
