/*
 * Turns the cells of parsed JSON tables into typed values and keeps the finished tables in a
 * cache. The catalogue in tables_ maps a name to its loader; GetDataList searches cache_ and runs
 * the loader when the table is not there. For each row that is an object, walkRows has RowCells
 * sort the fields into the slots of a ColumnIndex and then calls back, and the read functions
 * convert a slot by the type of their target. Cells point into the parsed document, which has to
 * live until the walk is done.
 */
#include "server/StaticDataMgr.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/Value.h"
#include "server/JsonDocument.h"
#include "utils/Number.h"

namespace server {

// ---------------------------------------------------------------------------------------
// Cell rules.

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
// ASCII only, whatever the locale. Signs and points are no part of a run, so "-3%4" yields 3 and
// 4.
bool isAlnum(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Runs of letters or digits joined by single "%", as many as asked, from the first place
// where they occur; each run is as long as it can be.
template <std::size_t N>
bool findPattern(std::string_view s, std::array<std::string_view, N>& parts) {
  // In "x 10%20%30" with N = 2, no "%" follows the run "x", so the search goes on and finds 10 and
  // 20; the rest is left alone. A double "%" breaks the chain.
  std::size_t i = 0;
  while (i < s.size()) {
    if (!isAlnum(s[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && isAlnum(s[end])) ++end;
    parts[0] = s.substr(i, end - i);
    std::size_t pos = end;
    std::size_t found = 1;
    // The size test comes before the look past the "%", so a cell ending in "%" is not read beyond
    // its end.
    while (found < N && pos + 1 < s.size() && s[pos] == '%' && isAlnum(s[pos + 1])) {
      std::size_t runEnd = pos + 1;
      while (runEnd < s.size() && isAlnum(s[runEnd])) ++runEnd;
      parts[found++] = s.substr(pos + 1, runEnd - pos - 1);
      pos = runEnd;
    }
    if (found == N) return true;
    // A start inside this run fails the same way: go on after it.
    i = end;
  }
  return false;
}

// The first match decides: when one of its runs is no number, the cell gives nothing, even if a
// good match follows.
template <std::size_t N>
std::optional<std::array<double, N>> patternNumbers(std::string_view s) {
  std::array<std::string_view, N> parts;
  if (!findPattern(s, parts)) return std::nullopt;
  std::array<double, N> out{};
  for (std::size_t k = 0; k < N; ++k) {
    std::optional<double> v = cellNumber(parts[k]);
    if (!v) return std::nullopt;
    out[k] = *v;
  }
  return out;
}

}  // namespace

std::optional<double> cellNumber(std::string_view text) {
  // One number rule for the whole client: the store and the helpers read cells alike.
  return core::toMyNumber(text);
}

// A cell with more parts gives its first two: "5%6%7" reads as 5 and 6.
std::optional<Pair> patternPair(std::string_view text) {
  auto v = patternNumbers<2>(text);
  if (!v) return std::nullopt;
  return Pair{(*v)[0], (*v)[1]};
}

std::optional<Triple> patternTriple(std::string_view text) {
  auto v = patternNumbers<3>(text);
  if (!v) return std::nullopt;
  return Triple{(*v)[0], (*v)[1], (*v)[2]};
}

// ---------------------------------------------------------------------------------------
// Reading cells by kind.

namespace detail {

namespace {

using simdjson::dom::element_type;

// A cell of the current row; nullptr when the row has no such column.
using Cell = const simdjson::dom::element*;

bool isNumberCell(Cell cell) {
  const element_type t = cell->type();
  return t == element_type::INT64 || t == element_type::UINT64 || t == element_type::DOUBLE;
}

// The cell must be a string, as the conversion throws otherwise. The view points into the parsed
// document and lasts no longer than it does.
std::string_view stringOf(Cell cell) {
  return std::string_view(*cell);
}

// The number rule on a cell: missing or "" gives 0; null, booleans, lists and objects
// lie outside the format and give nothing.
std::optional<double> numberOf(Cell cell) {
  if (!cell) return 0.0;
  if (cell->type() == element_type::STRING) return cellNumber(stringOf(cell));
  if (isNumberCell(cell)) return double(*cell);
  return std::nullopt;
}

// A text cell's value as text; a JSON number is held as its decimal text.
std::optional<std::string> textOf(Cell cell) {
  if (!cell) return std::nullopt;
  if (cell->type() == element_type::STRING) return std::string(stringOf(cell));
  if (isNumberCell(cell)) return core::numberText(double(*cell));
  return std::nullopt;
}

// A row without the column gets the key 0 here, while the text key below reports false.
bool keyOf(Cell cell, KeyNumber& out) {
  std::optional<double> v = numberOf(cell);
  if (!v) return false;
  out = *v;
  return true;
}

bool keyOf(Cell cell, KeyText& out) {
  std::optional<std::string> v = textOf(cell);
  if (!v) return false;
  out = std::move(*v);
  return true;
}

// Zero leaves out unset, so a missing cell, "" and 0 look the same to a reader. The target has to
// arrive empty, since nothing clears it here.
void cellOf(Cell cell, Number& out) {
  std::optional<double> v = numberOf(cell);
  if (v && *v != 0) out = *v;
}

// Unlike in a number cell, a JSON 0 is kept here, as text. An empty string leaves out untouched.
void cellOf(Cell cell, Text& out) {
  if (!cell) return;
  if (cell->type() == element_type::STRING) {
    std::string_view s = stringOf(cell);
    if (!s.empty()) out.emplace(s);
  } else if (isNumberCell(cell)) {
    out = core::numberText(double(*cell));
  }
}

void cellOf(Cell cell, PairCell& out) {
  if (cell && cell->type() == element_type::STRING) {
    if (auto p = patternPair(stringOf(cell))) out = *p;
  }
}

void cellOf(Cell cell, TripleCell& out) {
  if (cell && cell->type() == element_type::STRING) {
    if (auto t = patternTriple(stringOf(cell))) out = *t;
  }
}

// A missing column is an entry of 0, but an empty string is no entry. The test for "" must come
// before numberOf, which would turn it into 0.
bool entryOf(Cell cell, double& out) {
  if (!cell) {
    out = 0;
    return true;
  }
  if (cell->type() == element_type::STRING && stringOf(cell).empty()) return false;
  std::optional<double> v = numberOf(cell);
  if (!v) return false;
  out = *v;
  return true;
}

bool entryOf(Cell cell, std::string& out) {
  if (!cell) return false;
  if (cell->type() == element_type::STRING) {
    std::string_view s = stringOf(cell);
    if (s.empty()) return false;
    out.assign(s);
    return true;
  }
  if (isNumberCell(cell)) {
    out = core::numberText(double(*cell));
    return true;
  }
  return false;
}

bool entryOf(Cell cell, Pair& out) {
  if (!cell || cell->type() != element_type::STRING) return false;
  auto p = patternPair(stringOf(cell));
  if (!p) return false;
  out = *p;
  return true;
}

bool entryOf(Cell cell, Triple& out) {
  if (!cell || cell->type() != element_type::STRING) return false;
  auto t = patternTriple(stringOf(cell));
  if (!t) return false;
  out = *t;
  return true;
}

}  // namespace

// Holds the current row's cells without clearing them between rows: a slot is current when its
// mark in seen equals row. The index is held by reference and must outlive the state.
struct RowCells::State {
  explicit State(const ColumnIndex& columns) : index(columns), cells(columns.slotCount()), seen(columns.slotCount(), 0) {}
  // The slot must be one of the index's own; the -1 of slotOf would land far out of range. Ask
  // after the first read(): until then row and the marks are all 0, and every slot would pass as
  // current.
  Cell cell(int slot) const {
    return seen[static_cast<std::size_t>(slot)] == row ? &cells[static_cast<std::size_t>(slot)] : nullptr;
  }
  void read(simdjson::dom::object fields);

  const ColumnIndex& index;
  std::vector<simdjson::dom::element> cells;
  std::vector<std::uint32_t> seen;
  std::uint32_t row = 0;
  // Names and slots of earlier rows by position, the names as views into the parsed document. A
  // slot of -1 is kept too, so an unlisted column needs no new lookup while it stays in place.
  std::vector<std::pair<std::string_view, int>> lastOrder;
};

bool readKey(const RowCells& c, int slot, KeyNumber& out) { return keyOf(c.state().cell(slot), out); }
bool readKey(const RowCells& c, int slot, KeyText& out) { return keyOf(c.state().cell(slot), out); }
void readCell(const RowCells& c, int slot, Number& out) { cellOf(c.state().cell(slot), out); }
void readCell(const RowCells& c, int slot, Text& out) { cellOf(c.state().cell(slot), out); }
void readCell(const RowCells& c, int slot, PairCell& out) { cellOf(c.state().cell(slot), out); }
void readCell(const RowCells& c, int slot, TripleCell& out) { cellOf(c.state().cell(slot), out); }
bool readListEntry(const RowCells& c, int slot, double& out) { return entryOf(c.state().cell(slot), out); }
bool readListEntry(const RowCells& c, int slot, std::string& out) { return entryOf(c.state().cell(slot), out); }
bool readListEntry(const RowCells& c, int slot, Pair& out) { return entryOf(c.state().cell(slot), out); }
bool readListEntry(const RowCells& c, int slot, Triple& out) { return entryOf(c.state().cell(slot), out); }

// The callback gets no cells of its own: it reads them through the RowCells it shares with this
// walk. The next row overwrites them, so whatever is to be kept must be read out during the call.
void walkRows(const JsonRows& rows, RowCells& cells, std::size_t* skippedRows, void (*onRow)(void*),
              void* context) {
  const JsonRows::Document* doc = rows.document();
  if (!doc) return;
  for (simdjson::dom::element row : doc->array) {
    simdjson::dom::object fields;
    if (row.get(fields) != simdjson::SUCCESS) {
      if (skippedRows) ++*skippedRows;
      continue;
    }
    cells.state().read(fields);
    onRow(context);
  }
}

// "cost" with a count of 3 gives cost1, cost2 and cost3. The count must not be negative, as the
// cast would make the reserve huge.
std::vector<std::string> listCellNames(std::string_view name, int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) names.push_back(std::string(name) + std::to_string(i));
  return names;
}

ColumnIndex::ColumnIndex(std::vector<std::string> slotNames) : names_(std::move(slotNames)) {
  slots_.reserve(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) {
    // A slot is the name's position in the layout. For a repeated name emplace keeps the first
    // entry and reports false, which trips the assertion.
    const bool fresh = slots_.emplace(names_[i], static_cast<int>(i)).second;
    core::gcAssert(fresh, "a table layout names one column twice");
  }
}

int ColumnIndex::slotOf(std::string_view name) const {
  auto it = slots_.find(name);
  return it == slots_.end() ? -1 : it->second;
}

RowCells::RowCells(const ColumnIndex& index) : state_(std::make_unique<State>(index)) {}
RowCells::~RowCells() = default;

void RowCells::State::read(simdjson::dom::object fields) {
  if (++row == 0) {
    // The row counter wrapped: forget every mark so no old cell looks current.
    std::fill(seen.begin(), seen.end(), 0);
    // 0 is the mark of a slot not yet filled, so counting starts again at 1.
    row = 1;
  }
  std::size_t position = 0;
  for (simdjson::dom::key_value_pair field : fields) {
    int slot;
    // Rows that list their columns in the same order are matched by position, without a lookup. An
    // extra field at position 1 makes that position and the shifted ones after it miss; they are
    // looked up and replace the remembered order.
    if (position < lastOrder.size() && lastOrder[position].first == field.key) {
      slot = lastOrder[position].second;
    } else {
      slot = index.slotOf(field.key);
      if (position < lastOrder.size()) {
        lastOrder[position] = {field.key, slot};
      } else {
        lastOrder.emplace_back(field.key, slot);
      }
    }
    ++position;
    if (slot < 0) continue;
    // A name given twice in a row keeps its last cell.
    cells[static_cast<std::size_t>(slot)] = field.value;
    seen[static_cast<std::size_t>(slot)] = row;
  }
}

std::size_t nextTableSlot() {
  // Atomic, so two threads asking at once get different numbers.
  static std::atomic<std::size_t> next{0};
  return next++;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------
// The store.

StaticDataMgr::StaticDataMgr() {
  registerTableFiles(*this);
}

StaticDataMgr& staticDataMgr() {
  return core::use<StaticDataMgr>();
}

const StaticDataMgr::TableEntry* StaticDataMgr::table(std::string_view name) const {
  auto it = tables_.find(name);
  return it == tables_.end() ? nullptr : &it->second;
}

std::vector<std::string> StaticDataMgr::tableNames() const {
  std::vector<std::string> names;
  names.reserve(tables_.size());
  for (const auto& [name, entry] : tables_) names.push_back(name);
  return names;
}

void StaticDataMgr::put(std::size_t slot, std::shared_ptr<CachedTable> table) {
  // Growing fills the gap with null pointers: slot 5 in an empty cache makes six places, five of
  // them null. Hence the null test in the loops over cache_.
  if (slot >= cache_.size()) cache_.resize(slot + 1);
  cache_[slot] = std::move(table);
}

void StaticDataMgr::reportSkippedRows(const std::string& file, std::size_t count) {
  core::logMgr().log(
      "error", file + ": " + std::to_string(count) + " rows that are not objects were left out");
}

// Takes a catalogue name, but the cache is searched by the entry's cache key. An unknown name
// throws instead of returning nullptr.
std::shared_ptr<const CachedTable> StaticDataMgr::GetDataList(std::string_view name) {
  const TableEntry* entry = table(name);
  if (!entry) {
    throw core::AssertionFailure("GetDataList of a table that is not in the catalogue: " +
                                 std::string(name));
  }
  for (const auto& t : cache_) {
    if (t && t->cacheKey() == entry->cacheKey) return t;
  }
  entry->load(*this);
  // The loader returns nothing used here; it has to leave its table in cache_, so the search runs
  // again. If the table is still absent, the exception below names it.
  for (const auto& t : cache_) {
    if (t && t->cacheKey() == entry->cacheKey) return t;
  }
  throw core::AssertionFailure("design table loader did not cache its table: " + entry->name);
}

void StaticDataMgr::InitDataList(const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    // An empty name ends the list: of "A", "" and "B", just "A" is loaded.
    if (name.empty()) break;
    GetDataList(name);
  }
}

// Expects cache keys, not catalogue names; a key that is not cached drops nothing.
void StaticDataMgr::ClearDataInList(const std::vector<std::string_view>& cacheKeys) {
  complete_ = false;  // the next eager load fills the gaps again
  const std::set<std::string_view> drop(cacheKeys.begin(), cacheKeys.end());
  for (auto& t : cache_) {
    // Gives up the store's share alone: code that still holds the table keeps it alive. The
    // emptied slot stays in place for a later load.
    if (t && drop.count(t->cacheKey())) t.reset();
  }
}

// An empty list empties the whole cache.
void StaticDataMgr::ClearDataExceptList(const std::vector<std::string_view>& cacheKeys) {
  complete_ = false;
  const std::set<std::string_view> keep(cacheKeys.begin(), cacheKeys.end());
  for (auto& t : cache_) {
    if (t && !keep.count(t->cacheKey())) t.reset();
  }
}

void StaticDataMgr::LoadStaticData() {
  // Does nothing in the client, where hostFilePath() gives nullptr and GetDataList loads tables on
  // demand.
  if (!hostFilePath() || complete_) return;
  // Every loader runs before the first complete step, so such a step can count on the other tables
  // having been through theirs.
  for (const auto& [name, entry] : tables_) entry.load(*this);
  for (const auto& [name, entry] : tables_) entry.complete(*this);
  // Set last: if a loader throws, the flag stays false and the next call goes through all tables
  // again.
  complete_ = true;
}

bool StaticDataMgr::isCached(std::string_view cacheKey) const {
  for (const auto& t : cache_) {
    if (t && t->cacheKey() == cacheKey) return true;
  }
  return false;
}

std::vector<std::string> StaticDataMgr::cachedKeys() const {
  std::vector<std::string> keys;
  for (const auto& t : cache_) {
    if (t) keys.push_back(t->cacheKey());
  }
  // The cache is in slot order; sorting makes the result independent of it.
  std::sort(keys.begin(), keys.end());
  return keys;
}

// ---------------------------------------------------------------------------------------
// Global operations.

namespace {
// The views point into list, so they are good while the caller's strings live, which covers the
// store calls below.
std::vector<std::string_view> views(const std::vector<std::string>& list) {
  return std::vector<std::string_view>(list.begin(), list.end());
}
}  // namespace

std::shared_ptr<const CachedTable> GetDataList(std::string_view name) {
  return staticDataMgr().GetDataList(name);
}
void InitDataList(std::initializer_list<std::string_view> names) {
  staticDataMgr().InitDataList(std::vector<std::string_view>(names));
}
void InitDataList(const std::vector<std::string>& names) {
  staticDataMgr().InitDataList(views(names));
}
void ClearDataInList(std::initializer_list<std::string_view> cacheKeys) {
  staticDataMgr().ClearDataInList(std::vector<std::string_view>(cacheKeys));
}
void ClearDataInList(const std::vector<std::string>& cacheKeys) {
  staticDataMgr().ClearDataInList(views(cacheKeys));
}
void ClearDataExceptList(std::initializer_list<std::string_view> cacheKeys) {
  staticDataMgr().ClearDataExceptList(std::vector<std::string_view>(cacheKeys));
}
void ClearDataExceptList(const std::vector<std::string>& cacheKeys) {
  staticDataMgr().ClearDataExceptList(views(cacheKeys));
}
void LoadStaticData() {
  staticDataMgr().LoadStaticData();
}

}  // namespace server
