#include "FightFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "FightFileDirect.h"
#include "FightFileFields.h"
#include "FightHost.h"
#include "core/Value.h"
#include "server/JsonLoad.h"
#include "trans/Record.h"
#include "utils/Json.h"

namespace fight_host {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

static_assert(core::kMaxReadDepth == 64, "kTooDeep names the depth cap");

using fields::IsMap;
using fields::IsVector;

const char* kindOf(element e) {
  switch (e.type()) {
    case element_type::BOOL: return "true/false";
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE: return "a number";
    case element_type::STRING: return "a text";
    case element_type::ARRAY: return "a list";
    case element_type::OBJECT: return "an object";
    case element_type::NULL_VALUE: break;
  }
  return "something else";
}

// A document nests too deep when a list or object stands at depth 64 or more (the top
// value is at depth 0), as for every document from outside.
bool depthOk(element e, int depth) {
  switch (e.type()) {
    case element_type::OBJECT:
      if (depth >= core::kMaxReadDepth) return false;
      for (auto field : simdjson::dom::object(e))
        if (!depthOk(field.value, depth + 1)) return false;
      return true;
    case element_type::ARRAY:
      if (depth >= core::kMaxReadDepth) return false;
      for (element item : simdjson::dom::array(e))
        if (!depthOk(item, depth + 1)) return false;
      return true;
    default:
      return true;
  }
}

// The field names of one record type, hashed once: a key found is one hash and one
// comparison; the list caps ride on the field that holds the list.
class KeyTable {
 public:
  using Cap = fields::Cap;

  template <class R>
  static const KeyTable& of() {
    static const KeyTable table = [] {
      KeyTable t;
      R probe{};
      trans::forEachField(probe, [&t](std::string_view field, auto&) { t.names_.push_back(field); });
      t.build();
      return t;
    }();
    return table;
  }

  std::size_t size() const { return names_.size(); }
  std::string_view name(std::size_t i) const { return names_[i]; }
  const Cap& cap(std::size_t i) const { return caps_[i]; }

  // The field's index, or -1 when the key names no field. Writers give the keys in one
  // order (the host's own in name order), so the field after the last one found, in
  // that order, is tried before the hash; `last` is -1 for an object's first key.
  int find(std::string_view key, int last) const {
    const int guess = last < 0 ? firstByName_ : nextByName_[static_cast<std::size_t>(last)];
    if (guess >= 0 && names_[static_cast<std::size_t>(guess)] == key) return guess;
    for (std::size_t h = hash(key) & mask_;; h = (h + 1) & mask_) {
      const std::uint8_t slot = slots_[h];
      if (slot == 0) return -1;
      if (names_[slot - 1] == key) return slot - 1;
    }
  }

 private:
  // The length and the first, second and last bytes tell the record's names apart well.
  static std::size_t hash(std::string_view key) {
    if (key.empty()) return 0;
    const auto at = [&key](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
    return (key.size() * 31 + at(0) * 7 + at(key.size() / 2) * 131 + at(key.size() - 1)) * 2654435761u >> 8;
  }

  void build() {
    std::size_t n = 16;
    while (n < names_.size() * 3) n *= 2;
    mask_ = n - 1;
    slots_.assign(n, 0);
    caps_.resize(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
      std::size_t h = hash(names_[i]) & mask_;
      while (slots_[h] != 0) h = (h + 1) & mask_;
      slots_[h] = static_cast<std::uint8_t>(i + 1);
      caps_[i] = fields::capOf(names_[i]);
    }
    std::vector<int> byName(names_.size());
    for (std::size_t i = 0; i < byName.size(); ++i) byName[i] = static_cast<int>(i);
    std::sort(byName.begin(), byName.end(),
              [this](int a, int b) { return names_[static_cast<std::size_t>(a)] < names_[static_cast<std::size_t>(b)]; });
    nextByName_.assign(names_.size(), -1);
    for (std::size_t k = 0; k + 1 < byName.size(); ++k)
      nextByName_[static_cast<std::size_t>(byName[k])] = byName[k + 1];
    firstByName_ = byName.empty() ? -1 : byName.front();
  }

  std::vector<std::string_view> names_;
  std::vector<Cap> caps_;
  std::vector<std::uint8_t> slots_;  // field index + 1, 0 for empty
  std::size_t mask_ = 0;
  std::vector<int> nextByName_;  // the field whose name follows in name order, -1 for none
  int firstByName_ = -1;
};

// Where the decoder stands, kept as parts and written out only for an error or an
// unknown key.
struct PathPart {
  enum Kind : std::uint8_t { kName, kIndex };
  Kind kind;
  std::string_view name;
  std::size_t index;
};

struct Slot {
  element value;
  bool set = false;
};

struct Decoder {
  std::vector<PathPart> path;
  std::vector<Slot> slots;                       // a stack: each record takes its fields' share
  std::vector<std::string_view> unknown;         // a stack too: each record's unknown keys
  std::vector<std::pair<std::string_view, element>> entries;  // a map's entries, a stack
  std::vector<std::string>* unknownKeys = nullptr;
  std::string error;
  bool tooDeep = false;

  std::string pathText() const {
    std::string out;
    for (const PathPart& p : path) {
      if (p.kind == PathPart::kIndex) {
        out += '[';
        out += std::to_string(p.index);
        out += ']';
      } else {
        if (!out.empty()) out += '.';
        out += p.name;
      }
    }
    return out;
  }

  bool wrong(const char* expected, element e) {
    error = pathText() + ": expected " + expected + ", found " + kindOf(e);
    return false;
  }

  // A list or object at this depth.
  bool enter(int depth) {
    if (depth < core::kMaxReadDepth) return true;
    tooDeep = true;
    return false;
  }

  // A value the records do not take (an unknown key's, a repeated key's earlier one)
  // still counts for the depth cap.
  bool skipped(element e, int depth) {
    if (depthOk(e, depth)) return true;
    tooDeep = true;
    return false;
  }

  template <class N>
  bool whole(element e, N& out) {
    long long asInt = 0;
    double asReal = 0;
    bool isInt = false;
    switch (e.type()) {
      case element_type::INT64:
        asInt = e.get_int64().value_unsafe();
        isInt = true;
        break;
      case element_type::UINT64: {
        const std::uint64_t u = e.get_uint64().value_unsafe();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          asInt = static_cast<long long>(u);
          isInt = true;
        } else {
          asReal = static_cast<double>(u);
        }
        break;
      }
      case element_type::DOUBLE:
        asReal = e.get_double().value_unsafe();
        break;
      default:
        return wrong("a number", e);
    }
    if (isInt && asInt >= static_cast<long long>(std::numeric_limits<N>::min()) &&
        static_cast<unsigned long long>(asInt) <= static_cast<unsigned long long>(std::numeric_limits<N>::max()) &&
        (asInt >= 0 || std::numeric_limits<N>::is_signed)) {
      out = static_cast<N>(asInt);
      return true;
    }
    // Within the field's range, or the record would wrap it.
    const long double lo = static_cast<long double>(std::numeric_limits<N>::min());
    const long double hi = static_cast<long double>(std::numeric_limits<N>::max());
    const long double x = isInt ? static_cast<long double>(asInt) : static_cast<long double>(asReal);
    if (!std::isfinite(static_cast<double>(x)) || x != std::trunc(x) || x < lo || x > hi) {
      const double shown = isInt ? static_cast<double>(asInt) : asReal;
      error = fmt::format("{}: {} is not a whole number from {} to {}", pathText(), shown,
                          std::numeric_limits<N>::min(), std::numeric_limits<N>::max());
      return false;
    }
    out = static_cast<N>(isInt ? asInt : static_cast<long long>(asReal));
    return true;
  }

  static double real(element e) {
    switch (e.type()) {
      case element_type::INT64: return static_cast<double>(e.get_int64().value_unsafe());
      case element_type::UINT64: return static_cast<double>(e.get_uint64().value_unsafe());
      default: return e.get_double().value_unsafe();
    }
  }

  // A null stands for the default; a record filled on top of an earlier one (a map key
  // written twice) keeps what it had.
  template <class F>
  static void null(F& out, bool onTop) {
    if constexpr (trans::IsRecord<F>) {
      if (onTop) return;
    }
    fields::reset(out);
  }

  // One value of a field (never null: the caller gives null its meaning). onTop: the
  // record is filled over an earlier value, so fields it lacks keep theirs.
  template <class F>
  bool field(element e, F& out, int depth, bool onTop) {
    if constexpr (std::is_same_v<F, bool>) {
      if (e.type() == element_type::BOOL) {
        out = e.get_bool().value_unsafe();
        return true;
      }
      if (e.type() == element_type::INT64 || e.type() == element_type::UINT64 ||
          e.type() == element_type::DOUBLE) {
        out = real(e) != 0 && static_cast<long long>(real(e)) != 0;
        return true;
      }
      return wrong("true/false", e);
    } else if constexpr (std::is_integral_v<F>) {
      return whole(e, out);
    } else if constexpr (std::is_floating_point_v<F>) {
      const element_type t = e.type();
      if (t != element_type::INT64 && t != element_type::UINT64 && t != element_type::DOUBLE)
        return wrong("a number", e);
      out = static_cast<F>(real(e));
      return true;
    } else if constexpr (std::is_same_v<F, std::string>) {
      if (e.type() != element_type::STRING) return wrong("a text", e);
      const std::string_view text = e.get_string().value_unsafe();
      if (text.size() > FightFileCaps::kTextBytes) {
        error = fmt::format("{}: a text of {} bytes, over the cap of {} bytes", pathText(),
                            text.size(), FightFileCaps::kTextBytes);
        return false;
      }
      out.assign(text);
      return true;
    } else if constexpr (IsVector<F>::value) {
      return list(e, out, depth);
    } else if constexpr (IsMap<F>::value) {
      return map(e, out, depth);
    } else {
      static_assert(trans::IsRecord<F>, "a fight file field is a number, text, list, map or record");
      return record(e, out, depth, onTop);
    }
  }

  template <class E>
  bool list(element e, std::vector<E>& out, int depth) {
    if (e.type() == element_type::OBJECT) {
      if (!enter(depth)) return false;
      // The host's own writer gives an empty list as {} (an empty table has no shape).
      if (simdjson::dom::object(e).size() != 0) return wrong("a list", e);
      out.clear();
      return true;
    }
    if (e.type() != element_type::ARRAY) return wrong("a list", e);
    if (!enter(depth)) return false;
    const simdjson::dom::array items(e);
    out.resize(items.size());
    std::size_t i = 0;
    path.push_back({PathPart::kIndex, {}, 0});
    for (element item : items) {
      path.back().index = i;
      E& into = out[i++];
      if (item.type() == element_type::NULL_VALUE) {
        null(into, false);
      } else if (!field(item, into, depth + 1, false)) {
        return false;
      }
    }
    path.pop_back();
    return true;
  }

  template <class K, class E>
  bool map(element e, std::map<K, E>& out, int depth) {
    if (e.type() == element_type::ARRAY) {
      if (!enter(depth)) return false;
      if (simdjson::dom::array(e).size() != 0) return wrong("an object", e);
      out.clear();
      return true;
    }
    if (e.type() != element_type::OBJECT) return wrong("an object", e);
    if (!enter(depth)) return false;
    // In key order, a repeated key keeping its last value, as a loose object holds them.
    const std::size_t base = entries.size();
    for (auto kv : simdjson::dom::object(e)) entries.emplace_back(kv.key, kv.value);
    std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(base), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    bool ok = true;
    path.push_back({PathPart::kName, {}, 0});
    for (std::size_t i = base; ok && i < entries.size(); ++i) {
      const auto [key, item] = entries[i];
      if (i + 1 < entries.size() && entries[i + 1].first == key) {
        ok = skipped(item, depth + 1);
        continue;
      }
      K k{};
      if (!trans::wire::keyFromText(std::string(key), k)) {
        path.pop_back();  // named by the map's own path; the decoding stops here
        error = pathText() + ": key \"" + std::string(key) + "\" is not a whole number";
        return false;
      }
      path.back().name = key;
      auto [it, fresh] = out.try_emplace(k);
      if (item.type() == element_type::NULL_VALUE) {
        null(it->second, !fresh);
      } else {
        ok = field(item, it->second, depth + 1, !fresh);
      }
    }
    entries.resize(base);
    if (!ok) return false;
    path.pop_back();
    return true;
  }

  template <class R>
  bool record(element e, R& out, int depth, bool onTop) {
    if (e.type() != element_type::OBJECT) return wrong("an object", e);
    if (!enter(depth)) return false;
    const KeyTable& keys = KeyTable::of<R>();
    const std::size_t base = slots.size();
    const std::size_t unknownBase = unknown.size();
    slots.resize(base + keys.size());
    int last = -1;
    for (auto kv : simdjson::dom::object(e)) {
      const int i = keys.find(kv.key, last);
      last = i;
      if (i < 0) {
        unknown.push_back(kv.key);
        if (!skipped(kv.value, depth + 1)) return false;
        continue;
      }
      Slot& slot = slots[base + static_cast<std::size_t>(i)];
      if (slot.set && !skipped(slot.value, depth + 1)) return false;  // the last one counts
      slot = {kv.value, true};
    }
    bool ok = true;
    std::size_t i = 0;
    path.push_back({PathPart::kName, {}, 0});
    trans::forEachField(out, [&](std::string_view name, auto& into) {
      const Slot slot = slots[base + i];
      const std::size_t at = i++;
      if (!ok) return;
      if (!slot.set || slot.value.type() == element_type::NULL_VALUE) {
        // Absent (or null): the field keeps its default.
        if (!onTop) fields::reset(into);
        return;
      }
      path.back().name = name;
      const KeyTable::Cap& cap = keys.cap(at);
      if (cap.most && slot.value.type() == element_type::ARRAY) {
        const std::size_t n = simdjson::dom::array(slot.value).size();
        if (n > cap.most) {
          error = fmt::format("{}: {} entries, over the cap of {} {}", pathText(), n, cap.most,
                              cap.what);
          ok = false;
          return;
        }
      }
      using Field = std::remove_cvref_t<decltype(into)>;
      ok = field(slot.value, into, depth + 1, onTop && trans::IsRecord<Field>);
    });
    slots.resize(base);
    if (!ok) return false;
    path.pop_back();
    if (unknownKeys && unknown.size() > unknownBase) {
      auto first = unknown.begin() + static_cast<std::ptrdiff_t>(unknownBase);
      std::sort(first, unknown.end());
      const std::string at = pathText();
      for (auto k = first; k != unknown.end(); ++k) {
        if (k != first && *k == *(k - 1)) continue;
        unknownKeys->push_back(at.empty() ? std::string(*k) : at + "." + std::string(*k));
      }
    }
    unknown.resize(unknownBase);
    return true;
  }

  void clear() {
    path.clear();
    slots.clear();
    unknown.clear();
    entries.clear();
    error.clear();
    tooDeep = false;
  }
};

std::string tooLarge(std::uintmax_t bytes) {
  return fmt::format("the file is {} bytes, over the cap of {} bytes", bytes, FightFileCaps::kBytes);
}

// Where a text that is not JSON fails; the fast reader does not say, this one does.
std::string whereNotJson(std::string_view text) {
  try {
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end());
    (void)parsed;
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    if (std::size_t close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    return "not JSON: " + what;
  } catch (const std::exception& e) {
    return std::string("not JSON: ") + e.what();
  }
  // Valid for the second reader but not the first.
  std::string padded(text);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  auto code = parser.parse(padded).get(root);
  return std::string("not JSON: ") + simdjson::error_message(code);
}

}  // namespace

struct FightFileReader::Impl {
  explicit Impl(bool direct) : directWalk(direct) {}

  simdjson::dom::parser parser;
  std::string buffer;  // the text, then the parser's padding
  std::size_t length = 0;
  Decoder decoder;
  bool directWalk;
  bool lastDirect = false;

  // The text now in the buffer, less a byte-order mark some editors save.
  std::string_view text() const {
    std::string_view t(buffer.data(), length);
    if (t.size() >= 3 && static_cast<unsigned char>(t[0]) == 0xEF &&
        static_cast<unsigned char>(t[1]) == 0xBB && static_cast<unsigned char>(t[2]) == 0xBF)
      t.remove_prefix(3);
    return t;
  }

  // Room for n bytes and the padding both walks need after the text.
  void fit(std::size_t n) {
    static constexpr std::size_t kPadding = std::max<std::size_t>(simdjson::SIMDJSON_PADDING, kDirectWalkSlack);
    length = n;
    if (buffer.size() < n + kPadding) buffer.resize(n + kPadding);
  }

  bool decode(server::HostFight& fight, std::string& error, std::vector<std::string>& unknownKeys);
};

FightFileReader::FightFileReader(bool directWalk) : impl_(std::make_unique<Impl>(directWalk)) {}
FightFileReader::~FightFileReader() = default;

bool FightFileReader::lastReadWasDirect() const {
  return impl_->lastDirect;
}

bool FightFileReader::read(std::string_view text, server::HostFight& fight, std::string& error,
                           std::vector<std::string>& unknownKeys) {
  unknownKeys.clear();
  error.clear();
  if (text.size() > FightFileCaps::kBytes) {
    error = tooLarge(text.size());
    return false;
  }
  impl_->fit(text.size());
  std::memcpy(impl_->buffer.data(), text.data(), text.size());
  impl_->lastDirect = false;
  return impl_->decode(fight, error, unknownKeys);
}

bool FightFileReader::readFile(const std::string& path, server::HostFight& fight,
                               std::string& error, std::vector<std::string>& unknownKeys) {
  unknownKeys.clear();
  error.clear();
  impl_->lastDirect = false;
  // One stat, one open, reads into the kept buffer: a batch's files cost few system calls.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    error = "no such file";
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    error = "is a folder, not a fight file (--batch replays a folder)";
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "not a regular file";
    return false;
  }
  // Refused before reading any of it.
  const std::size_t size = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
  if (size > FightFileCaps::kBytes) {
    error = tooLarge(size);
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot read: ") + std::strerror(errno);
    return false;
  }
  // Read to the end, as the file may have grown: one byte more than its size shows it.
  std::size_t got = 0;
  impl_->fit(size + 1);
  for (;;) {
    const ::ssize_t n = ::read(fd, impl_->buffer.data() + got, impl_->length - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int why = errno;
      ::close(fd);
      error = std::string("cannot read: ") + std::strerror(why);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got > FightFileCaps::kBytes) break;
    if (got == impl_->length) impl_->fit(impl_->length * 2);
  }
  ::close(fd);
  if (got == 0) {
    error = "empty file";
    return false;
  }
  if (got > FightFileCaps::kBytes) {
    error = tooLarge(got);
    return false;
  }
  impl_->length = got;
  return impl_->decode(fight, error, unknownKeys);
}

bool FightFileReader::Impl::decode(server::HostFight& fight, std::string& error,
                                   std::vector<std::string>& unknownKeys) {
  const std::string_view json = text();
  buffer[length] = '\0';  // where the direct walk stops
  lastDirect = directWalk && readDirect(json.data(), json.size(), fight);
  if (lastDirect) return true;
  element root;
  if (auto code = parser.parse(json.data(), json.size(), false).get(root);
      code != simdjson::SUCCESS) {
    // The parser's own depth limit is far above ours: the same fault.
    error = code == simdjson::DEPTH_ERROR ? std::string(server::kTooDeep)
                                          : whereNotJson(std::string_view(buffer.data(), length));
    return false;
  }
  Decoder& d = decoder;
  d.clear();
  d.unknownKeys = &unknownKeys;
  // Any fault but depth: the depth cap still comes first, as the whole document is read.
  auto fail = [&](std::string why) {
    error = depthOk(root, 0) ? std::move(why) : std::string(server::kTooDeep);
    return false;
  };
  if (root.type() != element_type::OBJECT)
    return fail(std::string("expected an object with \"fight\" and \"report\", found ") +
                kindOf(root));
  element fightValue;
  element reportValue;
  bool hasFight = false;
  bool hasReport = false;
  std::vector<std::string_view>& top = d.unknown;
  for (auto kv : simdjson::dom::object(root)) {
    if (kv.key == "fight" || kv.key == "report") {
      bool& has = kv.key == "fight" ? hasFight : hasReport;
      element& value = kv.key == "fight" ? fightValue : reportValue;
      if (has && !depthOk(value, 1)) return fail({});
      value = kv.value;
      has = true;
    } else {
      top.push_back(kv.key);
      if (!depthOk(kv.value, 1)) return fail({});
    }
  }
  std::sort(top.begin(), top.end());
  for (std::size_t i = 0; i < top.size(); ++i)
    if (i == 0 || top[i] != top[i - 1]) unknownKeys.emplace_back(top[i]);
  top.clear();
  if (!hasFight || fightValue.type() == element_type::NULL_VALUE)
    return fail("no \"fight\" record");
  d.path.push_back({PathPart::kName, "fight", 0});
  if (!d.record(fightValue, fight.fight, 1, false)) {
    if (d.tooDeep) return fail({});
    return fail(std::move(d.error));
  }
  d.path.pop_back();
  // The seed is required: its last key counts, and null is no seed.
  bool hasSeed = false;
  for (auto kv : simdjson::dom::object(fightValue))
    if (kv.key == "fight_randomseed") hasSeed = kv.value.type() != element_type::NULL_VALUE;
  if (!hasSeed) return fail("fight.fight_randomseed: missing (the seed is required)");
  if (!hasReport || reportValue.type() == element_type::NULL_VALUE) {
    fields::reset(fight.report);
    return true;
  }
  d.path.push_back({PathPart::kName, "report", 0});
  if (!d.record(reportValue, fight.report, 1, false)) {
    if (d.tooDeep) return fail({});
    return fail(std::move(d.error));
  }
  d.path.pop_back();
  return true;
}

}  // namespace fight_host
