// The auction house: so far the batch match and purchase that crafting buys its missing
// materials with.
#include "game/FeatureContext.h"
#include "game/market/MarketRequests.h"

namespace game {

// With the shops.
extern const int marketFeatureRank = 160;

void registerMarketFeature(FeatureContext& ctx) { ctx.emplace<MarketRequests>(ctx.replies()); }

}  // namespace game
