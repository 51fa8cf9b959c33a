#pragma once
// Dictionary: a keyed container that keeps the number of keys it holds.
#include <cstddef>
#include <map>
#include <optional>
#include <utility>

namespace core {

template <class K, class V>
class Dictionary {
 public:
  using Map = std::map<K, V>;

  static Dictionary create() { return Dictionary(); }

  bool has(const K& key) const { return content.find(key) != content.end(); }

  // The held value, or null.
  const V* get(const K& key) const {
    auto it = content.find(key);
    return it == content.end() ? nullptr : &it->second;
  }
  V* get(const K& key) {
    auto it = content.find(key);
    return it == content.end() ? nullptr : &it->second;
  }

  // Stores the value; the count grows only for a key not held before.
  void add(const K& key, V value) {
    auto [it, inserted] = content.insert_or_assign(key, std::move(value));
    (void)it;
    if (inserted) ++length;
  }
  // Adding nothing under a key leaves the key unheld, so the count keeps matching.
  void add(const K& key, std::nullopt_t) { remove(key); }

  // Takes the held value out; nothing when the key was not held.
  std::optional<V> remove(const K& key) {
    auto it = content.find(key);
    if (it == content.end()) return std::nullopt;
    std::optional<V> value(std::move(it->second));
    content.erase(it);
    --length;
    return value;
  }

  // The content itself, read-only so the count cannot drift from it.
  const Map& getList() const { return content; }
  std::size_t getLength() const { return length; }

  void clear() {
    content.clear();
    length = 0;
  }

 private:
  Map content;
  std::size_t length = 0;
};

}  // namespace core
