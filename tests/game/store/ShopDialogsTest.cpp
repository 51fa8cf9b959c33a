// The buy dialogs, the auto-sell prompt and the daily, courage and guild pages, driven
// headless: the quantity clamp and held steps, confirms within and beyond the funds, the
// one-unit dialog's command while it lives, refreshes, countdowns and the guild range.
#include <gtest/gtest.h>

#include <tuple>

#include "ShopFixture.h"

namespace {

using game::BuyParams;
using game::StoreTipBuy;
using game::StoreTipDailyBuy;
using Type = game::StoreData::Type;
using shop_test::ShopFixture;
namespace c = trans::consts;

// Prices are in medals. goods() leaves the limit and bought counts at their defaults, so a test
// that needs them sets them on the returned copy before it opens the dialog.
struct ShopDialogsTest : ShopFixture {
  BuyParams goods(double price, double funds) {
    BuyParams p;
    p.id = 1101;
    p.cur = price;
    p.allmoney = funds;
    p.cointype = c::kCoinMedal;
    p.coin = 60;
    p.name = "体力药水";
    return p;
  }
  std::shared_ptr<StoreTipBuy> quantity(double price, double funds) {
    StoreTipBuy::createView(goods(price, funds));
    seconds(0.5);
    return dialog<StoreTipBuy>();
  }
  // The frame after setText() lets the dialog take the text in, so the checks that follow see the
  // clamped quantity and not the raw input.
  void type(const std::shared_ptr<StoreTipBuy>& d, const std::string& text) {
    d->input->setText(text);
    frames(1);
  }
};

// At 30 a unit, 100 medals pay for three (90) and not four (120). So a typed 9 falls back to 3 and
// plus does nothing there, while three taps on minus go 2, 1, 1, since the quantity never drops
// under one.
TEST_F(ShopDialogsTest, TheQuantityDialogKeepsWithinTheFunds) {
  loginAt(shopper());
  auto d = quantity(30, 100);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->missedFields().empty()) << d->missedFields().front();
  EXPECT_EQ(textOf(d->name), "体力药水");
  type(d, "9");
  EXPECT_EQ(d->input->getText(), "3");
  EXPECT_EQ(textOf(d->hfnum), "90");
  tapOn(d->add);
  EXPECT_EQ(d->quantity, 3);
  for (int i = 0; i < 3; ++i) tapOn(d->sub);
  EXPECT_EQ(d->quantity, 1);
  // The fraction is cut, not rounded: 2.7 gives 2. A negative number ends at the lower bound of 1.
  type(d, "2.7");
  EXPECT_EQ(d->quantity, 2);
  type(d, "-4");
  EXPECT_EQ(d->quantity, 1);
  // Text that is no number stays as typed; the confirm then sends nothing.
  type(d, "inf");
  EXPECT_EQ(d->input->getText(), "inf");
  d->confirm();
  EXPECT_TRUE(buys().empty());
  EXPECT_EQ(dialog<StoreTipBuy>(), nullptr);

  d = quantity(30, 100);
  type(d, "3");
  tapOn(d->sure);
  ASSERT_EQ(buys().size(), 1u);
  EXPECT_EQ(buys()[0].id, 1101u);
  EXPECT_EQ(buys()[0].count, 3u);
}

// 10 medals pay for no unit at 30, yet the lower bound of 1 wins over the funds. The dialog
// therefore shows a cost of 30 that can't be paid, and the shortage is only caught in confirm().
TEST_F(ShopDialogsTest, FundsUnderOneUnitKeepOneAndTheConfirmShowsTheShortage) {
  loginAt(shopper());
  auto d = quantity(30, 10);
  type(d, "5");
  EXPECT_EQ(d->quantity, 1);
  EXPECT_EQ(textOf(d->hfnum), "30");
  d->confirm();
  EXPECT_EQ(tips->errors.back(), "勋章不足");
  EXPECT_NE(dialog<StoreTipBuy>(), nullptr);  // stays open
  EXPECT_TRUE(buys().empty());
  // Exactly one unit price: the quantity stays 1 and one unit is asked for.
  d->close(true);
  frames(2);
  d = quantity(30, 30);
  type(d, "4");
  d->confirm();
  ASSERT_EQ(buys().size(), 1u);
  EXPECT_EQ(buys()[0].count, 1u);
}

// A price of 1 against 1000 medals keeps the funds clamp out of the way, so the quantity counts
// the steps alone.
TEST_F(ShopDialogsTest, AHeldPlusRepeatsFasterAndARelease) {
  loginAt(shopper());
  auto d = quantity(1, 1000);
  const engine::Size s = d->add->getContentSize();
  const auto at = d->add->convertToWorldSpace({s.width / 2, s.height / 2});
  engine::director().injectTouchBegan(0, at);
  frames(11);  // the first repeat comes at the twelfth tick
  EXPECT_EQ(d->quantity, 1);
  frames(2);
  EXPECT_EQ(d->quantity, 2);
  // 73 frames have now been held. With a steady gap of ten ticks after the first repeat, steps
  // would fall at 12, 22 and so on to 72: seven steps, quantity 8. Only shrinking gaps get past 8.
  frames(60);
  const auto held = d->quantity;
  EXPECT_GT(held, 8);
  engine::director().injectTouchEnded(0, at);
  frames(1);
  EXPECT_EQ(d->quantity, held + 1);  // the release steps once more
  // The idle frames show that the repeat ended with the touch; a step still running would raise
  // the quantity here.
  frames(30);
  EXPECT_EQ(d->quantity, held + 1);
}

// Three cases refuse the buy (nothing left, too little money, dialog gone) and the last one sends
// it. The sent one matters: it shows that the command does work, so the empty lists before it come
// from the refusals.
TEST_F(ShopDialogsTest, TheOneUnitDialogBuysOnlyWhatIsLeftAndAffordable) {
  loginAt(shopper());
  auto p = goods(50, 100);
  p.limitcount = 3;
  p.buyedcount = 3;
  StoreTipDailyBuy::createView(p);
  seconds(0.5);
  auto d = dialog<StoreTipDailyBuy>();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->missedFields().empty()) << d->missedFields().front();
  EXPECT_TRUE(shown(d->buyed));
  EXPECT_FALSE(shown(d->cnumber));
  d->confirm();
  EXPECT_EQ(dialog<StoreTipDailyBuy>(), nullptr);
  // Two units are left now, so the price of 50 against 40 is the only hindrance. Unlike the
  // quantity dialog, this one closes without an error text.
  p.buyedcount = 1;
  p.allmoney = 40;  // below the price
  StoreTipDailyBuy::createView(p);
  seconds(0.5);
  core::command().run(StoreTipDailyBuy::kSureCommand, {});
  EXPECT_EQ(dialog<StoreTipDailyBuy>(), nullptr);
  EXPECT_TRUE(buys().empty());
  EXPECT_TRUE(tips->errors.empty());
  // The command acts only while its dialog lives.
  p.allmoney = 100;
  StoreTipDailyBuy::createView(p);
  seconds(0.5);
  // The command is global and can be run with no dialog open. Run after the close, it must not buy
  // with the parameters of the dialog that has gone.
  dialog<StoreTipDailyBuy>()->close(true);
  frames(2);
  core::command().run(StoreTipDailyBuy::kSureCommand, {});
  EXPECT_TRUE(buys().empty());
  StoreTipDailyBuy::createView(p);
  seconds(0.5);
  core::command().run(StoreTipDailyBuy::kSureCommand, {});
  ASSERT_EQ(buys().size(), 1u);
  EXPECT_EQ(buys()[0].count, 1u);
}

// The items must be in the bag before login and opening, because the prompt comes up by itself
// with the shop. Three of item 70 at 5 make 15, two of item 71 at 20 make 40.
TEST_F(ShopDialogsTest, AutoSellTotalsAndTheSale) {
  auto u = shopper();
  trans::SUserItem a, b;
  a.item_id = 70, a.count = 3, a.guid = 501;
  b.item_id = 71, b.count = 2, b.guid = 502;
  u.item_map[c::kBagFuncCommon] = {a, b};
  loginAt(u);
  auto w = openStore();
  seconds(0.5);
  auto sell = dialog<game::StoreAutoSell>();
  ASSERT_NE(sell, nullptr);
  EXPECT_TRUE(sell->missedFields().empty()) << sell->missedFields().front();
  EXPECT_EQ(textOf(sell->coinlabel1), "X15");
  EXPECT_EQ(textOf(sell->coinlabel2), "X40");
  EXPECT_TRUE(shown(sell->coinbg1) && shown(sell->coinbg2));
  EXPECT_EQ(sell->rows.size(), 2u);
  tapOn(sell->sure);
  auto sale = link->last<trans::PQItemSell>();
  ASSERT_TRUE(sale);
  EXPECT_EQ(sale->bag_type, c::kBagFuncCommon);
  ASSERT_EQ(sale->item_list.size(), 2u);
  // The sale names each stack by its guid, not by its item id, and sells the whole count of it.
  EXPECT_EQ(sale->item_list[0].first, 501u);
  EXPECT_EQ(sale->item_list[0].second, 3u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Without gold to show, the first line is hidden and the second takes over its x position, so no
// gap stays. One unit of item 71 gives the single price of 20.
TEST_F(ShopDialogsTest, OnlyHolyWaterMovesItsLineUp) {
  auto u = shopper();
  trans::SUserItem b;
  b.item_id = 71, b.count = 1, b.guid = 502;
  u.item_map[c::kBagFuncCommon] = {b};
  loginAt(u);
  openStore();
  seconds(0.5);
  auto sell = dialog<game::StoreAutoSell>();
  ASSERT_NE(sell, nullptr);
  EXPECT_FALSE(shown(sell->coinbg1));
  EXPECT_EQ(sell->coinbg2->getPosition().x, sell->coinbg1->getPosition().x);
  EXPECT_EQ(textOf(sell->coinlabel2), "X20");
}

// 49 diamonds are one short of the 50 a refresh costs without a ticket, which leads the first half
// into the recharge offer. The list gives each goods id with the times it was bought.
TEST_F(ShopDialogsTest, TheDailyPageCountsDownAndRefreshesForATicketOrDiamonds) {
  auto u = shopper();
  u.mystery_goods_list = {{1301, 0}, {1302, 1}};
  u.coin.gold = 49;
  loginAt(u, 11, 59, 29);
  // The page to open is read from SelectType, so it has to be set before openStore().
  store->SelectType = Type::MR;
  auto w = openStore();
  ASSERT_NE(w->meirisurr, nullptr);
  seconds(1.1);
  EXPECT_TRUE(shown(w->meirisurr->timelabel));
  // The goods renew at 12 and at 21 among other hours, so 20:00 leaves one hour, and 21:00 itself
  // counts to noon of the next day, 15 hours. Under a minute only the seconds show. The clock is
  // set and tick() called directly, so no time passes between the two.
  for (auto [h, m, s, want] : {std::tuple{11, 59, 30, "30"}, {20, 0, 0, "01:00:00"}, {21, 0, 0, "15:00:00"}}) {
    setClock(h, m, s);
    w->meirisurr->tick();
    EXPECT_EQ(textOf(w->meirisurr->timelabel), std::string("剩余刷新时间: ") + want) << h;
  }
  ASSERT_EQ(w->meirisurr->cells.size(), 2u);
  EXPECT_TRUE(shown(w->meirisurr->cells[0]->tejia));
  EXPECT_TRUE(shown(w->meirisurr->cells[1]->buyed));  // bought once of one
  EXPECT_EQ(textOf(w->meirisurr->ticketlabel), "0");
  w->meirisurr->cells[1]->tap();
  EXPECT_EQ(tips->errors.back(), "该商品已售罄");
  EXPECT_EQ(store->StoreDataType, Type::MR);
  // With no ticket the first box asks for 50 diamonds. Agreeing to it with 49 brings a second box
  // instead of a request, and declining that one leaves nothing sent.
  w->meirisurr->refresh();
  EXPECT_NE(boxes->current().find("50 钻石"), std::string::npos);
  boxes->answer(true);
  EXPECT_NE(boxes->current().find("不足,是否前往"), std::string::npos);
  boxes->answer(false);
  EXPECT_EQ(link->count("PQShopRefresh"), 0u);
  // The funds are changed in the user data itself, with no message; the refresh goes by the amount
  // held when it is asked for.
  data->user.coin.gold = 50;
  w->meirisurr->refresh();
  boxes->answer(true);
  EXPECT_EQ(link->count("PQShopRefresh"), 1u);
}

// The cost is 20 at no refresh and then climbs to 50, 100 and 200, where it stays: 6 and 9
// refreshes cost the same. setVar() announces each change, so the label follows without the page
// being opened again.
TEST_F(ShopDialogsTest, TheCourageCostFollowsTheRefreshesMade) {
  loginAt(shopper());
  store->SelectType = Type::DJ;
  store->yongqiflag = true;
  auto w = openStore();
  auto& page = *w->yongqisurr;
  EXPECT_EQ(textOf(page.costlabel), "20");
  for (auto [n, cost] : {std::pair{2u, "50"}, {4u, "100"}, {6u, "200"}, {9u, "200"}}) {
    setVar("tomb_refreshed_times", n);
    EXPECT_EQ(textOf(page.costlabel), cost) << n;
  }
  // The loop leaves the count at 9, hence the 200. The shortage shows only after the first box is
  // agreed to.
  page.refresh();  // 200 with 50 diamonds
  boxes->answer(true);
  EXPECT_NE(boxes->current().find("钻石[font=ZH_3] 不足"), std::string::npos);
  EXPECT_EQ(link->count("PQShopTombRefresh"), 0u);
}

// The level label says 0, but the goods are those of level 1, so the page isn't empty for a player
// without a guild.
TEST_F(ShopDialogsTest, WithoutAGuildTheFirstLevelsGoodsShow) {
  auto u = shopper();
  loginAt(u, 5, 0, 0);
  store->SelectType = Type::GH;
  auto w = openStore();
  ASSERT_NE(w->guildsurr, nullptr);
  EXPECT_EQ(textOf(w->guildsurr->levellabel), "0");
  std::vector<std::uint32_t> ids;
  for (const auto& cell : w->guildsurr->cells) ids.push_back(cell->entry.id);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1501, 1502}));
  seconds(1.1);
  EXPECT_TRUE(shown(w->guildsurr->timelabel));
  // The wait above moved the clock on, so it is set back to get an exact hour before the reset at
  // 6:00.
  setClock(5, 0, 0);
  w->guildsurr->tick();
  EXPECT_EQ(textOf(w->guildsurr->timelabel), "01:00:00后重置购买次数,升级可增加新的商品");
  tapOn(w->guildsurr->guildbtn);
  EXPECT_EQ(tips->errors.back(), "公会尚未开启");
}

// Membership takes two parts: the guild id in the user record before login, and the guild's own
// record, with its level, from joinGuild() after it.
TEST_F(ShopDialogsTest, AGuildGoodsBoughtUpIsSoldOut) {
  auto u = shopper();
  u.simple.guild_id = kGuild;
  u.shop_log = {{1501, 2, 2}};
  loginAt(u);
  joinGuild(1);
  store->SelectType = Type::GH;
  auto w = openStore();
  auto cell = w->guildsurr->cells[0];
  EXPECT_TRUE(shown(cell->buyed));
  EXPECT_FALSE(shown(cell->oldlabel));
  cell->tap();
  EXPECT_EQ(tips->errors.back(), "已售罄");
  // The second goods still has two units left, so its tap opens the one-unit dialog where the
  // first only floats a text.
  auto other = w->guildsurr->cells[1];
  EXPECT_EQ(textOf(other->oldlabel), "价钱:50");
  EXPECT_EQ(textOf(other->shenyunum), "2");
  other->tap();
  seconds(0.5);
  ASSERT_NE(dialog<StoreTipDailyBuy>(), nullptr);
  EXPECT_EQ(store->StoreDataType, Type::GH);
}

}  // namespace
