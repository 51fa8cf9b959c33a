#pragma once
// Pool: idle objects kept by key for reuse (the battle, line-up and totem views keep
// their cells here). The newest returned object of a key is handed out first.
#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace core {

template <class K, class T>
class Pool {
 public:
  // Takes the most recently returned idle object of the key; nothing when it has none.
  std::optional<T> getObject(const K& key) {
    auto it = pool.find(key);
    if (it == pool.end() || it->second.empty()) return std::nullopt;
    std::optional<T> object(std::move(it->second.back()));
    it->second.pop_back();
    --count;
    return object;
  }

  // Puts the object back as idle under the key.
  void disposeObject(const K& key, T object) {
    pool[key].push_back(std::move(object));
    ++count;
  }

  // The key's idle list (made empty when missing); read-only so the count stays true.
  const std::vector<T>& getArray(const K& key) { return pool[key]; }

  std::size_t getSize() const { return count; }

  void clear() {
    pool.clear();
    count = 0;
  }

 private:
  std::map<K, std::vector<T>> pool;
  std::size_t count = 0;
};

}  // namespace core
