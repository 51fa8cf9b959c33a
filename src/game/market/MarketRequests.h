#pragma once
// The auction house as far as crafting needs it: the batch match and the batch purchase.
// "auction match list" (wanted goods: a list of S3UInt32) sends PQMarketBatchMatch;
// "auction buy list" (offers: a list of SMarketMatch, then the path) sends PQMarketBatchBuy.
// A list is given as an opaque std::vector of the records or as an array of their value
// form; entries past kListCap are dropped. PRMarketBatchMatch is announced whole as
// MarketBatchMatch (payload: the reply, opaque); PRMarketBatchBuy is the auction model's
// (announced the same way as MarketBatchBuy, then the auction window's follow-up).
#include <cstddef>
#include <vector>

#include "core/Value.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class MarketRequests {
 public:
  static constexpr const char* kNames[] = {"auction match list", "auction buy list"};
  // No recipe or offer list comes near it; a larger one is a caller's fault.
  static constexpr std::size_t kListCap = 64;

  explicit MarketRequests(ReplyTable& call);
  ~MarketRequests();
  MarketRequests(const MarketRequests&) = delete;
  MarketRequests& operator=(const MarketRequests&) = delete;

  static std::vector<trans::S3UInt32> coinsOf(const core::Value& v);
  static std::vector<trans::SMarketMatch> cargosOf(const core::Value& v);
};

}  // namespace game
