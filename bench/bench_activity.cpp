// Layer: game. The main screen's once-a-second red points of activities and quests: the
// activity button's (`ActivityData.checkActionGeted`) on 40 activities of 12 reward lines
// and the quest button's (`TaskData.checkHaveCanFinsh`) on 60 held quests, nothing
// claimable or finishable (every line and quest is looked at), both together as one
// second's worth, and the running test asked by many screens; against a plain walk over
// the same lines and quests.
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
#include "game/activity/ActivityData.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "game/session/ReplyTable.h"
#include "game/task/TaskData.h"
#include "server/StaticDataMgr.h"

namespace {

constexpr std::uint32_t kActivities = 40;
constexpr std::uint32_t kLines = 12;
constexpr std::uint32_t kTasks = 60;

namespace fs = std::filesystem;

// Quests of the three kinds the red point weighs (main, branch, daily), each waiting for
// a count far off.
fs::path makeTaskTable() {
  const fs::path root = fs::temp_directory_path() / ("gc_bench_activity_" + std::to_string(::getpid()));
  fs::create_directories(root / "xls");
  std::ofstream t(root / "xls/Task.json");
  t << "{\"Array\":[";
  for (std::uint32_t i = 0; i < kTasks; ++i) {
    t << (i ? "," : "") << "{\"task_id\":" << 50001 + i << ",\"type\":" << 1 + i % 3
      << ",\"name\":\"q\",\"team_level_min\":1,\"cond\":\"3%1011%1000\",\"coins1\":\"1%0%10\"}";
  }
  t << "]}";
  return root;
}

struct World {
  fs::path tables = makeTaskTable();
  core::Services root;
  game::ActivityData* model = nullptr;
  game::TaskData* tasks = nullptr;
  World() {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::EventMgr>();
    root.emplace<core::Command>();
    root.emplace<core::FileUtils>(std::vector<fs::path>{tables}, tables / "w/");
    root.emplace<server::StaticDataMgr>();
    root.installIfMissing<core::ServerClock, core::OffsetServerClock>(root.get<core::DeviceClock>());
    root.emplace<game::GameData>();
    auto& call = root.emplace<game::ReplyTable>();
    model = &root.emplace<game::ActivityData>(call);
    tasks = &root.emplace<game::TaskData>(call);
    trans::SUserData u;
    u.simple.team_level = 10;
    for (std::uint32_t i = 0; i < kTasks; ++i) {
      trans::SUserTask held;
      held.task_id = 50001 + i;
      held.cond = 1;
      u.task_map[held.task_id] = held;
    }
    game::gameData().setUser(1, std::move(u));
    const auto now = static_cast<std::uint32_t>(game::gameData().getServerTime());
    for (std::uint32_t a = 1; a <= kActivities; ++a) {
      const std::string name = "activity_" + std::to_string(a);
      trans::SActivityOpen run;
      run.guid = a;
      run.name = name;
      run.data_id = a;
      model->activityList.activity_open_list.push_back(run);
      trans::SActivityData d;
      d.guid = a;
      d.type = 18;
      for (std::uint32_t l = 1; l <= kLines; ++l) {
        const std::uint32_t f = a * 100 + l;
        d.value_list.push_back(std::to_string(f) + "%" + std::to_string(f));
        trans::SActivityFactor factor;
        factor.guid = f;
        factor.type = 2 + l % 12;  // a mix of record and variable kinds, none met
        factor.value = 1'000'000;
        model->activityList.activity_factor_list.push_back(factor);
        game::VarData::getVarData()["activity_" + name + "_present_" + std::to_string(l - 1)] = {0, 0};
      }
      model->activityList.activity_data_list.push_back(d);
      model->activityInfoList.push_back({name, now - 60, now + 86400});
    }
  }
};

World& world() {
  static World w;  // the benchmark program's own fixture
  return w;
}


void BM_PlainLineWalk(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) {
    std::size_t n = 0;
    for (const auto& d : w.model->activityList.activity_data_list) {
      for (const auto& e : d.value_list) n += e.size();
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PlainLineWalk);

void BM_PlainTaskWalk(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) {
    std::uint64_t n = 0;
    for (const auto& [id, held] : w.tasks->taskData()) n += id + held.cond;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PlainTaskWalk);

void BM_TaskRedPoint(benchmark::State& state) {
  auto& w = world();
  // A quest the red point would not see is a fixture fault, not a fast benchmark.
  if (w.tasks->taskData().size() != kTasks || !server::findTask(50001) || w.tasks->checkHaveCanFinsh()) {
    state.SkipWithError("the quests are not all held and waiting");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(w.tasks->checkHaveCanFinsh());
}
BENCHMARK(BM_TaskRedPoint);

// What the main screen asks of these two models in one second.
void BM_OneSecondOfRedPoints(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.model->checkActionGeted());
    benchmark::DoNotOptimize(w.tasks->checkHaveCanFinsh());
  }
}
BENCHMARK(BM_OneSecondOfRedPoints);

void BM_ActivityRedPoint(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) benchmark::DoNotOptimize(w.model->checkActionGeted());
}
BENCHMARK(BM_ActivityRedPoint);

void BM_RunningTestLastName(benchmark::State& state) {
  auto& w = world();
  const std::string name = "activity_" + std::to_string(kActivities);
  for (auto _ : state) benchmark::DoNotOptimize(w.model->checkIsInActivity(name));
}
BENCHMARK(BM_RunningTestLastName);

}  // namespace

BENCHMARK_MAIN();
