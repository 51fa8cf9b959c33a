// Layer: server (the fight host's batch mode). Replays of the sample fights, read from
// their files as an operator's batch would, on 1, 2, 4 and all cores; the speed-up is
// against the one-thread run measured first in the same run. Before them, one thread's
// cost per file beside the bare replay check of the same fight already in memory (and
// of the battle fixture's whole fight): the batch's "vs replay" ratio is its rate over
// the bare check's, so what reading a file costs shows against what the check needs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FightFileReader.h"
#include "FightHost.h"
#include "core/Services.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/HostEnv.h"

namespace {

const std::string kSamples = GC_SOURCE_DIR "/tools/fight_host/samples";
const std::string kArena = kSamples + "/fights/arena.json";
const std::string kFixture = GC_SOURCE_DIR "/tests/fixtures/battle/whole/";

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

double g_oneThread = 0;    // fights per second of the first run on one thread
double g_fixtureCheck = 0;  // checks per second of the battle fixture's bare replay check
double g_arenaCheck = 0;    // the same for the arena sample

double perSecond(const benchmark::State& state, double seconds) {
  return seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
}

// The battle fixture's client runs over 64 seeds, checked on a root of their own: the
// same check as the battle's own benchmark, so its rate can be compared in this run.
void BM_ReplayCheck(benchmark::State& state) {
  core::Services root;
  server::SvrConfig(root, {kFixture, [](std::string_view) {}, false});
  std::ifstream in(kFixture + "fight_copy.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const server::HostFight base = *server::readHostFight(text.view());
  std::vector<server::HostFight> files;
  for (std::uint32_t seed = 1; seed <= 64; ++seed) {
    server::HostFight f = base;
    f.fight.fight_randomseed = seed;
    server::CFightData& fight =
        server::theFightList().initFight(f.fight.fight_id, trans::SInteger{seed});
    server::buildFight(fight, f.fight);
    server::playFight(fight, true);
    f.report = server::clientReport(fight);
    files.push_back(std::move(f));
  }
  std::size_t i = 0;
  std::size_t refused = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) refused += server::replayFight(files[i++ % files.size()]).result.check_result != 0;
  g_fixtureCheck =
      perSecond(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  state.counters["checks/s"] = g_fixtureCheck;
  if (refused) state.SkipWithError("a client run was refused");
}
BENCHMARK(BM_ReplayCheck)->Unit(benchmark::kMicrosecond);

// The arena sample's bare check: decoded once, replayed on a worker's root.
void BM_ArenaReplayCheck(benchmark::State& state) {
  const fight_host::FightFile file = fight_host::readFightFile(kArena);
  if (!file.fight) {
    state.SkipWithError(file.error.c_str());
    return;
  }
  fight_host::Worker worker(tables(), false);
  std::size_t refused = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) refused += server::replayFight(*file.fight).result.check_result != 0;
  g_arenaCheck =
      perSecond(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  state.counters["checks/s"] = g_arenaCheck;
  if (refused) state.SkipWithError("the arena sample was refused");
}
BENCHMARK(BM_ArenaReplayCheck)->Unit(benchmark::kMicrosecond);

// Reading and decoding the arena file alone, as a worker does before each replay.
void BM_ArenaRead(benchmark::State& state) {
  fight_host::FightFileReader reader;
  server::HostFight fight;
  std::string error;
  std::vector<std::string> unknown;
  for (auto _ : state) {
    if (!reader.readFile(kArena, fight, error, unknown)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(fight.fight.fight_randomseed);
  }
  // The sample is in the writers' forms: the full walk here would be a slow fallback.
  if (!reader.lastReadWasDirect()) state.SkipWithError("the arena sample missed the direct walk");
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArenaRead)->Unit(benchmark::kMicrosecond);
// A fixed count, for counting instructions under a profiler.
BENCHMARK(BM_ArenaRead)->Iterations(200)->Unit(benchmark::kMicrosecond);

// A batch of 1000 arena files on one thread: each read, decoded and replayed.
void BM_ArenaBatchOneThread(benchmark::State& state) {
  const std::vector<std::string> files(1000, kArena);
  std::size_t fights = 0;
  std::size_t accepted = 0;
  double seconds = 0;
  for (auto _ : state) {
    fight_host::BatchSummary s = fight_host::runBatch(tables(), files, 1, false, {});
    fights += s.fights();
    accepted += s.accepted;
    seconds += s.seconds;
    state.SetIterationTime(s.seconds);
  }
  const double rate = seconds > 0 ? static_cast<double>(fights) / seconds : 0;
  state.counters["fights/s"] = rate;
  state.counters["us/file"] = rate > 0 ? 1e6 / rate : 0;
  state.counters["vs arena replay"] = g_arenaCheck > 0 ? rate / g_arenaCheck : 0;
  state.counters["vs ReplayCheck"] = g_fixtureCheck > 0 ? rate / g_fixtureCheck : 0;
  if (accepted != fights) state.SkipWithError("an arena fight was not accepted");
}
BENCHMARK(BM_ArenaBatchOneThread)->UseManualTime()->Unit(benchmark::kMillisecond);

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
