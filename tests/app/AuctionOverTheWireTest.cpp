// The auction house against the stand-in game server, after the whole road into the main
// city: the window opens on the demo market's plate goods of tier 1, merged by price; one
// unit is bought for money; the sell tab shows the demo's own listings, one is repriced
// and one withdrawn (its units come back to the bag); the past sales fill the sales log.
// The window's list requests end by their own refusal, answer or time-out, the waiting
// overlay with the last of them; an altar draw refused meanwhile ends none of them.
#include <gtest/gtest.h>

#include <set>

#include "DemoWorld.h"
#include "RedTips.h"
#include "core/Command.h"
#include "game/login/LoadingOverlays.h"
#include "game/market/AuctionData.h"
#include "game/market/view/AuctionUI.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/session/WaitedRequests.h"
#include "game/soldier/CardData.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"

namespace {

using game::AuctionData;
using game::AuctionUI;

struct AuctionOverTheWireTest : testing_support::DemoWorld {
  AuctionOverTheWireTest() : DemoWorld("auction_e2e") {}
  std::shared_ptr<AuctionUI> open() {
    core::command().run("ui show", {std::string(AuctionUI::kName), std::int64_t{manager::SPECIAL}});
    auto* pop = client->services().find<manager::PopMgr>();
    std::shared_ptr<AuctionUI> w;
    until([&] { return (w = std::dynamic_pointer_cast<AuctionUI>(pop->getWindow(AuctionUI::kName))) != nullptr; });
    return w;
  }
  bool overlayUp() const { return game::loadingOverlays().keys().contains(AuctionData::kWaitKey); }
  std::size_t listsWaiting() const {
    return client->services().get<game::WaitedRequests>().count(AuctionData::kFeature);
  }
  // The next list request held by the stand-in until let through; true once it is.
  bool holdTheNextList(const std::function<void()>& send) {
    const std::size_t before = saidCount("PQMarketCustomBuyList: held");
    game.faults().holdNext("PQMarketCustomBuyList");
    send();
    return until([&] { return saidCount("PQMarketCustomBuyList: held") > before; });
  }
  std::size_t saidCount(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
  // Game frames (dt 1/60) until the condition holds, keeping the red tips floated meanwhile.
  bool framesWatching(int frames, const std::function<bool()>& done) {
    return withinFrames(frames, [&] {
      testing_support::collectRedTips(engine::director().getRunningScene(), tips);
      return done();
    });
  }
  bool toldOverTime() const { return tips.contains(AuctionData::kOverTimeText); }
  std::set<std::string> tips;
};

// The opening list refused: its overlay goes at once and no time-out tip follows. Two
// lists held while a draw is refused with the coin key: both keep their wait and the
// overlay, and each takes its own answer.
TEST_F(AuctionOverTheWireTest, AListRequestEndsByItsOwnRefusalOrAnswerAndTheOverlayWithTheLast) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(game.faults().refuseNext("PQMarketCustomBuyList", "kErrMarketNotService"));
  auto w = open();
  ASSERT_TRUE(w && w->buy);
  ASSERT_TRUE(answered("PQMarketCustomBuyList: refused as told"));
  ASSERT_TRUE(quiet());
  EXPECT_EQ(listsWaiting(), 0u);
  EXPECT_FALSE(overlayUp());
  EXPECT_TRUE(w->buy->rows.empty());

  ASSERT_TRUE(holdTheNextList([&] { w->setTier(1); }));
  ASSERT_TRUE(holdTheNextList([&] { w->buy->refresh(); }));
  ASSERT_TRUE(altarReady());
  auto& cards = game::cardData();
  ASSERT_TRUE(game.faults().refuseNext("PQAltarLottery", "kErrCoinLack"));
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(answered("PQAltarLottery: refused as told"));
  ASSERT_TRUE(quiet());
  EXPECT_FALSE(cards.qLock) << "the draw ended by its refusal";
  EXPECT_EQ(listsWaiting(), 2u) << "another feature's refusal ended a list";
  EXPECT_TRUE(overlayUp());

  game.letThrough();
  ASSERT_TRUE(framesWatching(5 * 60, [&] { return listsWaiting() == 0; }));
  EXPECT_FALSE(overlayUp());
  EXPECT_FALSE(w->buy->rows.empty());
  // Past every time-out: nothing ran out.
  EXPECT_FALSE(framesWatching(11 * 60, [&] { return toldOverTime(); }));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A list held past its wait: its own time-out takes the overlay down with the window's
// tip; its late answer fills the window it is still on (the server's word) and ends
// nothing; the next list takes its own answer.
TEST_F(AuctionOverTheWireTest, AListHeldPastItsWaitEndsOnItsOwnTimeOutAndItsLateAnswerIsShown) {
  ASSERT_TRUE(intoTheCity());
  std::shared_ptr<AuctionUI> w;
  ASSERT_TRUE(holdTheNextList([&] { w = open(); }));
  ASSERT_TRUE(w && w->buy);
  ASSERT_TRUE(overlayUp());
  ASSERT_FALSE(framesWatching(static_cast<int>(AuctionData::kWaitTimeout * 60) - 60, [&] { return !overlayUp(); }))
      << "ended before its time-out";
  ASSERT_TRUE(framesWatching(2 * 60, [&] { return !overlayUp(); }));
  EXPECT_EQ(listsWaiting(), 0u);
  EXPECT_TRUE(toldOverTime());
  EXPECT_TRUE(w->buy->rows.empty());

  game.letThrough();
  ASSERT_TRUE(until([&] { return !w->buy->rows.empty(); }));
  ASSERT_TRUE(quiet());
  EXPECT_FALSE(overlayUp());

  // The time-out's tip floated away first, so that a second one would be seen.
  ASSERT_TRUE(until([&] {
    std::set<std::string> now;
    testing_support::collectRedTips(engine::director().getRunningScene(), now);
    return !now.contains(AuctionData::kOverTimeText);
  }));
  tips.clear();
  w->buy->refresh();
  EXPECT_TRUE(overlayUp());
  ASSERT_TRUE(framesWatching(5 * 60, [&] { return listsWaiting() == 0; }));
  EXPECT_FALSE(overlayUp());
  EXPECT_FALSE(toldOverTime());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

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
