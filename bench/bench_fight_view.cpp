// Layer: game. The realistic fixture fight (17 fighters, totems, a boss side) laid on the
// battle roles by the log translator in the controller's call order, against the same
// fight played by the simulation alone in the same run. Tables: the battle fixture with
// presentation columns (tests/fixtures/fight/whole), definitions: the shipped res/cbm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/FightTypes.h"
#include "server/battle/HostEnv.h"
#include "trans/gen/Constants.h"

namespace {

namespace f = game::fight;
namespace tc = trans::consts;

const std::string kData = GC_SOURCE_DIR "/tests/fixtures/fight/whole/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct World {
  World() {
    server::SvrConfig(root, {kData, [](std::string_view) {}, false});
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res"},
                                  std::filesystem::temp_directory_path());
    root.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>(5));
    fight = *server::readHostFight(readFile(kData + "fight_copy.json"));
    root.emplace<f::FightFileMgr>();
    auto& data = root.emplace<f::FightData>(1136, 640);
    roles = &root.emplace<f::FightRoleMgr>(data.stationList);
    mgr = &root.emplace<f::FightDataMgr>();
    tr = &root.emplace<f::FightAnimationMgr>();
  }
  core::Services root;
  server::HostFight fight;
  f::FightRoleMgr* roles = nullptr;
  f::FightDataMgr* mgr = nullptr;
  f::FightAnimationMgr* tr = nullptr;
};

void BM_SimulationAlone(benchmark::State& state) {
  World w;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    server::CFightData& fight = server::theFightList().initFight(1, trans::SInteger{seed++ % 12 + 1});
    server::buildFight(fight, w.fight.fight);
    server::playFight(fight, true);
    benchmark::DoNotOptimize(fight.round);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimulationAlone);

// Lays one seed's fight turn by turn in the controller's call order; `turn` is called
// before each turn with its number and may return false to stop there. Returns the
// number of turns laid.
template <typename BeforeTurn>
int layFight(World& w, server::CFightData& fight, BeforeTurn turn) {
  for (const auto& r : *w.roles) r->releaseAll();  // the previous fight's records
  fight.setAutoFight(1, tc::kFightLeft);
  w.mgr->releaseAll();
  w.tr->releaseAll();
  w.mgr->theFight = &fight;
  w.mgr->fight_info_list = w.fight.fight.fight_info_list;
  w.tr->initPlayerInfo(w.mgr->fight_info_list);
  double t = 0;
  std::optional<f::StepTiming> preview;
  int n = 0;
  while (!fight.checkEnd() && fight.round <= fight.getFightMaxRound()) {
    if (!turn(n)) break;
    if (auto logs = fight.roundSkill()) {
      bool first = true;
      for (const auto& l : *logs) {
        const auto record = l.toRecord();
        w.mgr->round = record.round;
        t = std::max(t, w.tr->parseLog(t, record, first && preview ? &*preview : nullptr).first);
        first = false;
      }
    }
    const auto next = fight.roundSkillSoldier();
    const double at = w.tr->fixOffsetAll(t, next);
    preview = w.tr->parseFightSkillObject(at, next);
    t = std::max(at, preview->pathTime);
    ++n;
  }
  return n;
}

void BM_FightLaid(benchmark::State& state) {
  World w;
  std::uint32_t seed = 1;
  std::size_t records = 0;
  for (auto _ : state) {
    server::CFightData& fight = server::theFightList().initFight(1, trans::SInteger{seed++ % 12 + 1});
    server::buildFight(fight, w.fight.fight);
    layFight(w, fight, [](int) { return true; });
    for (const auto& r : *w.roles) records += r->actionAnimationList.size() + r->hpAnimationList.size();
    w.mgr->theFight = nullptr;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["action+number records/fight"] =
      static_cast<double>(records) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FightLaid);

// The costliest turn of seed 1's fight (found once by timing every turn), laid again
// after the turns before it; only that turn is timed.
void BM_CostliestTurn(benchmark::State& state) {
  World w;
  using Clock = std::chrono::steady_clock;
  std::vector<double> costs;
  {
    server::CFightData& fight = server::theFightList().initFight(1, trans::SInteger{1});
    server::buildFight(fight, w.fight.fight);
    Clock::time_point last{};
    layFight(w, fight, [&](int n) {
      const auto now = Clock::now();
      if (n > 0) costs.push_back(std::chrono::duration<double>(now - last).count());
      last = now;
      return true;
    });
    w.mgr->theFight = nullptr;
  }
  const int costliest =
      costs.empty() ? 0 : static_cast<int>(std::max_element(costs.begin(), costs.end()) - costs.begin());
  for (auto _ : state) {
    state.PauseTiming();
    server::CFightData& fight = server::theFightList().initFight(1, trans::SInteger{1});
    server::buildFight(fight, w.fight.fight);
    bool running = false;
    layFight(w, fight, [&](int n) {
      if (n == costliest) {
        state.ResumeTiming();
        running = true;
      } else if (running) {
        state.PauseTiming();
        running = false;
      }
      return n <= costliest;
    });
    w.mgr->theFight = nullptr;
    if (!running) state.ResumeTiming();
  }
  state.counters["turn"] = costliest;
  state.counters["turns"] = static_cast<double>(costs.size() + 1);
}
BENCHMARK(BM_CostliestTurn)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
