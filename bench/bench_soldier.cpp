// Layer: game. The hero button's red point (`checkSoldierRedPoint`, asked every second) on
// a large player: 300 heroes, 120 recruit rows, 3,000 items and skill books made through
// recipes five levels deep, against a plain walk over the same roster in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "SyntheticTables.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/ServerClock.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/soldier/SoldierData.h"
#include "server/StaticDataMgr.h"
#include "server/tables/HeroTables.h"

namespace {

namespace fs = std::filesystem;

// Ids 1 to kHeroes go to the player's roster; the kRecruits ids after them, 301 to 420, exist only
// in the tables, so the recruit rows name heroes the player does not own.
constexpr int kHeroes = 300;
constexpr int kRecruits = 120;
constexpr int kItems = 3000;
constexpr int kDepth = 5;

using bench_support::add;
using bench_support::row;
using bench_support::writeTable;

// Writes the tables under a temp directory named by process id, so two runs at once do not share
// files. Rows gather in one string per table and reach the disk at the end. The item id ranges
// must stay apart: filler from 10001, books from 20101, the SoldierQualityXp items from 30001,
// recipe parts from 120101.
fs::path makeTables() {
  fs::path root = fs::temp_directory_path() / ("gc_bench_soldier_" + std::to_string(::getpid()));
  fs::path dir = root / "xls";
  fs::create_directories(dir);
  std::string soldier, recruit, lv, star, quality, occu, qxp, item, merge, level;
  for (int id = 1; id <= kHeroes + kRecruits; ++id) {
    // The modulo steps spread the heroes over the column values: id 7 gets star 3, equip_type 4
    // and occupation 8. Occupations stay within 1 to 11, the range the SoldierQualityOccu loop
    // below covers.
    add(soldier, row({{"id", std::to_string(id)}, {"star", std::to_string(1 + id % 5)}, {"quality", "1"},
                      {"equip_type", std::to_string(1 + id % 4)}, {"occupation", std::to_string(1 + id % 11)},
                      {"star_cost", "4%" + std::to_string(10000 + id) + "%0"},
                      {"exist_give", "4%" + std::to_string(10000 + id) + "%10"}}));
  }
  for (int i = 1; i <= kRecruits; ++i)
    add(recruit, row({{"id", std::to_string(i)}, {"soldier_id", std::to_string(kHeroes + i)},
                      {"cost_1", "4%" + std::to_string(10000 + kHeroes + i) + "%50"}, {"cost_2", "1%0%5000"}}));
  for (int l = 1; l <= 90; ++l) {
    add(lv, row({{"lv", std::to_string(l)}, {"cost", "12%0%" + std::to_string(100 * l)}}));
    add(level, row({{"level", std::to_string(l)}, {"soldier_lv", std::to_string(l)}}));
  }
  for (int s = 1; s <= 6; ++s)
    add(star, row({{"lv", std::to_string(s)}, {"cost", std::to_string(10 * s)}, {"need_money", "1%0%100"}}));
  int items = 0;
  auto addItem = [&](int id) {
    add(item, row({{"id", std::to_string(id)}, {"name", "i"}}));
    ++items;
  };
  int recipe = 0;
  for (int q = 1; q <= 10; ++q) {
    add(quality, row({{"lv", std::to_string(q)}, {"quality_effect", "1%0"}, {"xp", std::to_string(100 * q)}}));
    for (int o = 1; o <= 11; ++o) {
      // For q = 3 and o = 7 the book is 20307. Keeping o below 100 stops two qualities from
      // sharing an id.
      const int book = 20000 + q * 100 + o;
      add(occu, row({{"quality_id", std::to_string(q)}, {"occu_id", std::to_string(o)},
                     {"cost", "4%" + std::to_string(book) + "%1"}, {"limit_lv", "1"}}));
      addItem(book);
      // Each book is made of two of the level below it, five levels deep.
      for (int d = 0; d < kDepth; ++d) {
        // A level down adds 100000: 20307 is made from 120307, that from 220307, and so on to
        // 520307, which has an item row but no recipe and ends the chain. At two parts a step, one
        // book takes 32 of the deepest part.
        const int dst = book + d * 100000, part = book + (d + 1) * 100000;
        addItem(part);
        add(merge, row({{"id", std::to_string(++recipe)}, {"dst_item", "4%" + std::to_string(dst) + "%1"},
                        {"materials1", "4%" + std::to_string(part) + "%2"}, {"materials2", "1%0%10"}}));
      }
    }
  }
  for (int i = 1; i <= 4; ++i) {
    add(qxp, row({{"id", std::to_string(i)}, {"coin", "4%" + std::to_string(30000 + i) + "%1"}}));
    addItem(30000 + i);
  }
  // Books, parts and the four items above come to 664, so the filler takes ids 10001 to 12336 to
  // reach 3,000 rows.
  for (int id = 10001; items < kItems; ++id) addItem(id);
  writeTable(dir, "Soldier", soldier);
  writeTable(dir, "SoldierRecruit", recruit);
  writeTable(dir, "SoldierLv", lv);
  writeTable(dir, "SoldierStar", star);
  writeTable(dir, "SoldierQuality", quality);
  writeTable(dir, "SoldierQualityOccu", occu);
  writeTable(dir, "SoldierQualityXp", qxp);
  writeTable(dir, "Item", item);
  writeTable(dir, "ItemMerge", merge);
  writeTable(dir, "Level", level);
  writeTable(dir, "Global", row({{"global_name", "team_level_max"}, {"data", "90"}}));
  return root;
}

// The tables member is initialised before the constructor body runs, so the files exist by the
// time FileUtils is given their path.
struct World {
  core::Services root;
  fs::path tables = makeTables();
  World() {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::EventMgr>();
    // Needs the DeviceClock installed above, since the server clock is built over it.
    root.installIfMissing<core::ServerClock, core::OffsetServerClock>(root.get<core::DeviceClock>());
    root.emplace<core::FileUtils>(std::vector<fs::path>{tables}, tables / "w");
    root.emplace<server::StaticDataMgr>();
    root.emplace<game::GameData>();
    trans::SUserData u;
    u.simple.team_level = 15;
    // A hero at level 10 meets a SoldierLv cost of 1000, and even the level 1 row asks for 100.
    u.coin.water = 50;  // short of every level-up
    for (std::uint32_t g = 1; g <= kHeroes; ++g) {
      trans::SUserSoldier h;
      h.guid = g;
      h.soldier_id = g;
      h.soldier_type = 1;
      h.level = 10;
      // Same formula as the star column of Soldier, with guid equal to soldier_id. Stars run from
      // 1 to 5 while SoldierStar goes up to 6, so a next row exists for every hero.
      h.star = static_cast<std::uint16_t>(1 + g % 5);
      h.quality = static_cast<std::uint16_t>(1 + g % 10);
      u.soldier_map[1][g] = h;
    }
    for (std::uint32_t i = 0; i < kItems; ++i) {
      trans::SUserItem e;
      e.guid = i + 1;
      // The bag holds one each of ids 10001 to 13000. Books and their parts start at 20101, so
      // none of them is in the bag.
      e.item_id = 10001 + i;
      e.count = 1;
      e.bag_type = 1;
      u.item_map[1].push_back(e);
    }
    game::gameData().setUser(1, std::move(u));
    // Loading the tables here keeps file reading and parsing out of the timed loops.
    server::InitDataList({"Soldier", "SoldierRecruit", "SoldierLv", "SoldierStar", "SoldierQuality",
                          "SoldierQualityOccu", "SoldierQualityXp", "Item", "ItemMerge", "Level"});
  }
  ~World() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    fs::remove_all(tables, ec);
  }
};

World& world() {
  // Built on the first call and shared by both benchmarks, so either one can run alone under a
  // filter.
  static World w;  // the benchmark program's own fixture
  return w;
}

void BM_PlainRosterWalk(benchmark::State& state) {
  // SoldierData is called without an instance, so the world has to be built first; doing it ahead
  // of the loop leaves the setup untimed.
  world();
  for (auto _ : state) {
    double sum = 0;
    for (const auto& [guid, hero] : game::SoldierData::getTable()) {
      // One table lookup per hero. A missing row adds nothing, and an empty equip_type counts as
      // 0.
      if (auto row = server::findSoldier(hero.soldier_id)) sum += row->equip_type.value_or(0) + hero.level;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainRosterWalk);

void BM_CheckSoldierRedPoint(benchmark::State& state) {
  world();
  for (auto _ : state) benchmark::DoNotOptimize(game::SoldierData::checkSoldierRedPoint());
}
BENCHMARK(BM_CheckSoldierRedPoint);

}  // namespace

BENCHMARK_MAIN();
