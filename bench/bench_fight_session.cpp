// Layer: game. A whole fight as the player sees it: the fight controller entered with the
// realistic fixture record (17 fighters, totems, a boss side), stepped at 1/60 s frames
// with the HUD, the role views and the totem player until it waits for the quit, then
// released; against the same record played by the simulation alone in the same run. The
// counters give the logic's mean and worst frame and the frames a fight takes.
// Tables: tests/fixtures/fight/totem; definitions and art: the shipped res/.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/copy/CopyData.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/hud/FightUI.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/FightTextMgr.h"
#include "game/fight/view/ModelMgr.h"
#include "game/player/GameData.h"
#include "manager/MessageBoxes.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/FightTypes.h"
#include "server/battle/HostEnv.h"
#include "trans/gen/Constants.h"

namespace {

namespace f = game::fight;
namespace tc = trans::consts;

constexpr double kFrame = 1.0 / 60;
constexpr int kMaxFrames = 60 * 60 * 10;  // a fight that has not ended in ten minutes is stuck

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Session {
  Session() {
    server::SvrConfig(root, {GC_SOURCE_DIR "/tests/fixtures/fight/totem/", [](std::string_view) {}, false});
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res"},
                                  std::filesystem::temp_directory_path());
    root.emplace<engine::Director>(&sched);
    root.emplace<core::TimerMgr>(sched);
    root.emplace<engine::armature::ArmatureDataManager>();
    root.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>(5));
    root.emplace<core::EventMgr>();
    root.install<manager::MessageBoxes>(std::make_unique<manager::StackedMessageBoxes>());
    auto& cmd = root.emplace<core::Command>();
    for (const char* name : {"fight quit", "ui show", "fight clientend"})
      cmd.bind(name, [](const core::Command::Args&) { return core::Value(); });
    root.emplace<game::CopyData>();
    auto& data = root.emplace<game::GameData>();
    root.emplace<f::FightFileMgr>();
    auto& d = root.emplace<f::FightData>(1136, 640);
    root.emplace<f::FightRoleMgr>(d.stationList);
    mgr = &root.emplace<f::FightDataMgr>();
    f::installTotemPlayer(*mgr, root.emplace<f::FightTotemMgr>());
    root.emplace<f::FightAnimationMgr>();
    root.emplace<f::view::FightNumberMgr>();
    root.emplace<f::view::FightTextMgr>();
    root.emplace<f::view::FightEffectMgr>();
    root.emplace<f::view::ModelMgr>();
    root.install<f::FightViews>(std::make_unique<f::view::InstalledFightViews>());
    f::hud::installFightHud(root);
    record = server::readHostFight(readFile(GC_SOURCE_DIR "/tests/fixtures/fight/whole/fight_copy.json"))->fight;
    record.fight_type = tc::kFightTypeCommon;
    // Three of the fighters carry totems of level 2 at free stations, as in the HUD's tests.
    const std::map<std::uint32_t, std::uint32_t> stations{{7, 2}, {8, 6}, {26, 2}};
    for (auto& side : record.fight_info_list) {
      for (auto& u : side.soldier_list) {
        if (auto it = stations.find(u.guid); it != stations.end()) {
          u.fight_index = it->second;
          u.totem.level = 2;
        }
      }
    }
    trans::SUserSimple s;
    s.team_level = 30;
    data.setSimple(s);
  }
  ~Session() { mgr->releaseAll(); }

  // One frame of the game loop as the client runs it: the controller, then the engine.
  void frame() {
    mgr->idle(kFrame);
    root.get<engine::Director>().tick(kFrame);
  }
  bool running() const { return mgr->fighting() && mgr->station != f::FightDataMgr::FIGHT_WAIT_QUIT; }

  engine::FrameScheduler sched;
  core::Services root;
  f::FightDataMgr* mgr = nullptr;
  trans::SFightRecord record;
};

void BM_SimulationAlone(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    server::CFightData& fight = server::theFightList().initFight(1, trans::SInteger{1});
    server::buildFight(fight, s.record);
    server::playFight(fight, true);
    benchmark::DoNotOptimize(fight.round);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimulationAlone)->Unit(benchmark::kMillisecond);

void BM_WholeFightAtSixtyFrames(benchmark::State& state) {
  Session s;
  using Clock = std::chrono::steady_clock;
  double worst = 0, total = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    s.mgr->fightEnter(s.record);
    int n = 0;
    while (s.running() && n < kMaxFrames) {
      const auto t0 = Clock::now();
      s.frame();
      const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
      worst = std::max(worst, dt);
      total += dt;
      ++n;
    }
    frames += n;
    s.mgr->releaseAll();
  }
  state.SetItemsProcessed(state.iterations());
  const double perFight = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["frames/fight"] = perFight;
  state.counters["mean frame (us)"] = frames ? total / static_cast<double>(frames) * 1e6 : 0;
  state.counters["worst frame (us)"] = worst * 1e6;
}
BENCHMARK(BM_WholeFightAtSixtyFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
