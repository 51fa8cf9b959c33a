// Fuzz target: the device's local store. The input's first line is a key, the rest a
// value. The key is refused or stays in "local/"; the value, saved, loads as itself;
// and the same bytes written over the key's file as a damaged file load or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/FileUtils.h"
#include "manager/LocalDataMgr.h"

namespace {

struct StoreRoot : fuzz_support::QuietRoot {
  StoreRoot() {
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{},
                                  fuzz_support::scratch("local_store"));
    root.emplace<manager::LocalDataMgr>();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static StoreRoot store;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto parts = fuzz_support::split(input, "\n", 2);
  const std::string_view key = parts[0];
  const std::string_view value = parts[1];
  manager::LocalDataMgr& local = manager::localDataMgr();
  const std::optional<std::string> path = manager::LocalDataMgr::filePath(7, key);
  if (path) {
    if (path->rfind("local/", 0) != 0 || !core::FileUtils::isConfined(*path))
      fuzz_support::fail("a key's file stays in local/");
  }
  // An encoded record decodes to itself.
  const std::string_view used = path ? key : std::string_view("fuzz");
  local.save_string(7, used, value);
  const std::optional<std::string> back = local.load_string(7, used);
  if (!back || *back != value) fuzz_support::fail("a saved value loads as itself");
  // The value's bytes as the file itself: a stored text or a damaged file, no crash.
  const std::string file = *manager::LocalDataMgr::filePath(7, used);
  if (!core::fileUtils().writeWritable(file, value)) fuzz_support::fail("scratch write");
  (void)local.load_string(7, used);
  core::fileUtils().removeWritable(file);
  return 0;
}
