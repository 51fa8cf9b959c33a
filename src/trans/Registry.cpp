/*
 * Answers name, id and code lookups by binary search over the generated tables, so a table that is
 * searched must already be sorted by that key. A miss comes back as null, nullopt or an empty
 * view. Base records are linked by name, and following those links gives a record's whole field
 * list.
 */
#include "trans/Registry.h"

#include <algorithm>

#include "trans/RegistryTables.h"

namespace trans {

namespace {

std::span<const RecordInfo* const> byName() {
  return {gen::kRecordsByName, gen::kRecordCount};
}
std::span<const RecordInfo* const> byId() {
  return {gen::kMessagesById, gen::kMessageCount};
}

// lower_bound stops at the first name not below the wanted one, which may be another name or the
// end, hence both tests before the entry is used.
const ConstInfo* findIn(std::span<const ConstInfo> table, std::string_view name) {
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const ConstInfo& c, std::string_view n) { return c.name < n; });
  return it != table.end() && it->name == name ? &*it : nullptr;
}

// Codes compare as unsigned, so the table must be sorted that way too: a stored -1 counts as
// 4294967295 and belongs last. Of entries sharing a code, the first gives the name.
std::string_view codeName(std::span<const ConstInfo* const> table, std::uint32_t code) {
  auto it = std::lower_bound(
      table.begin(), table.end(), code,
      [](const ConstInfo* c, std::uint32_t v) { return static_cast<std::uint32_t>(c->value) < v; });
  return it != table.end() && static_cast<std::uint32_t>((*it)->value) == code ? (*it)->name
                                                                               : std::string_view();
}

}  // namespace

const RecordInfo* RecordInfo::baseInfo() const {
  return base.empty() ? nullptr : findRecord(base);
}

std::vector<FieldInfo> RecordInfo::fields() const {
  std::vector<const RecordInfo*> chain;
  // Collects the chain from this record up to its root: for C on B on A it holds C, B, A, and the
  // reversed walk below puts A's fields first.
  for (const RecordInfo* r = this; r; r = r->baseInfo()) chain.push_back(r);
  std::vector<FieldInfo> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out.insert(out.end(), (*it)->ownFields.begin(), (*it)->ownFields.end());
  }
  return out;
}

std::span<const RecordInfo* const> allRecords() {
  return {gen::kRecordsByLoad, gen::kRecordCount};
}

const RecordInfo* findRecord(std::string_view name) {
  auto table = byName();
  auto it = std::lower_bound(table.begin(), table.end(), name,
                             [](const RecordInfo* r, std::string_view n) { return r->name < n; });
  return it != table.end() && (*it)->name == name ? *it : nullptr;
}

const RecordInfo* findMessage(std::uint32_t id) {
  // Zero marks a record without a message id, so it must not match.
  if (id == 0) return nullptr;
  auto table = byId();
  auto it = std::lower_bound(table.begin(), table.end(), id,
                             [](const RecordInfo* r, std::uint32_t v) { return r->id < v; });
  return it != table.end() && (*it)->id == id ? *it : nullptr;
}

std::span<const ConstInfo> allConsts() {
  return {gen::kConsts, gen::kConstCount};
}
std::span<const ConstInfo> allErrs() {
  return {gen::kErrs, gen::kErrCount};
}

std::optional<std::int64_t> findConst(std::string_view name) {
  const ConstInfo* c = findIn(allConsts(), name);
  // nullopt keeps a missing name apart from a constant whose value is 0.
  return c ? std::optional<std::int64_t>(c->value) : std::nullopt;
}

std::optional<std::uint32_t> findErr(std::string_view name) {
  const ConstInfo* c = findIn(allErrs(), name);
  return c ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(c->value)) : std::nullopt;
}

std::string_view errName(std::uint32_t code) {
  return codeName({gen::kErrsByCode, gen::kErrCount}, code);
}

std::string_view pathName(std::uint32_t code) {
  return codeName({gen::kPathsByCode, gen::kPathCount}, code);
}

}  // namespace trans
