// The shop window driven headless: the opening page and tabs, the renewal label, taps
// against long presses, the auto-sell prompt once per opening, the medal page's buy steps
// and sub-tabs, and the achievement panel.
#include <gtest/gtest.h>

#include "ShopFixture.h"

namespace {

using game::Store;
using game::StoreTipBuy;
using game::StoreTipDailyBuy;
using Type = game::StoreData::Type;
using shop_test::ShopFixture;
namespace c = trans::consts;

struct ShopWindowTest : ShopFixture {
  // The first medal cell of the kind whose goods id is that.
  std::shared_ptr<game::StorexunzhanUntil> medalCell(const std::shared_ptr<Store>& w, int kind, std::uint32_t id) {
    const auto& slot = w->xunzhansurr->viewlist[static_cast<std::size_t>(kind)];
    if (!slot) return nullptr;
    for (const auto& cell : *slot) {
      if (cell->entry.id == id) return cell;
    }
    return nullptr;
  }
};

TEST_F(ShopWindowTest, OpensOnTheCouragePageWithoutAGuild) {
  loginAt(shopper());
  store->SelectType = Type::DJ;
  store->yongqiflag = true;
  auto w = openStore();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  EXPECT_FALSE(shown(w->field("gonghuibtn1")));
  EXPECT_FALSE(shown(w->field("dijinbtn1")));
  EXPECT_TRUE(shown(w->field("yongqibtn2")));
  EXPECT_FALSE(shown(w->field("xunzhanbtn2")));
  ASSERT_NE(w->yongqisurr, nullptr);
  EXPECT_TRUE(shown(w->yongqisurr->node));
  EXPECT_EQ(w->isMudi, 2);
  EXPECT_EQ(textOf(w->xunzhanlabel), "1000");  // tomb badges
  EXPECT_EQ(store->SelectType, Type::XZ);
  // The medal page is made hidden and filled 0.2 s after showing (the opening took 0.5 s).
  ASSERT_NE(w->xunzhansurr, nullptr);
  EXPECT_FALSE(shown(w->xunzhansurr->node));
  ASSERT_TRUE(w->xunzhansurr->viewlist[1]);
  EXPECT_EQ(w->xunzhansurr->viewlist[1]->size(), 3u);
  EXPECT_TRUE(errors().empty()) << errors().front();
  w->close(true);
  frames(2);
  EXPECT_FALSE(store->yongqiflag);
}

TEST_F(ShopWindowTest, AGuildMemberSeesTheGuildTab) {
  auto u = shopper();
  u.simple.guild_id = kGuild;
  loginAt(u);
  joinGuild(3);
  auto w = openStore();
  EXPECT_TRUE(shown(w->field("gonghuibtn1")));
  EXPECT_TRUE(shown(w->field("xunzhanbtn2")));  // the first visible tab drawn selected
  w->selectTab(game::StoreTabs::gonghui);
  ASSERT_NE(w->guildsurr, nullptr);
  EXPECT_EQ(w->isMudi, 3);
  EXPECT_EQ(textOf(w->xunzhanlabel), "200");
  EXPECT_EQ(textOf(w->guildsurr->levellabel), "3");
  std::vector<std::uint32_t> ids;
  for (const auto& cell : w->guildsurr->cells) ids.push_back(cell->entry.id);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1502, 1503, 1504, 1505}));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ShopWindowTest, TheCouragePageIgnoresTapsUntilItsTabIsTapped) {
  loginAt(shopper());
  store->SelectType = Type::DJ;  // opened on the courage page without the flag
  auto w = openStore();
  ASSERT_FALSE(w->yongqisurr->viewlist.empty());
  auto cell = w->yongqisurr->viewlist[0];
  cell->tap();
  EXPECT_EQ(dialog<StoreTipDailyBuy>(), nullptr);
  w->selectTab(game::StoreTabs::yongqi);
  EXPECT_TRUE(store->yongqiflag);
  tapOn(cell->node);
  seconds(0.5);
  auto d = dialog<StoreTipDailyBuy>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->p.id, 1401);
  EXPECT_EQ(d->p.limitcount, 2);
  w->selectTab(game::StoreTabs::meiri);
  EXPECT_FALSE(store->yongqiflag);
}

TEST_F(ShopWindowTest, TheRenewalLabelNamesTheNextHour) {
  loginAt(shopper(), 17, 59);
  auto w = openStore();
  seconds(1.1);
  EXPECT_EQ(textOf(w->timelabel), "18时更新");
  setClock(21, 0);
  seconds(1.1);
  EXPECT_EQ(textOf(w->timelabel), "12时更新");
}

TEST_F(ShopWindowTest, AShortTouchBuysAndALongOneOnlyShowsTheTip) {
  loginAt(shopper());
  auto w = openStore();
  auto cell = medalCell(w, 1, 1101);
  ASSERT_NE(cell, nullptr);
  hold(cell->node, 0.25);
  EXPECT_EQ(dialog<StoreTipBuy>(), nullptr);
  EXPECT_FALSE(cell->press.pressflag);  // reset by the release
  hold(cell->node, 0.15);
  seconds(0.5);
  auto d = dialog<StoreTipBuy>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->p.id, 1101);
  EXPECT_EQ(d->p.cur, 30);
  EXPECT_EQ(d->p.allmoney, 100);
  EXPECT_EQ(store->StoreDataType, Type::XZ);
}

TEST_F(ShopWindowTest, TheAutoSellPromptSkipsOneOpeningWhenAskedTo) {
  auto u = shopper();
  trans::SUserItem junk;
  junk.item_id = 70;
  junk.count = 3;
  junk.guid = 501;
  u.item_map[c::kBagFuncCommon].push_back(junk);
  loginAt(u);
  store->isShowAuto = false;
  auto w = openStore();
  EXPECT_FALSE(pop->getIsShow(game::StoreAutoSell::kName));
  EXPECT_TRUE(store->isShowAuto);
  w->close(true);
  frames(2);
  w = openStore();
  EXPECT_TRUE(pop->getIsShow(game::StoreAutoSell::kName));
  w->close(true);
  frames(2);
  EXPECT_FALSE(pop->getIsShow(game::StoreAutoSell::kName));  // removed with the shop
}

TEST_F(ShopWindowTest, MedalBuyStepsFollowTheLimitsAndTheWins) {
  auto u = shopper();
  u.other.single_arena_win_times = 9;
  u.shop_log = {{1102, 0, 2}};
  loginAt(u);
  auto w = openStore();
  // A lifetime limit of 3, bought twice: the one-unit dialog with the limit 3.
  auto limited = medalCell(w, 1, 1102);
  ASSERT_NE(limited, nullptr);
  limited->tap();
  seconds(0.5);
  auto d = dialog<StoreTipDailyBuy>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->p.limitcount, 3);
  EXPECT_EQ(textOf(d->cnumber), "1");
  d->close(true);
  frames(2);
  // Bought three times: used up.
  limited->entry.buyedcount = 3;
  limited->tap();
  EXPECT_EQ(tips->errors.back(), "购买次数已超过");
  // A win limit of 10 with 9 wins: the requirement shows, and the tap floats it first.
  auto locked = medalCell(w, 1, 1103);
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(shown(locked->win));
  EXPECT_FALSE(shown(locked->price));
  locked->tap();
  EXPECT_EQ(tips->errors.back(), "需要竞技场胜利10场");
  // Only a server-wide limit: the one-unit dialog with it.
  w->xunzhansurr->choose(2);
  auto server = medalCell(w, 2, 1104);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(textOf(server->count), "2");
  server->tap();
  seconds(0.5);
  d = dialog<StoreTipDailyBuy>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->p.limitcount, 7);
  EXPECT_EQ(textOf(medalCell(w, 1, 1101)->count), "");  // an amount of 1 shows nothing
}

TEST_F(ShopWindowTest, StoretypeChoosesTheSubTabAndTheBottomLineFollows) {
  loginAt(shopper());
  auto w = openStore();
  core::command().run("storetype", {core::Value::object({{"data", 3}})});
  EXPECT_EQ(store->TypeXZ, 3);
  EXPECT_EQ(w->xunzhansurr->current, 3);
  EXPECT_TRUE(shown(w->xunzhansurr->tabEntries[2].btn_selected));
  ASSERT_TRUE(w->xunzhansurr->viewlist[3]);
  EXPECT_EQ(w->xunzhansurr->viewlist[3]->front()->entry.id, 1105u);
  EXPECT_NE(w->xunzhansurr->bottomText.find("胜利[font=ZH_P6]7"), std::string::npos);
  data->user.other.single_arena_win_times = 8;
  setVar("medal_history_consume", 650);
  seconds(1.1);
  EXPECT_NE(w->xunzhansurr->bottomText.find("胜利[font=ZH_P6]8"), std::string::npos);
  EXPECT_NE(w->xunzhansurr->bottomText.find("已消费[font=ZH_P6]650"), std::string::npos);
}

TEST_F(ShopWindowTest, TheAchievementPanelShowsOpenGoodsFirst) {
  loginAt(shopper());  // 7 arena wins, no medals spent
  auto w = openStore();
  auto panel = w->xunzhansurr->achieve;
  ASSERT_NE(panel, nullptr);
  std::vector<std::uint32_t> ids;
  for (const auto& e : panel->shown) ids.push_back(e.id);
  // 1601 (kind 1, open) first; then position by position, kinds ascending: 1602 is kind 1's
  // first but 1601 holds that place, so 1603 (kind 3's first), then 1602, then 1604.
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1601, 1603, 1602, 1604}));
  EXPECT_TRUE(shown(panel->btns[2].btn));
  EXPECT_EQ(textOf(panel->btns[1].count), "2");  // 20000 gold
  EXPECT_TRUE(shown(panel->btns[1].w));
  EXPECT_FALSE(shown(panel->btns[2].xunzhanlabel));
  EXPECT_TRUE(shown(panel->btns[2].qianjin));
  panel->tap(2);
  EXPECT_EQ(tips->errors.back(), "   竞技场胜利50次即可购买");
  panel->tap(0);
  seconds(0.5);
  auto d = dialog<StoreTipDailyBuy>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->p.id, 1601);
  EXPECT_EQ(d->p.limitcount, 1);
  // Bought once, it is offered no more from the next build of the lists.
  trans::PRShopLogSet bought;
  bought.log = {1601, 0, 1};
  link->deliver(bought);
  frames(1);
  store->Achieve = "JJ";
  const auto after = store->getShowAchData();
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front().id, 1602u);  // all locked now: kind 1's first, then kind 3's
  EXPECT_EQ(store->StoreDataType, Type::XZ);
  store->Achieve = "MD";
  EXPECT_EQ(store->getShowAchData().size(), 2u);  // the courage page's, both locked
  EXPECT_EQ(store->StoreDataType, Type::DJ);
}

}  // namespace
