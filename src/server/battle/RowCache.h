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
    if (slots_.empty()) slots_.assign(64, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(id, level) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.row) break;
      if (s.id == id && s.level == level) return *s.row;
    }
    rows_.push_back(find(id, level));
    const Ptr* row = &rows_.back();
    if (2 * rows_.size() > slots_.size()) {
      std::vector<Slot> old(2 * slots_.size(), Slot{});
      old.swap(slots_);
      for (const Slot& s : old)
        if (s.row) place(s);
    }
    place(Slot{id, level, row});
    return *row;
  }

 private:
  // The keys sit beside the row in the table, so a hit reads one slot.
  struct Slot {
    double id = 0;
    double level = 0;
    const Ptr* row = nullptr;  // null: an empty slot
  };

  // Whole numbers as doubles differ only in their top bits: the key is mixed through
  // before its low bits pick the slot, or every key would land in one run of slots.
  static std::size_t hashOf(double id, double level) {
    std::uint64_t h = std::bit_cast<std::uint64_t>(id) ^
                      std::rotl(std::bit_cast<std::uint64_t>(level), 32);
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return static_cast<std::size_t>(h);
  }
  void place(const Slot& slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hashOf(slot.id, slot.level) & mask;
    while (slots_[i].row) i = (i + 1) & mask;
    slots_[i] = slot;
  }

  std::deque<Ptr> rows_;  // stable addresses: callers keep references to rows
  std::vector<Slot> slots_;
};

}  // namespace server
