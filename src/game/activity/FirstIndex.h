#pragma once
// FirstIndex: finds the first entry of a list with a key, without a walk of the list. The
// activity lists come from the server whole and can be long; the red point looks entries
// up once per activity every second, so a linear find there is quadratic in the lists.
// The index remembers which list it was made from: the owner's count of replacements, the
// storage and the length. It is made again when the owner replaced the list (a reply can
// reuse the storage at the same length), the list grew or shrank, or a found entry's key
// has changed in place.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace game::activity {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Key is the stored key type; KeyOf maps an entry to something comparable with it.
template <class Entry, class Key, auto KeyOf>
class FirstIndex {
 public:
  template <class Probe>
  const Entry* find(const std::vector<Entry>& list, const Probe& key, std::uint64_t replaced) const {
    if (replaced_ != replaced || of_ != list.data() || size_ != list.size()) {
      rebuild(list);
      replaced_ = replaced;
    }
    auto it = places_.find(key);
    if (it == places_.end()) return nullptr;
    if (KeyOf(list[it->second]) != key) {  // changed in place since the index was made
      rebuild(list);
      it = places_.find(key);
      if (it == places_.end()) return nullptr;
    }
    return &list[it->second];
  }

 private:
  using Map = std::conditional_t<std::is_same_v<Key, std::string>,
                                 std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>>,
                                 std::unordered_map<Key, std::size_t>>;
  void rebuild(const std::vector<Entry>& list) const {
    places_.clear();
    for (std::size_t k = 0; k < list.size(); ++k) places_.emplace(KeyOf(list[k]), k);  // the first keeps its place
    of_ = list.data();
    size_ = list.size();
  }

  mutable Map places_;
  mutable std::uint64_t replaced_ = 0;
  mutable const Entry* of_ = nullptr;
  mutable std::size_t size_ = 0;
};

}  // namespace game::activity
