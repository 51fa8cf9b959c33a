// The auction house: the market model with its commands and replies (crafting's batch
// match and purchase among them), the auction window and its dialogs.
#include "game/FeatureContext.h"
#include "game/market/AuctionData.h"
#include "game/market/MarketRequests.h"
#include "game/market/view/AuctionUI.h"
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
  ctx.emplace<MarketRequests>(ctx.replies());
  ctx.emplace<AuctionData>(ctx.replies());
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<AuctionWindows>();
}

}  // namespace game
