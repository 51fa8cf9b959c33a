#include "FightFileDirect.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <simdjson.h>

#include "FightFileFields.h"
#include "FightHost.h"
#include "trans/Record.h"
#include "utils/Json.h"

namespace fight_host {

namespace {

// Where the walk stands in the text; nullptr once it gives up.
using Pos = const char*;

using DecodeFn = Pos (*)(Pos p, void* field, int depth, std::size_t cap);
using ResetFn = void (*)(void* field);

// An unsigned whole-number field (most of a file) is read in the record's own loop.
enum class Kind : std::uint8_t { kOther, kU8, kU16, kU32, kU64 };

// One field of a record type: its key as it stands in a compact file (quoted, with the
// colon: "name":, in 8-byte words for the compare), where it lies in the record, and how
// it is read and reset.
struct FieldEntry {
  std::uint64_t word[4] = {};
  std::uint64_t mask[4] = {};  // the bytes of each word that belong to the key
  std::uint8_t words = 0;      // 2 or 4 to compare; 0: too long, found by name only
  Kind kind = Kind::kOther;
  std::uint64_t most = 0;  // the largest value of an unsigned field
  std::size_t size = 0;    // the key's bytes with its quotes and colon
  std::string_view name;
  std::size_t offset = 0;
  std::size_t cap = 0;  // most entries of a list field, 0 for none
  DecodeFn decode = nullptr;
  ResetFn reset = nullptr;
};

// The fields of one record type. follow[i] is the field whose key came after field i's
// in the last record read (follow[size]: the first key), so a writer's fixed key order is
// one compare a key; it starts in name order (the host's own writer) and is shared by the
// threads (a guess, so relaxed).
struct RecordTable {
  std::vector<FieldEntry> fields;
  std::uint64_t all = 0;
  bool usable = false;  // at most 64 fields, one bit each
  std::unique_ptr<std::atomic<std::int16_t>[]> follow;

  int find(std::string_view key) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == key) return static_cast<int>(i);
    return -1;
  }
};

template <class R>
const RecordTable& tableOf();

[[gnu::always_inline]] inline bool isDigit(char c) {
  return static_cast<unsigned>(c - '0') <= 9;
}

[[gnu::always_inline]] inline std::uint64_t load8(Pos p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// Whether the key at p is the field's, quoted and with its colon, compared by words
// whatever the name's length.
[[gnu::always_inline]] inline bool sameKey(const FieldEntry& f, Pos p) {
  std::uint64_t d = ((load8(p) ^ f.word[0]) & f.mask[0]) | ((load8(p + 8) ^ f.word[1]) & f.mask[1]);
  if (f.words > 2)
    d |= ((load8(p + 16) ^ f.word[2]) & f.mask[2]) | ((load8(p + 24) ^ f.word[3]) & f.mask[3]);
  return d == 0 && f.words != 0;
}

[[gnu::always_inline]] inline Pos ws(Pos p) {
  while (static_cast<unsigned char>(*p) <= ' ' && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
  return p;
}

inline Pos null(Pos p) {
  return p[0] == 'n' && p[1] == 'u' && p[2] == 'l' && p[3] == 'l' ? p + 4 : nullptr;
}

// After a value: past a ',' and the blanks after it (more), or past `close` (not more).
[[gnu::always_inline]] inline Pos next(Pos p, char close, bool& more) {
  p = ws(p);
  more = *p == ',';
  if (more) return ws(p + 1);
  return *p == close ? p + 1 : nullptr;
}

// The digits of a whole number with no fraction or exponent, at most 18 of them.
[[gnu::always_inline]] inline Pos digits(Pos p, std::uint64_t& v) {
  if (!isDigit(*p)) return nullptr;
  v = static_cast<std::uint64_t>(*p++ - '0');
  if (v == 0) return isDigit(*p) ? nullptr : p;  // a leading zero is no JSON
  const Pos first = p;
  while (isDigit(*p)) v = v * 10 + static_cast<std::uint64_t>(*p++ - '0');
  return p - first > 17 ? nullptr : p;
}

// A whole number in N's range.
template <class N>
Pos whole(Pos p, N& out) {
  const bool negative = *p == '-';
  std::uint64_t v = 0;
  p = digits(p + negative, v);
  if (!p) return nullptr;
  if (negative) {
    if constexpr (std::is_signed_v<N>) {
      constexpr std::uint64_t most =
          static_cast<std::uint64_t>(-(static_cast<std::int64_t>(std::numeric_limits<N>::min()) + 1)) + 1;
      if (v == 0 || v > most) return nullptr;  // -0 is a real for the full reader's parser
      out = static_cast<N>(-static_cast<std::int64_t>(v - 1) - 1);
      return p;
    } else {
      return nullptr;
    }
  }
  if (v > static_cast<std::uint64_t>(std::numeric_limits<N>::max())) return nullptr;
  out = static_cast<N>(v);
  return p;
}

// A text with no escape and no control character, in UTF-8, at most the text cap long.
Pos text(Pos p, std::string& out) {
  if (*p != '"') return nullptr;
  const Pos first = ++p;
  bool wide = false;
  for (;; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"') break;
    if (c == '\\' || c < 0x20) return nullptr;
    wide |= c >= 0x80;
  }
  const std::size_t n = static_cast<std::size_t>(p - first);
  if (n > FightFileCaps::kTextBytes) return nullptr;
  if (wide && !simdjson::validate_utf8(first, n)) return nullptr;
  out.assign(first, n);
  return p + 1;
}

// A key of a map past its opening quote, through its closing one: whole numbers in their
// plain form only.
Pos key(Pos p, std::uint32_t& k) {
  std::uint64_t v = 0;
  p = digits(p, v);
  if (!p || *p != '"' || v > 0xFFFFFFFFull) return nullptr;
  k = static_cast<std::uint32_t>(v);
  return p + 1;
}
[[maybe_unused]] Pos key(Pos p, std::string& k) {  // no fight record has a map by text
  return text(p - 1, k);
}

template <class F>
Pos value(Pos p, F& out, int depth, std::size_t cap);

// An empty container in the other bracket (the host's own writer gives an empty list as
// {} and an empty map as []), p on its opening bracket.
template <class C>
Pos emptyAs(Pos p, char close, C& out) {
  p = ws(p + 1);
  if (*p != close) return nullptr;
  out.clear();
  return p + 1;
}

template <class E>
Pos list(Pos p, std::vector<E>& out, int depth, std::size_t cap) {
  if (depth >= core::kMaxReadDepth) return nullptr;
  if (*p == '{') return emptyAs(p, '}', out);
  if (*p != '[') return nullptr;
  p = ws(p + 1);
  std::size_t n = 0;
  if (*p == ']') {
    ++p;
  } else {
    bool more = true;
    while (more) {
      if (cap && n == cap) return nullptr;
      if (n == out.size()) out.emplace_back();
      E& item = out[n++];
      if (*p == 'n') {
        p = null(p);
        fields::reset(item);
      } else {
        p = value(p, item, depth + 1, 0);
      }
      if (!p) return nullptr;
      p = next(p, ']', more);
      if (!p) return nullptr;
    }
  }
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(n), out.end());
  return p;
}

template <class K, class E>
Pos map(Pos p, std::map<K, E>& out, int depth) {
  if (depth >= core::kMaxReadDepth) return nullptr;
  if (*p == '[') return emptyAs(p, ']', out);
  if (*p != '{') return nullptr;
  p = ws(p + 1);
  out.clear();
  if (*p == '}') return p + 1;
  bool more = true;
  while (more) {
    if (*p != '"') return nullptr;
    K k{};
    p = key(p + 1, k);
    if (!p) return nullptr;
    p = ws(p);
    if (*p != ':') return nullptr;
    p = ws(p + 1);
    auto [it, fresh] = out.try_emplace(std::move(k));
    if (!fresh) return nullptr;  // a repeated key: the full reader's rule
    p = *p == 'n' ? null(p) : value(p, it->second, depth + 1, 0);
    if (!p) return nullptr;
    p = next(p, '}', more);
    if (!p) return nullptr;
  }
  return p;
}

// A key that is not the one expected as it stands in a compact file (another field, or
// blanks before the colon): p past the colon and the field's index, or nullptr (no field
// of that name, an escape the full reader resolves, or no colon).
struct Found {
  Pos p;
  int field;
};
Found findKey(Pos p, const RecordTable& t, int guess) {
  if (*p != '"') return {nullptr, -1};
  const Pos name = ++p;
  while (*p != '"') {
    if (*p == '\\' || static_cast<unsigned char>(*p) < 0x20) return {nullptr, -1};
    ++p;
  }
  const std::string_view key(name, static_cast<std::size_t>(p - name));
  const int i = guess >= 0 && t.fields[static_cast<std::size_t>(guess)].name == key ? guess : t.find(key);
  p = ws(p + 1);
  if (i < 0 || *p != ':') return {nullptr, -1};
  return {p + 1, i};
}

template <class N>
[[gnu::always_inline]] inline void store(char* field, std::uint64_t v) {
  const N n = static_cast<N>(v);
  std::memcpy(field, &n, sizeof n);
}

// given: the fields whose keys came with a value other than null.
template <class R>
Pos record(Pos p, R& out, int depth, std::uint64_t* given = nullptr) {
  const RecordTable& t = tableOf<R>();
  if (*p != '{' || depth >= core::kMaxReadDepth || !t.usable) return nullptr;
  p = ws(p + 1);
  char* const base = reinterpret_cast<char*>(&out);
  // In locals: the stores into the record could alias the table's own members.
  const FieldEntry* const fields = t.fields.data();
  std::atomic<std::int16_t>* const follow = t.follow.get();
  std::uint64_t seen = 0;
  std::uint64_t nulls = 0;
  std::size_t last = t.fields.size();
  if (*p == '}') {
    ++p;
  } else {
    bool more = true;
    while (more) {
      int i = follow[last].load(std::memory_order_relaxed);
      if (i >= 0 && sameKey(fields[i], p)) {
        p += fields[i].size;
      } else {
        const Found found = findKey(p, t, i);
        if (!found.p) return nullptr;
        if (found.field != i) follow[last].store(static_cast<std::int16_t>(found.field), std::memory_order_relaxed);
        p = found.p;
        i = found.field;
      }
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (seen & bit) return nullptr;  // a repeated key
      seen |= bit;
      last = static_cast<std::size_t>(i);
      p = ws(p);
      const FieldEntry& f = fields[last];
      char* const at = base + f.offset;
      if (f.kind != Kind::kOther && isDigit(*p)) {
        std::uint64_t v = 0;
        p = digits(p, v);
        if (!p || v > f.most) return nullptr;
        switch (f.kind) {
          case Kind::kU8: store<std::uint8_t>(at, v); break;
          case Kind::kU16: store<std::uint16_t>(at, v); break;
          case Kind::kU32: store<std::uint32_t>(at, v); break;
          default: store<std::uint64_t>(at, v); break;
        }
      } else if (*p == 'n') {
        p = null(p);
        f.reset(at);
        nulls |= bit;
      } else {
        p = f.decode(p, at, depth + 1, f.cap);
      }
      if (!p) return nullptr;
      p = next(p, '}', more);
      if (!p) return nullptr;
    }
  }
  for (std::uint64_t absent = t.all & ~seen; absent; absent &= absent - 1) {
    const FieldEntry& f = fields[std::countr_zero(absent)];
    f.reset(base + f.offset);
  }
  if (given) *given = seen & ~nulls;
  return p;
}

template <class F>
Pos value(Pos p, F& out, int depth, std::size_t cap) {
  if constexpr (std::is_same_v<F, bool>) {
    if (p[0] == 't' && p[1] == 'r' && p[2] == 'u' && p[3] == 'e') {
      out = true;
      return p + 4;
    }
    if (p[0] == 'f' && p[1] == 'a' && p[2] == 'l' && p[3] == 's' && p[4] == 'e') {
      out = false;
      return p + 5;
    }
    std::int64_t v = 0;
    p = whole(p, v);
    out = v != 0;
    return p;
  } else if constexpr (std::is_integral_v<F>) {
    return whole(p, out);
  } else if constexpr (std::is_floating_point_v<F>) {
    std::int64_t v = 0;
    p = whole(p, v);
    out = static_cast<F>(static_cast<double>(v));
    return p;
  } else if constexpr (std::is_same_v<F, std::string>) {
    return text(p, out);
  } else if constexpr (fields::IsVector<F>::value) {
    return list(p, out, depth, cap);
  } else if constexpr (fields::IsMap<F>::value) {
    return map(p, out, depth);
  } else {
    static_assert(trans::IsRecord<F>, "a fight file field is a number, text, list, map or record");
    return record(p, out, depth);
  }
}

template <class F>
Pos decodeField(Pos p, void* field, int depth, std::size_t cap) {
  return value(p, *static_cast<F*>(field), depth, cap);
}

template <class F>
void resetField(void* field) {
  fields::reset(*static_cast<F*>(field));
}

template <class R>
const RecordTable& tableOf() {
  static const RecordTable table = [] {
    RecordTable t;
    R probe{};
    const char* base = reinterpret_cast<const char*>(&probe);
    trans::forEachField(probe, [&](std::string_view name, auto& field) {
      using F = std::remove_cvref_t<decltype(field)>;
      FieldEntry e;
      e.name = name;
      e.size = name.size() + 3;
      if (e.size <= sizeof(e.word)) {
        char bytes[sizeof(e.word)] = {};
        char mask[sizeof(e.word)] = {};
        bytes[0] = '"';
        std::memcpy(bytes + 1, name.data(), name.size());
        bytes[name.size() + 1] = '"';
        bytes[name.size() + 2] = ':';
        std::memset(mask, 0xFF, e.size);
        std::memcpy(e.word, bytes, sizeof(bytes));
        std::memcpy(e.mask, mask, sizeof(mask));
        e.words = e.size <= 16 ? 2 : 4;
      }
      if constexpr (std::is_integral_v<F> && std::is_unsigned_v<F> && !std::is_same_v<F, bool>) {
        e.kind = sizeof(F) == 1 ? Kind::kU8 : sizeof(F) == 2 ? Kind::kU16 : sizeof(F) == 4 ? Kind::kU32 : Kind::kU64;
        e.most = std::numeric_limits<F>::max();
      }
      e.offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&field) - base);
      e.cap = fields::capOf(name).most;
      e.decode = &decodeField<F>;
      e.reset = &resetField<F>;
      t.fields.push_back(e);
    });
    const std::size_t n = t.fields.size();
    t.usable = n <= 64;
    t.all = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    t.follow = std::make_unique<std::atomic<std::int16_t>[]>(n + 1);
    std::vector<std::size_t> byName(n);
    for (std::size_t i = 0; i < n; ++i) byName[i] = i;
    std::sort(byName.begin(), byName.end(),
              [&t](std::size_t a, std::size_t b) { return t.fields[a].name < t.fields[b].name; });
    for (std::size_t i = 0; i <= n; ++i) t.follow[i].store(-1, std::memory_order_relaxed);
    if (n) t.follow[n].store(static_cast<std::int16_t>(byName.front()), std::memory_order_relaxed);
    for (std::size_t k = 0; k + 1 < n; ++k)
      t.follow[byName[k]].store(static_cast<std::int16_t>(byName[k + 1]), std::memory_order_relaxed);
    return t;
  }();
  return table;
}

bool startsWith(Pos p, std::string_view s) {
  return std::memcmp(p, s.data(), s.size()) == 0;
}

// A top-level key and the blanks and colon after it.
Pos topKey(Pos p, std::string_view quoted) {
  if (!startsWith(p, quoted)) return nullptr;
  p = ws(p + quoted.size());
  return *p == ':' ? ws(p + 1) : nullptr;
}

}  // namespace

bool readDirect(const char* text, std::size_t size, server::HostFight& fight) {
  static const int seed = tableOf<trans::SFightRecord>().find("fight_randomseed");
  Pos p = ws(text);
  if (*p != '{') return false;
  p = ws(p + 1);
  if (*p == '}') return false;  // no fight
  bool hasFight = false;
  bool hasReport = false;
  bool more = true;
  while (more) {
    if (Pos fightAt = topKey(p, "\"fight\"")) {
      if (hasFight) return false;
      hasFight = true;
      std::uint64_t given = 0;
      p = record(fightAt, fight.fight, 1, &given);
      if (!p || seed < 0 || !(given >> seed & 1)) return false;
    } else if (Pos at = topKey(p, "\"report\"")) {
      if (hasReport) return false;
      hasReport = true;
      if (*at == 'n') {
        p = null(at);
        fields::reset(fight.report);
      } else {
        p = record(at, fight.report, 1);
      }
      if (!p) return false;
    } else {
      return false;
    }
    p = next(p, '}', more);
    if (!p) return false;
  }
  if (!hasFight || ws(p) != text + size) return false;
  if (!hasReport) fields::reset(fight.report);
  return true;
}

}  // namespace fight_host
