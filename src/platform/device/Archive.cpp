/*
 * Unpacks a tar archive, plain or gzip-compressed, into a folder and deletes paths below the
 * writable folder. uncompress_files lets readAll write the entries into a staging folder beside
 * the target, where names, types and sizes are checked on the way. moveIn brings the files into
 * the target only after the whole archive has been read, so a broken or oversized one changes
 * nothing there. The staging folder is cleared before and after the work, so two runs for one
 * target must not overlap.
 */
#include "platform/device/Archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "core/FileUtils.h"

namespace device {

namespace fs = std::filesystem;

namespace zlib {

namespace {

struct ReaderDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};

// The reader's own reason; it names none for some broken streams.
std::string reason(archive* a) {
  const char* text = archive_error_string(a);
  return text ? text : "no reason given";
}

// Always returns false, so a caller can store the reason and leave in one statement; a null error
// just drops the text.
bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Repeated prefixes go too, so "././a/b" becomes "a/b" and "./" becomes empty.
std::string stripDotSlash(std::string_view name) {
  while (name.size() >= 2 && name[0] == '.' && name[1] == '/') name.remove_prefix(2);
  return std::string(name);
}

// Every folder from the root down to (not including) the path must be a real folder or
// absent; a link there would carry the write elsewhere.
bool noLinkOnTheWay(const fs::path& root, const fs::path& relative) {
  fs::path at = root;
  std::error_code ec;
  for (auto it = relative.begin(); it != relative.end(); ++it) {
    auto next = std::next(it);
    // The last part is left to the caller: for "a/b/c.txt" only a and a/b under the root are
    // looked at. The root itself is checked in uncompress_files.
    if (next == relative.end()) break;
    at /= *it;
    fs::file_status s = fs::symlink_status(at, ec);
    if (ec) {
      ec.clear();
      continue;  // absent: it will be made
    }
    if (fs::is_symlink(s)) return false;
    if (fs::exists(s) && !fs::is_directory(s)) return false;
  }
  return true;
}

bool readAll(archive* a, const fs::path& stage, const ArchiveLimits& limits, std::string* error) {
  std::size_t entries = 0;
  std::uint64_t total = 0;
  std::array<char, 1 << 16> block{};
  std::error_code ec;
  archive_entry* entry = nullptr;
  for (;;) {
    int r = archive_read_next_header(a, &entry);
    if (r == ARCHIVE_EOF) return true;
    // A warning still leaves a usable entry, so only worse results end the run.
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
      return fail(error, "not a readable packet: " + reason(a));
    }
    // Folders and skipped entries count as well; with a limit of 3 the fourth entry fails.
    if (++entries > limits.maxEntries) return fail(error, "too many entries");
    const char* raw = archive_entry_pathname(entry);
    if (!raw) return fail(error, "an entry without a name");
    std::string name = stripDotSlash(raw);
    const mode_t type = archive_entry_filetype(entry);
    // Hard links are tested by their link name because the file type alone need not reveal them.
    if (archive_entry_hardlink(entry) || type == AE_IFLNK) return fail(error, "a link entry: " + name);
    if (type != AE_IFREG && type != AE_IFDIR) return fail(error, "a special file: " + name);
    if (type == AE_IFDIR) {
      while (!name.empty() && name.back() == '/') name.pop_back();
      // An entry for the archive's own root, such as "./", has nothing to create. A regular file
      // with an empty name is not skipped and fails the name check below.
      if (name.empty() || name == ".") continue;
    }
    if (!isSafeEntryName(name, limits.maxPathBytes)) return fail(error, "an entry outside the folder: " + name);
    const fs::path dest = stage / name;
    if (type == AE_IFDIR) {
      fs::create_directories(dest, ec);
      if (ec) return fail(error, "cannot make folder " + name);
      continue;
    }
    // Archives need not list a folder before its files, so the parents are made here as needed.
    if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);
    if (ec) return fail(error, "cannot make folder for " + name);
    // A name that occurs twice is truncated and written again, so the later entry wins.
    std::ofstream out(dest, std::ios::binary | std::ios::trunc);
    if (!out) return fail(error, "cannot write " + name);
    std::uint64_t size = 0;
    for (;;) {
      la_ssize_t got = archive_read_data(a, block.data(), block.size());
      if (got == 0) break;
      if (got < 0) return fail(error, "broken data in " + name + ": " + reason(a));
      // Both sums count the bytes actually unpacked, not the size the header declares, and are
      // tested before the block is written. A file of exactly the limit still passes.
      size += static_cast<std::uint64_t>(got);
      total += static_cast<std::uint64_t>(got);
      if (size > limits.maxFileBytes) return fail(error, "file too large: " + name);
      if (total > limits.maxTotalBytes) return fail(error, "packet too large");
      out.write(block.data(), got);
      if (!out) return fail(error, "cannot write " + name);
    }
  }
}

bool moveIn(const fs::path& stage, const fs::path& target, std::string* error) {
  std::error_code ec;
  // The listing is finished before anything moves, because renaming files out of the folder would
  // disturb the iteration. A folder is listed before its contents, so it exists in the target by
  // the time its files arrive.
  std::vector<fs::directory_entry> staged;
  for (fs::recursive_directory_iterator it(stage, ec), end; !ec && it != end; it.increment(ec)) {
    staged.push_back(*it);
  }
  if (ec) return fail(error, "cannot read the staging folder");
  for (const auto& e : staged) {
    const fs::path rel = fs::relative(e.path(), stage, ec);
    if (ec) return fail(error, "cannot place " + e.path().string());
    if (!noLinkOnTheWay(target, rel)) return fail(error, "a link or file in the way of " + rel.string());
    const fs::path dest = target / rel;
    const fs::file_status there = fs::symlink_status(dest, ec);
    ec.clear();
    if (e.is_directory()) {
      // An existing real folder is kept and merged into; files in it that the archive does not
      // name stay.
      if (fs::is_directory(there) && !fs::is_symlink(there)) continue;
      if (fs::exists(there) || fs::is_symlink(there)) return fail(error, "not a folder: " + rel.string());
      fs::create_directory(dest, ec);
      if (ec) return fail(error, "cannot make folder " + rel.string());
      continue;
    }
    if (fs::is_directory(there) && !fs::is_symlink(there)) return fail(error, "a folder in the way of " + rel.string());
    fs::rename(e.path(), dest, ec);  // replaces a file (or a link itself, never its target)
    if (ec) return fail(error, "cannot move in " + rel.string());
  }
  return true;
}

}  // namespace

bool isSafeEntryName(std::string_view name, std::size_t maxBytes) {
  if (name.empty() || name.size() > maxBytes) return false;
  if (name.front() == '/') return false;
  // The unsigned type matters: as signed char, UTF-8 bytes from 0x80 up would be negative and be
  // refused as control characters.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    // Only a whole part counts, so "a/../b" is refused here while "a..b" passes. A trailing slash
    // yields one last empty part, which is allowed.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return core::FileUtils::isConfined(name);
}

bool uncompress_files(const fs::path& archivePath, const fs::path& targetIn, std::string* error,
                      const ArchiveLimits& limits) {
  fs::path target = targetIn;
  // "data/x/" has no file name and becomes "data/x". Otherwise the suffix below would give
  // "data/x/.unpack", inside the target, instead of "data/x.unpack" beside it.
  if (!target.has_filename()) target = target.parent_path();
  if (target.empty()) return fail(error, "no target folder");
  std::error_code ec;
  const fs::file_status ts = fs::symlink_status(target, ec);
  if (fs::is_symlink(ts)) return fail(error, "the target folder is a link");
  fs::path stage = target;
  stage += ".unpack";
  // Leftovers of an interrupted run would otherwise be moved in along with the new files.
  fs::remove_all(stage, ec);
  fs::create_directories(stage, ec);
  if (ec) return fail(error, "cannot make the staging folder");

  bool ok = false;
  {
    // The inner block closes the reader before the staging folder is removed.
    std::unique_ptr<archive, ReaderDeleter> a(archive_read_new());
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), archivePath.c_str(), 1 << 16) != ARCHIVE_OK) {
      fail(error, "cannot open the packet: " + reason(a.get()));
    } else if (readAll(a.get(), stage, limits, error)) {
      fs::create_directories(target, ec);
      ok = !ec ? moveIn(stage, target, error) : fail(error, "cannot make the target folder");
    }
  }
  fs::remove_all(stage, ec);
  return ok;
}

}  // namespace zlib

namespace writable {

// Removes a file or a whole folder tree. A path that does not exist counts as success, since
// remove_all reports no error for it.
bool unlink(std::string_view relative) {
  if (!core::FileUtils::isConfined(relative)) return false;
  const std::string root = core::fileUtils().writablePath();
  // Without a real writable root the path would be resolved against the working folder or the file
  // system root.
  if (root.empty() || root == "/") return false;
  std::error_code ec;
  fs::remove_all(fs::path(root) / std::string(relative), ec);
  return !ec;
}

}  // namespace writable

}  // namespace device
