// Layer: game. The two badges asked every second, the totem button's red dot
// (`checkBottomRedPoint`) and the temple building's (`TempleData.isRedPoint`), on a late
// player: 60 collection groups, 300 heroes, 500 runes, 40 totem rows, against one plain
// walk over the runes in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "SyntheticTables.h"
#include "core/Clock.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/ServerClock.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/session/ReplyTable.h"
#include "game/temple/TempleData.h"
#include "game/totem/TotemData.h"
#include "server/StaticDataMgr.h"
#include "server/tables/TotemTables.h"

namespace {

namespace fs = std::filesystem;

// These sizes tie the tables to the player: hero ids run from 1 to kHeroes and totem ids from
// 80101 to 80100 + kTotemRows, and the group members are computed to stay inside both ranges.
constexpr int kGroups = 60;
constexpr int kHeroes = 300;
constexpr int kRunes = 500;
constexpr int kTotemRows = 40;

using bench_support::add;
using bench_support::row;
using bench_support::writeTable;

// Collects the rows of each table in a string, then writes one file per table. The names written
// here must match the list given to InitDataList in World.
fs::path makeTables() {
  fs::path root = fs::temp_directory_path() / ("gc_bench_totem_" + std::to_string(::getpid()));
  fs::path dir = root / "xls";
  fs::create_directories(dir);
  std::string totem, attr, glyph, glyphAttr, group, groupLv, level;
  for (int i = 0; i < kTotemRows; ++i) {
    const int id = 80101 + i;
    // Every totem not owned asks for more money than the player has: each is tested.
    add(totem, row({{"id", std::to_string(id)}, {"type", std::to_string(1 + i % 4)}, {"max_lv", "5"},
                    {"activate_conds1", "13%80101%5"}, {"activate_conds2", "1%0%999999999"}}));
    // Levels 0 to 25 for each of the 40 totems make 1040 rows, with costs far above the player's
    // 1000 money.
    for (int lv = 0; lv <= 25; ++lv) {
      add(attr, row({{"id", std::to_string(id)}, {"level", std::to_string(lv)}, {"train_cost1", "1%0%999999999"},
                     {"accelerate_cost1", "3%0%999999"}, {"acc_count", "5"}}));
    }
  }
  for (int t = 1; t <= 4; ++t) {
    for (int q = 1; q <= 5; ++q) {
      // Type and quality are packed into the id, so type 2 with quality 4 is 204. World builds its
      // rune ids by the same formula, and each needs a row here to be found.
      const int id = t * 100 + q;
      add(glyph, row({{"id", std::to_string(id)}, {"type", std::to_string(t)}, {"quality", std::to_string(q)},
                      {"exp", "10"}}));
      for (int lv = 1; lv <= 10; ++lv)
        add(glyphAttr, row({{"id", std::to_string(id)}, {"level", std::to_string(lv)}, {"exp", "20"},
                            {"attrs1", std::to_string(t) + "%" + std::to_string(10 * lv)}}));
    }
  }
  for (int g = 1; g <= kGroups; ++g) {
    // The remainder keeps hero ids within 1 to 300: group 1 gets heroes 6 and 8, while group 60
    // wraps round to heroes 1 and 121.
    std::string m1 = "5%" + std::to_string(1 + (g * 5) % kHeroes), m2 = "5%" + std::to_string(1 + (g * 7) % kHeroes);
    add(group, row({{"id", std::to_string(g)}, {"members1", m1}, {"members2", m2},
                    {"members3", "13%" + std::to_string(80101 + g % kTotemRows)}}));
    // The player's groups are at level 1, so a next level exists for each, but its star value of
    // 999 is far above the 1 to 5 stars the heroes have.
    for (int lv = 1; lv <= 5; ++lv)
      add(groupLv, row({{"id", std::to_string(g)}, {"level", std::to_string(lv)}, {"star", "999"}}));
  }
  for (int l = 1; l <= 90; ++l) add(level, row({{"level", std::to_string(l)}, {"glyph_lv", "20"}}));
  writeTable(dir, "Totem", totem);
  writeTable(dir, "TotemAttr", attr);
  writeTable(dir, "TempleGlyph", glyph);
  writeTable(dir, "TempleGlyphAttr", glyphAttr);
  writeTable(dir, "TempleGroup", group);
  writeTable(dir, "TempleGroupLevelUp", groupLv);
  writeTable(dir, "Level", level);
  // Level 20 lies below the player's team_level of 40.
  writeTable(dir, "Global", row({{"global_name", "temple_rune_open_level"}, {"data", "20"}}));
  return root;
}

struct World {
  core::Services root;
  // Initialised before the constructor body runs, so the files exist by the time FileUtils is
  // given the folder and InitDataList reads the tables.
  fs::path tables = makeTables();
  World() {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::EventMgr>();
    root.emplace<core::Command>();
    root.installIfMissing<core::ServerClock, core::OffsetServerClock>(root.get<core::DeviceClock>());
    root.emplace<core::FileUtils>(std::vector<fs::path>{tables}, tables / "w");
    root.emplace<server::StaticDataMgr>();
    root.emplace<game::GameData>();
    // Kept as a reference because CoinData takes the reply table in its constructor, so the table
    // has to be created first.
    auto& call = root.emplace<game::ReplyTable>();
    root.emplace<game::CoinData>(call);
    root.emplace<game::TotemData>();
    root.emplace<game::TempleData>();
    trans::SUserData u;
    u.simple.team_level = 40;
    u.coin.money = 1000;
    for (std::uint32_t g = 1; g <= kHeroes; ++g) {
      trans::SUserSoldier h;
      h.guid = g;
      h.soldier_id = g;
      h.soldier_type = 1;
      h.star = static_cast<std::uint16_t>(1 + g % 5);
      u.soldier_map[1][g] = h;
    }
    // Four totems at their skill limits with the charge out of reach.
    for (std::uint32_t i = 0; i < 4; ++i) {
      // The four ids 80101 to 80104 have table rows of types 1 to 4, one each. The other 36 totems
      // stay unowned.
      trans::STotem t;
      t.guid = i + 1;
      t.id = 80101 + i;
      t.level = 2;
      t.speed_lv = t.formation_add_lv = t.wake_lv = 10;
      u.totem_map[0].totem_list.push_back(t);
    }
    auto& temple = u.temple;
    temple.hole_cloth = temple.hole_leather = temple.hole_mail = temple.hole_plate = 8;
    // Every hole filled, so no type finds an empty hole and every rune is looked at.
    for (std::uint32_t i = 0; i < kRunes; ++i) {
      trans::STempleGlyph g;
      g.guid = i + 1;
      const std::uint32_t type = 1 + i % 4;
      // Runes cycle through the four types, and the quality digit moves on after each round of
      // four. For i = 13 the type is 2, the id 204 and the level 4, and the rune sits in hole 3.
      g.id = type * 100 + 1 + (i / 4) % 5;
      g.level = 1 + i % 10;
      // Four types with eight holes each make 32. Runes 0 to 31 fill indexes 0 to 7 of every type
      // exactly once; the remaining 468 stay loose.
      if (i < 32) {
        g.embed_type = type;
        g.embed_index = i / 4;
      }
      temple.glyph_list.push_back(g);
    }
    for (std::uint32_t g = 1; g <= kGroups; ++g) temple.group_list.push_back({g, 1});
    // The pair {5, h} mirrors the "5%h" form of the group members in the table, so every hero
    // named by a group is in this list.
    for (std::uint32_t h = 1; h <= kHeroes; ++h) temple.get_list.push_back({5, h});
    // The record is moved away here, so neither u nor the temple reference may be used below. The
    // user must be set before updateIdMap, which is called for that player's totems.
    game::gameData().setUser(1, std::move(u));
    game::totemData().updateIdMap();
    server::InitDataList({"Totem", "TotemAttr", "TempleGlyph", "TempleGlyphAttr", "TempleGroup",
                          "TempleGroupLevelUp", "Level", "Global"});
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(tables, ec);
  }
};

// Built on the first call and shared by all three benchmarks. Each calls it before its loop, so
// the setup is not timed, and the folder is deleted at program exit.
World& world() {
  static World w;  // the benchmark program's own fixture
  return w;
}

void BM_PlainRuneWalk(benchmark::State& state) {
  world();
  for (auto _ : state) {
    double sum = 0;
    for (const auto& g : game::TempleData::getData().glyph_list) {
      // One table lookup per rune, 500 per iteration. A rune without a row is skipped, and the sum
      // only gives the loop a result that DoNotOptimize keeps alive.
      if (auto r = server::findTempleGlyph(g.id)) sum += r->type.value_or(0) + g.level;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainRuneWalk);

void BM_TotemBottomRedPoint(benchmark::State& state) {
  world();
  // Nothing changes the player between iterations, so each call answers the same question on the
  // same data.
  for (auto _ : state) benchmark::DoNotOptimize(game::totemData().checkBottomRedPoint());
}
BENCHMARK(BM_TotemBottomRedPoint);

void BM_TempleIsRedPoint(benchmark::State& state) {
  world();
  for (auto _ : state) benchmark::DoNotOptimize(game::templeData().isRedPoint());
}
BENCHMARK(BM_TempleIsRedPoint);

}  // namespace

BENCHMARK_MAIN();
