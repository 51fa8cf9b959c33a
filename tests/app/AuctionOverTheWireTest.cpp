// The auction house against the stand-in game server, after the whole road into the main
// city: the window opens on the demo market's plate goods of tier 1, merged by price; one
// unit is bought for money; the sell tab shows the demo's own listings, one is repriced
// and one withdrawn (its units come back to the bag); the past sales fill the sales log.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/market/AuctionData.h"
#include "game/market/view/AuctionUI.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "manager/PopMgr.h"

namespace {

using game::AuctionUI;

struct AuctionOverTheWireTest : testing_support::DemoWorld {
  AuctionOverTheWireTest() : DemoWorld("auction_e2e") {}
};

TEST_F(AuctionOverTheWireTest, BuyRepriceWithdrawAndTheSalesLog) {
  ASSERT_TRUE(intoTheCity());
  core::command().run("ui show", {std::string(AuctionUI::kName), std::int64_t{manager::SPECIAL}});
  auto* pop = client->services().find<manager::PopMgr>();
  std::shared_ptr<AuctionUI> w;
  ASSERT_TRUE(until([&] {
    w = std::dynamic_pointer_cast<AuctionUI>(pop->getWindow(AuctionUI::kName));
    return w && w->buy && !w->buy->rows.empty();
  }));
  // Plate 61004: the market's stock at 150 %, 6 + 4 at 90 %, 12 at 110 %.
  ASSERT_EQ(w->buy->rows.size(), 3u);
  std::shared_ptr<game::AuctionBuyUntil> cheap;
  for (const auto& r : w->buy->rows)
    if (r->row && r->row->money == 36) cheap = r;
  ASSERT_TRUE(cheap);
  EXPECT_EQ(cheap->row->count, 10);

  auto& user = game::gameData().user;
  const std::uint32_t money = user.coin.money;
  cheap->buyOne();
  ASSERT_TRUE(until([&] { return user.coin.money == money - 36; }));
  ASSERT_TRUE(until([&] { return game::ItemData::getItemCount(61004) >= 1; }));
  const auto held = game::ItemData::getItemCount(61004);

  w->showSell();
  ASSERT_TRUE(until([&] { return w->sell && w->sell->rows.size() >= 2; }));
  auto& model = game::auctionData();
  ASSERT_EQ(model.getShangjialist().size(), 2u);
  core::command().run("marketxiugai", {core::Value(9102), core::Value(140)});
  ASSERT_TRUE(until([&] {
    for (const auto& r : model.getShangjialist())
      if (r.cargo_id == 9102 && r.percent == 140) return true;
    return false;
  }));
  core::command().run("xiajia", {core::Value(9101)});
  ASSERT_TRUE(until([&] { return model.getShangjialist().size() == 1; }));
  ASSERT_TRUE(until([&] { return game::ItemData::getItemCount(61004) == held + 5; }));

  w->showRecord();
  ASSERT_TRUE(w->record);
  ASSERT_EQ(w->record->rows.size(), 3u);
  EXPECT_NE(w->record->rows[0]->markup.find("晨光"), std::string::npos);
  // The buyer's markup is escaped.
  EXPECT_EQ(w->record->rows[1]->markup.find("[font=ZH_10]"), std::string::npos);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
