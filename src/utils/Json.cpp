#include "utils/Json.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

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

bool fromJson(const nlohmann::json& j, int depth, Value& out) {
  using Kind = nlohmann::json::value_t;
  switch (j.type()) {
    case Kind::boolean: out = j.get<bool>(); return true;
    case Kind::number_integer: out = j.get<std::int64_t>(); return true;
    case Kind::number_unsigned: {
      const std::uint64_t u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        out = static_cast<std::int64_t>(u);
      else
        out = static_cast<double>(u);
      return true;
    }
    case Kind::number_float: out = j.get<double>(); return true;
    case Kind::string: out = j.get<std::string>(); return true;
    case Kind::array: {
      if (depth >= kMaxReadDepth) return false;
      Array a;
      a.reserve(j.size());
      for (const auto& e : j) {
        if (!fromJson(e, depth + 1, a.emplace_back())) return false;
      }
      out = Value(std::move(a));
      return true;
    }
    case Kind::object: {
      if (depth >= kMaxReadDepth) return false;
      Object o;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!fromJson(it.value(), depth + 1, o[it.key()])) return false;
      }
      out = Value(std::move(o));
      return true;
    }
    default: out = Value(); return true;
  }
}

}  // namespace

std::optional<Value> valueFromJson(const nlohmann::json& doc) {
  Value out;
  if (!fromJson(doc, 0, out)) return std::nullopt;
  return out;
}

std::optional<Value> safeDecodeJson(std::string_view text) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return valueFromJson(parsed);
}

}  // namespace core
