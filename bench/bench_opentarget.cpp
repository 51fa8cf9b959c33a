// Layer: game. The opening targets on a late account (300 heroes, 40 totems, 500 runes of
// which 32 inlaid, 60 temple groups): one full recomputation (`updateCanget`, run on each of
// its fifteen events) over seven days of ten targets each, and the main screen's
// once-a-second red point (`getCanget`), against one plain walk of the heroes and runes the
// recomputation reads, in the same run.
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
#include "game/opentarget/OpenTargetData.h"
#include "game/player/GameData.h"
#include "server/StaticDataMgr.h"
#include "trans/gen/Constants.h"

namespace {

namespace fs = std::filesystem;
namespace c = trans::consts;

constexpr std::int64_t kNow = 1'700'000'000;

fs::path makeTables() {
  const fs::path root = fs::temp_directory_path() / ("gc_bench_opentarget_" + std::to_string(::getpid()));
  fs::create_directories(root / "xls");
  std::ofstream v(root / "xls/OpenTarget.json");
  // Per day: a login, level, heroes of a star, totems of a level, inlaid runes, groups,
  // tomb floors, arena, the day's all-done row and a purchase (no campaign kinds: the
  // benchmark's root has no campaign).
  const int kinds[] = {1, 5, 7, 10, 12, 11, 9, 8, 100};
  v << "{\"Array\":[";
  bool first = true;
  for (int day = 1; day <= 7; ++day) {
    int id = 0;
    for (int kind : kinds) {
      ++id;
      v << (first ? "" : ",") << "{\"day\":" << day << ",\"id\":" << id << ",\"a_type\":" << 1 + id % 3
        << ",\"if_type\":" << kind << ",\"if_value_1\":" << 5 + day << ",\"if_value_2\":2,\"reward1\":\"3%0%10\"}";
      first = false;
    }
    ++id;
    v << ",{\"day\":" << day << ",\"id\":" << id << ",\"a_type\":4,\"coin_1\":\"3%0%100\",\"item1\":\"1%0%10\"}";
  }
  v << "]}";
  return root;
}

struct World {
  fs::path tables = makeTables();
  core::Services root;
  game::OpenTargetData* model = nullptr;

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
    model = &root.emplace<game::OpenTargetData>();
    data.setServerTime(kNow, 0, 0, kNow - 2 * 86400);  // day 3
    auto& u = data.user;
    u.simple.team_level = 60;
    for (std::uint32_t g = 1; g <= 300; ++g) {
      trans::SUserSoldier h;
      h.guid = g;
      h.soldier_id = 10000 + g;
      h.star = static_cast<std::uint16_t>(1 + g % 5);
      u.soldier_map[c::kSoldierTypeCommon][g] = h;
    }
    auto& totems = u.totem_map[c::kTotemPacketNormal].totem_list;
    for (std::uint32_t t = 1; t <= 40; ++t) {
      trans::STotem x;
      x.guid = t;
      x.level = 1 + t % 5;
      totems.push_back(x);
    }
    for (std::uint32_t r = 1; r <= 500; ++r) {
      trans::STempleGlyph g;
      g.guid = r;
      g.id = 101 + r % 4;
      g.embed_type = r <= 32 ? 1 + r % 4 : 0;
      u.temple.glyph_list.push_back(g);
    }
    for (std::uint32_t k = 1; k <= 60; ++k) u.temple.group_list.push_back({k, 1});
    model->getIsOpen(true);
    model->updateForce();
  }
  ~World() {
    root.clear();
    std::error_code ec;
    fs::remove_all(tables, ec);
  }
};

World& world() {
  static World w;  // the benchmark program's own fixture
  return w;
}

void BM_PlainWalkOfHeroesAndRunes(benchmark::State& state) {
  auto& u = world().root.get<game::GameData>().user;
  for (auto _ : state) {
    std::size_t n = 0;
    for (const auto& [guid, h] : u.soldier_map[c::kSoldierTypeCommon]) n += h.star;
    for (const auto& g : u.temple.glyph_list) n += g.embed_type;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PlainWalkOfHeroesAndRunes);

void BM_UpdateCanget(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) w.model->updateCanget();
  benchmark::DoNotOptimize(w.model->getCanget());
}
BENCHMARK(BM_UpdateCanget);

void BM_RedPointPoll(benchmark::State& state) {
  auto& w = world();
  for (auto _ : state) benchmark::DoNotOptimize(w.model->getCanget());
}
BENCHMARK(BM_RedPointPoll);

}  // namespace

BENCHMARK_MAIN();
