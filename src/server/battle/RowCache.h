#pragma once
// Design rows as one fight asks for them. The store's lookup is a service lookup, two
// binary searches on double keys, the defaults and a shared-pointer copy, and a fight
// asks for the same few dozen rows thousands of times: each (id, level) is asked of the
// store once and then answered from here. The entries hold the store's shared pointers,
// so a row stays valid for the fight's life whatever the store does meanwhile; a key the
// store does not have is remembered as absent. Keys compare as the store compares them,
// by value (-0 and 0 are one key); a NaN key matches no entry, so it is asked again.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace server {

template <class Ptr>
class RowCache {
 public:
  // The row under (id, level): find(id, level) the first time, the kept answer after.
  // The reference stays valid while the cache lives.
  template <class Find>
  const Ptr& get(double id, double level, Find&& find) {
    id += 0.0;  // -0 becomes 0
    level += 0.0;
    if (slots_.empty()) slots_.assign(64, kEmpty);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(id, level) & mask;; i = (i + 1) & mask) {
      const std::uint32_t s = slots_[i];
      if (s == kEmpty) break;
      const Entry& e = entries_[s];
      if (e.id == id && e.level == level) return e.row;
    }
    entries_.push_back({id, level, find(id, level)});
    if (2 * entries_.size() > slots_.size()) {
      slots_.assign(2 * slots_.size(), kEmpty);
      for (std::size_t k = 0; k < entries_.size(); ++k) place(static_cast<std::uint32_t>(k));
    } else {
      place(static_cast<std::uint32_t>(entries_.size() - 1));
    }
    return entries_.back().row;
  }

 private:
  struct Entry {
    double id;
    double level;
    Ptr row;
  };
  static constexpr std::uint32_t kEmpty = 0xffffffffu;

  static std::size_t hashOf(double id, double level) {
    std::uint64_t h = std::bit_cast<std::uint64_t>(id) * 0x9e3779b97f4a7c15ull;
    h ^= std::bit_cast<std::uint64_t>(level) + 0x632be59bd9b4e019ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  void place(std::uint32_t k) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hashOf(entries_[k].id, entries_[k].level) & mask;
    while (slots_[i] != kEmpty) i = (i + 1) & mask;
    slots_[i] = k;
  }

  std::deque<Entry> entries_;  // stable addresses: callers keep references to rows
  std::vector<std::uint32_t> slots_;
};

}  // namespace server
