// The shops against the stand-in game server, after the whole road into the main city with
// the established account: a quantity-dialog purchase of medal goods and a daily purchase,
// each answered with the coins, the log and the lists, which the pages and the currency
// box show again; and the arena win count of a pushed record.
#include <gtest/gtest.h>

#include <optional>

#include "DemoWorld.h"
#include "core/Command.h"
#include "core/DefaultUse.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/player/CoinData.h"
#include "game/store/StoreData.h"
#include "game/store/view/StoreDialogs.h"
#include "game/store/view/StoreUI.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;

struct StoreOverTheWireTest : testing_support::DemoWorld {
  StoreOverTheWireTest() : DemoWorld("store_e2e") {}
  manager::PopMgr& pop() { return *client->services().find<manager::PopMgr>(); }
  template <class W>
  std::shared_ptr<W> shown() {
    return pop().getIsShow(W::kName) ? std::dynamic_pointer_cast<W>(pop().getWindow(W::kName)) : nullptr;
  }
  static std::string textOf(const engine::NodePtr& n) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return t ? t->getString() : std::string();
  }
};

TEST_F(StoreOverTheWireTest, AQuantityPurchaseAndADailyPurchase) {
  ASSERT_TRUE(intoTheCity());
  auto& store = game::storeData();
  store.isShowAuto = false;
  core::command().run("ui show", {std::string(game::Store::kName), std::int64_t{manager::SPECIAL}});
  std::shared_ptr<game::Store> w;
  ASSERT_TRUE(until([&] {
    w = shown<game::Store>();
    return w && w->xunzhansurr && w->xunzhansurr->viewlist[1];
  }));
  EXPECT_EQ(textOf(w->xunzhanlabel), "800");

  // 1011: 30 medals a piece without limits, bought four times through the quantity dialog.
  std::shared_ptr<game::StorexunzhanUntil> cell;
  for (const auto& candidate : *w->xunzhansurr->viewlist[1]) {
    if (candidate->entry.id == 1011) cell = candidate;
  }
  ASSERT_NE(cell, nullptr);
  cell->tap();
  std::shared_ptr<game::StoreTipBuy> quantity;
  ASSERT_TRUE(until([&] { return (quantity = shown<game::StoreTipBuy>()) != nullptr; }));
  quantity->input->setText("4");
  for (int i = 0; i < 3; ++i) client->frame(1.0 / 60);
  EXPECT_EQ(textOf(quantity->hfnum), "120");
  quantity->confirm();
  ASSERT_TRUE(answered("PQShopBuy 1011 x4: bought"));
  ASSERT_TRUE(until([&] { return textOf(w->xunzhanlabel) == "680"; }));
  ASSERT_TRUE(until([&] {
    for (const auto& e : store.getXZData()[1])
      if (e.id == 1011) return true;
    return false;
  }));

  // The daily page: 3011 for 20 diamonds, once.
  w->selectTab(game::StoreTabs::meiri);
  ASSERT_NE(w->meirisurr, nullptr);
  ASSERT_FALSE(w->meirisurr->cells.empty());
  auto daily = w->meirisurr->cells[0];
  ASSERT_EQ(daily->entry.id, 3011u);
  EXPECT_FALSE(daily->buyed->isVisible());
  const auto diamonds = game::CoinData::getCoinByCate(c::kCoinGold);
  daily->tap();
  std::shared_ptr<game::StoreTipDailyBuy> one;
  ASSERT_TRUE(until([&] { return (one = shown<game::StoreTipDailyBuy>()) != nullptr; }));
  one->confirm();
  ASSERT_TRUE(answered("PQShopBuy 3011 x1: bought"));
  ASSERT_TRUE(until([&] {
    return !w->meirisurr->cells.empty() && w->meirisurr->cells[0]->buyed && w->meirisurr->cells[0]->buyed->isVisible();
  }));
  EXPECT_EQ(game::CoinData::getCoinByCate(c::kCoinGold), diamonds - 20);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The record's other part, pushed by the server, brings the arena win count to the shops
// before anyone hears of it.
TEST_F(StoreOverTheWireTest, APushedRecordsArenaWinCountReachesTheShopsAtOnce) {
  ASSERT_TRUE(intoTheCity());
  std::optional<std::uint32_t> heard;
  auto listener = core::EventMgr::handler([&heard](const core::Value&, const core::EventName&) {
    heard = game::storeData().getWinTime();
  });
  core::eventMgr().addListener(core::EventType::UserOther, listener);
  const auto* session = game.sessionOf(game.admittedRole());
  ASSERT_NE(session, nullptr);
  trans::PRUserOther pushed;
  pushed.other = game.user().other;
  pushed.other.single_arena_win_times = game::storeData().getWinTime() + 12;
  game.wire().sendOrderedTo(session->connection, pushed);
  EXPECT_TRUE(until([&] { return heard.has_value(); }));
  core::eventMgr().removeListener(core::EventType::UserOther, listener);
  EXPECT_EQ(heard, pushed.other.single_arena_win_times);
  for (const auto& use : core::defaultUses(client->services()))
    EXPECT_NE(use.method, "StorePort::setWinTime") << "the shops keep the count";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
