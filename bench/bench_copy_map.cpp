// Layer: game. The campaign map's redraw rules on a late account (40 areas of five groups
// of three stages, 600 copies, 560 passed with both bosses beaten): the two tabs' area
// lists (`getAllAreaCopyList`), one area's star box state with its stars
// (`getPresentType`), the stars alone, and `initAreaBossList` at login, against one plain
// pass over the copy log in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/Clock.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/ServerClock.h"
#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyRules.h"
#include "game/player/GameData.h"
#include "server/StaticDataMgr.h"

namespace {

namespace fs = std::filesystem;
namespace r = game::copyrules;

constexpr std::uint32_t kAreas = 40;
constexpr std::uint32_t kGroups = 5;
constexpr std::uint32_t kSteps = 3;
constexpr std::int64_t kNow = 1'700'000'000;

fs::path makeTables() {
  const fs::path root = fs::temp_directory_path() / ("gc_bench_copy_map_" + std::to_string(::getpid()));
  fs::create_directories(root / "xls");
  std::ofstream areas(root / "xls/Area.json");
  std::ofstream copies(root / "xls/Copy.json");
  areas << "{\"Array\":[";
  copies << "{\"Array\":[";
  bool firstCopy = true;
  for (std::uint32_t a = 1; a <= kAreas; ++a) {
    areas << (a == 1 ? "" : ",") << "{\"id\":" << a << ",\"level\":1,\"normal_pass_reward\":801"
          << ",\"elite_pass_reward\":801,\"normal_full_reward\":801,\"elite_full_reward\":801";
    for (std::uint32_t g = 1; g <= kGroups; ++g) areas << ",\"copy" << g << "\":" << a * 100 + g;
    areas << "}";
    for (std::uint32_t g = 1; g <= kGroups; ++g) {
      for (std::uint32_t k = 1; k <= kSteps; ++k) {
        const std::uint32_t id = a * 1000 + g * 10 + k;
        copies << (firstCopy ? "" : ",") << "{\"id\":" << id << ",\"type\":" << (k == kSteps ? 1 : 0)
               << ",\"level\":1,\"pos\":\"" << 100 * g << "%" << 200 + 20 * k << "\"}";
        firstCopy = false;
      }
    }
  }
  areas << "]}";
  copies << "]}";
  std::ofstream(root / "xls/Reward.json") << "{\"Array\":[{\"id\":801,\"coins1\":\"3%0%10\"}]}";
  return root;
}

struct World {
  fs::path tables = makeTables();
  core::Services root;
  game::CopyData* model = nullptr;

  World() {
    auto& device = root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(kNow * 1000));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::EventMgr>();
    root.emplace<core::Command>();
    root.emplace<core::FileUtils>(std::vector<fs::path>{tables, GC_SOURCE_DIR "/res"}, tables / "w/");
    root.emplace<server::StaticDataMgr>();
    root.installIfMissing<core::ServerClock, core::OffsetServerClock>(device);
    auto& data = root.emplace<game::GameData>();
    model = &root.emplace<game::CopyData>();
    auto& u = data.user;
    u.simple.team_level = 60;
    // Every copy of the first 37 areas and a part of area 38 passed, both bosses beaten.
    for (std::uint32_t a = 1; a <= kAreas; ++a) {
      for (std::uint32_t g = 1; g <= kGroups; ++g) {
        for (std::uint32_t k = 1; k <= kSteps; ++k) {
          const std::uint32_t id = a * 1000 + g * 10 + k;
          if (a > 37 && !(a == 38 && g <= 2)) continue;
          u.copy_log_map[id] = trans::SCopyLog{id, 100};
          u.mopup.normal_round[r::normalBossId(id)] = (id % 3);
          u.mopup.elite_round[r::eliteBossId(id)] = (id % 2);
        }
      }
      if (a <= 30) u.area_log_map[a].normal_pass_take_time = 100;
    }
    trans::SUserCopy walk;
    walk.copy_id = 38031;
    model->copy = walk;
    u.copy = walk;
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(tables, ec);
  }
};

World& world() {
  static World w;  // one world for the run: building it reads the tables
  return w;
}

void BM_AreaLists(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) benchmark::DoNotOptimize(w.model->getAllAreaCopyList());
}
BENCHMARK(BM_AreaLists);

void BM_StarBoxState(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) {
    const int earned = w.model->getAreaGetStar(20, r::kNormal);
    const int all = w.model->getAreaAllStars(20);
    benchmark::DoNotOptimize(w.model->getPresentType(20, r::kNormal, earned, all));
  }
}
BENCHMARK(BM_StarBoxState);

void BM_AreaStars(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.model->getAreaGetStar(20, r::kNormal));
    benchmark::DoNotOptimize(w.model->getAreaAllStars(20));
  }
}
BENCHMARK(BM_AreaStars);

void BM_InitAreaBossList(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) {
    w.model->areaBossList.clear();
    w.model->initAreaBossList();
    benchmark::DoNotOptimize(w.model->areaBossList.size());
  }
}
BENCHMARK(BM_InitAreaBossList);

// The yardstick: one walk over the copy log, as cheap as a redraw can read it.
void BM_CopyLogPass(benchmark::State& state) {
  auto& w = world();
  const auto& log = game::gameData().user.copy_log_map;
  (void)w;
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const auto& [id, entry] : log) sum += id + entry.time;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CopyLogPass);

}  // namespace

BENCHMARK_MAIN();
