// The weekly VIP packs' model over a small table: the record and the clock decide bought
// out and buyable, the purchase reply patches the record, the week reply only announces,
// the week and refresh seconds as stored, prices and contents, the commands and the HUD.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/hud/ports/HudPorts.h"
#include "game/vip/VipActivityData.h"

namespace {

using Goods = trans::SUserVipTimeLimitGoods;
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::uint32_t at(std::int64_t s) { return static_cast<std::uint32_t>(kNow + s); }

struct VipActivityDataTest : player_test::RulesFixture {
  VipActivityDataTest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-vip", true);
    game::registerFeature(t.root, "vip");
    model = &game::vipActivityData();
  }
  void login(std::uint32_t vip, std::vector<Goods> goods = {}) {
    auto u = account();
    u.simple.vip_level = vip;
    u.viptimelimit_goods_list = std::move(goods);
    loginWith(u);
    data->setServerTime(kNow, 0, 0, kNow - 86400);
  }
  // Counts an event and keeps its last payload.
  struct Watch {
    Watch(core::EventName n) : name(std::move(n)) {
      h = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
        ++count;
        last = v;
      });
      core::eventMgr().addListener(name, h);
    }
    ~Watch() { core::eventMgr().removeListener(name, h); }
    core::EventName name;
    core::EventMgr::Handler h;
    int count = 0;
    core::Value last;
  };
  game::VipActivityData* model = nullptr;
};

TEST_F(VipActivityDataTest, BoughtOutEndsWithItsTimeWithoutAMessage) {
  login(3, {{3, 1, at(3600)}, {1, 0, at(3600)}});
  EXPECT_TRUE(model->isBuyPackage(3));
  EXPECT_FALSE(model->isCanBuyPackage(3));
  EXPECT_FALSE(model->isBuyPackage(1));  // below the limit
  EXPECT_TRUE(model->isCanBuyPackage(1));
  EXPECT_EQ(model->getTimeSplus(3), 3600);
  EXPECT_EQ(model->getCurrBuyCount(3), 1u);
  EXPECT_EQ(model->getCurrBuyCount(7), 0u);
  EXPECT_EQ(model->getNextBuyTime(7), 0u);
  EXPECT_FALSE(model->isMeetVipLevel(4));
  EXPECT_TRUE(model->isMeetVipLevel(0));

  data->setServerTime(kNow + 3601, 0, 0, kNow - 86400);
  EXPECT_FALSE(model->isBuyPackage(3));
  EXPECT_TRUE(model->isCanBuyPackage(3));
  EXPECT_EQ(model->getTimeSplus(3), 0);

  // The list is handed out sorted by level.
  const auto& list = model->getVipActivityList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].vip_package_id, 1u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(VipActivityDataTest, RedPointReachesTheHudAndFollowsPurchases) {
  login(0);
  auto& hud = game::hud::ports::hudActivityPort();
  EXPECT_TRUE(hud.vipActivityRedPoint());
  EXPECT_FALSE(hud.signCanGet());  // other members stay with the provider before

  Watch bought(core::EventType::VipBuyPackage);
  trans::PRVipTimeLimitShopBuy r;
  r.buyed_info = {0, 1, at(600)};
  r.set_type = trans::consts::kObjectUpdate;  // no record yet: appended
  link->deliver(r);
  frames(1);
  EXPECT_EQ(bought.count, 1);
  EXPECT_EQ(bought.last.get("vip_package_id").intOr(-1), 0);
  EXPECT_EQ(bought.last.get("next_buy_time").intOr(0), at(600));
  ASSERT_EQ(data->user.viptimelimit_goods_list.size(), 1u);
  EXPECT_TRUE(model->isBuyPackage(0));
  EXPECT_FALSE(hud.vipActivityRedPoint());  // every other level out of reach

  r.buyed_info = {4, 0, 0};
  r.set_type = trans::consts::kObjectDel;  // missing level: nothing changes
  link->deliver(r);
  r.set_type = trans::consts::kObjectKick;
  link->deliver(r);
  frames(1);
  EXPECT_EQ(data->user.viptimelimit_goods_list.size(), 1u);
  r.buyed_info = {0, 0, 0};
  r.set_type = trans::consts::kObjectDel;
  link->deliver(r);
  frames(1);
  EXPECT_TRUE(data->user.viptimelimit_goods_list.empty());
  EXPECT_TRUE(hud.vipActivityRedPoint());
}

TEST_F(VipActivityDataTest, WeekReplyOnlyAnnouncesAndStoredValuesStay) {
  login(2, {{1, 0, 0}});
  Watch week(core::EventType::VipTimeWeek);
  trans::PRVipTimeLimitShopWeek r;
  r.now_week = 9;
  r.next_refresh_time = at(3600);
  r.buyed_list = {{0, 1, at(99)}};
  link->deliver(r);
  frames(1);
  EXPECT_EQ(week.count, 1);
  EXPECT_EQ(week.last.get("now_week").intOr(0), 9);
  EXPECT_EQ(week.last.get("next_refresh_time").intOr(0), at(3600));
  EXPECT_EQ(model->getTimeWeek(), 1);  // nothing stored by the reply
  EXPECT_EQ(model->getNextRefreshTime(), 0);
  EXPECT_EQ(data->user.viptimelimit_goods_list.size(), 1u);  // its list is not applied

  model->setTimeWeek(9);
  EXPECT_EQ(model->getTimeWeek(), 3);  // the last configured week
  model->setTimeWeek(std::nullopt);
  EXPECT_EQ(model->getTimeWeek(), 1);
  model->setNextRefreshTime(kNow + 3600);
  data->setServerTime(kNow + 600, 0, 0, kNow - 86400);
  EXPECT_EQ(model->getNextRefreshTime(), 3600);  // not re-based on the clock
  model->setNextRefreshTime(std::nullopt);
  EXPECT_EQ(model->getNextRefreshTime(), 0);
}

TEST_F(VipActivityDataTest, PricesAndContentsOfTheStoredWeek) {
  login(5);
  model->setTimeWeek(1);
  const auto p = model->getPrice(0);
  EXPECT_EQ(p.real, 60);
  EXPECT_EQ(p.paid, 20);
  const auto row = model->getXlsDataByWeek(0);
  ASSERT_TRUE(row);
  const auto asStored = row->item;
  const auto items = model->getPackage(0);
  EXPECT_EQ(model->getXlsDataByWeek(0)->item, asStored);  // the shared row keeps its order
  ASSERT_NE(asStored.front().val, 20000);  // the fixture is not stored in order
  ASSERT_EQ(items.size(), 3u);  // the empty cell skipped
  EXPECT_EQ(items[0].val, 20000);  // largest amount first
  EXPECT_EQ(items[1].val, 50);
  EXPECT_EQ(items[2].val, 1);
  EXPECT_EQ(model->getPrice(3).real, 0);  // absent triple reads 0
  EXPECT_EQ(model->getPrice(5).paid, 0);  // no row this week
  EXPECT_TRUE(model->getPackage(5).empty());
  model->setTimeWeek(3);
  EXPECT_EQ(model->getPrice(5).paid, 500);
}

TEST_F(VipActivityDataTest, SelectionAnnouncesOnlyChanges) {
  login(5, {{0, 1, at(60)}, {1, 1, at(60)}});
  Watch sel(core::EventType::changeSelect);
  model->setCurSelected(0);
  EXPECT_EQ(sel.count, 0);
  model->setCurSelected(4);
  EXPECT_EQ(sel.count, 1);
  EXPECT_EQ(sel.last.get("prev").intOr(-1), 0);
  EXPECT_EQ(sel.last.get("curr").intOr(-1), 4);
  EXPECT_EQ(model->getCurSelected(), 4);
  EXPECT_TRUE(model->isCanBuyPackage());  // the selected level by default

  model->setCurSelected(0);
  sel.count = 0;
  model->getFirstNotTake();
  EXPECT_EQ(model->getCurSelected(), 2);
  EXPECT_EQ(sel.count, 0);  // dispatches nothing

  // Nothing buyable: the selection stays.
  data->user.viptimelimit_goods_list = {{0, 1, at(60)}};
  data->user.simple.vip_level = 0;
  model->setCurSelected(3);
  model->getFirstNotTake();
  EXPECT_EQ(model->getCurSelected(), 3);
  EXPECT_EQ(game::VipActivityData::isMove(3, 4).index, 3);  // the table's top level 10
}

TEST_F(VipActivityDataTest, CommandsSendTheirRequestsAndRefuseBadArguments) {
  login(1);
  core::command().run(game::VipActivityData::kGoodsList);
  core::command().run(game::VipActivityData::kBuy, {std::int64_t{3}, std::int64_t{1}});
  EXPECT_EQ(link->count("PQVipTimeLimitShopWeek"), 1u);
  ASSERT_TRUE(link->last<trans::PQVipTimeLimitShopBuy>());
  EXPECT_EQ(link->last<trans::PQVipTimeLimitShopBuy>()->vip_level, 3u);
  EXPECT_EQ(link->last<trans::PQVipTimeLimitShopBuy>()->count, 1u);
  const auto before = link->sent().size();
  core::command().run(game::VipActivityData::kBuy, {std::string("x"), std::int64_t{1}});
  core::command().run(game::VipActivityData::kBuy, {std::int64_t{3}});
  core::command().run(game::VipActivityData::kBuy, {-1.0, std::int64_t{1}});
  EXPECT_EQ(link->sent().size(), before);
  EXPECT_EQ(errors().size(), 3u);
}

}  // namespace
