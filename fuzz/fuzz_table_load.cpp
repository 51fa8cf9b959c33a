// Fuzz target: one design-table load from arbitrary bytes. The first byte picks the
// table (two keys, lists of every kind, a text key); the rest is the file's text. Every
// row is then looked up with its defaults set and the whole map walked, as readers do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"

namespace {

template <class T>
void walk(const server::TableMap<T>& map) {
  for (const auto& [key, value] : map) {
    if constexpr (server::detail::kKeyCount<T> == 1) {
      if (!map.get(key)) __builtin_trap();
      server::setDefaults<T>(*value);
    } else {
      for (const auto& [key2, record] : value) {
        if (!value.get(key2)) __builtin_trap();
        server::setDefaults<T>(*record);
      }
    }
  }
}

template <class T>
void load(std::string text) {
  server::JsonRows rows = server::JsonRows::fromText(std::move(text));
  std::size_t skipped = 0;
  walk<T>(server::buildTable<T>(rows, &skipped));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The cell rules on the raw text as well.
  (void)server::cellNumber(text);
  (void)server::patternPair(text);
  (void)server::patternTriple(text);
  switch (data[0] % 4) {
    case 0:
      load<server::OddTable>(std::move(text));
      break;
    case 1:
      load<server::MonsterTable>(std::move(text));
      break;
    case 2:
      load<server::GlobalTable>(std::move(text));
      break;
    default:
      load<server::ItemMergeTable>(std::move(text));
      break;
  }
  return 0;
}
