// The weekly VIP pack window and panel: opening after the week reply, the first buyable
// level and the strip, choosing levels by touch and arrows, the buy button's checks and
// the purchase reply, the countdown, the reward cells.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "game/session/WaitedRequests.h"
#include "game/vip/VipActivityData.h"
#include "game/vip/VipRules.h"
#include "game/vip/view/VipActivityUI.h"
#include "game/vip/view/VipItem.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "support/OtherRequest.h"
#include "ui/RedPoint.h"

namespace {

using Goods = trans::SUserVipTimeLimitGoods;
constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::uint32_t at(std::int64_t s) { return static_cast<std::uint32_t>(kNow + s); }

bool pointOn(const engine::NodePtr& n) {
  auto dot = n ? ui::redPointOf(*n) : nullptr;
  return dot && dot->isVisible();
}

std::string textOf(const engine::NodePtr& n) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) return t->getString();
  if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) return a->getString();
  return "?";
}

struct VipActivityUITest : player_test::RulesFixture {
  VipActivityUITest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-vip", true);
    game::registerFeature(t.root, "vip");
    model = &game::vipActivityData();
  }
  void login(std::uint32_t vip, std::vector<Goods> goods = {}, std::uint32_t diamonds = 1000) {
    auto u = account();
    u.simple.vip_level = vip;
    u.coin.gold = diamonds;
    u.viptimelimit_goods_list = std::move(goods);
    loginWith(u);
    data->setServerTime(kNow, 0, 0, kNow - 86400);
  }
  // Runs the command and answers it with the week.
  std::shared_ptr<game::VipActivityUI> open(std::uint32_t week = 1, std::int64_t refreshIn = 3600) {
    core::command().run(game::VipActivityUI::kShowCommand);
    trans::PRVipTimeLimitShopWeek r;
    r.now_week = week;
    r.next_refresh_time = at(refreshIn);
    link->deliver(r);
    seconds(0.6);
    return window<game::VipActivityUI>(game::VipActivityUI::kName);
  }
  game::VipActivityData* model = nullptr;
};

TEST_F(VipActivityUITest, CommandOpensAfterTheWeekAndTheCountdownRunsOut) {
  login(0);
  core::command().run(game::VipActivityUI::kShowCommand);
  EXPECT_EQ(link->count("PQVipTimeLimitShopWeek"), 1u);
  frames(2);
  EXPECT_EQ(window<game::VipActivityUI>(game::VipActivityUI::kName), nullptr);  // waits for the reply
  trans::PRVipTimeLimitShopWeek r;
  r.now_week = 1;
  r.next_refresh_time = at(65);
  link->deliver(r);
  seconds(0.5);
  auto w = window<game::VipActivityUI>(game::VipActivityUI::kName);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(model->getNextRefreshTime(), 65);
  EXPECT_EQ(textOf(w->offer.txt_countdown), "1分4秒");
  for (const auto& e : errors()) ADD_FAILURE() << e;
  seconds(10);
  EXPECT_EQ(textOf(w->offer.txt_countdown), "54秒");
  seconds(60);
  EXPECT_EQ(textOf(w->offer.txt_countdown), "0秒");
  EXPECT_EQ(w->offer.tid, 0u);  // stopped
  // A later reply stores nothing: the listener went with the first.
  core::command().run("ui hide", {std::string(game::VipActivityUI::kName)});
  seconds(0.5);
  r.now_week = 3;
  link->deliver(r);
  frames(2);
  EXPECT_EQ(model->getTimeWeek(), 1);
}

// Unanswered, the opening ends at its own time-out: the week that comes after it opens
// nothing and stores nothing, and another request waiting beside it keeps its wait.
TEST_F(VipActivityUITest, AnOpeningWithoutItsWeekEndsAtItsOwnTimeOut) {
  login(0);
  testing_support::OtherRequest other;
  core::command().run(game::VipActivityUI::kShowCommand);
  EXPECT_EQ(game::waitedRequests().count("vip packs"), 1u);
  seconds(10.5);
  EXPECT_EQ(game::waitedRequests().count("vip packs"), 0u);
  EXPECT_TRUE(other.waiting());
  trans::PRVipTimeLimitShopWeek r;
  r.now_week = 2;
  r.next_refresh_time = at(65);
  link->deliver(r);
  seconds(0.5);
  EXPECT_EQ(window<game::VipActivityUI>(game::VipActivityUI::kName), nullptr);
  EXPECT_NE(model->getTimeWeek(), 2);
  for (const auto& e : errors()) ADD_FAILURE() << e;
}

TEST_F(VipActivityUITest, OpensOnTheFirstBuyableLevelWithTheStripScrolled) {
  std::vector<Goods> low;
  for (std::uint32_t l = 0; l < 5; ++l) low.push_back({l, 1, at(3600)});
  login(6, low);
  auto w = open(3);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->btn_list.size(), 11u);
  EXPECT_EQ(w->cur_selected, 5);
  EXPECT_EQ(model->getCurSelected(), 5);
  EXPECT_EQ(w->selected_box->getParent().get(), static_cast<engine::Node*>(w->btn_list[5].get()));
  auto strip = std::dynamic_pointer_cast<engine::ui::ScrollView>(w->strip);
  ASSERT_NE(strip, nullptr);
  // Index 4 of the strip (the move 0 -> 5) at its left edge, its margin kept.
  EXPECT_DOUBLE_EQ(strip->getInnerContainer()->getPositionX(), -(4 * game::vip::kButtonStep - game::vip::kStripMargin));
  EXPECT_EQ(textOf(w->txt_vip), "5");
  EXPECT_EQ(textOf(w->offer.curr_price_num), "500");
  EXPECT_EQ(textOf(w->offer.orgi_price_num), "1500");
  // Rewards largest first; 10000 and more in ten thousands.
  auto cells = w->offer.con_package->getChildren();
  ASSERT_EQ(cells.size(), 2u);
  auto first = std::dynamic_pointer_cast<game::VipItem>(cells[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(textOf(first->num), "1");
  EXPECT_TRUE(first->w->isVisible());
  EXPECT_EQ(textOf(std::dynamic_pointer_cast<game::VipItem>(cells[1])->num), "9999");
  // Red points: bought-out levels and those out of reach have none.
  EXPECT_FALSE(pointOn(w->btn_list[0]));
  EXPECT_TRUE(pointOn(w->btn_list[6]));
  EXPECT_FALSE(pointOn(w->btn_list[7]));

  core::command().run("ui hide", {std::string(game::VipActivityUI::kName)});
  seconds(0.5);
  EXPECT_EQ(model->getCurSelected(), 0);  // reset on close
}

TEST_F(VipActivityUITest, NothingBuyableStaysOnLevelZeroWithTheMark) {
  login(2, {{0, 1, at(3600)}, {1, 1, at(3600)}, {2, 1, at(3600)}});
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->cur_selected, 0);
  EXPECT_TRUE(w->offer.img_buy->isVisible());
  EXPECT_FALSE(w->offer.btn_buy->isVisible());
  // A week and level without a row: prices 0, no cells.
  w->select(4);
  frames(1);
  EXPECT_EQ(textOf(w->offer.curr_price_num), "0");
  EXPECT_TRUE(w->offer.con_package->getChildren().empty());
}

TEST_F(VipActivityUITest, LevelsByTouchAndArrowsAndTheBuyChecks) {
  login(2, {}, 100);
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->cur_selected, 0);
  auto left = std::dynamic_pointer_cast<engine::ui::Widget>(w->left_arrow);
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(left->isTouchEnabled());  // level 0

  tapOn(w->btn_list[2]);  // within the touch band
  EXPECT_EQ(w->cur_selected, 2);
  EXPECT_EQ(w->selected_box->getParent().get(), static_cast<engine::Node*>(w->btn_list[2].get()));
  EXPECT_TRUE(left->isTouchEnabled());
  tapOn(w->right_arrow);
  EXPECT_EQ(w->cur_selected, 3);
  EXPECT_EQ(model->getCurSelected(), 3);

  // Level 3 is out of reach of VIP 2: the button shows, the level in red, the press refused.
  EXPECT_TRUE(w->offer.btn_buy->isVisible());
  EXPECT_EQ(textOf(w->offer.txt_limit_buy), "VIP3");
  const auto sent = link->sent().size();
  tapOn(w->offer.btn_buy);
  ASSERT_EQ(tips->errors.size(), 1u);
  EXPECT_EQ(tips->errors[0], "Vip3级可购买");
  EXPECT_EQ(link->sent().size(), sent);

  // Level 0 costs 20 of the 100 diamonds: bought; the reply puts the mark up.
  w->select(0);
  frames(1);
  tapOn(w->offer.btn_buy);
  auto q = link->last<trans::PQVipTimeLimitShopBuy>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->vip_level, 0u);
  EXPECT_EQ(q->count, 1u);
  trans::PRVipTimeLimitShopBuy r;
  r.buyed_info = {0, 1, at(7200)};
  r.set_type = trans::consts::kObjectAdd;
  link->deliver(r);
  frames(1);
  EXPECT_TRUE(w->offer.img_buy->isVisible());
  EXPECT_FALSE(w->offer.btn_buy->isVisible());
  EXPECT_FALSE(pointOn(w->btn_list[0]));
  EXPECT_EQ(boxes->size(), 0u);
}

TEST_F(VipActivityUITest, TooFewDiamondsOpenTheShortageBox) {
  login(5, {}, 10);
  auto w = open();
  ASSERT_NE(w, nullptr);
  w->select(0);
  frames(1);
  const auto sent = link->sent().size();
  w->offer.onBuy(0, game::VipActivityUI::kName);
  ASSERT_EQ(boxes->size(), 1u);
  EXPECT_EQ(boxes->current(), "[image=alert.png][font=ZH_10]钻石不足，是否购买钻石");
  EXPECT_EQ(link->sent().size(), sent);
  // Bought out, with diamonds enough: "已购买".
  data->user.coin.gold = 1000;
  data->user.viptimelimit_goods_list = {{0, 1, at(60)}};
  w->offer.onBuy(0, game::VipActivityUI::kName);
  ASSERT_EQ(tips->errors.size(), 1u);
  EXPECT_EQ(tips->errors[0], "已购买");
  EXPECT_EQ(link->sent().size(), sent);
}

TEST_F(VipActivityUITest, PanelKeepsItsOwnLevelAndStoresTheWeekForLater) {
  login(3);
  auto panel = game::VipBuyUI::create();
  ASSERT_NE(panel->node, nullptr);
  EXPECT_EQ(link->count("PQVipTimeLimitShopWeek"), 1u);
  EXPECT_EQ(panel->cur_selected, 1);
  trans::PRVipTimeLimitShopWeek r;
  r.now_week = 3;
  r.next_refresh_time = at(120);
  link->deliver(r);
  frames(1);
  EXPECT_EQ(model->getTimeWeek(), 3);
  EXPECT_EQ(model->getNextRefreshTime(), 120);
  panel->setLevel(5);
  panel->onShow();
  EXPECT_EQ(textOf(panel->offer.curr_price_num), "500");
  EXPECT_EQ(textOf(panel->offer.txt_limit_buy), "VIP5");
  EXPECT_EQ(textOf(panel->offer.txt_countdown), "1分59秒");
  EXPECT_EQ(model->getCurSelected(), 0);  // the model's selection untouched
  panel->offer.onBuy(5, "");
  EXPECT_EQ(tips->errors.back(), "Vip5级可购买");
  panel->onClose();
  EXPECT_EQ(panel->offer.tid, 0u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
