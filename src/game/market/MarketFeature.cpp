// The auction house: the market model with its commands and replies (crafting's batch
// match and purchase among them), the auction window and its dialogs.
#include "game/FeatureContext.h"
#include "game/market/AuctionData.h"
#include "game/market/MarketRequests.h"
#include "game/market/view/AuctionUI.h"
#include "game/session/WaitedRequests.h"
#include "ui/UIClass.h"

namespace game {

namespace {
struct AuctionWindows {
  AuctionWindows() { registerAuctionWindows(); }
};
}  // namespace

// With the shops.
extern const int marketFeatureRank = 160;

void registerMarketFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("market", {
      {"PQMarketCargoUp", {"PRMarketSellData"}, {"kErrMarketParam"}},
      {"PQMarketCargoDown", {"PRMarketSellData"}, {"kErrMarketCargoNoExist"}},
      {"PQMarketCargoChange", {"PRMarketSellData"}, {"kErrMarketCargoNoExist", "kErrMarketPercentRound"}},
  });
  ctx.emplace<MarketRequests>(ctx.replies());
  ctx.emplace<AuctionData>(ctx.replies());
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<AuctionWindows>();
}

}  // namespace game
