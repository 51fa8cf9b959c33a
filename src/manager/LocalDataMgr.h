#pragma once
// LocalDataMgr: the device's key-value store. Each value is a text in a file of its own
// under "local/" of the writable directory, for the whole device (owner 0) or for one
// role, encoded as the record SLocalData. Nothing is kept in memory.
//
// The key is a caller's text that becomes part of a file name: ASCII letters are
// lower-cased and "/" becomes "-" ("fight/log" -> local/sys-fight-log.string). A key
// that could leave the folder after that ("..", "\", control characters, empty), or whose
// file name would be longer than the writer can write (kMaxFileName), is
// refused with a line on "error".
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace manager {

class LocalDataMgr {
 public:
  // The longest file name the writable directory takes: the file systems' 255 bytes less
  // the ".tmp" suffix of the file core::FileUtils writes beside it first.
  static constexpr std::size_t kMaxFileName = 255 - 4;

  // Replaces the key's value. Failures are logged on "error", not returned.
  void save_string(std::uint32_t owner, std::string_view key, std::string_view value);
  // A number is stored as its decimal text.
  template <class N>
  requires((std::integral<N> && !std::same_as<N, bool>) ||
           std::floating_point<N>) void save_string(std::uint32_t owner, std::string_view key,
                                                    N value) {
    save_string(owner, key, core::Value(value).toText());
  }
  void save_string(std::uint32_t owner, std::string_view key, const char* value) {
    save_string(owner, key, std::string_view(value));
  }

  // The stored text, or nothing when the key was never stored (or its file is damaged,
  // which is logged).
  std::optional<std::string> load_string(std::uint32_t owner, std::string_view key) const;

  // The key's file relative to the writable directory, or nothing for a refused key.
  static std::optional<std::string> filePath(std::uint32_t owner, std::string_view key);
};

LocalDataMgr& localDataMgr();

}  // namespace manager
