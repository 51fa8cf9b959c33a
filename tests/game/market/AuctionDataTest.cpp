// The auction model over its replies and commands: the list request's level and the
// reply's cell, skipped cargos, purchase updates, own listings, listable bag stacks, the
// sales log, the purchases of one and of ten units and the purchase error box.
#include <gtest/gtest.h>

#include "AuctionFixture.h"
#include "core/EventType.h"
#include "core/RandomSource.h"

namespace {

using auction_test::AuctionFixture;
using game::auction::RowKind;
namespace c = trans::consts;

struct AuctionDataTest : AuctionFixture {};

TEST_F(AuctionDataTest, ATierIsAskedByItsStartLevelAndItsReplyFillsThatCell) {
  loginWith(trader());
  core::command().run("refreshbuylist", {core::Value(2), core::Value(4), core::Value(3)});
  auto ask = link->last<trans::PQMarketCustomBuyList>();
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->equip, 4);
  EXPECT_EQ(ask->level, 50);

  // Skipped: no Item row (7005), no Market row (7004), nothing left, a price of 0.
  deliverCell(3, {cargo(1, 7002, 2, 90), cargo(2, 7005, 1), cargo(3, 7004, 1), cargo(4, 7002, 0), cargo(5, 7002, 1, 0),
                  cargo(6, 7001, 4)});
  const auto& cell = model->getStoreList(2, 4, 3);
  ASSERT_EQ(cell.size(), 2u);
  EXPECT_EQ(cell[0].guid, 1u);
  EXPECT_EQ(cell[0].money, 45);
  EXPECT_EQ(cell[0].t, 3);
  EXPECT_EQ(cell[0].name, "精钢");
  EXPECT_EQ(cell[0].coinbg, 3);
  EXPECT_EQ(cell[0].shangjia, RowKind::Buy);
  EXPECT_EQ(cell[1].t, 1);  // the cell is the reply's, the row's tier its item's
  // Both groups read the one cell the replies fill.
  EXPECT_EQ(&model->getStoreList(1, 4, 3), &cell);
  EXPECT_TRUE(model->getStoreList(2, 4, 2).empty());
  EXPECT_TRUE(errors().empty()) << errors().front();

  // A level no tier starts at, or an armour type outside 1 to 4: dropped with a line.
  trans::PRMarketCustomBuyList odd;
  odd.equip = 4;
  odd.level = 42;
  odd.data = {cargo(9, 7002, 1)};
  link->deliver(odd);
  odd.equip = 5;
  odd.level = 50;
  link->deliver(odd);
  frames(1);
  EXPECT_EQ(errors().size(), 2u);
  EXPECT_TRUE(model->getStoreList(1, 4, 42).empty());
  EXPECT_TRUE(model->getStoreList(1, 5, 3).empty());
  EXPECT_EQ(model->getStoreList(1, 4, 3).size(), 2u);

  // A logout empties every copy: the next account sees none of these. The percent last
  // stepped to is the client's for the whole run, so the next listing still offers it.
  deliverOwn({cargo(1, 7002, 2, 110)});
  ASSERT_FALSE(model->getShangjialist().empty());
  model->Uppersent = 130;
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_TRUE(model->getShangjialist().empty());
  EXPECT_TRUE(model->getStoreList(1, 4, 3).empty());
  EXPECT_EQ(model->Uppersent, 130);
}

TEST_F(AuctionDataTest, APurchaseUpdateReachesEveryCellAndRemovesWhatIsGone) {
  loginWith(trader());
  deliverCell(1, {cargo(1, 7001, 5), cargo(2, 7001, 3)});
  deliverCell(1, {cargo(1, 7001, 5)}, 3);
  trans::PRMarketBuyData update;
  update.data = cargo(1, 7001, 2, 120);
  link->deliver(update);
  EXPECT_EQ(model->getStoreList(1, 4, 1)[0].count, 2);
  EXPECT_EQ(model->getStoreList(1, 4, 1)[0].money, 18);
  EXPECT_EQ(model->getStoreList(1, 3, 1)[0].percent, 120);
  update.data = cargo(1, 7001, 0);
  link->deliver(update);
  ASSERT_EQ(model->getStoreList(1, 4, 1).size(), 1u);
  EXPECT_EQ(model->getStoreList(1, 4, 1)[0].guid, 2u);
  EXPECT_TRUE(model->getStoreList(1, 3, 1).empty());

  // The whole market goes by each item's group, type and tier.
  trans::PRMarketBuyList all;
  all.data[7] = cargo(7, 7003, 1);
  all.data[8] = cargo(8, 7002, 1);
  link->deliver(all);
  EXPECT_TRUE(model->getStoreList(1, 4, 1).empty());
  EXPECT_EQ(model->getStoreList(1, 4, 2).size(), 1u);  // the blueprint, group 1
  EXPECT_TRUE(model->getStoreList(1, 4, 3).empty());   // 7002 is a material: group 2
}

TEST_F(AuctionDataTest, OwnListingsAndListableStacks) {
  auto u = trader();
  u.item_map[c::kBagFuncCommon] = {stack(1, 7001, 20), stack(2, 7001, 5, 1), stack(3, 7004, 9), stack(4, 7002, 2),
                                   stack(5, 7001, 1)};
  loginWith(u);
  const auto& bag = model->getWshangjiaList();
  ASSERT_EQ(bag.size(), 3u);  // neither the bound stack nor the goods without a Market row
  EXPECT_EQ(bag[0].count, 20);
  EXPECT_EQ(bag[0].money, 15);
  EXPECT_EQ(bag[0].shangjia, RowKind::Weishang);
  EXPECT_EQ(bag[1].coin, 7002u);
  EXPECT_EQ(bag[2].count, 1);

  auto score = cargo(3, 55, 40, 150, c::kCoinActiveScore);
  auto odd = cargo(4, 9, 2, 100, c::kCoinGold);
  auto item = cargo(1, 7002, 2, 110);
  item.start_time = 777;
  deliverOwn({item, cargo(2, 7004, 1), score, odd, cargo(5, 7001, 0)});
  const auto& own = model->getShangjialist();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0].money, 55);
  EXPECT_EQ(own[0].start_time, 777u);
  EXPECT_EQ(own[0].t, 3);
  EXPECT_EQ(own[1].name, "手工活力");
  EXPECT_EQ(own[1].leixin, c::kCoinActiveScore);
  EXPECT_EQ(own[1].money, 1.5);
  EXPECT_EQ(own[2].leixin, c::kCoinItem);
  EXPECT_EQ(own[2].name, "手工活力");
}

TEST_F(AuctionDataTest, TheSalesLogGrowsByEachSale) {
  auto u = trader();
  trans::SMarketLog sold;
  sold.name = "买家";
  sold.coin = {c::kCoinItem, 7001, 3};
  sold.price = 125;
  sold.time = 1000;
  u.market_log = {sold};
  auto none = sold;
  none.coin.val = 0;
  auto unknown = sold;
  unknown.coin.objid = 7005;
  u.market_log.push_back(none);
  u.market_log.push_back(unknown);
  loginWith(u);
  model->setSaleList(data->user.market_log);
  ASSERT_EQ(model->getSaleList().size(), 1u);
  EXPECT_EQ(model->getSaleList()[0].suishou, 12.5);
  EXPECT_EQ(model->getSaleList()[0].thingname, "铁矿石");
  trans::PRMarketLogData r;
  r.data = sold;
  r.data.price = 99;
  link->deliver(r);
  ASSERT_EQ(model->getSaleList().size(), 2u);
  EXPECT_EQ(game::auction::numberText(model->getSaleList()[1].suishou), "9.9");
  EXPECT_EQ(data->user.market_log.size(), 4u);
}

TEST_F(AuctionDataTest, BuyingOneUnitPicksAListingAndChecksTheMoney) {
  t.root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.7}));
  loginWith(trader(40, 100));
  deliverCell(1, {cargo(1, 7001, 3, 90), cargo(2, 7001, 4, 90)});
  auto row = game::auction::mergeRows(model->getStoreList(1, 4, 1)).at(0);
  ASSERT_TRUE(model->buyOne(row));
  auto q = link->last<trans::PQMarketBuy>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->guid, 2u);
  EXPECT_EQ(q->count, 1u);
  EXPECT_EQ(q->value, 14u);  // 13.5 rounded up
  EXPECT_EQ(q->percent, 90);

  // The market's own stock names the item.
  deliverCell(1, {cargo(0, 7001, 3)});
  row = game::auction::mergeRows(model->getStoreList(1, 4, 1)).at(0);
  model->buyOne(row);
  EXPECT_EQ(link->last<trans::PQMarketBuy>()->value, 7001u);

  // Ten units cost 150 of the 100 held: nothing goes out.
  const auto sent = link->sent().size();
  EXPECT_FALSE(model->buyTen(row));
  EXPECT_EQ(link->sent().size(), sent);
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), "金币不足");
}

TEST_F(AuctionDataTest, BuyingTenSendsTheWalkWithoutAPath) {
  loginWith(trader(40, 1000));
  deliverCell(1, {cargo(1, 7001, 3), cargo(2, 7001, 4), cargo(3, 7001, 5)});
  ASSERT_TRUE(model->buyTen(game::auction::mergeRows(model->getStoreList(1, 4, 1)).at(0)));
  auto q = link->last<trans::PQMarketBatchBuy>();
  ASSERT_TRUE(q);
  ASSERT_EQ(q->cargos.size(), 3u);
  EXPECT_EQ(q->cargos[2].cargo_id, 3u);
  EXPECT_EQ(q->cargos[2].coin.val, 3u);
  EXPECT_EQ(q->path, 0u);
}

TEST_F(AuctionDataTest, SellCommandsSendTheirRequests) {
  loginWith(trader());
  auto& cmd = core::command();
  cmd.run("shangjia", {core::Value::object({{"cate", core::Value(c::kCoinItem)}, {"objid", core::Value(7001)},
                                            {"val", core::Value(5)}}),
                       core::Value(90)});
  auto up = link->last<trans::PQMarketCargoUp>();
  ASSERT_TRUE(up);
  EXPECT_EQ(up->coin.objid, 7001u);
  EXPECT_EQ(up->coin.val, 5u);
  EXPECT_EQ(up->percent, 90);
  cmd.run("marketxiugai", {core::Value(12), core::Value(160)});
  EXPECT_EQ(link->last<trans::PQMarketCargoChange>()->percent, 160);
  cmd.run("xiajia", {core::Value(12)});
  EXPECT_EQ(link->last<trans::PQMarketCargoDown>()->cargo_id, 12u);
  cmd.run("salelist");
  EXPECT_TRUE(link->last<trans::PQMarketSellList>());
  // Malformed: nothing goes out, one error line each.
  const auto sent = link->sent().size();
  cmd.run("shangjia", {core::Value("x"), core::Value(90)});
  cmd.run("marketxiugai", {core::Value(12), core::Value(900)});
  EXPECT_EQ(link->sent().size(), sent);
  EXPECT_EQ(errors().size(), 2u);
}

TEST_F(AuctionDataTest, AFailedPurchaseShowsItsBox) {
  loginWith(trader());
  trans::PRMarketBuy r;
  r.result = trans::err::kErrMarketCargoChange;
  link->deliver(r);
  EXPECT_EQ(boxes->current(), "[image=alert.png][font=ZH_10]数据变更,请重新购买[btn=one]confirm.png");
  EXPECT_TRUE(waits.empty()) << "the overlay is the list request's, not the purchase's";
  r.result = 99;
  link->deliver(r);
  EXPECT_NE(boxes->current().find("购买失败"), std::string::npos);
}

}  // namespace
