#pragma once
// Update packets and the writable directory's deletion.
//
// zlib::uncompress_files unpacks a gzip-compressed tar archive into a target folder,
// keeping its folder structure. The packet comes from the network, so nothing in it may
// reach outside the target: entries with an absolute path, a ".." component, a backslash
// or a control character, links of any kind and special files fail the whole packet, and
// so does a folder of the target that is a symbolic link. Entry count, file size and
// total size are capped while reading (header sizes are not trusted). Everything is
// unpacked into a staging folder beside the target first and moved in only when the whole
// archive read cleanly, so a bad packet leaves the target as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace device {

namespace zlib {

struct ArchiveLimits {
  std::size_t maxEntries = 50'000;
  std::uint64_t maxFileBytes = 256ull << 20;
  std::uint64_t maxTotalBytes = 1ull << 30;
  std::size_t maxPathBytes = 1024;
};

// `zlib.uncompress_files`: true when every file is in place; otherwise false with the
// reason in *error, the target untouched (or, when moving in failed halfway, holding the
// files moved before the failure).
bool uncompress_files(const std::filesystem::path& archive, const std::filesystem::path& target,
                      std::string* error = nullptr, const ArchiveLimits& limits = {});

// Whether an entry name is one the unpacker accepts (after a leading "./" is dropped).
bool isSafeEntryName(std::string_view name, std::size_t maxBytes = ArchiveLimits{}.maxPathBytes);

}  // namespace zlib

namespace writable {

// `writable.unlink`: deletes the file, or the whole folder tree, at a path relative to
// the writable directory (a link is removed, never followed). An absent path is no
// error; a path that would leave the directory is refused (false).
bool unlink(std::string_view relative);

}  // namespace writable

}  // namespace device
