#pragma once
// FileUtils: the file side of the platform, on the local disk. Packaged files are found
// over the search paths (first match wins); the writable directory holds everything
// the client writes. Relative paths that climb out of their root ("..", absolute) are
// refused, so a path built from data cannot reach outside.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class FileUtils {
 public:
  FileUtils() = default;
  FileUtils(std::vector<std::filesystem::path> searchPaths, std::filesystem::path writablePath);

  void setSearchPaths(std::vector<std::filesystem::path> paths) { search_ = std::move(paths); }
  void addSearchPath(std::filesystem::path p, bool front = false);
  const std::vector<std::filesystem::path>& searchPaths() const { return search_; }

  // The writable directory as a path text ending in its separator (WRITE_PATH).
  std::string writablePath() const;
  void setWritablePath(std::filesystem::path p);

  // True when the relative path stays inside whatever root it is joined to.
  static bool isConfined(std::string_view relative);

  // Full path of a packaged file over the search paths (the writable directory first,
  // where updates land), or nothing when it exists nowhere or is not confined.
  std::optional<std::filesystem::path> fullPathForFilename(std::string_view relative) const;
  // Whole text of a packaged file; empty when missing, empty or unreadable.
  std::string getStringFromFile(std::string_view relative) const;

  // Files of the writable directory, by path relative to it.
  bool isWritableFileExist(std::string_view relative) const;
  std::optional<std::string> readWritable(std::string_view relative) const;
  // Replaces the file, creating its folders; false when the write failed.
  bool writeWritable(std::string_view relative, std::string_view bytes) const;
  bool removeWritable(std::string_view relative) const;

  // Reads or writes any file given by full path (the caller built and checked it).
  static std::optional<std::string> readFile(const std::filesystem::path& p);
  static bool writeFile(const std::filesystem::path& p, std::string_view bytes);

 private:
  std::vector<std::filesystem::path> search_;
  std::filesystem::path writable_;
};

FileUtils& fileUtils();

}  // namespace core
