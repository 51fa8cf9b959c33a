#pragma once
// Value: the one dynamic type of the client, used for event data, command arguments
// and results, and loose configuration records. Typed records (messages, table rows)
// never use it.
//
// Semantics are plain C++ value semantics: copying a Value copies its contents, so
// a Value can never contain itself.
#include <any>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace core {

class Value;
using Array = std::vector<Value>;
using Object = std::map<std::string, Value, std::less<>>;

// An engine object, callback or typed record handed through a Value untouched.
struct Opaque {
  std::any any;
};

class Value {
 public:
  enum class Type { kNil, kBool, kInt, kNumber, kString, kArray, kObject, kOpaque };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(float d) : v_(static_cast<double>(d)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}
  Value(Opaque o) : v_(std::move(o)) {}

  static Value array(std::initializer_list<Value> items = {}) { return Value(Array(items)); }
  static Value object(std::initializer_list<std::pair<const std::string, Value>> items = {}) {
    return Value(Object(items));
  }
  template <class T>
  static Value opaque(T thing) {
    return Value(Opaque{std::any(std::move(thing))});
  }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNil() const { return type() == Type::kNil; }
  bool isBool() const { return type() == Type::kBool; }
  bool isInt() const { return type() == Type::kInt; }
  // Whole numbers and reals are both numbers, as in the scripts' data.
  bool isNumber() const { return type() == Type::kInt || type() == Type::kNumber; }
  bool isString() const { return type() == Type::kString; }
  bool isArray() const { return type() == Type::kArray; }
  bool isObject() const { return type() == Type::kObject; }
  bool isOpaque() const { return type() == Type::kOpaque; }
  explicit operator bool() const = delete;

  // Truthiness of the scripts: only nil and false are false.
  bool truthy() const { return !isNil() && !(isBool() && !std::get<bool>(v_)); }

  // Checked accessors: the wrong kind is a programming error and throws std::bad_variant_access.
  bool asBool() const { return std::get<bool>(v_); }
  std::int64_t asInt() const;  // a real is truncated toward zero
  double asNumber() const;
  const std::string& asString() const { return std::get<std::string>(v_); }
  const Array& asArray() const { return std::get<Array>(v_); }
  Array& asArray() { return std::get<Array>(v_); }
  const Object& asObject() const { return std::get<Object>(v_); }
  Object& asObject() { return std::get<Object>(v_); }
  template <class T>
  const T* opaqueAs() const {
    auto* o = std::get_if<Opaque>(&v_);
    return o ? std::any_cast<T>(&o->any) : nullptr;
  }

  // Lenient readers for outside data: the fallback when the kind does not fit.
  bool boolOr(bool fallback) const { return isBool() ? asBool() : fallback; }
  std::int64_t intOr(std::int64_t fallback) const { return isNumber() ? asInt() : fallback; }
  double numberOr(double fallback) const { return isNumber() ? asNumber() : fallback; }
  std::string stringOr(std::string_view fallback) const {
    return isString() ? asString() : std::string(fallback);
  }

  // Object members. get() answers nil for a missing key or a non-object.
  const Value& get(std::string_view key) const;
  bool has(std::string_view key) const { return !get(key).isNil(); }
  // Makes this an object when it is nil, then returns the member (created nil).
  Value& operator[](std::string_view key);
  // Array elements, counting from 0; out of range gives nil.
  const Value& at(std::size_t i) const;
  std::size_t size() const;  // elements of an array or members of an object, else 0
  void push(Value v);        // makes this an array when it is nil

  // The generic text form: numbers as decimal text (reals with up to 14 significant
  // digits, whole reals without a fraction), texts as they are, nil, true, false.
  std::string toText() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object, Opaque> v_;
};

// Formats a real the way the scripts print numbers ("%.14g").
std::string numberText(double d);

// Reads a decimal number ("12", "-3", "1.5", "2e3"); whole texts give whole numbers.
// Leading or trailing blanks, or anything else, give nothing.
std::optional<Value> parseDecimal(std::string_view text);

}  // namespace core
