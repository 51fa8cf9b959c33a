// Layer: server. Whole fights of the realistic battle fixture (17 fighters: two left
// totems, a right totem, a boss on a reinforcement side; three skills and two to four
// carried statuses each) with both camps automatic over many seeds, with the battle's
// log off and on, and the host's replay check of client runs. The baseline in the same
// run is building the fight alone (sides bound, statuses applied), so the ratios show
// what the rounds cost against the set-up every fight pays anyway.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/HostEnv.h"

namespace {

namespace tc = trans::consts;

const std::string kData = GC_SOURCE_DIR "/tests/fixtures/battle/whole/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Host {
  explicit Host(bool fightLog) {
    server::SvrConfig(root, {kData, [this](std::string_view) { ++lines; }, fightLog, false});
    fight = *server::readHostFight(readFile(kData + "fight_copy.json"));
    lines = 0;  // the eager load's lines for tables the fixture does not have
  }
  std::size_t lines = 0;
  core::Services root;
  server::HostFight fight;
};

void runAuto(server::HostFight& in, std::uint32_t seed) {
  server::CFightData& f = server::theFightList().initFight(1, trans::SInteger{seed});
  server::buildFight(f, in.fight);
  f.setAutoFight(1, tc::kFightLeft);
  f.setAutoFight(1, tc::kFightRight);
  f.autoFight();
  benchmark::DoNotOptimize(f.getWinCamp());
}

void BM_BuildFight(benchmark::State& state) {
  Host host(false);
  std::uint32_t seed = 1;
  for (auto _ : state) {
    server::CFightData& f = server::theFightList().initFight(1, trans::SInteger{seed++});
    server::buildFight(f, host.fight.fight);
    benchmark::DoNotOptimize(f.userList.size());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildFight);

void BM_WholeFightAuto(benchmark::State& state) {
  bool log = state.range(0) != 0;
  Host host(log);
  std::uint32_t seed = 1;
  std::uint64_t rounds = 0;
  for (auto _ : state) {
    runAuto(host.fight, seed++);
    rounds += server::theFightList().getRound(1);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["fights/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rounds/fight"] =
      static_cast<double>(rounds) / static_cast<double>(state.iterations());
  state.counters["log lines/fight"] =
      static_cast<double>(host.lines) / static_cast<double>(state.iterations());
  state.SetLabel(log ? "logging on" : "logging off");
}
BENCHMARK(BM_WholeFightAuto)->Arg(0)->Arg(1);
// The same hundred seeds every run, for counting instructions under a profiler
// (valgrind --tool=callgrind --toggle-collect='server::CFightData::autoFight()').
BENCHMARK(BM_WholeFightAuto)->Name("BM_HundredFights")->Arg(0)->Iterations(100);

void BM_ReplayCheck(benchmark::State& state) {
  Host host(false);
  // Client runs over 64 seeds, the left camp automatic, as the host receives them.
  std::vector<server::HostFight> files;
  for (std::uint32_t seed = 1; seed <= 64; ++seed) {
    server::HostFight in = host.fight;
    in.fight.fight_randomseed = seed;
    server::CFightData& f =
        server::theFightList().initFight(in.fight.fight_id, trans::SInteger{seed});
    server::buildFight(f, in.fight);
    server::playFight(f, true);
    in.report = server::clientReport(f);
    files.push_back(std::move(in));
  }
  std::size_t i = 0;
  std::size_t refused = 0;
  for (auto _ : state) {
    server::HostVerdict v = server::replayFight(files[i++ % files.size()]);
    refused += v.result.check_result != 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["checks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_ReplayCheck);

}  // namespace

BENCHMARK_MAIN();
