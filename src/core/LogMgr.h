#pragma once
// LogMgr: named log channels. A line prints only when its channel is open; "error" and
// "crash" are open from the start, and the first ten of their lines in a run are
// handed to the error report. A channel with a cache keeps its lines in memory, at most
// kMaxCacheBytes of them: past that its oldest lines are dropped, and the cache's text
// then starts with one line saying how many lines and bytes went (cutNote).
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Scheduler.h"
#include "core/Value.h"

namespace core {

class LogMgr {
 public:
  using Sink = std::function<void(std::string_view channel, std::string_view text)>;
  using ErrorReport = std::function<void(const std::string& line)>;

  static constexpr int kMaxReportedErrors = 10;
  // A cache is read whole (a fight's log is uploaded at its end); a run that never clears
  // one (a long fight, a batch) keeps its newest lines up to this size.
  static constexpr std::size_t kMaxCacheBytes = std::size_t{4} << 20;

  LogMgr();

  void open(std::string_view channel);
  void close(std::string_view channel);
  bool isOpen(std::string_view channel) const;

  // Writes one line made of every value as text followed by a blank; always true.
  template <class... Args>
  bool log(std::string_view channel, const Args&... values) {
    return write(channel, {Value(values)...});
  }
  template <class... Args>
  bool debug(const Args&... v) { return log("debug", v...); }
  template <class... Args>
  bool info(const Args&... v) { return log("info", v...); }
  template <class... Args>
  bool error(const Args&... v) { return log("error", v...); }
  template <class... Args>
  bool system(const Args&... v) { return log("system", v...); }

  bool write(std::string_view channel, std::initializer_list<Value> values);
  bool write(std::string_view channel, const std::vector<Value>& values);

  // The cached text; after a cut, its first line is the cut's note.
  std::optional<std::string> get_cache_log(std::string_view channel) const;
  void clear_cache_log(std::string_view channel);
  // The line that opens a cut cache: how many of its oldest lines and bytes were dropped
  // since it was last cleared.
  static std::string cutNote(std::size_t lines, std::size_t bytes);

  int reportedErrors() const { return reported_; }

  // Where printed lines go (stdout by default).
  void setSink(Sink sink) { sink_ = std::move(sink); }
  // The start-up's error report (commit_error_log); nothing by default.
  void setErrorReport(ErrorReport report) { report_ = std::move(report); }
  // Whether the debug flag is on; by default the root's Config is asked on every line.
  void setDebugFlag(std::function<bool()> isDebug) { isDebug_ = std::move(isDebug); }

  // The platform's progress hook (`system.cpp_log_progress`): when the platform offers it,
  // it is called without arguments once a second for the whole run. Gives the scheduler
  // entry, 0 when nothing is offered.
  static Scheduler::Id hookProgress(Scheduler& scheduler, std::function<void()> cppLogProgress);

 private:
  template <class Range>
  bool writeRange(std::string_view channel, const Range& values);

  struct Cache {
    std::string text;
    std::size_t droppedLines = 0, droppedBytes = 0;
  };
  std::set<std::string, std::less<>> open_;
  std::map<std::string, Cache, std::less<>> caches_;
  int reported_ = 0;
  Sink sink_;
  ErrorReport report_;
  std::function<bool()> isDebug_;
};

LogMgr& logMgr();

}  // namespace core
