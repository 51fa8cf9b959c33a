#include "utils/Json.h"

#include <cmath>

#include "core/Assert.h"
#include "core/LogMgr.h"

#include <nlohmann/json.hpp>

namespace core {

namespace {

// Writes the value part of an entry; false when the value has no JSON form.
bool appendValue(std::string& out, const Value& v, int depth, bool& tooDeep);

void appendRecord(std::string& out, const Value& record, int depth, bool& tooDeep) {
  if (depth >= kMaxJsonDepth) {
    tooDeep = true;
    out += "null";
    return;
  }
  // Square brackets only when some element is held: nil elements are no entries.
  bool isList = false;
  if (record.isArray()) {
    for (const Value& item : record.asArray()) {
      if (!item.isNil()) {
        isList = true;
        break;
      }
    }
  }
  out += isList ? '[' : '{';
  bool first = true;
  std::string part;
  if (record.isArray()) {
    for (const Value& item : record.asArray()) {
      part.clear();
      if (!appendValue(part, item, depth + 1, tooDeep)) continue;
      if (!first) out += ',';
      first = false;
      out += part;
    }
  } else {
    for (const auto& [key, item] : record.asObject()) {
      part.clear();
      appendJsonString(part, key);
      part += ':';
      if (!appendValue(part, item, depth + 1, tooDeep)) continue;
      if (!first) out += ',';
      first = false;
      out += part;
    }
  }
  out += isList ? ']' : '}';
}

bool appendValue(std::string& out, const Value& v, int depth, bool& tooDeep) {
  switch (v.type()) {
    case Value::Type::kBool:
      out += v.asBool() ? "true" : "false";
      return true;
    case Value::Type::kInt:
      out += v.toText();
      return true;
    case Value::Type::kNumber:
      out += std::isfinite(v.asNumber()) ? v.toText() : std::string("null");
      return true;
    case Value::Type::kString:
      appendJsonString(out, v.asString());
      return true;
    case Value::Type::kArray:
    case Value::Type::kObject:
      appendRecord(out, v, depth, tooDeep);
      return true;
    case Value::Type::kNil:
    case Value::Type::kOpaque:
      return false;
  }
  return false;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::string table2json(const Value& record) {
  gcAssert(record.isArray() || record.isObject(), "table2json: the argument must be a record");
  std::string out;
  bool tooDeep = false;
  appendRecord(out, record, 0, tooDeep);
  if (tooDeep) {
    logMgr().error("table2json: records nested deeper than", kMaxJsonDepth,
                   "levels were written as null");
  }
  return out;
}

namespace {

Value fromJson(const nlohmann::json& j, int depth = 0) {
  if (depth > kMaxJsonDepth) return {};  // deeper than any file of ours; kept off the stack
  switch (j.type()) {
    case nlohmann::json::value_t::boolean: return j.get<bool>();
    case nlohmann::json::value_t::number_integer: return j.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: return static_cast<std::int64_t>(j.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: return j.get<double>();
    case nlohmann::json::value_t::string: return j.get<std::string>();
    case nlohmann::json::value_t::array: {
      Value a = Value::array();
      for (const auto& e : j) a.push(fromJson(e, depth + 1));
      return a;
    }
    case nlohmann::json::value_t::object: {
      Value o = Value::object();
      for (auto it = j.begin(); it != j.end(); ++it) o[it.key()] = fromJson(it.value(), depth + 1);
      return o;
    }
    default: return {};
  }
}

}  // namespace

std::optional<Value> safeDecodeJson(std::string_view text) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return fromJson(parsed);
}

}  // namespace core
