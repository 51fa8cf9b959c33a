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

class Walk;

using DecodeFn = bool (*)(Walk&, void* field, int depth, std::size_t cap);
using ResetFn = void (*)(void* field);

// One field of a record type: its key as it stands in the file (the name and the closing
// quote, in 8-byte words for the compare), where it lies in the record, and how it is
// read and reset.
struct FieldEntry {
  std::uint64_t word[4] = {};
  std::uint64_t mask[4] = {};  // the bytes of each word that belong to the key
  bool byWords = false;        // false: too long to compare by words, found by name only
  // An unsigned whole-number field (most of a file) is read in the walk's own loop:
  // its width in bytes (0 for any other field) and its largest value.
  std::uint8_t unsignedBytes = 0;
  std::uint64_t most = 0;
  std::size_t size = 0;  // the name's length and its quote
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

inline bool isDigit(char c) {
  return static_cast<unsigned>(c - '0') <= 9;
}

[[gnu::always_inline]] inline std::uint64_t load8(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// Whether the key at p is the field's name and its closing quote: 32 bytes compared at
// once, whatever the name's length.
[[gnu::always_inline]] inline bool sameKey(const FieldEntry& f, const char* p) {
  const std::uint64_t d = ((load8(p) ^ f.word[0]) & f.mask[0]) | ((load8(p + 8) ^ f.word[1]) & f.mask[1]) |
                          ((load8(p + 16) ^ f.word[2]) & f.mask[2]) |
                          ((load8(p + 24) ^ f.word[3]) & f.mask[3]);
  return d == 0 && f.byWords;
}

template <class N>
void store(void* field, std::uint64_t v) {
  *static_cast<N*>(field) = static_cast<N>(v);
}

template <class R>
const RecordTable& tableOf();

class Walk {
 public:
  explicit Walk(const char* text) : p(text) {}

  const char* p;

  [[gnu::always_inline]] void ws() {
    if (static_cast<unsigned char>(*p) > ' ') return;
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
  }

  bool null() {
    if (p[0] != 'n' || p[1] != 'u' || p[2] != 'l' || p[3] != 'l') return false;
    p += 4;
    return true;
  }

  // After a value: true at a ',' (passed, and the blanks after it), false at `close`
  // (passed) or anything else (ok false).
  [[gnu::always_inline]] bool more(char close, bool& ok) {
    ws();
    if (*p == ',') {
      ++p;
      ws();
      return true;
    }
    ok = *p == close;
    ++p;
    return false;
  }

  // A whole number with no fraction or exponent, of at most 18 digits, in N's range.
  template <class N>
  bool whole(N& out) {
    const char* q = p;
    const bool negative = *q == '-';
    q += negative;
    if (!isDigit(*q)) return false;
    const char* digits = q;
    std::uint64_t v = static_cast<std::uint64_t>(*q++ - '0');
    if (v == 0) {
      if (isDigit(*q)) return false;  // a leading zero is no JSON
    } else {
      while (isDigit(*q)) v = v * 10 + static_cast<std::uint64_t>(*q++ - '0');
      if (q - digits > 18) return false;
    }
    if constexpr (std::is_signed_v<N>) {
      if (negative) {
        // -0 is a real for the full reader's parser.
        constexpr std::uint64_t most =
            static_cast<std::uint64_t>(-(static_cast<std::int64_t>(std::numeric_limits<N>::min()) + 1)) + 1;
        if (v == 0 || v > most) return false;
        out = static_cast<N>(-static_cast<std::int64_t>(v - 1) - 1);
        p = q;
        return true;
      }
    } else {
      if (negative) return false;
    }
    if (v > static_cast<std::uint64_t>(std::numeric_limits<N>::max())) return false;
    out = static_cast<N>(v);
    p = q;
    return true;
  }

  bool text(std::string& out) {
    if (*p != '"') return false;
    const char* first = ++p;
    const char* q = first;
    bool wide = false;
    for (;; ++q) {
      const unsigned char c = static_cast<unsigned char>(*q);
      if (c == '"') break;
      if (c == '\\' || c < 0x20) return false;
      wide |= c >= 0x80;
    }
    const std::size_t n = static_cast<std::size_t>(q - first);
    if (n > FightFileCaps::kTextBytes) return false;
    if (wide && !simdjson::validate_utf8(first, n)) return false;
    out.assign(first, n);
    p = q + 1;
    return true;
  }

  template <class F>
  bool value(F& out, int depth, std::size_t cap) {
    if constexpr (std::is_same_v<F, bool>) {
      if (p[0] == 't' && p[1] == 'r' && p[2] == 'u' && p[3] == 'e') {
        p += 4;
        out = true;
        return true;
      }
      if (p[0] == 'f' && p[1] == 'a' && p[2] == 'l' && p[3] == 's' && p[4] == 'e') {
        p += 5;
        out = false;
        return true;
      }
      std::int64_t v = 0;
      if (!whole(v)) return false;
      out = v != 0;
      return true;
    } else if constexpr (std::is_integral_v<F>) {
      return whole(out);
    } else if constexpr (std::is_floating_point_v<F>) {
      std::int64_t v = 0;
      if (!whole(v)) return false;
      out = static_cast<F>(static_cast<double>(v));
      return true;
    } else if constexpr (std::is_same_v<F, std::string>) {
      return text(out);
    } else if constexpr (fields::IsVector<F>::value) {
      return list(out, depth, cap);
    } else if constexpr (fields::IsMap<F>::value) {
      return map(out, depth);
    } else {
      static_assert(trans::IsRecord<F>, "a fight file field is a number, text, list, map or record");
      return record(out, depth);
    }
  }

  template <class E>
  bool list(std::vector<E>& out, int depth, std::size_t cap) {
    if (depth >= core::kMaxReadDepth) return false;
    if (*p == '{') {  // the host's own writer gives an empty list as {}
      ++p;
      ws();
      if (*p++ != '}') return false;
      out.clear();
      return true;
    }
    if (*p != '[') return false;
    ++p;
    ws();
    std::size_t n = 0;
    bool ok = true;
    if (*p == ']') {
      ++p;
    } else {
      do {
        if (cap && n == cap) return false;
        if (n == out.size()) out.emplace_back();
        E& item = out[n++];
        if (*p == 'n') {
          if (!null()) return false;
          fields::reset(item);
        } else if (!value(item, depth + 1, 0)) {
          return false;
        }
      } while (more(']', ok));
      if (!ok) return false;
    }
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(n), out.end());
    return true;
  }

  // A key of a map, through its closing quote: whole numbers in their plain form only.
  bool key(std::uint32_t& k) {
    const char* q = p;
    if (!isDigit(*q)) return false;
    std::uint64_t v = static_cast<std::uint64_t>(*q++ - '0');
    if (v == 0) {
      if (*q != '"') return false;
    } else {
      while (isDigit(*q) && q - p < 11) v = v * 10 + static_cast<std::uint64_t>(*q++ - '0');
    }
    if (*q != '"' || v > 0xFFFFFFFFull) return false;
    k = static_cast<std::uint32_t>(v);
    p = q + 1;
    return true;
  }
  bool key(std::string& k) {
    --p;  // back on the opening quote
    return text(k);
  }

  template <class K, class E>
  bool map(std::map<K, E>& out, int depth) {
    if (depth >= core::kMaxReadDepth) return false;
    if (*p == '[') {  // and an empty map as []
      ++p;
      ws();
      if (*p++ != ']') return false;
      out.clear();
      return true;
    }
    if (*p != '{') return false;
    ++p;
    ws();
    out.clear();
    if (*p == '}') {
      ++p;
      return true;
    }
    bool ok = true;
    do {
      if (*p++ != '"') return false;
      K k{};
      if (!key(k)) return false;
      ws();
      if (*p++ != ':') return false;
      ws();
      auto [it, fresh] = out.try_emplace(std::move(k));
      if (!fresh) return false;  // a repeated key: the full reader's rule
      if (*p == 'n') {
        if (!null()) return false;
      } else if (!value(it->second, depth + 1, 0)) {
        return false;
      }
    } while (more('}', ok));
    return ok;
  }

  // given: the fields whose keys came with a value other than null.
  template <class R>
  bool record(R& out, int depth, std::uint64_t* given = nullptr) {
    const RecordTable& t = tableOf<R>();
    if (*p != '{' || depth >= core::kMaxReadDepth || !t.usable) return false;
    ++p;
    ws();
    char* const base = reinterpret_cast<char*>(&out);
    std::uint64_t seen = 0;
    std::uint64_t nulls = 0;
    std::size_t last = t.fields.size();
    if (*p == '}') {
      ++p;
    } else {
      bool ok = true;
      do {
        if (*p++ != '"') return false;
        int i = t.follow[last].load(std::memory_order_relaxed);
        if (i >= 0 && sameKey(t.fields[static_cast<std::size_t>(i)], p)) {
          p += t.fields[static_cast<std::size_t>(i)].size;
        } else {
          i = findKey(t);
          if (i < 0) return false;
          t.follow[last].store(static_cast<std::int16_t>(i), std::memory_order_relaxed);
        }
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (seen & bit) return false;  // a repeated key
        seen |= bit;
        last = static_cast<std::size_t>(i);
        ws();
        if (*p++ != ':') return false;
        ws();
        const FieldEntry& f = t.fields[last];
        if (f.unsignedBytes && isDigit(*p)) {
          std::uint64_t v = static_cast<std::uint64_t>(*p++ - '0');
          if (v == 0) {
            if (isDigit(*p)) return false;  // a leading zero is no JSON
          } else {
            const char* digits = p;
            while (isDigit(*p)) v = v * 10 + static_cast<std::uint64_t>(*p++ - '0');
            if (p - digits > 17 || v > f.most) return false;
          }
          switch (f.unsignedBytes) {
            case 1: store<std::uint8_t>(base + f.offset, v); break;
            case 2: store<std::uint16_t>(base + f.offset, v); break;
            case 4: store<std::uint32_t>(base + f.offset, v); break;
            default: store<std::uint64_t>(base + f.offset, v); break;
          }
        } else if (*p == 'n') {
          if (!null()) return false;
          f.reset(base + f.offset);
          nulls |= bit;
        } else if (!f.decode(*this, base + f.offset, depth + 1, f.cap)) {
          return false;
        }
      } while (more('}', ok));
      if (!ok) return false;
    }
    for (std::uint64_t absent = t.all & ~seen; absent; absent &= absent - 1) {
      const FieldEntry& f = t.fields[static_cast<std::size_t>(std::countr_zero(absent))];
      f.reset(base + f.offset);
    }
    if (given) *given = seen & ~nulls;
    return true;
  }

 private:
  // A key that is not the one expected, through its closing quote: the field's index, or
  // -1 (no field of that name, or an escape the full reader resolves).
  int findKey(const RecordTable& t) {
    const char* q = p;
    while (*q != '"') {
      if (*q == '\\' || static_cast<unsigned char>(*q) < 0x20) return -1;
      ++q;
    }
    const int i = t.find(std::string_view(p, static_cast<std::size_t>(q - p)));
    p = q + 1;
    return i;
  }
};

template <class F>
bool decodeField(Walk& w, void* field, int depth, std::size_t cap) {
  return w.value(*static_cast<F*>(field), depth, cap);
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
      e.size = name.size() + 1;
      if (e.size <= sizeof(e.word)) {
        char bytes[sizeof(e.word)] = {};
        char mask[sizeof(e.word)] = {};
        std::memcpy(bytes, name.data(), name.size());
        bytes[name.size()] = '"';
        std::memset(mask, 0xFF, e.size);
        std::memcpy(e.word, bytes, sizeof(bytes));
        std::memcpy(e.mask, mask, sizeof(mask));
        e.byWords = true;
      }
      if constexpr (std::is_integral_v<F> && std::is_unsigned_v<F> && !std::is_same_v<F, bool>) {
        e.unsignedBytes = sizeof(F);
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

bool startsWith(const char* p, std::string_view s) {
  return std::memcmp(p, s.data(), s.size()) == 0;
}

}  // namespace

bool readDirect(const char* text, std::size_t size, server::HostFight& fight) {
  static const int seed = tableOf<trans::SFightRecord>().find("fight_randomseed");
  Walk w(text);
  w.ws();
  if (*w.p++ != '{') return false;
  w.ws();
  bool hasFight = false;
  bool hasReport = false;
  bool ok = true;
  if (*w.p == '}') return false;  // no fight
  do {
    if (startsWith(w.p, "\"fight\"")) {
      if (hasFight) return false;
      hasFight = true;
      w.p += 7;
      w.ws();
      if (*w.p++ != ':') return false;
      w.ws();
      std::uint64_t given = 0;
      if (!w.record(fight.fight, 1, &given)) return false;
      if (seed < 0 || !(given >> seed & 1)) return false;
    } else if (startsWith(w.p, "\"report\"")) {
      if (hasReport) return false;
      hasReport = true;
      w.p += 8;
      w.ws();
      if (*w.p++ != ':') return false;
      w.ws();
      if (*w.p == 'n') {
        if (!w.null()) return false;
        fields::reset(fight.report);
      } else if (!w.record(fight.report, 1)) {
        return false;
      }
    } else {
      return false;
    }
  } while (w.more('}', ok));
  if (!ok || !hasFight) return false;
  w.ws();
  if (w.p != text + size) return false;
  if (!hasReport) fields::reset(fight.report);
  return true;
}

}  // namespace fight_host
