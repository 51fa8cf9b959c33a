/*
 * Routes each log line to up to four places: the sink, the error report, the channel's memory
 * cache and the debug overlay. Both write overloads end in writeRange, which first decides who
 * wants the line and forms the text only if someone does. Failures in the report or the overlay
 * are swallowed there, so logging goes on.
 */
#include "core/LogMgr.h"

#include <algorithm>
#include <cstdio>

#include "core/Command.h"
#include "core/Config.h"
#include "core/Services.h"

namespace core {

LogMgr::LogMgr() {
  open_.insert("crash");
  open_.insert("error");
  // Lines are cached only for channels that have an entry here, so "fight" is kept from the start.
  caches_.emplace("fight", Cache{});
  sink_ = [](std::string_view channel, std::string_view text) {
    std::fprintf(stdout, "[%.*s] %.*s\n", static_cast<int>(channel.size()), channel.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
  };
}

LogMgr& logMgr() { return use<LogMgr>(); }

void LogMgr::open(std::string_view channel) { open_.emplace(channel); }

void LogMgr::close(std::string_view channel) {
  if (auto it = open_.find(channel); it != open_.end()) open_.erase(it);
}

bool LogMgr::isOpen(std::string_view channel) const { return open_.count(channel) != 0; }

bool LogMgr::write(std::string_view channel, std::initializer_list<Value> values) {
  return writeRange(channel, values);
}

bool LogMgr::write(std::string_view channel, const std::vector<Value>& values) {
  return writeRange(channel, values);
}

template <class Range>
bool LogMgr::writeRange(std::string_view channel, const Range& values) {
  const bool isError = channel == "error" || channel == "crash";
  bool debugOn = false;
  // A flag set through setDebugFlag wins over Config; with neither, debug counts as off.
  if (isDebug_) {
    debugOn = isDebug_();
  } else if (auto* root = Services::currentOrNull(); root && root->find<Config>()) {
    debugOn = root->get<Config>().is_debug();
  }
  const bool printed = isOpen("all") || isOpen(channel) || (channel == "action" && debugOn);
  const bool reported = isError && reported_ < kMaxReportedErrors;
  auto cache = caches_.find(channel);
  const bool toOverlay = debugOn && (isError || (channel == "time" && isOpen("time")));
  // Nobody reads the line: skip forming its text.
  if (!printed && !reported && cache == caches_.end() && !toOverlay) {
    return true;
  }

  std::string text;
  for (const Value& v : values) {
    text += v.toText();
    text += ' ';
  }
  if (printed && sink_) sink_(channel, text);
  if (isError && reported_ < kMaxReportedErrors) {
    // Counted before the call, so a report that itself logs an error cannot recurse past the
    // limit.
    ++reported_;
    // Handed over, not awaited: a failing report must not fail the logging caller.
    try {
      if (report_) report_(text);
    } catch (...) {
    }
  }
  if (cache != caches_.end()) {
    Cache& c = cache->second;
    c.text += text;
    c.text += '\n';
    if (c.text.size() > kMaxCacheBytes) {
      // Drop the oldest whole lines down to half the cap, and count them.
      std::size_t cut = c.text.size() - kMaxCacheBytes / 2;
      const std::size_t lineEnd = c.text.find('\n', cut == 0 ? 0 : cut - 1);
      cut = lineEnd == std::string::npos ? c.text.size() : lineEnd + 1;
      c.droppedLines += static_cast<std::size_t>(std::count(c.text.begin(), c.text.begin() + cut, '\n'));
      c.droppedBytes += cut;
      c.text.erase(0, cut);
    }
  }
  if (toOverlay) {
    // The overlay is a window; whatever fails there must not reach the logging caller.
    try {
      if (auto* s = Services::currentOrNull()) {
        if (auto* cmd = s->find<Command>()) {
          // The overlay gets the values themselves, not the joined text.
          cmd->run("logviewer", std::vector<Value>(values.begin(), values.end()));
        }
      }
    } catch (...) {
    }
  }
  return true;
}

std::string LogMgr::cutNote(std::size_t lines, std::size_t bytes) {
  return "[log cut: the " + std::to_string(lines) + " oldest lines (" + std::to_string(bytes) +
         " bytes) were dropped to keep the cache under " + std::to_string(kMaxCacheBytes >> 20) + " MiB]";
}

std::optional<std::string> LogMgr::get_cache_log(std::string_view channel) const {
  auto it = caches_.find(channel);
  if (it == caches_.end()) return std::nullopt;
  const Cache& c = it->second;
  // Without a cut the text is returned bare, with no note in front.
  if (c.droppedLines == 0) return c.text;
  return cutNote(c.droppedLines, c.droppedBytes) + "\n" + c.text;
}

Scheduler::Id LogMgr::hookProgress(Scheduler& scheduler, std::function<void()> cppLogProgress) {
  if (!cppLogProgress) return 0;
  return scheduler.schedule([fn = std::move(cppLogProgress)](double) { fn(); }, 1.0, false);
}

// Resets the drop counts too, and creates the entry if there was none, so clearing a channel also
// starts its caching.
void LogMgr::clear_cache_log(std::string_view channel) { caches_[std::string(channel)] = Cache{}; }

}  // namespace core
