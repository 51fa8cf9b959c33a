#pragma once
// JsonLoad: reading packaged JSON files. The client finds a file over the search paths
// of the file utilities; the game server's host reads it from its data directory
// (g_filePath, the HostFilePath service, which only the host installs). Design tables
// come back as a parsed document whose "Array" rows the store walks in place; other
// readers (name lists, texture lists, animation files) get a loose core::Value.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace server {

// The host's data directory, ending in its own separator. Its presence in the root is
// what makes this process the host: files are then read from here, not the search paths.
struct HostFilePath {
  std::string g_filePath;
};

// The host's data directory, or nullptr in the client.
const std::string* hostFilePath();

// Whole text of a data file, or nothing when it is missing or empty; that case logs
// "loadJsonFromFile null string: " and the full path on "error".
std::optional<std::string> readJsonText(std::string_view path);

// The decoded document of a data file, or nothing when it is missing, empty or not JSON.
std::optional<core::Value> loadJsonFromFile(std::string_view path);

// Decodes a JSON text into a loose value; nothing when the text is not valid JSON or
// nests deeper than core::kMaxReadDepth, with the reason in error ("not JSON: ..." or
// kTooDeep). A file that nests too deep is logged on "error" with its path.
inline constexpr const char* kTooDeep = "nests deeper than 64 levels";
std::optional<core::Value> decodeJson(std::string_view text, std::string* error = nullptr);

// The rows of a table file: the document's "Array" list, parsed once and walked in place
// (by the store's row walk, detail::forEachRow). The parsed document stays valid while
// this object lives (moving it keeps it valid). The parser's types stay out of this
// header: nearly every file of the client includes the store, and the parser's header
// alone is three quarters of what such a file compiles.
class JsonRows {
 public:
  JsonRows();
  ~JsonRows();
  JsonRows(JsonRows&&) noexcept;
  JsonRows& operator=(JsonRows&&) noexcept;

  // Parses a whole document; an invalid one leaves read() false.
  static JsonRows fromText(std::string text);

  // The document was read and is valid JSON.
  bool read() const { return read_; }
  // The document holds an "Array" list (a valid document without one has no rows).
  bool hasArray() const { return hasArray_; }
  std::size_t size() const;

  // The parser and the list, defined in server/JsonDocument.h for the files that walk it.
  struct Document;
  const Document* document() const { return hasArray_ ? doc_.get() : nullptr; }

 private:
  std::unique_ptr<Document> doc_;
  bool read_ = false;
  bool hasArray_ = false;
};

// The rows of a table file such as "xls/Odd.json": logs one failure line on "error" when
// the file gave no document (a missing or empty file is named in it), and the load line
// on "json" in every case. The host logs
// one line per failed file instead, with the full path and the reason (missing, not a
// file, empty, not valid JSON, no "Array" list).
JsonRows roadDataFromJson(std::string_view path);

}  // namespace server
