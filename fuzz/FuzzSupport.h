#pragma once
// Helpers shared by the fuzz targets: a quiet composition root, a scratch folder of the
// process's own, and cutting one input into parts.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace fuzz_support {

// A failed property: libFuzzer (and the replay) report it as a crash with its input.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

// The runtime core a reader needs, with a log that forms its lines and drops them.
struct QuietRoot {
  core::Services root;
  QuietRoot() {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    // GC_FUZZ_LOG=1 prints the lines, to see why an input failed.
    if (!std::getenv("GC_FUZZ_LOG"))
      root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    else
      root.emplace<core::LogMgr>().open("all");
    root.emplace<core::EventMgr>();
  }
};

// Where scratch folders go: TMPDIR when set, else the memory file system when there is
// one (targets that write files run about eight times faster there than on a disk).
inline std::filesystem::path scratchRoot() {
  if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// A folder of this process's own under scratchRoot(), made once and emptied.
inline const std::filesystem::path& scratch(const char* name) {
  static const std::filesystem::path dir = [name] {
    auto d = scratchRoot() /
             ("gc_fuzz_" + std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    std::atexit([] { std::filesystem::remove_all(dir); });
    return d;
  }();
  return dir;
}

// The input cut at every occurrence of the separator; always `parts` strings (missing
// ones empty, the last one keeps any further separators).
inline std::vector<std::string_view> split(std::string_view input, std::string_view separator,
                                           std::size_t parts) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < parts) {
    const std::size_t at = input.find(separator);
    if (at == std::string_view::npos) break;
    out.push_back(input.substr(0, at));
    input.remove_prefix(at + separator.size());
  }
  out.push_back(input);
  out.resize(parts);
  return out;
}

}  // namespace fuzz_support
