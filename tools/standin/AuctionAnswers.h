#pragma once
// The game stand-in's auction house: the market's listings and the admitted role's own
// listings and past sales, read from the data folder's "auction.json" (listing times are
// seconds before the login), priced by res/xls/Market.json. Own listings and sales are
// kept per role. It answers:
// - PQMarketCustomBuyList: the listings of that armour type whose item's tier starts at
//   the level (PRMarketCustomBuyList); PQMarketBuyList: every listing (PRMarketBuyList);
// - PQMarketSellList: the own listings (PRMarketSellList), and at the first ask of a
//   login the file's past sales, one PRMarketLogData each;
// - PQMarketCargoUp: the units leave the bag (PRItemSet) for a new own listing;
//   PQMarketCargoDown: the listing goes and its units come back; PQMarketCargoChange: a new
//   percent; each followed by PRMarketSellData;
// - PQMarketBuy: one listing's units for money (PRNotifyCoin, PRItemSet, PRMarketBuyData,
//   PRMarketBuy 0); a gone listing, a short count or short money gets PRMarketBuy with the
//   market's error code;
// - PQMarketBatchMatch: the market's lots that cover each wanted item and amount, cheapest
//   percent first (PRMarketBatchMatch 0 with the lots), or the market's code and no lots
//   when the market cannot cover them all (kErrMarketCargoNotEnough), a want is no item
//   (kErrMarketCargoCate) or nothing is wanted (kErrMarketParam);
// - PQMarketBatchBuy: each named listing in turn as above, then PRMarketBatchBuy.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Value.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

struct AuctionHouse {
  // One role's listings and past sales: no other role sees or changes them.
  struct Seller {
    std::map<std::uint32_t, trans::SMarketSellCargo> own;
    std::vector<trans::SMarketLog> sales;
    bool salesSent = false;  // this login's
  };
  std::vector<trans::SMarketSellCargo> market;
  std::map<std::uint32_t, Seller> sellers;  // by role
  std::uint32_t nextId = 100000;
};

// An unreadable file gives an empty market. The file's own listings and sales are those of
// its "seller" role, else of `firstRole` (the player who opened the house).
AuctionHouse loadAuction(const core::Value* file, std::uint32_t now, std::uint32_t firstRole);

// The batch match and purchase alone (the crafting window's market requests), for the
// answers chain to try before the crafting answers; true when it was one of them.
bool answerMarketBatch(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, AuctionHouse& house,
                       trans::SUserData& user, const std::string& xlsDir, std::uint32_t now,
                       const std::function<void(const std::string&)>& say);

// True when the request was an auction request (answered or refused); `role` is the
// asker, whose own listings alone it lists, withdraws or reprices.
bool answerAuction(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, AuctionHouse& house,
                   std::uint32_t role, trans::SUserData& user, const std::string& xlsDir, std::uint32_t now,
                   const std::function<void(const std::string&)>& say);

}  // namespace standin
