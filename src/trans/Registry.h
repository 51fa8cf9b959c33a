#pragma once
// Registry: every record of the catalogue by name and every message by id, with its
// base, its field list and type-erased operations (create, copy, encode, decode,
// conversion to and from core::Value). The tables are generated from the schema files
// (tools/gen_catalogue.py); this header is the hand-written view on them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace trans {

class Writer;
class Reader;
struct SMsgHead;

// Generated per record: name, id, base, index, smallest encoded size and the field
// list as a visiting function (see trans/Record.h).
template <class T>
struct Meta;

template <class T>
void encodeRecord(Writer& w, const T& record);
template <class T>
void decodeRecord(Reader& r, T& record);
template <class T>
core::Value recordToValue(const T& record);
template <class T>
void recordFromValue(const core::Value& value, T& record);

struct FieldInfo {
  std::string_view name;  // as the catalogue spells it
  std::string_view type;  // containers outermost first, then the element: "indices array SFoo"
};

struct RecordInfo {
  std::string_view name;
  std::uint32_t id;       // message id; 0 for records that are not messages
  std::string_view base;  // "" when none
  std::string_view module;
  std::span<const FieldInfo> ownFields;  // without the base's
  std::size_t index;                     // position in allRecords()
  bool placeholder;  // named by the catalogue but defined in a module not written yet

  void* (*create)();
  void* (*clone)(const void*);
  void (*destroy)(void*);
  void (*encode)(Writer&, const void*);
  void (*decode)(Reader&, void*);
  core::Value (*toValue)(const void*);
  void (*fromValue)(const core::Value&, void*);
  SMsgHead* (*head)(void*);  // nullptr for records that are not messages

  bool isMessage() const { return id != 0; }
  const RecordInfo* baseInfo() const;
  // Base fields first, in encoding order.
  std::vector<FieldInfo> fields() const;
};

enum class ConstKind : std::uint8_t { kConst, kPath, kErr };

struct ConstInfo {
  std::string_view name;
  std::int64_t value;
  ConstKind kind;
  std::string_view module;
};

// Every record in load order.
std::span<const RecordInfo* const> allRecords();
const RecordInfo* findRecord(std::string_view name);
const RecordInfo* findMessage(std::uint32_t id);

// trans.const (constants and reasons) and trans.err, sorted by name.
std::span<const ConstInfo> allConsts();
std::span<const ConstInfo> allErrs();
std::optional<std::int64_t> findConst(std::string_view name);
std::optional<std::uint32_t> findErr(std::string_view name);
// Reverse lookups; "" when no code has that value.
std::string_view errName(std::uint32_t code);
std::string_view pathName(std::uint32_t code);

template <class T>
const RecordInfo& recordInfo() {
  return *allRecords()[Meta<T>::index];
}

}  // namespace trans
