#pragma once
// The patch helpers every reply handler uses (`gameData.changeMap`, `changeArray`, ...):
// one incremental change of a map or an array by set type. kObjectAdd and kObjectUpdate
// store, kObjectDel removes, anything else (kObjectKick) changes nothing. Positions are
// 1-based, 0 meaning none, as the handlers that keep them expect.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "trans/gen/Constants.h"

namespace game {

inline bool isStoreSetType(std::uint32_t setType) {
  return setType == trans::consts::kObjectAdd || setType == trans::consts::kObjectUpdate;
}

template <class Map, class Key, class Value>
void changeMap(Map& map, const Key& key, std::uint32_t setType, Value&& value) {
  if (isStoreSetType(setType)) {
    map.insert_or_assign(typename Map::key_type(key), std::forward<Value>(value));
  } else if (setType == trans::consts::kObjectDel) {
    if (auto it = map.find(key); it != map.end()) map.erase(it);
  }
}

// The 1-based position of the first element whose field equals the value; 0 when none.
template <class T, class Field, class V>
std::size_t findArrayIndex(const std::vector<T>& array, Field T::*field, const V& value) {
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (array[i].*field == value) return i + 1;
  }
  return 0;
}
// Projections for fields of a base record (SUserItem's item_id lives in SWildItem).
template <class T, class Base, class Field, class V>
  requires(!std::is_same_v<T, Base> && std::is_base_of_v<Base, T>)
std::size_t findArrayIndex(const std::vector<T>& array, Field Base::*field, const V& value) {
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (static_cast<const Base&>(array[i]).*field == value) return i + 1;
  }
  return 0;
}

template <class T, class Field, class V>
T* findArrayData(std::vector<T>& array, Field field, const V& value) {
  std::size_t i = findArrayIndex(array, field, value);
  return i == 0 ? nullptr : &array[i - 1];
}
template <class T, class Field, class V>
const T* findArrayData(const std::vector<T>& array, Field field, const V& value) {
  std::size_t i = findArrayIndex(array, field, value);
  return i == 0 ? nullptr : &array[i - 1];
}

template <class T, class V>
std::size_t indexOfArray(const std::vector<T>& array, const V& value) {
  auto it = std::find(array.begin(), array.end(), value);
  return it == array.end() ? 0 : static_cast<std::size_t>(it - array.begin()) + 1;
}

// Finds the first element whose field equals key: add and update put the element in its
// place (or append it), delete removes it and closes the gap.
template <class T, class Field, class V>
void changeArrayByValue(std::vector<T>& array, Field field, std::uint32_t setType, T element,
                        const V& key) {
  std::size_t i = findArrayIndex(array, field, key);
  if (isStoreSetType(setType)) {
    if (i == 0) {
      array.push_back(std::move(element));
    } else {
      array[i - 1] = std::move(element);
    }
  } else if (setType == trans::consts::kObjectDel && i != 0) {
    array.erase(array.begin() + static_cast<std::ptrdiff_t>(i - 1));
  }
}

template <class T, class Base, class Field>
void changeArray(std::vector<T>& array, Field Base::*field, std::uint32_t setType, T element) {
  const auto key = static_cast<const Base&>(element).*field;
  changeArrayByValue(array, field, setType, std::move(element), key);
}

}  // namespace game
