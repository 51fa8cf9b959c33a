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
  // messages that show each went in, and the keys the server refuses it with. A purchase
  // or a batch request is always answered: its failure is the reply's `result`, never a
  // refusal.
  describePlain("market", {
      {"PQMarketBuyList", {"PRMarketBuyList"}, {"kErrMarketNotService"}},
      {"PQMarketSellList", {"PRMarketSellList"}, {"kErrMarketNotService"}},
      {"PQMarketCargoUp", {"PRMarketSellData"},
       {"kErrMarketNotService", "kErrMarketParam", "kErrMarketCargoCate", "kErrMarketCargoNoExchange",
        "kErrMarketCargoNotEnough", "kErrMarketPercentRound", "kErrMarketNotPaperSkill"}},
      {"PQMarketCargoDown", {"PRMarketSellData"}, {"kErrMarketCargoNoExist", "kErrMarketCargoPurview"}},
      {"PQMarketCargoChange", {"PRMarketSellData"},
       {"kErrMarketCargoNoExist", "kErrMarketCargoPurview", "kErrMarketPercentRound"}},
      {"PQMarketBuy", {"PRMarketBuy"}, {}},
      {"PQMarketBuyAll", {"PRMarketBuyAll"}, {}},
      {"PQMarketBatchMatch", {"PRMarketBatchMatch"}, {}},
      {"PQMarketBatchBuy", {"PRMarketBatchBuy"}, {}},
  });
  // The lists of the buy tab, each waited for by the model (`AuctionData::waitCell`).
  describeWaited("market", {
      {"PQMarketCustomBuyList", {"PRMarketCustomBuyList"}, {"kErrMarketNotService", "kErrMarketParam"}},
  });
  describeKeysOfNoRequest("market", {
      {"kErrMarketCargoChange", "a purchase's failure, carried in PRMarketBuy's result: the purchase ends by its reply"},
      {"kErrMarketRefNotToTime", "the market's paid refresh, a request this client never makes"},
  });
  ctx.emplace<MarketRequests>(ctx.replies());
  ctx.emplace<AuctionData>(ctx.replies());
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<AuctionWindows>();
}

}  // namespace game
