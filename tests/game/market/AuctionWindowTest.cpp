// The auction window driven headless: the opening requests and tier menu, merged rows
// newest-last, the group and armour buttons, the tabs, the overlay on every way out (the
// list requests' own ends on the session's ledger), the
// sell rows and both sell dialogs with the remembered percent, and the sales log.
#include <gtest/gtest.h>

#include <algorithm>

#include "AuctionFixture.h"
#include "core/EventMgr.h"
#include "game/session/WaitedRequests.h"
#include "manager/PopMgr.h"

namespace {

using auction_test::AuctionFixture;
using game::AuctionModify;
using game::AuctionUI;
using game::AuctionUp;
namespace c = trans::consts;

struct AuctionWindowTest : AuctionFixture {
  template <class W>
  std::shared_ptr<W> dialog() {
    return pop->getIsShow(W::kName) ? window<W>(W::kName) : nullptr;
  }
};

TEST_F(AuctionWindowTest, OpensOnTheTeamsTierAndOffersOnlyTheTiersUpToIt) {
  loginWith(trader(40));
  auto w = openAuction();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  EXPECT_EQ(w->getT(), 2);
  EXPECT_EQ(textOf(w->typelabel), "T2");
  EXPECT_TRUE(shown(w->tierbtns[1]));
  EXPECT_FALSE(shown(w->tierbtns[2]));
  EXPECT_FALSE(shown(w->recordbtn));
  auto asks = listAsks();
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].equip, 4);
  EXPECT_EQ(asks[0].level, 35);
  EXPECT_TRUE(link->last<trans::PQMarketSellList>());
  EXPECT_EQ(waits, (std::vector<std::string>{"show auctionui"}));

  // A reply of A (10), B (12), A (10): B on the top line, then A with the summed count.
  deliverCell(2, {cargo(1, 7003, 2), cargo(2, 7002, 3, 24), cargo(3, 7003, 5)});
  EXPECT_EQ(waits.back(), "hide auctionui");
  ASSERT_EQ(w->buy->rows.size(), 2u);
  EXPECT_EQ(textOf(w->buy->rows[0]->name), "精钢");
  EXPECT_EQ(textOf(w->buy->rows[0]->money), "12");
  EXPECT_EQ(textOf(w->buy->rows[1]->num), "7");
  EXPECT_EQ(textOf(w->buy->rows[1]->type), "T2");

  // A tier pick asks that tier with the tab's selection.
  w->setTier(1);
  EXPECT_EQ(listAsks().back().level, 20);
  EXPECT_EQ(w->getT(), 1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(AuctionWindowTest, GroupAndArmourButtonsAskAgainOnlyOnAChange) {
  loginWith(trader(40));
  auto w = openAuction();
  const auto before = listAsks().size();
  w->buy->chooseGroup(c::kMarketCargoTypeMaterial);  // already selected
  EXPECT_EQ(listAsks().size(), before);
  w->buy->chooseGroup(c::kMarketCargoTypePaper);
  w->buy->chooseGroup(c::kMarketCargoTypeMaterial);
  auto asks = listAsks();
  ASSERT_EQ(asks.size(), before + 2);
  EXPECT_EQ(asks[before].equip, asks[before + 1].equip);
  EXPECT_EQ(asks[before].level, asks[before + 1].level);
  w->buy->chooseType(2);
  EXPECT_EQ(listAsks().back().equip, 2);
  EXPECT_EQ(w->buy->getSelectType(), 2);
  // Not on the buy tab: the buttons do nothing.
  w->showSell();
  w->buy->chooseType(1);
  EXPECT_EQ(listAsks().back().equip, 2);
}

TEST_F(AuctionWindowTest, TabsAndTheOverlayOnEveryWayOut) {
  loginWith(trader(40));
  auto w = openAuction();
  w->showSell();
  EXPECT_EQ(w->selectView, AuctionUI::kSell);
  EXPECT_TRUE(shown(w->recordbtn));
  EXPECT_FALSE(shown(w->btnbg));
  EXPECT_TRUE(shown(w->selllight));
  w->showRecord();
  EXPECT_EQ(w->selectView, AuctionUI::kRecord);
  EXPECT_TRUE(shown(w->recordlight));
  EXPECT_FALSE(shown(w->selllight));
  w->showBuy();
  EXPECT_FALSE(shown(w->recordbtn));
  EXPECT_TRUE(shown(w->btnbg));
  EXPECT_FALSE(shown(w->sell->node));

  // The opening list request is unanswered: its own time-out ends it, the overlay with it.
  waits.clear();
  seconds(game::AuctionData::kWaitTimeout - 1);
  EXPECT_TRUE(waits.empty());
  seconds(1.1);
  EXPECT_EQ(waits, (std::vector<std::string>{"hide auctionui"}));
  EXPECT_EQ(tips->errors.back(), game::AuctionData::kOverTimeText);

  waits.clear();
  w->close(true);
  frames(2);
  EXPECT_EQ(waits, (std::vector<std::string>{"hide auctionui"}));
  // A reply after closing only fills the model.
  deliverCell(2, {cargo(1, 7003, 2)});
  EXPECT_EQ(waits.size(), 1u);
  EXPECT_EQ(model->getStoreList(1, 4, 2).size(), 1u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(AuctionWindowTest, SellRowsListRepriceAndWithdraw) {
  auto u = trader(40);
  u.item_map[c::kBagFuncCommon] = {stack(1, 7001, 20), stack(2, 7002, 3)};
  loginWith(u);
  auto w = openAuction();
  auto own = cargo(9, 7001, 4, 150);
  own.start_time = static_cast<std::uint32_t>(data->getServerTime() - 1800);
  deliverOwn({own});
  w->showSell();
  ASSERT_EQ(w->sell->rows.size(), 3u);
  auto listed = w->sell->rows[0];  // the own listing on the top line, then the last stack
  EXPECT_TRUE(shown(listed->xiajiabtn));
  EXPECT_FALSE(shown(listed->shangjiabtn));
  EXPECT_EQ(textOf(listed->money), "22.5");
  EXPECT_EQ(textOf(listed->time), "23小时");
  EXPECT_EQ(textOf(w->sell->rows[1]->name), "精钢");
  auto stackRow = w->sell->rows[2];
  EXPECT_TRUE(shown(stackRow->shangjiabtn));
  EXPECT_FALSE(shown(stackRow->money));

  // First listing offers 100 %; lowered to 90 and listed, the next offers 90.
  model->setAuctionUp(*stackRow->row);
  frames(30);
  auto up = dialog<AuctionUp>();
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(up->missedFields().empty()) << up->missedFields().front();
  EXPECT_EQ(up->percent, 100);
  EXPECT_EQ(textOf(up->danjialabel), "15");
  up->input->setText("999");
  frames(2);
  EXPECT_EQ(up->count, 20);
  EXPECT_EQ(up->input->getText(), "20");
  up->input->setText("abc");
  frames(2);
  EXPECT_EQ(up->count, 1);
  up->releaseStep(2, -1);
  EXPECT_EQ(textOf(up->baifenbi), "当前单价:90%");
  EXPECT_EQ(textOf(up->danjialabel), "13.5");
  up->releaseStep(1, 1);
  up->confirm();
  frames(30);
  auto sent = link->last<trans::PQMarketCargoUp>();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->coin.val, 2u);
  EXPECT_EQ(sent->percent, 90);
  EXPECT_EQ(model->Uppersent, 90);
  EXPECT_EQ(dialog<AuctionUp>(), nullptr);

  // Repricing 150 -> 160 makes 160 the next offer, and sends that.
  model->setModifylist(*listed->row);
  frames(30);
  auto mod = dialog<AuctionModify>();
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(mod->percent, 150);
  EXPECT_EQ(textOf(mod->numlabel), "1");
  mod->releaseStep(2, 1);
  mod->confirm();
  frames(30);
  EXPECT_EQ(link->last<trans::PQMarketCargoChange>()->percent, 160);
  EXPECT_EQ(link->last<trans::PQMarketCargoChange>()->cargo_id, 9u);
  EXPECT_EQ(model->Uppersent, 160);

  // Withdrawal goes at once; the row leaves with the next own-listing list.
  tapOn(listed->xiajiabtn);
  EXPECT_EQ(link->last<trans::PQMarketCargoDown>()->cargo_id, 9u);
  deliverOwn({});
  EXPECT_EQ(w->sell->rows.size(), 2u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(AuctionWindowTest, HoldingAStepButtonRepeats) {
  auto u = trader(40);
  u.item_map[c::kBagFuncCommon] = {stack(1, 7001, 20)};
  loginWith(u);
  openAuction();
  model->Uppersent = 80;
  model->setAuctionUp(model->getWshangjiaList().at(0));
  frames(30);
  auto up = dialog<AuctionUp>();
  ASSERT_NE(up, nullptr);
  up->pressStep(2, 1);
  frames(22);  // one frame is more than one 0.01 s tick: the timer fires once a frame
  const int held = up->percent;
  EXPECT_GT(held, 80);
  up->cancelStep();
  frames(20);
  EXPECT_EQ(up->percent, held);
}

TEST_F(AuctionWindowTest, TheSalesLogShowsTheNewestFirstAndGrowsLive) {
  auto u = trader(40);
  for (std::uint32_t i = 1; i <= 3; ++i) {
    trans::SMarketLog s;
    s.name = "买家" + std::to_string(i);
    s.coin = {c::kCoinItem, 7001, i};
    s.price = 100 * i;
    s.time = 1000 * i;
    u.market_log.push_back(s);
  }
  loginWith(u);
  auto w = openAuction();
  w->showSell();
  w->showRecord();
  ASSERT_EQ(w->record->rows.size(), 3u);
  EXPECT_NE(w->record->rows[0]->markup.find("买家3"), std::string::npos);
  EXPECT_NE(w->record->rows[2]->markup.find("买家1"), std::string::npos);
  EXPECT_FALSE(w->record->rows[0]->vector->getChildren().empty());
  trans::PRMarketLogData r;
  r.data = u.market_log[0];
  r.data.name = "新买家";
  link->deliver(r);
  frames(1);
  ASSERT_EQ(w->record->rows.size(), 4u);
  EXPECT_NE(w->record->rows[0]->markup.find("新买家"), std::string::npos);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Each list request the window sends ends by its own answer or refusal, in the order sent,
// with no time-out tip: a reply ends the oldest, and the overlay goes with the last.
TEST_F(AuctionWindowTest, AListRequestEndsByItsOwnRefusalOrAnswer) {
  loginWith(trader(40));
  auto w = openAuction();
  auto& ledger = core::use<game::WaitedRequests>();
  ASSERT_EQ(ledger.count(game::AuctionData::kFeature), 1u);
  w->setTier(1);  // a second list request behind the opening one
  ASSERT_EQ(ledger.count(game::AuctionData::kFeature), 2u);
  waits.clear();
  // The other feature's red tip hears its key (an unheard key is an "error" line).
  auto otherTip = core::EventMgr::handler([](const core::Value&, const core::EventName&) {});
  core::eventMgr().addListener("kErrCoinLack", otherTip);
  trans::PRSystemErrCode err;
  err.err_no = trans::err::kErrCoinLack;  // none of the auction's keys
  link->deliver(err);
  core::eventMgr().removeListener("kErrCoinLack", otherTip);
  EXPECT_EQ(ledger.count(game::AuctionData::kFeature), 2u);
  err.err_no = trans::err::kErrMarketNotService;
  link->deliver(err);
  frames(1);
  EXPECT_EQ(ledger.count(game::AuctionData::kFeature), 1u) << "the opening request ended by its refusal";
  EXPECT_TRUE(waits.empty()) << "the overlay went while the tier's list still waits";
  deliverCell(1, {cargo(1, 7001, 2)});
  EXPECT_EQ(ledger.count(game::AuctionData::kFeature), 0u);
  EXPECT_EQ(waits, (std::vector<std::string>{"hide auctionui"}));
  seconds(game::AuctionData::kWaitTimeout + 1);
  EXPECT_EQ(std::count(tips->errors.begin(), tips->errors.end(), game::AuctionData::kOverTimeText), 0);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// The opening list's answer lost on the way: the next list's reply, of its own tier, ends
// that one request, and the overlay goes with its rows (the list before it is answered no
// more: the server answers in order). No time-out tip follows.
TEST_F(AuctionWindowTest, ALostListLeavesTheNextListsReplyToItsOwnRequest) {
  loginWith(trader(40));
  auto w = openAuction();
  auto& ledger = core::use<game::WaitedRequests>();
  w->setTier(1);
  ASSERT_EQ(ledger.count(game::AuctionData::kFeature), 2u);
  waits.clear();
  deliverCell(1, {cargo(1, 7001, 2)});
  EXPECT_EQ(model->getStoreList(1, 4, 1).size(), 1u);
  EXPECT_EQ(ledger.count(game::AuctionData::kFeature), 0u);
  EXPECT_EQ(waits, (std::vector<std::string>{"hide auctionui"})) << "the overlay stays over the rows";
  seconds(game::AuctionData::kWaitTimeout + 1);
  EXPECT_EQ(std::count(tips->errors.begin(), tips->errors.end(), game::AuctionData::kOverTimeText), 0);
  // A list of another tier than any asked ends nothing.
  w->setTier(2);
  deliverCell(3, {cargo(2, 7002, 1)});
  EXPECT_EQ(ledger.count(game::AuctionData::kFeature), 1u);
  deliverCell(2, {cargo(3, 7003, 1)});
  EXPECT_EQ(ledger.count(game::AuctionData::kFeature), 0u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
