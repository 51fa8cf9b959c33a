// Layer: server (the fight host's batch mode). Replays of the sample fights, read from
// their files as an operator's batch would, on 1, 2, 4 and all cores; the speed-up is
// against the one-thread run measured first in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "FightHost.h"

namespace {

const std::string kSamples = GC_SOURCE_DIR "/tools/fight_host/samples";

// The three accepted samples, enough times over that every thread has work for a while.
std::vector<std::string> batchFiles() {
  std::vector<std::string> files;
  for (int round = 0; round < 32; ++round)
    for (const char* name : {"copy.json", "arena.json", "trial.json"})
      files.push_back(kSamples + "/fights/" + name);
  return files;
}

const fight_host::Tables& tables() {
  static const fight_host::Tables t(kSamples + "/data", [](std::string_view) {});
  return t;
}

double g_oneThread = 0;  // fights per second of the first run on one thread

void BM_Batch(benchmark::State& state) {
  const unsigned threads = static_cast<unsigned>(state.range(0));
  const std::vector<std::string> files = batchFiles();
  std::size_t fights = 0;
  std::size_t accepted = 0;
  double seconds = 0;
  for (auto _ : state) {
    fight_host::BatchSummary s = fight_host::runBatch(tables(), files, threads, false, {});
    fights += s.fights();
    accepted += s.accepted;
    seconds += s.seconds;
  }
  const double rate = seconds > 0 ? static_cast<double>(fights) / seconds : 0;
  if (threads == 1) g_oneThread = rate;  // the last, longest one-thread run
  state.counters["fights/s"] = rate;
  state.counters["speedup"] = g_oneThread > 0 ? rate / g_oneThread : 0;
  state.counters["threads"] = threads;
  if (accepted != fights) state.SkipWithError("a sample fight was not accepted");
}

void threadCounts(benchmark::internal::Benchmark* b) {
  const unsigned all = fight_host::defaultThreads();
  for (unsigned n : {1u, 2u, 4u})
    if (n < all) b->Arg(n);
  b->Arg(all);
}

BENCHMARK(BM_Batch)->Apply(threadCounts)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
