/*
 * Answers coin tip lookups from the design store and the currency names, turning whatever cannot
 * be found into an empty result.
 */
#include "manager/ports/TipsCoins.h"

#include <cstdint>
#include <memory>

#include "core/Services.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "ui/ports/CoinData.h"

namespace manager::ports {

std::optional<core::Value> StoreTipsCoins::findItem(int objid) {
  core::Services* root = core::Services::currentOrNull();
  // The store is looked for before the row, so a tip asked for before the tables are loaded gets
  // no item.
  if (!root || !root->find<server::StaticDataMgr>()) return std::nullopt;
  server::ItemPtr row = server::findItem(static_cast<double>(objid));
  if (!row) return std::nullopt;
  return core::Value::opaque(row);
}

std::string StoreTipsCoins::getCoinName(int cate, int objid) {
  // Tip data comes from outside: a negative number names no coin.
  if (cate < 0 || objid < 0) return {};
  // The sign check above must come first: cast to unsigned, -1 would become 4294967295.
  std::optional<std::string> name = ui::coinData().getCoinName(static_cast<std::uint32_t>(cate),
                                                               static_cast<std::uint32_t>(objid));
  return name.value_or(std::string());
}

}  // namespace manager::ports
