#pragma once
// What both walks of a fight file (the direct one and the full one, FightFileReader.cpp)
// know of the record fields: the container kinds, a field back to its default, and the
// list caps by field name.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "FightHost.h"
#include "trans/Record.h"

namespace fight_host::fields {

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class E>
struct IsMap<std::map<K, E>> : std::true_type {};

// Every field to its default (a record in the records' storage is reused).
template <class F>
void reset(F& out) {
  if constexpr (std::is_arithmetic_v<F>) {
    out = F{};
  } else if constexpr (std::is_same_v<F, std::string> || IsVector<F>::value || IsMap<F>::value) {
    out.clear();
  } else {
    trans::forEachField(out, [](std::string_view, auto& field) { reset(field); });
  }
}

// The cap on a list field, by the field's name in whichever record holds it.
struct Cap {
  std::size_t most = 0;  // 0: no cap
  const char* what = "";
};

inline Cap capOf(std::string_view field) {
  if (field == "fight_info_list") return {FightFileCaps::kSides, "sides"};
  if (field == "soldier_list") return {FightFileCaps::kFightersPerSide, "fighters per side"};
  if (field == "order_list") return {FightFileCaps::kOrders, "orders"};
  return {};
}

}  // namespace fight_host::fields
