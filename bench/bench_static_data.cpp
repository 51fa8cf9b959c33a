// Layer: server. Loading the design tables into the store, against parsing the same
// files with simdjson alone and with nlohmann-json, in the same run. The data set is
// generated here from each table's own column layout: every registered table, with
// row counts of a shipped game (tens of thousands of rows in all).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include <simdjson.h>
#include <unistd.h>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/StaticDataMgr.h"
#include "server/tables/BattleTables.h"

namespace {

namespace fs = std::filesystem;

// Filled once by makeDataSet before the benchmarks run, and only read by them. tables and files
// run in parallel: files[i] holds the rows of tables[i]. bytes and rows are totals over all
// tables, and largest is chosen by bytes, not by rows.
struct DataSet {
  fs::path root;  // search path: root/xls/<Name>.json
  std::vector<std::string> tables;
  std::vector<fs::path> files;
  std::size_t bytes = 0;
  std::size_t rows = 0;
  std::size_t largestBytes = 0;
  std::string largest;
};

DataSet& dataSet() {
  static DataSet d;  // the benchmark program's own fixture
  return d;
}

// Row count for a table, 200 when it is not listed. A name here has an effect only if the store
// registers it, because makeDataSet walks the store's own list. Changing Skill also means changing
// the id range in BM_FindSkill.
std::size_t rowsFor(const std::string& table) {
  static const std::map<std::string, std::size_t> rows = {{"Skill", 8000},
                                                          {"Odd", 6000},
                                                          {"Item", 4000},
                                                          {"Monster", 4000},
                                                          {"Reward", 4000},
                                                          {"MonsterFightConf", 3000},
                                                          {"Alternacts", 1500},
                                                          {"ItemOpen", 1000},
                                                          {"ItemMerge", 800},
                                                          {"MonsterTalk", 500},
                                                          {"Var", 500},
                                                          {"Packet", 500},
                                                          {"UI", 400},
                                                          {"Global", 300},
                                                          {"Effect", 300},
                                                          {"RoleConfig", 300},
                                                          {"Level", 200},
                                                          {"Avatar", 200},
                                                          {"TombMonsterLv", 200},
                                                          {"TrialMonsterLv", 200},
                                                          {"Npc", 200},
                                                          {"Bias", 100},
                                                          {"Open", 100},
                                                          {"ItemType", 10},
                                                          {"BagCount", 5}};
  auto it = rows.find(table);
  return it == rows.end() ? 200 : it->second;
}

// Adds quotes but escapes nothing, so the text must hold no quote, backslash or control character.
// The words, numbers and keys made below keep to that.
std::string jsonText(const std::string& s) {
  return "\"" + s + "\"";
}

// Makes random cell values from one seeded generator, so the same build produces the same data on
// each run. All cells draw from a single sequence: one extra draw, row or column shifts the values
// of everything made after it.
class CellMaker {
 public:
  explicit CellMaker(unsigned seed) : rng_(seed) {}

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // Of 100 rolls, 0 to 14 give an empty cell, 15 to 19 a quoted zero, 20 to 29 a bare JSON number
  // and the other 70 a quoted number. The tests are cumulative, so their order matters.
  std::string number() {
    const int roll = pick(0, 99);
    if (roll < 15) return "\"\"";
    if (roll < 20) return "\"0\"";
    if (roll < 30) return std::to_string(pick(1, 100000));  // some exports write JSON numbers
    return jsonText(std::to_string(pick(1, 100000)));
  }
  std::string text() {
    if (pick(0, 99) < 20) return "\"\"";
    static const char* words[] = {
        "fire",  "guard",         "强化", "arrow", "replace",          "盾牌",
        "storm", "[font=ITEM_1]", "heal", "rage",  "image/icon/skill", "暴击"};
    std::string s;
    const int n = pick(1, 8);
    for (int i = 0; i < n; ++i) {
      if (i) s += ' ';
      // The upper bound 11 is the last index of the 12 words and must move with the array.
      s += words[pick(0, 11)];
    }
    return jsonText(s);
  }
  // One cell in five is empty; the others look like "52100%7".
  std::string pair() {
    if (pick(0, 99) < 20) return "\"\"";
    return jsonText(std::to_string(pick(1, 200000)) + "%" + std::to_string(pick(1, 100)));
  }
  // Like pair with a small number in front, as in "4%52100%7".
  std::string triple() {
    if (pick(0, 99) < 20) return "\"\"";
    return jsonText(std::to_string(pick(1, 28)) + "%" + std::to_string(pick(1, 200000)) + "%" +
                    std::to_string(pick(1, 1000)));
  }
  // Returns one cell, also for the list kinds: makeTable calls it once for each filled position.
  // Key columns do not come through here, since makeTable numbers them itself, and any other kind
  // gets an empty cell.
  std::string cell(server::ColumnKind kind) {
    switch (kind) {
      case server::ColumnKind::kNumber:
      case server::ColumnKind::kNumberList:
        return number();
      case server::ColumnKind::kText:
      case server::ColumnKind::kTextList:
        return text();
      case server::ColumnKind::kPair:
      case server::ColumnKind::kPairList:
        return pair();
      case server::ColumnKind::kTriple:
      case server::ColumnKind::kTripleList:
        return triple();
      default:
        return "\"\"";
    }
  }

 private:
  std::mt19937 rng_;
};

// Builds the file text, one object per row inside "Array". Key columns are computed from the row
// number so that rows stay distinct, while the others are drawn from make. Telling lists from
// single values by comparing with kNumberList relies on the list kinds coming last in ColumnKind.
std::string makeTable(const std::vector<server::ColumnInfo>& columns, std::size_t rows,
                      CellMaker& make) {
  std::size_t keys = 0;
  for (const auto& c : columns) keys += c.key ? 1 : 0;
  // With two keys, five rows in a row share the first key and differ in the second. 8,000 rows
  // thus become ids 1 to 1600 with levels 1 to 5.
  const std::size_t levels = keys == 2 ? 5 : 1;
  std::string out = "{\"Array\":[\n";
  for (std::size_t r = 0; r < rows; ++r) {
    out += r ? ",\n{" : "{";
    bool first = true;
    std::size_t keyIndex = 0;
    for (const auto& c : columns) {
      auto field = [&](const std::string& name, const std::string& value) {
        if (!first) out += ',';
        first = false;
        out += jsonText(name) + ":" + value;
      };
      const std::string name(c.name);
      if (c.key) {
        // With levels = 5, row 7 gets first key 2 and second key 3. With levels = 1, the first key
        // is simply r + 1 and is unique by itself.
        const std::size_t v = keyIndex++ == 0 ? r / levels + 1 : r % levels + 1;
        field(name, c.kind == server::ColumnKind::kKeyText ? jsonText("key_" + std::to_string(v))
                                                           : jsonText(std::to_string(v)));
      } else if (c.kind >= server::ColumnKind::kNumberList) {
        // Lists are filled from the front, the rest of their cells left empty.
        const int filled = make.pick(0, c.count);
        // A list column is spread over numbered fields from 1 to count. With count 4 and filled 2,
        // the first two get values and the last two stay empty, though a drawn value can be empty
        // too.
        for (int i = 1; i <= c.count; ++i) {
          field(name + std::to_string(i), i <= filled ? make.cell(c.kind) : "\"\"");
        }
      } else {
        field(name, make.cell(c.kind));
      }
    }
    out += '}';
  }
  out += "\n]}\n";
  return out;
}

// Must run once, before any benchmark: a second call would append the same tables again and double
// the totals. The local root exists only to ask the store for its table names and column layouts,
// and is gone before a benchmark builds its own.
void makeDataSet() {
  DataSet& d = dataSet();
  d.root = fs::temp_directory_path() / ("gc_bench_static_data_" + std::to_string(::getpid()));
  fs::create_directories(d.root / "xls");
  core::Services root;
  root.emplace<core::LogMgr>();
  auto& store = root.emplace<server::StaticDataMgr>();
  // One generator serves all tables, so a table's contents also depend on those made before it.
  CellMaker make(20240601);
  for (const std::string& name : store.tableNames()) {
    const auto* entry = store.table(name);
    const std::size_t rows = rowsFor(name);
    const std::string text = makeTable(entry->columns(), rows, make);
    const fs::path file = d.root / entry->file;
    core::FileUtils::writeFile(file, text);
    d.tables.push_back(name);
    d.files.push_back(file);
    d.bytes += text.size();
    d.rows += rows;
    // The strict comparison keeps the first table on a tie.
    if (text.size() > d.largestBytes) {
      d.largestBytes = text.size();
      d.largest = name;
    }
  }
}

// A client root over the data set: log, file utilities, store.
struct ClientRoot {
  ClientRoot() {
    // The empty sink keeps log output out of the measured time.
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::FileUtils>(std::vector<fs::path>{dataSet().root}, fs::path());
    store = &root.emplace<server::StaticDataMgr>();
  }
  core::Services root;
  // Points into root, which owns the store, so it is valid only as long as this object.
  server::StaticDataMgr* store;
};

void BM_StoreLoadAll(benchmark::State& state) {
  const DataSet& d = dataSet();
  for (auto _ : state) {
    // A fresh client per iteration means the store starts with no tables loaded. InitDataList is
    // given only names, so the client must exist before the call; building it is part of the
    // measured time.
    auto client = std::make_unique<ClientRoot>();
    server::InitDataList(d.tables);
    benchmark::DoNotOptimize(client->store);
    state.PauseTiming();
    client.reset();  // freeing the records is not part of loading
    state.ResumeTiming();
  }
  // The same byte total is used for both parser benchmarks, which makes the three throughput
  // figures comparable.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
  state.counters["rows"] = static_cast<double>(d.rows);
  state.counters["tables"] = static_cast<double>(d.tables.size());
}

void BM_SimdjsonParseAll(benchmark::State& state) {
  const DataSet& d = dataSet();
  for (auto _ : state) {
    for (const fs::path& f : d.files) {
      // Reading the file is timed here too, as it is in the store load. An unreadable file becomes
      // an empty string, which then fails to parse and is reported.
      std::string text = core::FileUtils::readFile(f).value_or(std::string());
      // simdjson reads past the end of its input by up to SIMDJSON_PADDING bytes. Reserving that
      // room lets it parse the string in place instead of making a padded copy.
      text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
      // doc refers to memory held by the parser, so the parser has to outlive it. A new one per
      // file means no buffers are reused between files.
      simdjson::dom::parser parser;
      simdjson::dom::element doc;
      if (parser.parse(text).get(doc) != simdjson::SUCCESS) state.SkipWithError("parse failed");
      benchmark::DoNotOptimize(doc);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

void BM_NlohmannParseAll(benchmark::State& state) {
  const DataSet& d = dataSet();
  for (auto _ : state) {
    for (const fs::path& f : d.files) {
      std::string text = core::FileUtils::readFile(f).value_or(std::string());
      // The last argument turns exceptions off, so bad input gives a discarded value, which the
      // next line tests.
      nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
      if (doc.is_discarded()) state.SkipWithError("parse failed");
      benchmark::DoNotOptimize(doc);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}

// The largest single table: what one frame of the client's preload has to absorb.
void BM_StoreLoadLargestTable(benchmark::State& state) {
  const DataSet& d = dataSet();
  for (auto _ : state) {
    auto client = std::make_unique<ClientRoot>();
    server::InitDataList({d.largest});
    state.PauseTiming();
    // Destroys the client while the clock is stopped; left to the end of the scope, it would be
    // timed.
    client.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.largestBytes));
  state.SetLabel(d.largest);
}

// The battle's lookup: one skill by id and level, defaults already set after the first.
void BM_FindSkill(benchmark::State& state) {
  // Lives outside the loop, so the Skill table is loaded once and only lookups are timed.
  ClientRoot client;
  server::SkillLoadData();
  std::mt19937 rng(7);
  // Covers the 1600 ids by 5 levels that 8,000 rows yield under two keys, so that lookups find a
  // row. The random draws are part of the measured time.
  std::uniform_int_distribution<int> id(1, 1600), level(1, 5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(server::findSkill(id(rng), level(rng)));
  }
}

// main divides these times by each other and compares the largest table with a frame in
// milliseconds, so the four must keep this unit.
BENCHMARK(BM_StoreLoadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonParseAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoadLargestTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSkill);

// Prints the usual console table and also keeps each benchmark's time by name, for main to work
// out the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Skips aggregates such as mean and median, and failed runs. With repetitions, the last one
      // overwrites the earlier times.
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        times[r.benchmark_name()] = r.GetAdjustedRealTime();
      }
    }
    // The base call does the printing; without it the results table would not appear.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Comes after the argument check, so a mistyped flag exits without writing files, and before the
  // run, because the benchmarks read the data set.
  makeDataSet();
  const DataSet& d = dataSet();
  std::printf("data set: %zu tables, %zu rows, %.1f MB (largest: %s, %.1f MB)\n", d.tables.size(),
              d.rows, static_cast<double>(d.bytes) / 1e6, d.largest.c_str(),
              static_cast<double>(d.largestBytes) / 1e6);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Gives 0 for a benchmark that was filtered out or failed. The checks below then leave out its
  // line, which also avoids dividing by zero.
  auto t = [&](const char* name) {
    auto it = reporter.times.find(name);
    return it == reporter.times.end() ? 0.0 : it->second;
  };
  const double store = t("BM_StoreLoadAll");
  if (store > 0 && t("BM_SimdjsonParseAll") > 0 && t("BM_NlohmannParseAll") > 0) {
    std::printf("store load / simdjson parse alone: %.2f\n", store / t("BM_SimdjsonParseAll"));
    std::printf("store load / nlohmann-json parse alone: %.2f\n", store / t("BM_NlohmannParseAll"));
  }
  if (t("BM_StoreLoadLargestTable") > 0) {
    // A 60 Hz frame lasts about 16.67 ms, so a load of 5 ms prints as 30%.
    std::printf("largest table (%s): %.2f ms, %.0f%% of a 60 Hz frame\n", d.largest.c_str(),
                t("BM_StoreLoadLargestTable"), t("BM_StoreLoadLargestTable") / (1000.0 / 60) * 100);
  }
  std::error_code ec;
  // Takes away the generated files; a failure goes into ec and does not change the exit code.
  fs::remove_all(d.root, ec);
  benchmark::Shutdown();
  return 0;
}
