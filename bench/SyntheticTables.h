#pragma once
// Design tables written out for a benchmark, in the shipped files' shape: {"Array":[rows]},
// each row an object of text cells.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

namespace bench_support {

inline void writeTable(const std::filesystem::path& dir, const std::string& name, const std::string& rows) {
  std::ofstream(dir / (name + ".json")) << "{\"Array\":[" << rows << "]}";
}

inline std::string row(std::initializer_list<std::pair<const char*, std::string>> cells) {
  std::string s = "{";
  for (const auto& [k, v] : cells) s += (s.size() > 1 ? "," : "") + std::string("\"") + k + "\":\"" + v + "\"";
  return s + "}";
}

// Appends one row to a table's comma-separated rows.
inline void add(std::string& rows, const std::string& r) { rows += (rows.empty() ? "" : ",") + r; }

}  // namespace bench_support
