// Layer: game. The shop window opened on 400 medal goods (100 per sub-tab, every cell of
// the four sub-lists built once right after the first fill, with the achievement panel):
// the opening, its first fill 0.2 s later and the closing, against an idle frame of the same
// root in the same run.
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
#include "core/TimerMgr.h"
#include "display/FontStyle.h"
#include "display/ProgramMgr.h"
#include "game/FeatureContext.h"
#include "game/player/GameData.h"
#include "game/session/Protocol.h"
#include "game/store/StoreData.h"
#include "game/store/view/StoreUI.h"
#include "manager/BackButton.h"
#include "manager/LocalDataMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/net/MemoryLink.h"
#include "server/StaticDataMgr.h"
#include "trans/Catalogue.h"
#include "trans/Zlib.h"
#include "ui/UIClass.h"
#include "ui/ports/WindowHost.h"

namespace {

namespace fs = std::filesystem;
// Keep this a multiple of 4, so that the four medal types get equal shares, and above 0, because
// the second block of rows in makeTables starts with a comma. The benchmark also compares the
// cells it counts with this number.
constexpr int kGoods = 400;
constexpr std::uint32_t kRole = 1234;

fs::path makeTables() {
  // The process id keeps simultaneous runs apart. Within one run the folder is made again for each
  // ShopWorld, whose destructor deletes it.
  const fs::path root = fs::temp_directory_path() / ("gc_bench_store_" + std::to_string(::getpid()));
  fs::create_directories(root / "xls");
  std::ofstream v(root / "xls/Vendible.json");
  v << "{\"Array\":[";
  // Row 0 goes without the leading comma. As an example, i = 5 gives id 10005, goods 4%60%3, price
  // 16%0%15, medal_type 2 and, since 5 divides by 5, a history limit of 3.
  for (int i = 0; i < kGoods; ++i) {
    v << (i ? "," : "") << "{\"id\":" << 10000 + i << ",\"goods\":\"4%60%" << 1 + i % 3
      << "\",\"shop_type\":1,\"fake_price\":\"16%0%" << 10 + i << "\",\"price\":\"16%0%" << 10 + i
      << "\",\"medal_type\":" << 1 + i % 4 << (i % 5 == 0 ? ",\"history_limit_count\":3" : "") << "}";
  }
  // Ids 20000 to 20002 are repeated in AchievementGoods.json below, which gives each a condition.
  // These rows have medal_type 1 too but shop_type 6; if they were built as medal cells, the count
  // would be 403 and the benchmark would report an error.
  for (int i = 0; i < 3; ++i) {
    v << ",{\"id\":" << 20000 + i << ",\"goods\":\"4%60%1\",\"shop_type\":6,\"fake_price\":\"16%0%50\","
      << "\"price\":\"16%0%50\",\"history_limit_count\":1,\"medal_type\":1}";
  }
  v << "]}";
  std::ofstream(root / "xls/AchievementGoods.json")
      << R"({"Array":[{"id":20000,"cond":"1%5"},{"id":20001,"cond":"2%100"},{"id":20002,"cond":"3%500"}]})";
  std::ofstream(root / "xls/Item.json") << R"({"Array":[{"id":"60","name":"体力药水","icon":"60","quality":"2"}]})";
  return root;
}

struct ShopWorld {
  fs::path tables = makeTables();
  // Declared before root so that it is destroyed after it: the Director inside root is given a
  // pointer to this scheduler.
  engine::FrameScheduler sched;
  core::Services root;
  std::shared_ptr<engine::Scene> scene = engine::Scene::create();
  engine::NodePtr winLayer = engine::Layer::create();
  engine::NodePtr upLayer = engine::Layer::create();
  manager::PopMgr* pop = nullptr;
  core::ManualClock* clock = nullptr;

  ShopWorld() {
    auto& device = root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    // The downcast holds because a ManualClock was installed just above. The pointer refers to an
    // object that root owns, so it ends with root.clear().
    clock = static_cast<core::ManualClock*>(&device);
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::EventMgr>();
    root.emplace<core::Command>();
    root.emplace<core::TimerMgr>(sched);
    // The second argument lies inside the tables folder, so the destructor's remove_all also takes
    // whatever is written there.
    root.emplace<core::FileUtils>(std::vector<fs::path>{tables, GC_SOURCE_DIR "/res"}, tables / "w/");
    root.emplace<engine::Director>(&sched);
    root.emplace<manager::LocalDataMgr>();
    root.emplace<server::StaticDataMgr>();
    root.emplace<display::ProgramMgr>();
    root.emplace<display::FontStyleCache>();
    root.emplace<manager::PopWayMgr>();
    root.emplace<manager::BackButton>();
    pop = &root.emplace<manager::PopMgr>();
    root.install<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
    root.emplace<ui::UIClassRegistry>();
    root.installIfMissing<core::ServerClock, core::OffsetServerClock>(device);
    auto* link = &root.install<net::MessageLink>(std::make_unique<net::MemoryLink>());
    engine::director().runWithScene(scene);
    scene->addChild(winLayer, 3);
    scene->addChild(upLayer, 4);
    pop->setWinLayer(winLayer);
    pop->setUpLayer(upLayer);
    game::loadProtocol(root);
    game::registerFeature(root, "player");
    game::registerFeature(root, "store");
    trans::PRSystemLogin login;
    login.role_id = kRole;
    login.session = 7;
    // The same instant as the device clock's start value, in seconds instead of milliseconds, so
    // server and device time begin together.
    login.server_time = 1'700'000'000;
    login.open_time = 1'600'000'000;
    link->deliver(login);
    trans::SUserData u;
    u.simple.name = "买家";
    u.simple.team_level = 30;
    u.coin.medal = 5000;
    u.other.single_arena_win_times = 7;
    trans::PRUserData d;
    // The user data carries the role id of the login delivered before it; keep both the order and
    // the shared id.
    d.role_id = kRole;
    d.data = trans::zlib::compressRecord(u);
    link->deliver(d);
    frames(2);
  }
  ~ShopWorld() {
    // The windows are removed while the services still exist. After root.clear() the pop and clock
    // pointers must not be used.
    pop->removeAllWindow();
    root.clear();
    std::error_code ec;
    fs::remove_all(tables, ec);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the tick, by the same step, so code that reads the time during a
      // frame sees that frame's time.
      clock->advance(1.0 / 60);
      engine::director().tick(1.0 / 60);
    }
  }
};

void BM_ShopOpenOn400MedalGoods(benchmark::State& state) {
  ShopWorld world;
  std::size_t cells = 0;
  // An iteration times the show command, 20 frames, the cell count, the removal and one last
  // frame. About 21 times BM_IdleFrame's result is therefore plain frame cost; mind that one
  // reports milliseconds and the other microseconds.
  for (auto _ : state) {
    core::command().run("ui show", {std::string(game::Store::kName), std::int64_t{manager::SPECIAL}});
    // Twelve frames of 1/60 s make 0.2 s, so 20 leave eight to spare.
    world.frames(20);  // past the first fill at 0.2 s
    auto w = std::dynamic_pointer_cast<game::Store>(world.pop->getWindow(game::Store::kName));
    cells = 0;
    if (w && w->xunzhansurr) {
      for (const auto& slot : w->xunzhansurr->viewlist) cells += slot ? slot->size() : 0;
    }
    // The local w still shares ownership here, so the window object lives at least until the end
    // of the iteration, which is timed too.
    world.pop->removeWindowByName(game::Store::kName, true);
    world.frames(1);
  }
  // Only the last iteration's count is tested. A window that was not found leaves it at 0 and so
  // fails here as well.
  if (cells != kGoods) state.SkipWithError("the medal page did not build every cell");
  state.counters["cells"] = static_cast<double>(cells);
}

void BM_IdleFrame(benchmark::State& state) {
  ShopWorld world;
  for (auto _ : state) world.frames(1);
}

BENCHMARK(BM_ShopOpenOn400MedalGoods)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
