#pragma once
// The coin tip's default view of the static data and the player's coins: an item's design
// row from the design-table store and the coin names of the currency table.
#include <optional>
#include <string>

#include "core/Value.h"
#include "manager/TipsMgr.h"

namespace manager::ports {

class StoreTipsCoins final : public TipsCoinPort {
 public:
  // The store's row as `core::Value::opaque(server::ItemPtr)`; none without a loaded store
  // or without the row.
  std::optional<core::Value> findItem(int objid) override;
  // `CoinData.getCoinName`, or "" when it names nothing (and for negative numbers).
  std::string getCoinName(int cate, int objid) override;
};

}  // namespace manager::ports
