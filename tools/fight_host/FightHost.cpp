#include "FightHost.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"
#include "server/battle/FightRegistry.h"
#include "trans/Record.h"

namespace fight_host {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// The data folder.

std::optional<std::string> checkDataFolder(const std::string& dir) {
  std::error_code ec;
  const fs::path path(dir);
  if (!fs::exists(path, ec)) return "data folder " + dir + " does not exist";
  if (!fs::is_directory(path, ec)) return "data folder " + dir + " is not a folder";
  const fs::path xls = path / "xls";
  if (fs::is_directory(xls, ec)) {
    for (const fs::directory_entry& e : fs::directory_iterator(xls, ec)) {
      std::error_code fileEc;
      if (e.path().extension() == ".json" && e.is_regular_file(fileEc)) return std::nullopt;
    }
  }
  return "data folder " + dir + " holds no design tables (no xls/*.json in it)";
}

// ---------------------------------------------------------------------------------------
// Fight files, read strictly: the records' own reader takes a value of the wrong kind as
// the field's default, which would turn an operator's typo into a refused fight.

namespace {

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class E>
struct IsMap<std::map<K, E>> : std::true_type {};

std::string kindOf(const core::Value& v) {
  if (v.isBool()) return "true/false";
  if (v.isNumber()) return "a number";
  if (v.isString()) return "a text";
  if (v.isArray()) return "a list";
  if (v.isObject()) return "an object";
  return "something else";
}

bool wrong(const std::string& path, const char* expected, const core::Value& v,
           std::string& error) {
  error = path + ": expected " + expected + ", found " + kindOf(v);
  return false;
}

template <class N>
bool checkWhole(const core::Value& v, const std::string& path, std::string& error) {
  // Within the field's range, or the record's reader would wrap it.
  const long double lo = static_cast<long double>(std::numeric_limits<N>::min());
  const long double hi = static_cast<long double>(std::numeric_limits<N>::max());
  const long double x =
      v.isInt() ? static_cast<long double>(v.asInt()) : static_cast<long double>(v.asNumber());
  if (!std::isfinite(static_cast<double>(x)) || x != std::trunc(x) || x < lo || x > hi) {
    error = fmt::format("{}: {} is not a whole number from {} to {}", path, v.asNumber(),
                        std::numeric_limits<N>::min(), std::numeric_limits<N>::max());
    return false;
  }
  return true;
}

// Where the keys that name no field are listed while a file is checked.
thread_local std::vector<std::string>* unknownKeys = nullptr;

// The list caps of FightFileCaps, by the field that holds the list.
bool withinCap(std::string_view name, const core::Value& v, const std::string& path,
               std::string& error) {
  if (!v.isArray()) return true;
  std::size_t cap = 0;
  const char* what = "";
  if (name == "fight_info_list") {
    cap = FightFileCaps::kSides;
    what = "sides";
  } else if (name == "soldier_list") {
    cap = FightFileCaps::kFightersPerSide;
    what = "fighters per side";
  } else if (name == "order_list") {
    cap = FightFileCaps::kOrders;
    what = "orders";
  } else {
    return true;
  }
  if (v.asArray().size() <= cap) return true;
  error = fmt::format("{}: {} entries, over the cap of {} {}", path, v.asArray().size(), cap, what);
  return false;
}

template <class F>
bool checkField(const core::Value& v, const std::string& path, std::string& error) {
  if (v.isNil()) return true;  // absent (or null): the field keeps its default
  if constexpr (std::is_same_v<F, bool>) {
    if (!v.isBool() && !v.isNumber()) return wrong(path, "true/false", v, error);
    return true;
  } else if constexpr (std::is_integral_v<F>) {
    if (!v.isNumber()) return wrong(path, "a number", v, error);
    return checkWhole<F>(v, path, error);
  } else if constexpr (std::is_floating_point_v<F>) {
    if (!v.isNumber()) return wrong(path, "a number", v, error);
    return true;
  } else if constexpr (std::is_same_v<F, std::string>) {
    if (!v.isString()) return wrong(path, "a text", v, error);
    if (v.asString().size() > FightFileCaps::kTextBytes) {
      error = fmt::format("{}: a text of {} bytes, over the cap of {} bytes", path,
                          v.asString().size(), FightFileCaps::kTextBytes);
      return false;
    }
    return true;
  } else if constexpr (IsVector<F>::value) {
    // The host's own writer gives an empty list as {} (an empty table has no shape).
    if (v.isObject() && v.asObject().empty()) return true;
    if (!v.isArray()) return wrong(path, "a list", v, error);
    const core::Array& items = v.asArray();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!checkField<typename F::value_type>(items[i], path + "[" + std::to_string(i) + "]",
                                              error))
        return false;
    }
    return true;
  } else if constexpr (IsMap<F>::value) {
    if (v.isArray() && v.asArray().empty()) return true;
    if (!v.isObject()) return wrong(path, "an object", v, error);
    for (const auto& [key, item] : v.asObject()) {
      typename F::key_type k{};
      if (!trans::wire::keyFromText(key, k)) {
        error = path + ": key \"" + key + "\" is not a whole number";
        return false;
      }
      if (!checkField<typename F::mapped_type>(item, path + "." + key, error)) return false;
    }
    return true;
  } else {
    static_assert(trans::IsRecord<F>, "a fight file field is a number, text, list, map or record");
    if (!v.isObject()) return wrong(path, "an object", v, error);
    F probe{};
    bool ok = true;
    std::vector<std::string_view> names;
    trans::forEachField(probe, [&](std::string_view name, auto& field) {
      names.push_back(name);
      if (!ok) return;
      using Field = std::remove_cvref_t<decltype(field)>;
      const std::string at = path + "." + std::string(name);
      const core::Value& item = v.get(name);
      ok = withinCap(name, item, at, error) && checkField<Field>(item, at, error);
    });
    if (ok && unknownKeys) {
      for (const auto& [key, item] : v.asObject()) {
        (void)item;
        if (std::find(names.begin(), names.end(), key) == names.end())
          unknownKeys->push_back(path + "." + key);
      }
    }
    return ok;
  }
}

std::string tooLarge(std::uintmax_t bytes) {
  return fmt::format("the file is {} bytes, over the cap of {} bytes", bytes, FightFileCaps::kBytes);
}

// Where a text that is not JSON fails; the fast reader does not say, this one does.
std::string whereNotJson(std::string_view text) {
  try {
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end());
    (void)parsed;
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    if (std::size_t close = what.find("] "); close != std::string::npos)
      what.erase(0, close + 2);
    return "not JSON: " + what;
  } catch (const std::exception& e) {
    return std::string("not JSON: ") + e.what();
  }
  // Valid for the second reader but not the first: nesting too deep and the like.
  std::string padded(text);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  auto code = parser.parse(padded).get(root);
  return std::string("not JSON: ") + simdjson::error_message(code);
}

}  // namespace

std::string FightFile::warning() const {
  if (unknownKeys.empty()) return {};
  std::string keys;
  for (const std::string& k : unknownKeys) keys += (keys.empty() ? "" : ", ") + k;
  return (unknownKeys.size() == 1 ? "unknown key " : "unknown keys ") + keys + " ignored";
}

FightFile parseFightFile(std::string_view text) {
  FightFile out;
  if (text.size() > FightFileCaps::kBytes) {
    out.error = tooLarge(text.size());
    return out;
  }
  unknownKeys = &out.unknownKeys;
  struct Done {
    ~Done() { unknownKeys = nullptr; }
  } done;
  std::string why;
  std::optional<core::Value> doc = server::decodeJson(text, &why);
  if (!doc) {
    out.error = why == server::kTooDeep ? why : whereNotJson(text);
    return out;
  }
  if (!doc->isObject()) {
    out.error = "expected an object with \"fight\" and \"report\", found " + kindOf(*doc);
    return out;
  }
  const core::Value& fight = doc->get("fight");
  if (fight.isNil()) {
    out.error = "no \"fight\" record";
    return out;
  }
  for (const auto& [key, item] : doc->asObject()) {
    (void)item;
    if (key != "fight" && key != "report") out.unknownKeys.push_back(key);
  }
  if (!checkField<trans::SFightRecord>(fight, "fight", out.error)) return out;
  if (fight.get("fight_randomseed").isNil()) {
    out.error = "fight.fight_randomseed: missing (the seed is required)";
    return out;
  }
  if (!checkField<trans::PQCommonFightClientEnd>(doc->get("report"), "report", out.error))
    return out;
  std::string error;
  out.fight = server::readHostFight(text, &error);
  if (!out.fight) out.error = error;
  return out;
}

FightFile readFightFile(const std::string& path) {
  FightFile out;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    out.error = "no such file";
  } else if (fs::is_directory(status)) {
    out.error = "is a folder, not a fight file (--batch replays a folder)";
  } else if (!fs::is_regular_file(status)) {
    out.error = "not a regular file";
  } else if (const std::uintmax_t bytes = fs::file_size(path, ec);
             !ec && bytes > FightFileCaps::kBytes) {
    out.error = tooLarge(bytes);  // refused before reading any of it
  } else {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
      out.error = std::string("cannot read: ") + std::strerror(errno);
    } else if (text.view().empty()) {
      out.error = "empty file";
    } else {
      return parseFightFile(text.view());
    }
  }
  return out;
}

std::optional<std::vector<std::string>> batchFiles(const std::string& source,
                                                   std::string* error) {
  auto fail = [error](std::string why) -> std::optional<std::vector<std::string>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::vector<std::string> files;
  if (source == "-") {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) files.push_back(line);
    }
    if (files.empty()) return fail("no fight file paths on standard input");
    return files;
  }
  std::error_code ec;
  if (!fs::exists(source, ec)) return fail("fight folder " + source + " does not exist");
  if (!fs::is_directory(source, ec))
    return fail(source + " is not a folder (--fight replays one file)");
  for (const fs::directory_entry& e : fs::directory_iterator(source, ec)) {
    std::error_code fileEc;
    if (e.path().extension() == ".json" && e.is_regular_file(fileEc))
      files.push_back(e.path().string());
  }
  if (ec) return fail("cannot list fight folder " + source + ": " + ec.message());
  if (files.empty()) return fail("fight folder " + source + " holds no *.json fight files");
  std::sort(files.begin(), files.end());
  return files;
}

// ---------------------------------------------------------------------------------------
// Tables and workers.

Tables::Tables(const std::string& dataDir, const std::function<void(std::string_view)>& print)
    : dataDir_(dataDir), store_(std::make_shared<server::StaticDataMgr>()) {
  // A root for the load only; the store outlives it.
  core::Services root;
  root.share<server::StaticDataMgr>(store_);
  server::SvrConfig(root, {dataDir_, print, false, false});  // the operator's: open channels only
}

Tables::~Tables() = default;

struct Worker::Root {
  std::string printed;  // the current fight's log lines
  core::Services services;
};

Worker::Worker(const Tables& tables, bool fightLog) : root_(std::make_unique<Root>()) {
  Root& r = *root_;
  r.services.share<server::StaticDataMgr>(tables.store());
  // The store is complete: SvrConfig's eager load finds every table there and reads only.
  server::SvrConfig(r.services, {tables.dataDir(),
                                 [&r](std::string_view t) {
                                   // Each line as the log gave it, less its closing blank.
                                   while (!t.empty() && (t.back() == ' ' || t.back() == '\n'))
                                     t.remove_suffix(1);
                                   r.printed.append(t);
                                   r.printed.push_back('\n');
                                 },
                                 fightLog, false});
}

Worker::~Worker() = default;

FightResult Worker::replay(const std::string& path) {
  FightFile file = readFightFile(path);
  if (!file.fight) {
    FightResult result;
    result.path = path;
    result.line = path + ": bad input: " + file.error;
    return result;
  }
  FightResult result = replay(path, *file.fight);
  if (std::string w = file.warning(); !w.empty()) result.log = path + ": warning: " + w + "\n" + result.log;
  return result;
}

FightResult Worker::replay(const std::string& path, const server::HostFight& fight) {
  FightResult result;
  result.path = path;
  root_->printed.clear();
  try {
    server::HostVerdict v = server::replayFight(fight);
    const bool accepted = v.result.check_result == 0;
    result.outcome = accepted ? Outcome::kAccepted : Outcome::kRefused;
    result.line = fmt::format("{}: {} (win_camp {}, is_roundout {})", path,
                              accepted ? "accepted" : "refused", v.result.win_camp,
                              v.result.is_roundout);
  } catch (const std::exception& e) {
    // The battle's own checks refused the fight's data; the next fight starts clean.
    result.line = path + ": bad input: the replay stopped: " + e.what();
    if (server::FightRegistry* registry = root_->services.find<server::FightRegistry>())
      registry->delFight(fight.fight.fight_id);
  }
  result.log = std::move(root_->printed);
  root_->printed.clear();
  return result;
}

// ---------------------------------------------------------------------------------------
// Batches.

double BatchSummary::fightsPerSecond() const {
  return seconds > 0 ? static_cast<double>(fights()) / seconds : 0.0;
}

int BatchSummary::exitCode() const {
  if (badInput) return kExitBadInput;
  if (refused) return kExitRefused;
  return kExitAccepted;
}

std::string BatchSummary::line() const {
  return fmt::format("fights {}: accepted {}, refused {}, bad input {}; {:.1f} fights/s on {} {}",
                     fights(), accepted, refused, badInput, fightsPerSecond(), threads,
                     threads == 1 ? "thread" : "threads");
}

unsigned defaultThreads() {
  return std::max(1u, std::thread::hardware_concurrency());
}

BatchSummary runBatch(const Tables& tables, const std::vector<std::string>& files,
                      unsigned threads, bool fightLog,
                      const std::function<void(const FightResult&)>& emit) {
  BatchSummary summary;
  if (threads == 0) threads = defaultThreads();
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(files.size(), 1)));
  summary.threads = threads;

  std::vector<std::optional<FightResult>> results(files.size());
  std::mutex mutex;
  std::condition_variable done;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    std::optional<Worker> worker;
    std::string failure;
    try {
      worker.emplace(tables, fightLog);
    } catch (const std::exception& e) {
      failure = e.what();  // every file this thread takes says so; none is left waiting
    }
    for (std::size_t i = next++; i < files.size(); i = next++) {
      FightResult r;
      if (worker) {
        r = worker->replay(files[i]);
      } else {
        r.path = files[i];
        r.line = files[i] + ": bad input: the host did not start: " + failure;
      }
      std::lock_guard lock(mutex);
      results[i] = std::move(r);
      done.notify_one();
    }
  };

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::jthread> pool;
  pool.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::size_t i = 0; i < files.size(); ++i) {
    FightResult r;
    {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return results[i].has_value(); });
      r = std::move(*results[i]);
      results[i].reset();
    }
    switch (r.outcome) {
      case Outcome::kAccepted: ++summary.accepted; break;
      case Outcome::kRefused: ++summary.refused; break;
      case Outcome::kBadInput: ++summary.badInput; break;
    }
    if (emit) emit(r);
  }
  pool.clear();  // joins
  summary.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return summary;
}

}  // namespace fight_host
