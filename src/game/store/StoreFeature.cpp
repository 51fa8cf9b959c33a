// Shops: the shop model with its commands and replies, the shop window with its pages,
// buy dialogs and auto-sell prompt; it serves the heads-up display's
// shop red point and the item-source links' choice of page.
#include <memory>

#include <algorithm>

#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/store/StoreData.h"
#include "game/store/view/StoreUI.h"
#include "game/session/WaitedRequests.h"
#include "ui/UIClass.h"

namespace game {

namespace {

class HudStore final : public hud::ports::HudStorePort {
 public:
  bool getStoreRedPoint() const override { return storeData().getStoreRedPoint(); }
};

class ShopJump final : public ports::ShopJumpPort {
 public:
  void setSelectType(int type) override {
    if (type >= 1 && type <= 7) storeData().SelectType = static_cast<StoreData::Type>(type);
  }
  void setYongqiflag(bool on) override { storeData().yongqiflag = on; }
};

// The city's guild-shop building opens the shop on the guild page.
class GuildShopTab final : public city::ports::ChainedBuildingNeighbours {
 public:
  using ChainedBuildingNeighbours::ChainedBuildingNeighbours;
  void selectGuildShopTab() override { storeData().SelectType = StoreData::Type::GH; }
};

// The arena win count the player record brings; the chat-ban time is the reports' own.
class StoreWins final : public ports::StorePort {
 public:
  void setWinTime(std::uint32_t n) override { storeData().setWinTime(n); }
};

struct StoreWindows {
  StoreWindows() { registerStoreWindows(); }
};

}  // namespace

// After the player state (60) and the totems (140) whose owned list and reveal it uses.
extern const int storeFeatureRank = 160;

void registerStoreFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("store", {
      // Ends by its own good's result; after a refusal, the failed result of that good follows.
      {"PQShopBuy", {"PRShopBuy"}, {"kErrShopNoStaticData", "kErrCoinLack"}, true,
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQShopBuy>();
         const auto* r = m.as<trans::PRShopBuy>();
         return q && r && r->id == q->id;
       },
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQShopBuy>();
         const auto* r = m.as<trans::PRShopBuy>();
         return q && r && r->id == q->id && r->status != 1;
       }},
      // A fresh draw: nothing of it bought yet (a daily purchase's list shows its good bought).
      {"PQShopRefresh", {"PRShopMysteryGoods"}, {"kErrCoinLack"}, false,
       [](const trans::AnyMessage&, const trans::AnyMessage& m) {
         const auto* r = m.as<trans::PRShopMysteryGoods>();
         return r && std::all_of(r->goods_list.begin(), r->goods_list.end(),
                                 [](const trans::SUserMysteryGoods& g) { return g.buyed_count == 0; });
       }},
      // Goes in by the count of courage refreshes made, then the log of the goods renewed.
      {"PQShopTombRefresh", {"PRVarSet", "PRShopLog"}, {"kErrCoinLack"}, false,
       [](const trans::AnyMessage&, const trans::AnyMessage& m) {
         if (const auto* v = m.as<trans::PRVarSet>()) return v->var_key == "tomb_refreshed_times";
         return m.as<trans::PRShopLog>() != nullptr;
       }},
  });
  describeUnrefused("store", {{"PQShopLog", "the purchase log, as it stands"}});
  describeKeysOfNoRequest("store", {
      {"kErrShopExchPersonalLimit", "refuses the exchange (PQShopExchange), which this client never sends"},
      {"kErrShopExchSvrLimit", "refuses the exchange (PQShopExchange), which this client never sends"},
  });
  ctx.emplace<StoreData>(ctx.replies());
  ctx.root().provide<hud::ports::HudStorePort>(std::make_unique<HudStore>());
  ctx.root().provide<ports::ShopJumpPort>(std::make_unique<ShopJump>());
  ctx.root().provide<ports::StorePort>(std::make_unique<StoreWins>());
  ctx.root().provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<GuildShopTab>(before); });
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<StoreWindows>();
}

}  // namespace game
