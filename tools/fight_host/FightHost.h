#pragma once
// The fight host's work for an operator: checking a data folder, reading fight files
// strictly (saying where and what is wrong), and replaying one fight or a batch of
// fights on several threads.
//
// Threads: the design tables are loaded once, into a store that is complete and
// read-only after the load (server::StaticDataMgr::LoadStaticData); every worker thread
// has its own root (its log, its fight registry) sharing that store. A fight touches
// nothing but its own root, so the verdicts are the same on any number of threads.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/battle/HostEnv.h"

namespace server {
class StaticDataMgr;
}

namespace fight_host {

// Exit codes of the program.
inline constexpr int kExitAccepted = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitBadInput = 2;

// Why a folder cannot serve as the data folder (missing, not a folder, no xls/*.json);
// nothing when it can.
std::optional<std::string> checkDataFolder(const std::string& dir);

// What a fight file may hold; past any of these the file is bad input naming the cap.
// A real fight is far below them (a 43 KB file, three sides of at most nine fighters,
// about 120 orders), and they keep a forged file from costing the host gigabytes.
struct FightFileCaps {
  static constexpr std::size_t kBytes = 1 << 20;        // the whole file
  static constexpr std::size_t kSides = 16;             // fight_info_list entries
  static constexpr std::size_t kFightersPerSide = 64;   // soldier_list entries of a side
  static constexpr std::size_t kOrders = 4096;          // order_list entries
  static constexpr std::size_t kTextBytes = 1024;       // any text field
};

struct FightFile {
  std::optional<server::HostFight> fight;
  std::string error;  // when there is no fight: what is wrong and where
  // Keys that name no field, by path (fight.fight_info_list[0].nmae): the fight is still
  // replayed without them, and the operator is warned once per file (warning()).
  std::vector<std::string> unknownKeys;
  // "unknown key fight.nmae ignored" (several: "unknown keys a, b ignored"); empty when
  // every key is known.
  std::string warning() const;
};

// A fight file's text: not JSON gives the line and column; a field of the wrong type
// is named by its path (fight.fight_info_list[0].soldier_list[2].hp) and what it holds;
// a key that names no field is listed in unknownKeys.
// past a cap (FightFileCaps, or nesting deeper than 64 levels) the cap is named.
FightFile parseFightFile(std::string_view text);
// The same from a path; a missing path, a folder or an unreadable file says so.
FightFile readFightFile(const std::string& path);

// The fight files of a batch: a folder's *.json files in name order, or "-" for the
// paths on standard input (one a line, blank lines skipped). Nothing, with the reason in
// error, when the folder cannot be listed or holds no fight file.
std::optional<std::vector<std::string>> batchFiles(const std::string& source, std::string* error);

enum class Outcome { kAccepted, kRefused, kBadInput };

struct FightResult {
  std::string path;
  Outcome outcome = Outcome::kBadInput;
  std::string line;  // the verdict line: "<path>: accepted (win_camp 1, is_roundout 0)"
  std::string log;   // what the fight printed on the host's log, line by line
};

// The design tables of a data folder, loaded once and shared by every thread.
class Tables {
 public:
  // Loads every table; print receives the load's log lines (a missing table, ...).
  Tables(const std::string& dataDir, const std::function<void(std::string_view)>& print);
  ~Tables();
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  const std::string& dataDir() const { return dataDir_; }
  std::shared_ptr<server::StaticDataMgr> store() const { return store_; }

 private:
  std::string dataDir_;
  std::shared_ptr<server::StaticDataMgr> store_;
};

// The root of one thread: its own log and fight registry over the shared tables. It is
// the thread's current root while it lives, so it must be made, used and dropped on one
// thread.
class Worker {
 public:
  Worker(const Tables& tables, bool fightLog);
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  FightResult replay(const std::string& path);
  FightResult replay(const std::string& path, const server::HostFight& fight);
  // The bytes the worker's "fight" log cache holds: the last fight's lines at most, so a
  // batch of any length keeps one fight's log.
  std::size_t keptLogBytes() const;

 private:
  struct Root;
  std::unique_ptr<Root> root_;
};

struct BatchSummary {
  std::size_t accepted = 0;
  std::size_t refused = 0;
  std::size_t badInput = 0;
  unsigned threads = 0;
  double seconds = 0;  // the replays, without the tables' load

  std::size_t fights() const { return accepted + refused + badInput; }
  double fightsPerSecond() const;
  // kExitBadInput when any file was bad input, else kExitRefused when any was refused.
  int exitCode() const;
  // "fights 3: accepted 2, refused 1, bad input 0; 1520.3 fights/s on 4 threads"
  std::string line() const;
};

// Replays every file on `threads` threads (0: one per core). emit runs on the calling
// thread, once per file, in the order of the files, as soon as that file and every one
// before it are done. One thread is the calling thread itself (its worker's root is the
// current root meanwhile, emit included).
BatchSummary runBatch(const Tables& tables, const std::vector<std::string>& files,
                      unsigned threads, bool fightLog,
                      const std::function<void(const FightResult&)>& emit);

// The number of threads for --jobs 0 or no --jobs: the cores, at least one.
unsigned defaultThreads();

}  // namespace fight_host
