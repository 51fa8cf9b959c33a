/*
 * Keeps each value as an encoded record in a file of its own, going to the disk for every save and
 * load. Both directions get their path from filePath, so a key always leads to the same file and a
 * refused key touches none.
 */
#include "manager/LocalDataMgr.h"

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "trans/Seq.h"

namespace manager {

LocalDataMgr& localDataMgr() {
  return core::use<LocalDataMgr>();
}

// Different keys can share a file: "Fight/Log" and "fight-log" both become
// "local/sys-fight-log.string" for owner 0.
std::optional<std::string> LocalDataMgr::filePath(std::uint32_t owner, std::string_view key) {
  std::string name;
  name.reserve(key.size());
  for (char c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '/') c = '-';
    name.push_back(c);
  }
  bool bad = name.empty() || name.find("..") != std::string::npos;
  for (char c : name) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and so as
    // control characters.
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) bad = true;
  }
  std::string path = owner == 0 ? "local/sys-" + name + ".string"
                                : "local/usr-" + std::to_string(owner) + "-" + name + ".string";
  // A name the writer cannot write would lose every value saved under the key.
  const std::size_t fileName = path.size() - std::string_view("local/").size();
  // The limit of 251 covers prefix and ending too: for owner 0, "sys-" and ".string" take 11,
  // leaving 240 bytes for the key.
  if (bad || fileName > kMaxFileName || !core::FileUtils::isConfined(path)) {
    core::logMgr().error("LocalDataMgr: refused key '" + std::string(key) + "'");
    return std::nullopt;
  }
  return path;
}

void LocalDataMgr::save_string(std::uint32_t owner, std::string_view key, std::string_view value) {
  auto path = filePath(owner, key);
  if (!path) return;
  trans::SLocalData record;
  record.data = std::string(value);
  // A failed write (full storage, read-only folder) is logged on "error" by the writer.
  trans::seq::write_stream_file(*path, trans::seq::object_to_stream(record));
}

std::optional<std::string> LocalDataMgr::load_string(std::uint32_t owner,
                                                     std::string_view key) const {
  auto path = filePath(owner, key);
  if (!path) return std::nullopt;
  core::FileUtils& files = core::fileUtils();
  // A missing file is the normal case of a key never stored, so it is not logged.
  if (!files.isWritableFileExist(*path)) return std::nullopt;
  trans::seq::Stream stream = trans::seq::read_stream_file(files.writablePath() + *path);
  auto record = trans::seq::stream_to_object<trans::SLocalData>(stream);
  if (!record) {
    core::logMgr().error("LocalDataMgr: damaged file " + *path);
    return std::nullopt;
  }
  return std::move(record->data);
}

}  // namespace manager
