#pragma once
// Record: the generic operations over the generated records. Each record's field list
// exists once, as Meta<T>::fields (generated); encoding, decoding, conversion to and
// from core::Value and any dump or test walk it through forEachField.
//
//   forEachField(record, [](std::string_view name, auto& value) { ... });
//
// Base fields come first. The field types map to C++ as: uint8..int32 fixed-width
// integers, float, string and bytes std::string, array std::vector, indices
// std::map<std::uint32_t, T>, map std::map<std::string, T>, a record its struct.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Value.h"
#include "trans/Registry.h"
#include "trans/Wire.h"
#include "trans/gen/RecordMeta.h"

namespace trans {

template <class T>
concept IsRecord = requires {
  Meta<std::remove_const_t<T>>::index;
};

template <class T, class F>
void forEachField(T& record, F&& visit) {
  using M = Meta<std::remove_const_t<T>>;
  if constexpr (!std::is_void_v<typename M::Base>) {
    using B = std::conditional_t<std::is_const_v<T>, const typename M::Base, typename M::Base>;
    forEachField(static_cast<B&>(record), visit);
  }
  M::fields(record, visit);
}

namespace wire {

// Smallest encoded size of a value of each C++ field type.
template <class T>
struct MinSize {
  static constexpr std::size_t value = sizeof(T);  // fixed-width numbers
};
template <>
struct MinSize<std::string> {
  static constexpr std::size_t value = 4;
};
template <class E>
struct MinSize<std::vector<E>> {
  static constexpr std::size_t value = 4;
};
template <class K, class E>
struct MinSize<std::map<K, E>> {
  static constexpr std::size_t value = 4;
};
template <IsRecord R>
struct MinSize<R> {
  static constexpr std::size_t value = Meta<R>::minSize;
};
template <class K, class E>
inline constexpr std::size_t kEntryMinSize = MinSize<K>::value + MinSize<E>::value;

// Every overload is declared before any template body, so nested containers find each
// other by ordinary lookup.
inline void put(Writer& w, std::uint8_t v) {
  w.u8(v);
}
inline void put(Writer& w, std::uint16_t v) {
  w.u16(v);
}
inline void put(Writer& w, std::uint32_t v) {
  w.u32(v);
}
inline void put(Writer& w, std::int8_t v) {
  w.i8(v);
}
inline void put(Writer& w, std::int16_t v) {
  w.i16(v);
}
inline void put(Writer& w, std::int32_t v) {
  w.i32(v);
}
inline void put(Writer& w, float v) {
  w.f32(v);
}
inline void put(Writer& w, const std::string& v) {
  w.str(v);
}
template <class E>
void put(Writer& w, const std::vector<E>& v);
template <class K, class E>
void put(Writer& w, const std::map<K, E>& m);
template <IsRecord R>
void put(Writer& w, const R& r) {
  encodeRecord(w, r);
}

inline void get(Reader& r, std::uint8_t& v) {
  v = r.u8();
}
inline void get(Reader& r, std::uint16_t& v) {
  v = r.u16();
}
inline void get(Reader& r, std::uint32_t& v) {
  v = r.u32();
}
inline void get(Reader& r, std::int8_t& v) {
  v = r.i8();
}
inline void get(Reader& r, std::int16_t& v) {
  v = r.i16();
}
inline void get(Reader& r, std::int32_t& v) {
  v = r.i32();
}
inline void get(Reader& r, float& v) {
  v = r.f32();
}
inline void get(Reader& r, std::string& v) {
  r.str(v);
}
template <class E>
void get(Reader& r, std::vector<E>& v);
template <class K, class E>
void get(Reader& r, std::map<K, E>& m);
template <IsRecord R>
void get(Reader& r, R& rec) {
  decodeRecord(r, rec);
}

// Field values into a keyed object, out of line so each record's conversion stays small.
void setInt(core::Object& o, std::string_view name, std::int64_t v);
void setReal(core::Object& o, std::string_view name, double v);
void setText(core::Object& o, std::string_view name, const std::string& v);
void setValue(core::Object& o, std::string_view name, core::Value&& v);

template <class N>
requires std::is_arithmetic_v<N> core::Value toVal(N v) {
  if constexpr (std::is_floating_point_v<N>) {
    return core::Value(static_cast<double>(v));
  } else {
    return core::Value(static_cast<long long>(v));
  }
}
inline core::Value toVal(const std::string& v) {
  return core::Value(v);
}
template <class E>
core::Value toVal(const std::vector<E>& v);
template <class K, class E>
core::Value toVal(const std::map<K, E>& m);
template <IsRecord R>
core::Value toVal(const R& r) {
  return recordToValue(r);
}

// Loose values from outside: a value of the wrong kind takes the field's default. The
// readers are out of line: they are the same for every field of a kind.
std::int64_t looseInt(const core::Value& v);  // numbers, true/false, decimal text; else 0
double looseReal(const core::Value& v);
void looseText(const core::Value& v, std::string& out);  // text, or a number's text; else ""

template <class N>
requires std::is_arithmetic_v<N>
void fromVal(const core::Value& v, N& out) {
  if constexpr (std::is_floating_point_v<N>) {
    out = static_cast<N>(looseReal(v));
  } else {
    out = static_cast<N>(looseInt(v));  // wraps to the field's width
  }
}
inline void fromVal(const core::Value& v, std::string& out) {
  looseText(v, out);
}
template <class E>
void fromVal(const core::Value& v, std::vector<E>& out);
template <class K, class E>
void fromVal(const core::Value& v, std::map<K, E>& out);
// Records are filled in place: every caller hands a freshly made one.
template <IsRecord R>
void fromVal(const core::Value& v, R& out) {
  if (v.isObject()) recordFromValue(v, out);
}

// Map keys: indices are uint32, maps text.
inline void putKey(Writer& w, std::uint32_t k) {
  w.u32(k);
}
inline void putKey(Writer& w, const std::string& k) {
  w.str(k);
}
inline std::uint32_t getKey(Reader& r, std::uint32_t*) {
  return r.u32();
}
inline std::string getKey(Reader& r, std::string*) {
  std::string s;
  r.str(s);
  return s;
}
inline void keyContext(Reader& r, std::uint32_t k) {
  r.addContext("[" + std::to_string(k) + "]");
}
inline void keyContext(Reader& r, const std::string& k) {
  r.addKey(k);
}
inline std::string keyText(std::uint32_t k) {
  return std::to_string(k);
}
inline const std::string& keyText(const std::string& k) {
  return k;
}
inline bool keyFromText(const std::string& text, std::uint32_t& k) {
  auto v = core::parseDecimal(text);
  if (!v || !v->isInt() || v->asInt() < 0 || v->asInt() > 0xFFFFFFFFll) return false;
  k = static_cast<std::uint32_t>(v->asInt());
  return true;
}
inline bool keyFromText(const std::string& text, std::string& k) {
  k = text;
  return true;
}

template <class E>
void put(Writer& w, const std::vector<E>& v) {
  w.count(v.size());
  for (const E& e : v) put(w, e);
}

template <class K, class E>
void put(Writer& w, const std::map<K, E>& m) {
  w.count(m.size());
  for (const auto& [k, e] : m) {
    putKey(w, k);
    put(w, e);
  }
}

template <class E>
void get(Reader& r, std::vector<E>& v) {
  v.clear();
  if (!r.enter()) return;
  std::size_t n = r.count(MinSize<E>::value);
  // Grow as elements arrive rather than trusting the count with a large allocation.
  v.reserve(std::min<std::size_t>(n, (std::size_t{1} << 20) / sizeof(E) + 1));
  for (std::size_t i = 0; i < n; ++i) {
    get(r, v.emplace_back());
    if (r.failed()) {
      r.addIndex(i);
      break;
    }
  }
  r.leave();
}

template <class K, class E>
void get(Reader& r, std::map<K, E>& m) {
  m.clear();
  if (!r.enter()) return;
  std::size_t n = r.count(kEntryMinSize<K, E>);
  for (std::size_t i = 0; i < n && !r.failed(); ++i) {
    K key = getKey(r, static_cast<K*>(nullptr));
    if (r.failed()) {
      r.addIndex(i);
      break;
    }
    auto [it, inserted] = m.try_emplace(std::move(key));
    if (!inserted) {
      r.fail("key repeated");
      keyContext(r, it->first);
      break;
    }
    get(r, it->second);
    if (r.failed()) keyContext(r, it->first);
  }
  r.leave();
}

template <class E>
core::Value toVal(const std::vector<E>& v) {
  core::Array a;
  a.reserve(v.size());
  for (const E& e : v) a.push_back(toVal(e));
  return core::Value(std::move(a));
}

template <class K, class E>
core::Value toVal(const std::map<K, E>& m) {
  core::Object o;
  for (const auto& [k, e] : m) o.emplace(keyText(k), toVal(e));
  return core::Value(std::move(o));
}

template <class E>
void fromVal(const core::Value& v, std::vector<E>& out) {
  out.clear();
  if (!v.isArray()) return;
  out.reserve(v.size());
  for (const core::Value& e : v.asArray()) fromVal(e, out.emplace_back());
}

template <class K, class E>
void fromVal(const core::Value& v, std::map<K, E>& out) {
  out.clear();
  if (!v.isObject()) return;
  for (const auto& [text, e] : v.asObject()) {
    K key{};
    if (!keyFromText(text, key)) continue;  // not a whole-number key: no entry
    fromVal(e, out[key]);
  }
}

}  // namespace wire

template <class T>
void encodeRecord(Writer& w, const T& record) {
  forEachField(record, [&w](std::string_view, const auto& v) { wire::put(w, v); });
}

template <class T>
void decodeRecord(Reader& r, T& record) {
  if (!r.enter()) return;
  forEachField(record, [&r](std::string_view name, auto& v) {
    if (r.failed()) return;
    wire::get(r, v);
    if (r.failed()) r.addContext(name);
  });
  r.leave();
}

template <class T>
core::Value recordToValue(const T& record) {
  core::Object o;
  forEachField(record, [&o](std::string_view name, const auto& v) {
    using V = std::remove_cvref_t<decltype(v)>;
    if constexpr (std::is_floating_point_v<V>) {
      wire::setReal(o, name, v);
    } else if constexpr (std::is_arithmetic_v<V>) {
      wire::setInt(o, name, v);
    } else if constexpr (std::is_same_v<V, std::string>) {
      wire::setText(o, name, v);
    } else {
      wire::setValue(o, name, wire::toVal(v));
    }
  });
  return core::Value(std::move(o));
}

// Keys that are no field are ignored; absent fields keep their defaults.
template <class T>
void recordFromValue(const core::Value& value, T& record) {
  forEachField(record, [&value](std::string_view name, auto& v) {
    const core::Value& x = value.get(name);
    if (!x.isNil()) wire::fromVal(x, v);
  });
}

template <IsRecord T>
core::Value toValue(const T& record) {
  return recordToValue(record);
}

template <IsRecord T>
T fromValue(const core::Value& value) {
  T record{};
  if (value.isObject()) recordFromValue(value, record);
  return record;
}

namespace detail {

template <class T>
void* createRecord() {
  return new T();
}
template <class T>
void* cloneRecord(const void* p) {
  return new T(*static_cast<const T*>(p));
}
template <class T>
void destroyRecord(void* p) {
  delete static_cast<T*>(p);
}
template <class T>
void encodeErased(Writer& w, const void* p) {
  encodeRecord(w, *static_cast<const T*>(p));
}
template <class T>
void decodeErased(Reader& r, void* p) {
  decodeRecord(r, *static_cast<T*>(p));
}
template <class T>
core::Value toValueErased(const void* p) {
  return recordToValue(*static_cast<const T*>(p));
}
template <class T>
void fromValueErased(const core::Value& v, void* p) {
  recordFromValue(v, *static_cast<T*>(p));
}
template <class T>
SMsgHead* headOf(void* p) {
  return static_cast<T*>(p);
}

template <class T>
constexpr RecordInfo makeInfo(std::string_view module, std::span<const FieldInfo> fields,
                              bool placeholder) {
  using M = Meta<T>;
  SMsgHead* (*head)(void*) = nullptr;
  if constexpr (M::id != 0) head = &headOf<T>;
  return RecordInfo{std::string_view(M::name, sizeof(M::name) - 1),
                    M::id,
                    std::string_view(M::baseName, sizeof(M::baseName) - 1),
                    module,
                    fields,
                    M::index,
                    placeholder,
                    &createRecord<T>,
                    &cloneRecord<T>,
                    &destroyRecord<T>,
                    &encodeErased<T>,
                    &decodeErased<T>,
                    &toValueErased<T>,
                    &fromValueErased<T>,
                    head};
}

}  // namespace detail

}  // namespace trans
