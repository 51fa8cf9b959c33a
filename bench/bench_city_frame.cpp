// Layer: app. The main city of the established demo account, booted and logged in through
// the stand-in servers on 127.0.0.1 as `scripts/run` does:
// - an idle frame (nothing but the per-frame work: the wheel, the ground, the actions);
// - a frame in which every poll of the city is due at once (the red-point poll, the
//   one-second tick, the bubbles' re-arm, the clock check and the weather roll);
// - "main" shown again after another scene (a new wheel, the heads-up host, the polls).
// The stand-in's answers are taken between timed frames, outside the timing.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <memory>
#include <string>

#include "DemoCity.h"
#include "app/Game.h"
#include "manager/SceneMgr.h"

namespace {

constexpr double kFrame = bench_support::DemoCity::kFrame;
// Longer than the longest poll of the city (the weather roll, 300 s): one tick of it makes
// every poll due in the same frame.
constexpr double kEveryPollDue = 301;
// Idle frames between two re-phasings: well under the shortest poll (1 s at 60 frames/s).
constexpr int kIdleRun = 40;

using CityWorld = bench_support::DemoCity;

CityWorld* world(benchmark::State& state) {
  static CityWorld* w = new CityWorld("city");  // one boot for every benchmark of the run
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
