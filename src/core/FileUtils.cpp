/*
 * Finds packaged files over an ordered list of roots and reads, writes and removes files in one
 * writable directory. Every lookup by relative path first passes isConfined and is then joined to
 * a root, while readFile and writeFile take full paths and check nothing themselves. Failures come
 * back as false, nothing or an empty string, since the filesystem calls use error codes instead of
 * throwing overloads.
 */
#include "core/FileUtils.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "core/Services.h"

namespace core {

namespace fs = std::filesystem;

FileUtils::FileUtils(std::vector<fs::path> searchPaths, fs::path writablePath)
    : search_(std::move(searchPaths)), writable_(std::move(writablePath)) {}

FileUtils& fileUtils() { return use<FileUtils>(); }

void FileUtils::addSearchPath(fs::path p, bool front) {
  if (front) {
    search_.insert(search_.begin(), std::move(p));
  } else {
    search_.push_back(std::move(p));
  }
}

std::string FileUtils::writablePath() const {
  std::string s = writable_.string();
  // An empty path also gets the separator, so an unset writable directory gives "/" and back() is
  // never called on an empty string.
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

void FileUtils::setWritablePath(fs::path p) { writable_ = std::move(p); }

bool FileUtils::isConfined(std::string_view relative) {
  if (relative.empty()) return false;
  fs::path p{std::string(relative)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    // Refuses any ".." part, even in "a/../b", which would stay inside. Parts are compared whole,
    // so a name such as "a..b" passes.
    if (part == "..") return false;
  }
  return true;
}

std::optional<fs::path> FileUtils::fullPathForFilename(std::string_view relative) const {
  if (!isConfined(relative)) return std::nullopt;
  std::error_code ec;
  if (!writable_.empty()) {
    fs::path w = writable_ / std::string(relative);
    // An error in ec counts as not found, so the search moves on to the next root.
    if (fs::is_regular_file(w, ec)) return w;
  }
  for (const auto& root : search_) {
    fs::path p = root / std::string(relative);
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::string FileUtils::getStringFromFile(std::string_view relative) const {
  auto p = fullPathForFilename(relative);
  if (!p) return {};
  return readFile(*p).value_or(std::string());
}

bool FileUtils::isWritableFileExist(std::string_view relative) const {
  if (!isConfined(relative) || writable_.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(writable_ / std::string(relative), ec);
}

std::optional<std::string> FileUtils::readWritable(std::string_view relative) const {
  if (!isConfined(relative) || writable_.empty()) return std::nullopt;
  return readFile(writable_ / std::string(relative));
}

bool FileUtils::writeWritable(std::string_view relative, std::string_view bytes) const {
  if (!isConfined(relative) || writable_.empty()) return false;
  return writeFile(writable_ / std::string(relative), bytes);
}

bool FileUtils::removeWritable(std::string_view relative) const {
  if (!isConfined(relative) || writable_.empty()) return false;
  std::error_code ec;
  // False also when there was no such file to remove.
  return fs::remove(writable_ / std::string(relative), ec);
}

std::optional<std::string> FileUtils::readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file sets the fail bit on ss, not on in, so it gives an empty string and not nullopt.
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

bool FileUtils::writeFile(const fs::path& p, std::string_view bytes) {
  std::error_code ec;
  // The result is not checked here: if the folders could not be made, opening the temporary file
  // fails and gives false.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // Write beside the file and rename, so a failed write never leaves half a file.
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      fs::remove(tmp, ec);
      return false;
    }
  }
  // The stream was closed at the end of the block above, so all bytes are handed over before the
  // file takes its final name.
  fs::rename(tmp, p, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace core
