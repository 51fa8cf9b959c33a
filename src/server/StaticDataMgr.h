#pragma once
// StaticDataMgr: the design-table store. Every design table is one JSON file
// "xls/<Name>.json" whose "Array" holds the rows; the store reads a file on first use,
// turns each row into a typed record, keeps the finished table in its cache under
// "xls/<Name>" and answers lookups by key. Records are shared (std::shared_ptr): a
// lookup hands out the cached record itself, with the defaults of its absent fields set
// in place, and a holder may keep it after the table is dropped. In the game server's
// host (HostFilePath installed) LoadStaticData() loads every table at start and sets
// every row's defaults there: from then on the store is complete and read-only, so the
// host's threads share one store (each thread its own root) without a lock.
//
// Adding tables (one file pair per group of tables, under src/server/tables/):
//
//   1. In tables/FooTables.h, one record struct per table whose members are the columns,
//      typed by kind (KeyNumber, KeyText, Number, Text, PairCell, TripleCell, NumberList,
//      TextList, PairList, TripleList), and one descriptor struct that states the layout
//      once; loader, defaults, whole-table view and tools all read it:
//
//        struct NpcRecord { KeyNumber id = 0; Text name; Number body; };
//        struct NpcTable {
//          using Record = NpcRecord;
//          static constexpr std::string_view name = "Npc";            // file xls/Npc.json
//          static constexpr auto keys = std::tuple{GC_COLUMN(id)};     // one or two keys
//          static constexpr auto columns = std::tuple{GC_COLUMN(name), GC_COLUMN(body)};
//        };                        // a list column: GC_LIST_COLUMN(mights, 15) -> mights1..15
//
//      plus the table's loader and lookup: void NpcLoadData(); NpcPtr findNpc(double id);
//      A record may also carry members that are no column (a reader's parsed values,
//      kept in the shared record); the loader and the defaults leave them alone.
//      Fighter attribute columns (hp, attacks, crit ... rage modifiers) come from the
//      shared lists of tables/FighterAttrs.h, not spelled out again.
//   2. In tables/FooTables.cpp, define them (one line each, see BattleTables.cpp) and
//      register every table of the file in one function named after the file:
//
//        void registerFooTables(StaticDataMgr& m) { m.add<NpcTable>(); ... }
//
//      The build collects tables/*Tables.cpp and calls each registerXxxTables() from the
//      store's constructor, so no other file changes. Registering gives the table its name
//      for GetDataList, InitDataList and the host's eager load; typed lookups work anyway.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Assert.h"
#include "server/JsonLoad.h"

namespace server {

// ---------------------------------------------------------------------------------------
// Cell values and field types by column kind.

struct Pair {
  double first = 0;
  double second = 0;
  friend bool operator==(const Pair&, const Pair&) = default;
};

// The table form of the shared reward record S3UInt32.
struct Triple {
  double cate = 0;
  double objid = 0;
  double val = 0;
  friend bool operator==(const Triple&, const Triple&) = default;
};

using KeyNumber = double;
using KeyText = std::string;
using Number = std::optional<double>;  // absent until a lookup sets 0
using Text = std::optional<std::string>;
using PairCell = std::optional<Pair>;
using TripleCell = std::optional<Triple>;
using NumberList = std::vector<double>;  // lists are always present and have no gaps
using TextList = std::vector<std::string>;
using PairList = std::vector<Pair>;
using TripleList = std::vector<Triple>;

// ---------------------------------------------------------------------------------------
// Cell rules.

// The number rule for a text cell: "" gives 0; decimal notation (sign, digits, fraction,
// exponent) or "0x" and hex digits, blanks around allowed, gives its value; anything
// else (abc, 12abc, 5%3, inf, nan, a hex fraction, a signed hex, blanks only) gives
// nothing. Too large a value gives nothing; too small a one reads as 0. It is
// core::toMyNumber, the one rule for tables and texts.
std::optional<double> cellNumber(std::string_view text);

// The pattern rule: the first place where two (three) runs of ASCII letters or digits
// stand joined by single "%"; each part read by the number rule. Nothing when there is
// no such place or a part is not a number ("5%3" as a triple, "5 % 3", "ab%3").
std::optional<Pair> patternPair(std::string_view text);
std::optional<Triple> patternTriple(std::string_view text);

// ---------------------------------------------------------------------------------------
// Column kinds and descriptors.

enum class ColumnKind {
  kKeyNumber,
  kKeyText,
  kNumber,
  kText,
  kPair,
  kTriple,
  kNumberList,
  kTextList,
  kPairList,
  kTripleList,
};

template <class M>
constexpr ColumnKind columnKindOf() {
  if constexpr (std::is_same_v<M, KeyNumber>)
    return ColumnKind::kKeyNumber;
  else if constexpr (std::is_same_v<M, KeyText>)
    return ColumnKind::kKeyText;
  else if constexpr (std::is_same_v<M, Number>)
    return ColumnKind::kNumber;
  else if constexpr (std::is_same_v<M, Text>)
    return ColumnKind::kText;
  else if constexpr (std::is_same_v<M, PairCell>)
    return ColumnKind::kPair;
  else if constexpr (std::is_same_v<M, TripleCell>)
    return ColumnKind::kTriple;
  else if constexpr (std::is_same_v<M, NumberList>)
    return ColumnKind::kNumberList;
  else if constexpr (std::is_same_v<M, TextList>)
    return ColumnKind::kTextList;
  else if constexpr (std::is_same_v<M, PairList>)
    return ColumnKind::kPairList;
  else if constexpr (std::is_same_v<M, TripleList>)
    return ColumnKind::kTripleList;
  else
    static_assert(sizeof(M) == 0, "a column member must have one of the column kind types");
}

template <class M>
inline constexpr bool kIsListColumn =
    std::is_same_v<M, NumberList> || std::is_same_v<M, TextList> || std::is_same_v<M, PairList> ||
    std::is_same_v<M, TripleList>;

template <class M>
inline constexpr bool kIsKeyColumn = std::is_same_v<M, KeyNumber> || std::is_same_v<M, KeyText>;

// One column: its name in the file, the record member it fills and, for a list, the
// number of numbered cells (name1 .. nameN).
template <class R, class M, int N>
struct Column {
  using Record = R;
  using Member = M;
  static constexpr int count = N;
  static constexpr ColumnKind kind = columnKindOf<M>();
  std::string_view name;
  M R::*member;
};

template <class R, class M>
constexpr Column<R, M, 1> column(std::string_view name, M R::*member) {
  static_assert(!kIsListColumn<M>, "a list column needs its cell count: GC_LIST_COLUMN");
  return {name, member};
}

template <int N, class R, class M>
constexpr Column<R, M, N> listColumn(std::string_view name, M R::*member) {
  static_assert(kIsListColumn<M> && N > 0, "GC_LIST_COLUMN is for list members");
  return {name, member};
}

// Inside a table descriptor (which names its record type Record), the column named like
// the member.
#define GC_COLUMN(member) ::server::column(#member, &Record::member)
#define GC_LIST_COLUMN(member, cells) ::server::listColumn<cells>(#member, &Record::member)

// A column as tools and tests see it.
struct ColumnInfo {
  std::string_view name;
  ColumnKind kind;
  int count;  // numbered cells of a list, 1 otherwise
  bool key;
};

// ---------------------------------------------------------------------------------------
// Keyed maps: the rows of a table in ascending key order, found by binary search.
// Iteration yields (key, value) pairs; at(i) reads by position for readers that walk a
// table keyed 1, 2, 3 ... as a list.

template <class K, class V>
class KeyedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  KeyedMap() = default;
  // Entries sorted by key, each key once.
  explicit KeyedMap(std::vector<value_type> sortedEntries) : entries_(std::move(sortedEntries)) {}

  template <class Q>
  const V* get(const Q& key) const {
    auto it = lowerBound(key);
    if (it == entries_.end() || !equal(it->first, key)) return nullptr;
    return &it->second;
  }
  template <class Q>
  bool contains(const Q& key) const {
    return get(key) != nullptr;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const value_type& at(std::size_t position) const { return entries_.at(position); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  template <class Q>
  static auto asKey(const Q& key) {
    if constexpr (std::is_arithmetic_v<K>) {
      static_assert(std::is_arithmetic_v<Q>, "a number key is found only by a number");
      return static_cast<K>(key);
    } else {
      static_assert(!std::is_arithmetic_v<Q>, "a text key is found only by a text");
      return std::string_view(key);
    }
  }
  template <class Q>
  const_iterator lowerBound(const Q& key) const {
    auto k = asKey(key);
    return std::lower_bound(entries_.begin(), entries_.end(), k,
                            [](const value_type& e, const auto& q) { return e.first < q; });
  }
  template <class Q>
  static bool equal(const K& a, const Q& key) {
    return a == asKey(key);
  }

  std::vector<value_type> entries_;
};

// ---------------------------------------------------------------------------------------
// Table types derived from a descriptor.

template <class T>
using RecordPtr = std::shared_ptr<typename T::Record>;

namespace detail {

template <class Tuple>
inline constexpr std::size_t kTupleSize = std::tuple_size_v<std::remove_cvref_t<Tuple>>;

template <class T>
inline constexpr std::size_t kKeyCount = kTupleSize<decltype(T::keys)>;

template <class T, std::size_t I>
using KeyType = typename std::tuple_element_t<I, std::remove_cvref_t<decltype(T::keys)>>::Member;

template <class T, std::size_t Keys = kKeyCount<T>>
struct MapType {
  static_assert(Keys == 1 || Keys == 2, "a table has one or two keys");
};
template <class T>
struct MapType<T, 1> {
  using type = KeyedMap<KeyType<T, 0>, RecordPtr<T>>;
};
template <class T>
struct MapType<T, 2> {
  using type = KeyedMap<KeyType<T, 0>, KeyedMap<KeyType<T, 1>, RecordPtr<T>>>;
};

}  // namespace detail

// A table's whole map: key to record, or first key to an inner map by the second key.
template <class T>
using TableMap = typename detail::MapType<T>::type;

// Every column of a table, keys first.
template <class T>
std::vector<ColumnInfo> columnsOf() {
  std::vector<ColumnInfo> out;
  auto add = [&out](bool key, const auto& c) {
    using C = std::remove_cvref_t<decltype(c)>;
    out.push_back(ColumnInfo{c.name, C::kind, C::count, key});
  };
  std::apply([&](const auto&... c) { (add(true, c), ...); }, T::keys);
  std::apply([&](const auto&... c) { (add(false, c), ...); }, T::columns);
  return out;
}

// The field of a record by column name, for readers that build a column name
// ("type_altar_cost_" and the altar number); nullptr when the table has no column of
// that name whose field has type M.
template <class T, class M>
M* columnField(typename T::Record& record, std::string_view name) {
  M* found = nullptr;
  auto probe = [&](const auto& c) {
    using C = std::remove_cvref_t<decltype(c)>;
    if constexpr (std::is_same_v<typename C::Member, M>) {
      if (!found && c.name == name) found = &(record.*c.member);
    }
  };
  std::apply([&](const auto&... c) { (probe(c), ...); }, T::keys);
  std::apply([&](const auto&... c) { (probe(c), ...); }, T::columns);
  return found;
}

// Sets every absent number, text, pair and triple field to its default, in place.
template <class T>
void setDefaults(typename T::Record& record) {
  auto fill = [&record](const auto& c) {
    using C = std::remove_cvref_t<decltype(c)>;
    if constexpr (!kIsListColumn<typename C::Member> && !kIsKeyColumn<typename C::Member>) {
      auto& field = record.*c.member;
      if (!field) field.emplace();
    }
  };
  std::apply([&](const auto&... c) { (fill(c), ...); }, T::columns);
}

// ---------------------------------------------------------------------------------------
// Cached tables.

class CachedTable {
 public:
  CachedTable(std::string name, std::string cacheKey)
      : name_(std::move(name)), cacheKey_(std::move(cacheKey)) {}
  virtual ~CachedTable() = default;
  CachedTable(const CachedTable&) = delete;
  CachedTable& operator=(const CachedTable&) = delete;

  const std::string& name() const { return name_; }
  const std::string& cacheKey() const { return cacheKey_; }
  // Entries of the (outer) map.
  virtual std::size_t size() const = 0;

 private:
  std::string name_;
  std::string cacheKey_;
};

template <class T>
class TableData final : public CachedTable {
 public:
  using CachedTable::CachedTable;
  std::size_t size() const override { return map.size(); }
  TableMap<T> map;
};

// ---------------------------------------------------------------------------------------
// Building a table from its rows.

namespace detail {

// Column names of a table to cell slots (keys first, then each column's cells).
class ColumnIndex {
 public:
  explicit ColumnIndex(std::vector<std::string> slotNames);
  ColumnIndex(const ColumnIndex&) = delete;
  ColumnIndex& operator=(const ColumnIndex&) = delete;

  int slotOf(std::string_view name) const;  // -1 for a column the table does not have
  std::size_t slotCount() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string_view, int> slots_;
};

// The cells of the current row by slot (filled by forEachRow). Rows of one file usually
// list their columns in the same order, so each field position remembers the slot it had
// in the previous row and the name is hashed only when it differs.
class RowCells {
 public:
  explicit RowCells(const ColumnIndex& index);
  ~RowCells();
  RowCells(const RowCells&) = delete;
  RowCells& operator=(const RowCells&) = delete;

  struct State;  // the parsed cells, in StaticDataMgr.cpp
  State& state() const { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// A slot the current row has no cell for reads as a missing cell.
// Key cells: false when the row is not to be stored.
bool readKey(const RowCells& cells, int slot, KeyNumber& out);
bool readKey(const RowCells& cells, int slot, KeyText& out);
// Scalar cells: the field stays absent when the cell gives nothing to set.
void readCell(const RowCells& cells, int slot, Number& out);
void readCell(const RowCells& cells, int slot, Text& out);
void readCell(const RowCells& cells, int slot, PairCell& out);
void readCell(const RowCells& cells, int slot, TripleCell& out);
// One numbered cell of a list: true when it adds an entry.
bool readListEntry(const RowCells& cells, int slot, double& out);
bool readListEntry(const RowCells& cells, int slot, std::string& out);
bool readListEntry(const RowCells& cells, int slot, Pair& out);
bool readListEntry(const RowCells& cells, int slot, Triple& out);

// Walks the rows of a file in order: each row that is an object is read into cells and
// then onRow(context) runs; one that is not is counted in skippedRows (when given).
void walkRows(const JsonRows& rows, RowCells& cells, std::size_t* skippedRows, void (*onRow)(void*),
              void* context);
template <class F>
void forEachRow(const JsonRows& rows, RowCells& cells, std::size_t* skippedRows, F& onRow) {
  walkRows(rows, cells, skippedRows, [](void* f) { (*static_cast<F*>(f))(); }, &onRow);
}

std::vector<std::string> listCellNames(std::string_view name, int count);

template <class T>
std::vector<std::string> slotNames() {
  std::vector<std::string> names;
  auto add = [&names](const auto& c) {
    using C = std::remove_cvref_t<decltype(c)>;
    if constexpr (kIsListColumn<typename C::Member>) {
      for (std::string& n : listCellNames(c.name, C::count)) names.push_back(std::move(n));
    } else {
      names.emplace_back(c.name);
    }
  };
  std::apply([&](const auto&... c) { (add(c), ...); }, T::keys);
  std::apply([&](const auto&... c) { (add(c), ...); }, T::columns);
  return names;
}

// Built once per table type from its constant descriptor; never changed afterwards.
template <class T>
const ColumnIndex& columnIndexOf() {
  static const ColumnIndex index(slotNames<T>());
  return index;
}

// First slot of each non-key column (the keys take slots 0 .. keys - 1).
template <class T>
constexpr auto columnBases() {
  using Cols = std::remove_cvref_t<decltype(T::columns)>;
  constexpr std::size_t n = std::tuple_size_v<Cols>;
  std::array<int, n + 1> bases{};
  bases[0] = static_cast<int>(kKeyCount<T>);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((bases[I + 1] = bases[I] + std::tuple_element_t<I, Cols>::count), ...);
  }
  (std::make_index_sequence<n>{});
  return bases;
}

template <class T, class C>
void readColumn(const C& c, typename T::Record& record, const RowCells& cells, int base) {
  using M = typename C::Member;
  auto& field = record.*c.member;
  if constexpr (kIsListColumn<M>) {
    // Entries close up over cells that add nothing; one allocation of the exact size.
    std::array<typename M::value_type, C::count> entries{};
    std::size_t n = 0;
    for (int i = 0; i < C::count; ++i) {
      if (readListEntry(cells, base + i, entries[n])) ++n;
    }
    field.assign(std::make_move_iterator(entries.begin()),
                 std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(n)));
  } else {
    readCell(cells, base, field);
  }
}

template <class T>
void readColumns(typename T::Record& record, const RowCells& cells) {
  static constexpr auto bases = columnBases<T>();
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (readColumn<T>(std::get<I>(T::columns), record, cells, bases[I]), ...);
  }
  (std::make_index_sequence<kTupleSize<decltype(T::columns)>>{});
}

template <class T>
struct KeyTupleOf;
template <class T>
requires(kKeyCount<T> == 1) struct KeyTupleOf<T> {
  using type = std::tuple<KeyType<T, 0>>;
};
template <class T>
requires(kKeyCount<T> == 2) struct KeyTupleOf<T> {
  using type = std::tuple<KeyType<T, 0>, KeyType<T, 1>>;
};

template <class T>
bool readKeys(const RowCells& cells, typename KeyTupleOf<T>::type& keys) {
  bool ok = true;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((ok = ok && readKey(cells, static_cast<int>(I), std::get<I>(keys))), ...);
  }
  (std::make_index_sequence<kKeyCount<T>>{});
  return ok;
}

template <class T>
void assignKeys(typename T::Record& record, const typename KeyTupleOf<T>::type& keys) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((record.*(std::get<I>(T::keys).member) = std::get<I>(keys)), ...);
  }
  (std::make_index_sequence<kKeyCount<T>>{});
}

// Rows in file order, then sorted by key with the later of equal keys kept.
template <class T>
class KeyedRows {
 public:
  using Keys = typename KeyTupleOf<T>::type;
  using Entry = std::pair<Keys, RecordPtr<T>>;

  void reserve(std::size_t n) { rows_.reserve(n); }
  void add(Keys&& keys, RecordPtr<T>&& record) {
    rows_.emplace_back(std::move(keys), std::move(record));
  }

  TableMap<T> finish() {
    auto less = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    if (!std::is_sorted(rows_.begin(), rows_.end(), less)) {
      std::stable_sort(rows_.begin(), rows_.end(), less);
    }
    std::vector<Entry> unique;
    unique.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (i + 1 < rows_.size() && !(rows_[i].first < rows_[i + 1].first)) continue;
      unique.push_back(std::move(rows_[i]));
    }
    rows_.clear();
    return group(std::move(unique));
  }

 private:
  static TableMap<T> group(std::vector<Entry>&& rows) {
    if constexpr (kKeyCount<T> == 1) {
      std::vector<typename TableMap<T>::value_type> out;
      out.reserve(rows.size());
      for (Entry& e : rows) out.emplace_back(std::move(std::get<0>(e.first)), std::move(e.second));
      return TableMap<T>(std::move(out));
    } else {
      using Inner = typename TableMap<T>::mapped_type;
      std::vector<typename TableMap<T>::value_type> outer;
      std::size_t i = 0;
      while (i < rows.size()) {
        std::size_t j = i;
        std::vector<typename Inner::value_type> inner;
        while (j < rows.size() && std::get<0>(rows[j].first) == std::get<0>(rows[i].first)) {
          inner.emplace_back(std::move(std::get<1>(rows[j].first)), std::move(rows[j].second));
          ++j;
        }
        outer.emplace_back(std::move(std::get<0>(rows[i].first)), Inner(std::move(inner)));
        i = j;
      }
      return TableMap<T>(std::move(outer));
    }
  }

  std::vector<Entry> rows_;
};

std::size_t nextTableSlot();

template <class T>
std::size_t tableSlot() {
  static const std::size_t slot = nextTableSlot();
  return slot;
}

}  // namespace detail

// Builds a table's map from the rows of its file: rows whose key cells give nothing are
// left out; rows that are not objects are counted in skippedRows.
template <class T>
TableMap<T> buildTable(const JsonRows& rows, std::size_t* skippedRows = nullptr) {
  using R = typename T::Record;
  detail::RowCells cells(detail::columnIndexOf<T>());
  detail::KeyedRows<T> built;
  built.reserve(rows.size());
  auto onRow = [&] {
    typename detail::KeyTupleOf<T>::type keys;
    if (!detail::readKeys<T>(cells, keys)) return;
    auto record = std::make_shared<R>();
    detail::assignKeys<T>(*record, keys);
    detail::readColumns<T>(*record, cells);
    built.add(std::move(keys), std::move(record));
  };
  detail::forEachRow(rows, cells, skippedRows, onRow);
  return built.finish();
}

// ---------------------------------------------------------------------------------------
// The store.

class StaticDataMgr {
 public:
  struct NoTables {};

  // With every table of the table files registered.
  StaticDataMgr();
  // With no table registered (typed lookups still work), for tests and tools.
  explicit StaticDataMgr(NoTables) {}
  StaticDataMgr(const StaticDataMgr&) = delete;
  StaticDataMgr& operator=(const StaticDataMgr&) = delete;

  struct TableEntry {
    std::string name;      // "Odd"
    std::string cacheKey;  // "xls/Odd"
    std::string file;      // "xls/Odd.json"
    void (*load)(StaticDataMgr&);
    std::vector<ColumnInfo> (*columns)();
    void (*complete)(StaticDataMgr&);
  };

  // Makes the table known by name; registering a name twice is a programming error.
  template <class T>
  void add() {
    TableEntry e{std::string(T::name), cacheKeyOf(T::name), fileOf(T::name),
                 +[](StaticDataMgr& m) { m.load<T>(); }, &columnsOf<T>,
                 +[](StaticDataMgr& m) { m.completeRows<T>(); }};
    core::gcAssert(tables_.find(e.name) == tables_.end(), "design table registered twice");
    std::string name = e.name;
    tables_.emplace(std::move(name), std::move(e));
  }

  const TableEntry* table(std::string_view name) const;
  // Registered table names in ascending character order (the host's load order).
  std::vector<std::string> tableNames() const;

  // The table's loader: reads the file unless the table is cached.
  template <class T>
  void load() {
    const std::size_t slot = detail::tableSlot<T>();
    if (slot < cache_.size() && cache_[slot]) return;
    // A complete store may be read by several threads at once: loading now would write
    // under their feet. Only a table that was never registered gets here.
    if (complete_)
      throw core::AssertionFailure("design table not loaded at the host's start: " +
                                   std::string(T::name));
    const std::string file = fileOf(T::name);
    auto table = std::make_shared<TableData<T>>(std::string(T::name), cacheKeyOf(T::name));
    std::size_t skipped = 0;
    {
      // The parsed document lives only for this block.
      JsonRows rows = roadDataFromJson(file);
      table->map = buildTable<T>(rows, &skipped);
    }
    if (skipped) reportSkippedRows(file, skipped);
    put(slot, std::move(table));
  }

  // The whole table in key order, rows as loaded (no defaults), loading it when needed.
  template <class T>
  std::shared_ptr<const TableMap<T>> data() {
    load<T>();
    auto table = std::static_pointer_cast<TableData<T>>(cache_[detail::tableSlot<T>()]);
    return std::shared_ptr<const TableMap<T>>(table, &table->map);
  }

  // The shared record under the key(s) with its defaults set, or nullptr.
  template <class T, class K>
  RecordPtr<T> find(const K& key) {
    static_assert(detail::kKeyCount<T> == 1, "this table is looked up by two keys");
    const RecordPtr<T>* found = cached<T>().map.get(key);
    if (!found) return nullptr;
    if (!complete_) setDefaults<T>(**found);
    return *found;
  }
  template <class T, class K1, class K2>
  RecordPtr<T> find(const K1& key1, const K2& key2) {
    static_assert(detail::kKeyCount<T> == 2, "this table is looked up by one key");
    const auto* inner = cached<T>().map.get(key1);
    if (!inner) return nullptr;
    const RecordPtr<T>* found = inner->get(key2);
    if (!found) return nullptr;
    if (!complete_) setDefaults<T>(**found);
    return *found;
  }

  // Sets the defaults of every row of the table now (loading it when needed), as the
  // lookups would one by one.
  template <class T>
  void completeRows() {
    for (const auto& entry : cached<T>().map) {
      if constexpr (detail::kKeyCount<T> == 1) {
        setDefaults<T>(*entry.second);
      } else {
        for (const auto& inner : entry.second) setDefaults<T>(*inner.second);
      }
    }
  }

  // By table name ("Odd"); a name that is not registered is a programming error.
  std::shared_ptr<const CachedTable> GetDataList(std::string_view name);
  // Loads each table of the list in order, stopping at the first empty name.
  void InitDataList(const std::vector<std::string_view>& names);
  // By cache key ("xls/Odd"); keys that are not cached are ignored.
  void ClearDataInList(const std::vector<std::string_view>& cacheKeys);
  void ClearDataExceptList(const std::vector<std::string_view>& cacheKeys);
  // The host's eager load: every registered table in name order, then every row's
  // defaults, only when the host's data directory is set. The store is complete after
  // it: lookups write nothing, and a table not loaded then is a programming error.
  void LoadStaticData();
  bool complete() const { return complete_; }

  bool isCached(std::string_view cacheKey) const;
  std::vector<std::string> cachedKeys() const;

  static std::string cacheKeyOf(std::string_view name) { return "xls/" + std::string(name); }
  static std::string fileOf(std::string_view name) { return cacheKeyOf(name) + ".json"; }

 private:
  template <class T>
  TableData<T>& cached() {
    load<T>();
    return static_cast<TableData<T>&>(*cache_[detail::tableSlot<T>()]);
  }
  void put(std::size_t slot, std::shared_ptr<CachedTable> table);
  static void reportSkippedRows(const std::string& file, std::size_t count);

  std::map<std::string, TableEntry, std::less<>> tables_;
  std::vector<std::shared_ptr<CachedTable>> cache_;  // by table slot
  bool complete_ = false;
};

StaticDataMgr& staticDataMgr();

// Calls registerXxxTables() of every table file; generated by the build.
void registerTableFiles(StaticDataMgr& mgr);

// The store's global operations, on the current root's store.
template <class T>
std::shared_ptr<const TableMap<T>> GetDataList() {
  return staticDataMgr().data<T>();
}
std::shared_ptr<const CachedTable> GetDataList(std::string_view name);
void InitDataList(std::initializer_list<std::string_view> names);
void InitDataList(const std::vector<std::string>& names);
void ClearDataInList(std::initializer_list<std::string_view> cacheKeys);
void ClearDataInList(const std::vector<std::string>& cacheKeys);
void ClearDataExceptList(std::initializer_list<std::string_view> cacheKeys);
void ClearDataExceptList(const std::vector<std::string>& cacheKeys);
void LoadStaticData();

}  // namespace server
