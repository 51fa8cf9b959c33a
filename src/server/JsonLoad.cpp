#include "server/JsonLoad.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <utility>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/JsonDocument.h"
#include "utils/Json.h"

namespace server {

static_assert(core::kMaxReadDepth == 64, "kTooDeep names the cap");

namespace {

// Editors on some desks save a byte-order mark; the parser refuses it, the data does not care.
void dropByteOrderMark(std::string& text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    text.erase(0, 3);
  }
}

// Makes room for the parser's padding so that it reads the text in place.
void padForParser(std::string& text) {
  text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
}

// The whole file, read once into a buffer that already has the parser's padding;
// empty when it cannot be opened or read.
std::string readWhole(const std::filesystem::path& path) {
  std::string text;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return text;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
      text.reserve(static_cast<std::size_t>(size) + simdjson::SIMDJSON_PADDING);
      text.resize(static_cast<std::size_t>(size));
      text.resize(std::fread(text.data(), 1, text.size(), f));
    }
  }
  if (std::ferror(f)) text.clear();
  std::fclose(f);
  return text;
}

// Nesting is capped as for every document from outside: a loose value's copies and
// destructor recurse.
bool toValue(simdjson::dom::element e, int depth, core::Value& out) {
  using simdjson::dom::element_type;
  switch (e.type()) {
    case element_type::OBJECT: {
      if (depth >= core::kMaxReadDepth) return false;
      core::Object o;
      for (auto field : simdjson::dom::object(e)) {
        // A repeated name keeps its last value, as the scripts' reader does.
        core::Value v;
        if (!toValue(field.value, depth + 1, v)) return false;
        o.insert_or_assign(std::string(field.key), std::move(v));
      }
      out = core::Value(std::move(o));
      return true;
    }
    case element_type::ARRAY: {
      if (depth >= core::kMaxReadDepth) return false;
      simdjson::dom::array a(e);
      core::Array items;
      items.reserve(a.size());
      for (simdjson::dom::element item : a) {
        if (!toValue(item, depth + 1, items.emplace_back())) return false;
      }
      out = core::Value(std::move(items));
      return true;
    }
    case element_type::STRING:
      out = core::Value(std::string(std::string_view(e)));
      return true;
    case element_type::INT64:
      out = core::Value(static_cast<long long>(std::int64_t(e)));
      return true;
    case element_type::UINT64: {
      const std::uint64_t u = std::uint64_t(e);
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        out = core::Value(static_cast<long long>(u));
      } else {
        out = core::Value(static_cast<double>(u));
      }
      return true;
    }
    case element_type::DOUBLE:
      out = core::Value(double(e));
      return true;
    case element_type::BOOL:
      out = core::Value(bool(e));
      return true;
    case element_type::NULL_VALUE:
      break;
  }
  out = core::Value();
  return true;
}

}  // namespace

const std::string* hostFilePath() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return nullptr;
  const HostFilePath* host = root->find<HostFilePath>();
  return host ? &host->g_filePath : nullptr;
}

namespace {

// The text of a packaged file, and in shownPath the path to name it by (the full path
// when one was found); empty when the file is missing, empty or unreadable.
std::string readPackagedText(std::string_view path, std::string& shownPath) {
  std::string text;
  if (const std::string* dir = hostFilePath()) {
    // The host joins its directory and the path as they stand; a path that climbs out
    // of the data directory counts as a file that cannot be opened.
    shownPath = *dir;
    shownPath += path;
    if (core::FileUtils::isConfined(path)) {
      text = readWhole(std::filesystem::path(shownPath));
    }
  } else {
    const core::FileUtils& files = core::fileUtils();
    if (auto full = files.fullPathForFilename(path)) {
      shownPath = full->string();
      text = readWhole(*full);
    } else {
      shownPath = std::string(path);
    }
  }
  return text;
}

}  // namespace

std::optional<std::string> readJsonText(std::string_view path) {
  std::string shownPath;
  std::string text = readPackagedText(path, shownPath);
  if (text.empty()) {
    core::logMgr().log("error", "loadJsonFromFile null string: " + shownPath + "\n");
    return std::nullopt;
  }
  return text;
}

std::optional<core::Value> decodeJson(std::string_view text, std::string* error) {
  std::string copy(text);
  dropByteOrderMark(copy);
  padForParser(copy);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (auto code = parser.parse(copy).get(root); code != simdjson::SUCCESS) {
    // The parser's own depth limit is far above ours: the same fault.
    if (error)
      *error = code == simdjson::DEPTH_ERROR ? std::string(kTooDeep)
                                             : std::string("not JSON: ") + simdjson::error_message(code);
    return std::nullopt;
  }
  core::Value out;
  if (!toValue(root, 0, out)) {
    if (error) *error = kTooDeep;
    return std::nullopt;
  }
  return out;
}

std::optional<core::Value> loadJsonFromFile(std::string_view path) {
  std::optional<std::string> text = readJsonText(path);
  if (!text) return std::nullopt;
  std::string error;
  std::optional<core::Value> doc = decodeJson(*text, &error);
  if (!doc && error == kTooDeep) core::logMgr().error("loadJsonFromFile:", path, error);
  return doc;
}

JsonRows::JsonRows() = default;
JsonRows::~JsonRows() = default;
JsonRows::JsonRows(JsonRows&&) noexcept = default;
JsonRows& JsonRows::operator=(JsonRows&&) noexcept = default;

std::size_t JsonRows::size() const {
  return hasArray_ ? doc_->array.size() : 0;
}

JsonRows JsonRows::fromText(std::string text) {
  JsonRows rows;
  dropByteOrderMark(text);
  padForParser(text);
  rows.doc_ = std::make_unique<Document>();
  simdjson::dom::element root;
  if (rows.doc_->parser.parse(text).get(root) != simdjson::SUCCESS) {
    rows.doc_.reset();
    return rows;
  }
  rows.read_ = true;
  // The parsed document keeps its own copy of every string: the text can go now.
  simdjson::dom::object top;
  simdjson::dom::array list;
  if (root.get(top) == simdjson::SUCCESS && top["Array"].get(list) == simdjson::SUCCESS) {
    rows.doc_->array = list;
    rows.hasArray_ = true;
  }
  return rows;
}

namespace {

// The host's table read: an operator reads one line per table that failed, naming the
// file and what is wrong with it.
JsonRows hostTableRows(const std::string& dir, std::string_view path) {
  core::LogMgr& log = core::logMgr();
  const std::string full = dir + std::string(path);
  JsonRows rows;
  std::error_code ec;
  if (!core::FileUtils::isConfined(path)) {
    log.log("error", "design table " + full + ": outside the data folder");
  } else if (!std::filesystem::exists(full, ec)) {
    log.log("error", "design table " + full + ": missing");
  } else if (!std::filesystem::is_regular_file(full, ec)) {
    log.log("error", "design table " + full + ": not a file");
  } else {
    std::string text = readWhole(full);
    if (text.empty()) {
      log.log("error", "design table " + full + ": empty or unreadable");
    } else {
      rows = JsonRows::fromText(std::move(text));
      if (!rows.read())
        log.log("error", "design table " + full + ": not valid JSON");
      else if (!rows.hasArray())
        log.log("error", "design table " + full + ": no \"Array\" list");
    }
  }
  log.log("json", "+++++++++++++++" + std::string(path) + " load");
  return rows;
}

}  // namespace

JsonRows roadDataFromJson(std::string_view path) {
  if (const std::string* dir = hostFilePath()) return hostTableRows(*dir, path);
  JsonRows rows;
  std::string shownPath;
  std::string text = readPackagedText(path, shownPath);
  core::LogMgr& log = core::logMgr();
  if (text.empty()) {
    // One line for a table that is not there, naming it.
    log.log("error", "+++++roadDataFromJson function error+++++ fail to get data from json: " +
                         shownPath + " is missing or empty");
  } else if (rows = JsonRows::fromText(std::move(text)); !rows.read()) {
    log.log("error", "+++++roadDataFromJson function error+++++ fail to get data from json");
  } else if (!rows.hasArray()) {
    log.log("error",
            "+++++roadDataFromJson function error+++++ no Array list in " + std::string(path));
  }
  log.log("json", "+++++++++++++++" + std::string(path) + " load");
  return rows;
}

}  // namespace server
