// Layer: game. The activity button's red point (`ActivityData.checkActionGeted`), asked
// every second by the main screen, and the running test asked by many screens, on 40
// activities of 12 reward lines with nothing claimable (every line is looked at), against
// a plain walk over the same lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/ServerClock.h"
#include "core/Services.h"
#include "game/activity/ActivityData.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "game/session/ReplyTable.h"

namespace {

constexpr std::uint32_t kActivities = 40;
constexpr std::uint32_t kLines = 12;

struct World {
  core::Services root;
  game::ActivityData* model = nullptr;
  World() {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::EventMgr>();
    root.emplace<core::Command>();
    root.installIfMissing<core::ServerClock, core::OffsetServerClock>(root.get<core::DeviceClock>());
    root.emplace<game::GameData>();
    auto& call = root.emplace<game::ReplyTable>();
    model = &root.emplace<game::ActivityData>(call);
    trans::SUserData u;
    u.simple.team_level = 10;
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
