/*
 * Turns fight files into verdicts, one at a time or in batches on several threads. A path goes
 * through FightFileReader into a HostFight, then through server::replayFight, and comes back as a
 * FightResult whose outcome, verdict line and log travel together. Tables loads the design tables
 * once, and each Worker builds its own root over that shared store, so Tables must be constructed
 * first. runBatch hands files to workers in any order but passes results to emit in file order. A
 * failure tied to one file becomes that file's bad input line, and the batch goes on.
 */
#include "FightHost.h"

#include "FightFileReader.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include <fmt/format.h>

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
  // The error_code overloads make a failed lookup read as false instead of throwing, so a path
  // that cannot be examined gets one of the messages below.
  std::error_code ec;
  const fs::path path(dir);
  if (!fs::exists(path, ec)) return "data folder " + dir + " does not exist";
  if (!fs::is_directory(path, ec)) return "data folder " + dir + " is not a folder";
  const fs::path xls = path / "xls";
  if (fs::is_directory(xls, ec)) {
    for (const fs::directory_entry& e : fs::directory_iterator(xls, ec)) {
      std::error_code fileEc;
      // One regular .json file is enough; its contents are not looked at here. A folder named
      // x.json does not count.
      if (e.path().extension() == ".json" && e.is_regular_file(fileEc)) return std::nullopt;
    }
  }
  return "data folder " + dir + " holds no design tables (no xls/*.json in it)";
}

// ---------------------------------------------------------------------------------------
// Fight files, read strictly (FightFileReader): the records' own reader takes a value of
// the wrong kind as the field's default, which would turn an operator's typo into a
// refused fight.

std::string FightFile::warning() const {
  if (unknownKeys.empty()) return {};
  std::string keys;
  for (const std::string& k : unknownKeys) keys += (keys.empty() ? "" : ", ") + k;
  return (unknownKeys.size() == 1 ? "unknown key " : "unknown keys ") + keys + " ignored";
}

// The reader writes error and unknownKeys straight into the result, while the fight goes through a
// local and is moved in only on success. A caller can therefore test fight alone to know whether
// the read worked.
FightFile parseFightFile(std::string_view text) {
  FightFile out;
  FightFileReader reader;
  server::HostFight fight;
  if (reader.read(text, fight, out.error, out.unknownKeys)) out.fight = std::move(fight);
  return out;
}

FightFile readFightFile(const std::string& path) {
  FightFile out;
  FightFileReader reader;
  server::HostFight fight;
  if (reader.readFile(path, fight, out.error, out.unknownKeys)) out.fight = std::move(fight);
  return out;
}

std::optional<std::vector<std::string>> batchFiles(const std::string& source,
                                                   std::string* error) {
  // Lets each failure be a single return; error may be null when the caller does not want the
  // reason.
  auto fail = [error](std::string why) -> std::optional<std::vector<std::string>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::vector<std::string> files;
  if (source == "-") {
    std::string line;
    while (std::getline(std::cin, line)) {
      // A list with CRLF line ends leaves a '\r' on each line, which would become part of the
      // path. It is cut before the empty test, so a line holding only '\r' is skipped too.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) files.push_back(line);
    }
    if (files.empty()) return fail("no fight file paths on standard input");
    // These paths keep their input order and are not checked here; one that cannot be read turns
    // into a bad input result when a worker reaches it.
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
  // When the folder cannot be opened the iterator starts at its end and the loop is skipped, so
  // this test must come before the empty one or the reason would be lost.
  if (ec) return fail("cannot list fight folder " + source + ": " + ec.message());
  if (files.empty()) return fail("fight folder " + source + " holds no *.json fight files");
  // Directory iteration has no set order. Sorting compares characters, not numbers: fight10.json
  // comes before fight2.json.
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

// Members are destroyed in reverse order, so printed outlives services and the log sink, which
// writes into it, still has its string while the services go down.
struct Worker::Root {
  std::string printed;  // the current fight's log lines
  core::Services services;
  // Kept from one file to the next: the parser, its buffers and the records it fills.
  FightFileReader reader;
  server::HostFight fight;
  std::string error;
  std::vector<std::string> unknownKeys;
};

// The sink keeps a reference to Root, which holds because Root lives on the heap behind root_ for
// the worker's whole life. The store must be shared before SvrConfig runs, or the load would not
// find the finished tables.
Worker::Worker(const Tables& tables, bool fightLog) : root_(std::make_unique<Root>()) {
  Root& r = *root_;
  r.services.share<server::StaticDataMgr>(tables.store());
  // The store is complete: SvrConfig's eager load finds every table there and reads only.
  server::SvrConfig(r.services, {tables.dataDir(),
                                 [&r](std::string_view t) {
                                   // Each line as the log gave it, less its closing blank.
                                   while (!t.empty() && (t.back() == ' ' || t.back() == '\n'))
                                     t.remove_suffix(1);
                                   // Only the end is trimmed, then one newline is added: "round 1
                                   // \n" is kept as "round 1" and a newline.
                                   r.printed.append(t);
                                   r.printed.push_back('\n');
                                 },
                                 fightLog, false});
}

Worker::~Worker() = default;

FightResult Worker::replay(const std::string& path) {
  Root& r = *root_;
  // A failed read returns early with the outcome at its default, kBadInput, and an empty log.
  if (!r.reader.readFile(path, r.fight, r.error, r.unknownKeys)) {
    FightResult result;
    result.path = path;
    result.line = path + ": bad input: " + r.error;
    return result;
  }
  FightResult result = replay(path, r.fight);
  if (!r.unknownKeys.empty()) {
    // The keys are lent to a FightFile to reuse the wording of warning(), then moved back so the
    // vector's storage serves the next file. The warning goes ahead of the fight's own lines and
    // is there even when the fight log is off.
    FightFile keys;
    keys.unknownKeys = std::move(r.unknownKeys);
    result.log = path + ": warning: " + keys.warning() + "\n" + result.log;
    r.unknownKeys = std::move(keys.unknownKeys);
  }
  return result;
}

FightResult Worker::replay(const std::string& path, const server::HostFight& fight) {
  FightResult result;
  result.path = path;
  // Drops anything printed before this fight, such as lines from the worker's own start, so they
  // are not credited to it.
  root_->printed.clear();
  // Each fight's log is its own (the sink hands it over with the result): the cache the
  // log keeps for the client's reports would otherwise hold every fight of the batch.
  if (auto* log = root_->services.find<core::LogMgr>()) log->clear_cache_log("fight");
  try {
    // outcome stays kBadInput until a verdict exists, which is why the catch below sets only the
    // line.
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
  // A moved-from string has no promised content, so it is cleared explicitly before reuse.
  result.log = std::move(root_->printed);
  root_->printed.clear();
  return result;
}

std::size_t Worker::keptLogBytes() const {
  const auto* log = root_->services.find<core::LogMgr>();
  return log ? log->get_cache_log("fight").value_or("").size() : 0;
}

// ---------------------------------------------------------------------------------------
// Batches.

double BatchSummary::fightsPerSecond() const {
  // A batch with no measured time gives 0 instead of dividing by zero.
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
  // hardware_concurrency may return 0 when the count is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

BatchSummary runBatch(const Tables& tables, const std::vector<std::string>& files,
                      unsigned threads, bool fightLog,
                      const std::function<void(const FightResult&)>& emit) {
  BatchSummary summary;
  if (threads == 0) threads = defaultThreads();
  // No more threads than files, since each one builds a whole worker: 8 threads for 3 files become
  // 3. The inner max keeps one thread for an empty list.
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(files.size(), 1)));
  summary.threads = threads;

  // Runs on the calling thread only, in both modes, so the summary's counters need no lock.
  auto tally = [&](const FightResult& r) {
    switch (r.outcome) {
      case Outcome::kAccepted: ++summary.accepted; break;
      case Outcome::kRefused: ++summary.refused; break;
      case Outcome::kBadInput: ++summary.badInput; break;
    }
    if (emit) emit(r);
  };
  // A thread's worker; a worker that cannot start makes every file it takes say so, and
  // none is left waiting.
  struct Started {
    // A Worker can be neither copied nor moved, so it is built in place by start, on the thread
    // that will use it.
    std::optional<Worker> worker;
    std::string failure;
    FightResult replay(const std::string& path) {
      if (worker) return worker->replay(path);
      FightResult r;
      r.path = path;
      r.line = path + ": bad input: the host did not start: " + failure;
      return r;
    }
  };
  auto start = [&tables, fightLog](Started& s) {
    try {
      s.worker.emplace(tables, fightLog);
    } catch (const std::exception& e) {
      s.failure = e.what();
    }
  };

  const auto begin = std::chrono::steady_clock::now();
  if (threads == 1) {
    // On the calling thread: no hand-over between threads for each file.
    Started one;
    start(one);
    for (const std::string& path : files) tally(one.replay(path));
    // Dropping the worker before the clock is read counts its teardown, as the pool's join does
    // below.
    one.worker.reset();
    summary.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return summary;
  }

  // One slot per file, empty until its replay is done; slots are filled in any order and emptied
  // in file order.
  std::vector<std::optional<FightResult>> results(files.size());
  std::mutex mutex;
  std::condition_variable done;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    Started mine;
    start(mine);
    // The atomic increment gives each index to exactly one thread, and each thread stops at its
    // first index past the end. With 3 files and 2 threads the counter ends at 5.
    for (std::size_t i = next++; i < files.size(); i = next++) {
      FightResult r = mine.replay(files[i]);
      // The replay above runs unlocked; the lock covers only the store and the wake-up. One notify
      // is enough because only the calling thread waits.
      std::lock_guard lock(mutex);
      results[i] = std::move(r);
      done.notify_one();
    }
  };

  // Declared after everything the threads refer to: if emit throws, the jthreads are joined before
  // the slots, mutex and counter are destroyed.
  std::vector<std::jthread> pool;
  pool.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::size_t i = 0; i < files.size(); ++i) {
    FightResult r;
    {
      std::unique_lock lock(mutex);
      // Waits for this very slot: a wake-up for a later file leaves it waiting, and a slot already
      // filled passes at once.
      done.wait(lock, [&] { return results[i].has_value(); });
      r = std::move(*results[i]);
      results[i].reset();
    }
    // Outside the lock, so slow output in emit does not hold up workers storing their results.
    tally(r);
  }
  pool.clear();  // joins
  summary.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return summary;
}

}  // namespace fight_host
