/*
 * Reads, grows, compares and prints the variant held in a Value. Const lookups answer a shared nil
 * instead of failing, while operator[] and push turn a nil into a container and throw
 * std::bad_variant_access on other wrong kinds. parseDecimal and numberText convert between
 * numbers and text, though numberText's 14 digits may not read back as the same real.
 */
#include "core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace core {

namespace {
// One lasting nil, so get() and at() can return a reference on a miss and lookups can be chained.
const Value kNil;
}

std::int64_t Value::asInt() const {
  if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  double d = std::get<double>(v_);
  if (!std::isfinite(d)) return 0;
  // Casting a real outside the int64 range is undefined, so the bounds sit just inside it: 9.21e18
  // gives INT64_MAX, while -2.7 reaches the cast and gives -2.
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(d);
}

double Value::asNumber() const {
  if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
  return std::get<double>(v_);
}

const Value& Value::get(std::string_view key) const {
  auto* o = std::get_if<Object>(&v_);
  if (!o) return kNil;
  auto it = o->find(key);
  return it == o->end() ? kNil : it->second;
}

Value& Value::operator[](std::string_view key) {
  if (isNil()) v_ = Object{};
  auto& o = std::get<Object>(v_);
  auto it = o.find(key);
  if (it == o.end()) it = o.emplace(std::string(key), Value()).first;
  return it->second;
}

const Value& Value::at(std::size_t i) const {
  auto* a = std::get_if<Array>(&v_);
  return (a && i < a->size()) ? (*a)[i] : kNil;
}

std::size_t Value::size() const {
  if (auto* a = std::get_if<Array>(&v_)) return a->size();
  if (auto* o = std::get_if<Object>(&v_)) return o->size();
  return 0;
}

void Value::push(Value v) {
  if (isNil()) v_ = Array{};
  std::get<Array>(v_).push_back(std::move(v));
}

std::string numberText(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", d);
  return buf;
}

std::string Value::toText() const {
  switch (type()) {
    case Type::kNil: return "nil";
    case Type::kBool: return asBool() ? "true" : "false";
    case Type::kInt: return std::to_string(std::get<std::int64_t>(v_));
    case Type::kNumber: return numberText(std::get<double>(v_));
    case Type::kString: return asString();
    case Type::kArray: return "array";
    case Type::kObject: return "object";
    case Type::kOpaque: return "userdata";
  }
  return {};
}

bool operator==(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) {
    // Two integers are compared without going through double, which would merge neighbours above
    // 2^53; a mixed pair does go through it, so 1 equals 1.0.
    if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
    return a.asNumber() == b.asNumber();
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::Type::kNil: return true;
    case Value::Type::kBool: return a.asBool() == b.asBool();
    case Value::Type::kString: return a.asString() == b.asString();
    case Value::Type::kArray: return a.asArray() == b.asArray();
    case Value::Type::kObject: return a.asObject() == b.asObject();
    default: return false;  // opaque values compare by nothing
  }
}

std::optional<Value> parseDecimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') return std::nullopt;
  std::int64_t i = 0;
  auto [p, ec] = std::from_chars(first, last, i);
  // The whole text must be consumed: "1.5" stops at the point and a number past int64 overflows,
  // so both go on to be read as reals.
  if (ec == std::errc() && p == last) return Value(i);
  double d = 0;
  auto [q, ec2] = std::from_chars(first, last, d, std::chars_format::general);
  // from_chars also accepts "inf" and "nan"; isfinite turns them away.
  if (ec2 == std::errc() && q == last && std::isfinite(d)) return Value(d);
  return std::nullopt;
}

}  // namespace core
