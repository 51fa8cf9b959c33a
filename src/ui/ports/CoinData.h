#pragma once
// CoinData (port): what the UI toolkit needs of the player-state currency table, the
// display name of a reward of a category and object. The player-state model installs
// its own; until it does, DefaultCoinData answers from the fixed currency names and the
// design lookups (DesignLookup).
#include <cstdint>
#include <optional>
#include <string>

namespace ui {

class CoinData {
 public:
  virtual ~CoinData() = default;
  // The object's name for items, equipment colours, runes, heroes and totems (none when
  // its design row is missing); the fixed name of a currency; else "货币-" and the
  // category number.
  virtual std::optional<std::string> getCoinName(std::uint32_t cate, std::uint32_t objid) const = 0;
};

class DefaultCoinData final : public CoinData {
 public:
  std::optional<std::string> getCoinName(std::uint32_t cate, std::uint32_t objid) const override;
};

// The root's table; DefaultCoinData is installed on first use when none is.
CoinData& coinData();

}  // namespace ui
