// The opening targets' window headless: day and group tabs, the claim list, the purchase
// view with its prices and the shortage check, the kept scroll position and the close at
// a day's turn past day ten.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "game/opentarget/OpenTargetData.h"
#include "game/opentarget/view/ActivityOpenTargetUI.h"
#include "game/player/VarData.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "ui/RedPoint.h"

namespace {

using game::ActivityOpenTargetUI;

struct ActivityOpenTargetUITest : player_test::RulesFixture {
  ActivityOpenTargetUITest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-opentarget", true);
    game::registerFeature(t.root, "opentarget");
  }
  std::int64_t at(int day, int hour) const { return data->parseServerTime(2026, 3, day, hour); }
  std::shared_ptr<ActivityOpenTargetUI> openOnDay(int day, std::uint32_t gold = 0) {
    auto u = account();
    u.simple.team_level = 25;
    u.coin.gold = gold;
    loginWith(u);
    data->setServerTime(at(day, 12), 0, 0, at(1, 10));
    show(ActivityOpenTargetUI::kName);
    return window<ActivityOpenTargetUI>(ActivityOpenTargetUI::kName);
  }
  static bool usable(const engine::NodePtr& n) {
    auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
    return w && w->isTouchEnabled() && w->isBright();
  }
  static bool dotShown(const engine::NodePtr& n) {
    auto dot = n ? ui::redPointOf(*n) : nullptr;
    return dot && dot->isVisible();
  }
  static std::string textOf(const engine::NodePtr& n) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return t ? t->getString() : "";
  }
};

TEST_F(ActivityOpenTargetUITest, DayTabsFollowTheOpenDayAndTheListClaims) {
  auto w = openOnDay(3);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  EXPECT_EQ(textOf(w->field("tips2")), "活动时间：2026年3月1日 06:00:00 至 2026年3月11日 06:00:00");
  for (int d = 1; d <= 7; ++d) {
    SCOPED_TRACE(d);
    const auto& tab = w->dayTabs[static_cast<std::size_t>(d - 1)];
    EXPECT_EQ(usable(tab.normal), d <= 3);
    if (d > 3) {
      EXPECT_FALSE(dotShown(tab.normal));
    }
  }
  EXPECT_TRUE(dotShown(w->dayTabs[0].normal));
  EXPECT_TRUE(w->dayTabs[0].selected->isVisible());  // day 1 chosen
  // Day 1 has three groups: the fourth tab hides.
  EXPECT_TRUE(w->groupTabs[2].holder->isVisible());
  EXPECT_FALSE(w->groupTabs[3].holder->isVisible());
  EXPECT_EQ(textOf(w->field("top_tab_1.normal.txt")), "登录有礼");

  // Group 1's list: login and level both claimable.
  ASSERT_EQ(w->index_datalist.size(), 2u);
  ASSERT_FALSE(w->items.empty());
  auto& first = *w->items.front();
  ASSERT_TRUE(first.row);
  EXPECT_TRUE(usable(first.btn_get));
  EXPECT_TRUE(dotShown(first.btn_get));
  w->onClaim(first);
  auto sent = link->last<trans::PQOpenTargetTake>();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->day, 1u);
  EXPECT_EQ(sent->guid, static_cast<std::uint32_t>(first.row->id));

  // The server sets both taken variables: the group tab shows its done mark.
  game::VarData::getVarData()["opent_target_take_1_1"] = {1, 0};
  game::VarData::getVarData()["opent_target_take_1_2"] = {1, 0};
  core::eventMgr().dispatch(core::EventType::UserVarUpdate);
  frames(1);
  auto mark = w->groupTabs[0].selected->getChildByName("fla_done");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->isVisible());
  EXPECT_TRUE(w->items.front()->fla_getted->isVisible());

  // Day 4 cannot be chosen yet.
  tapOn(w->dayTabs[3].normal);
  EXPECT_EQ(game::openTargetData().selectDay, 1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// The price is checked by the shared shortage offer: diamonds have no quick-buy prompt and,
// in these tables, no sources, so it is the red "钻石不足" and nothing goes out. With the
// funds the request goes out, and the server's answer (the bought variable, then the
// reply) turns the button into the bought mark.
TEST_F(ActivityOpenTargetUITest, APurchaseShowsItsPricesAndChecksTheFunds) {
  auto w = openOnDay(4, 100);
  ASSERT_NE(w, nullptr);

  // Day 1's purchase costs 300 diamonds, one item; the player has 100.
  w->onDayTab(1);
  frames(1);
  w->onGroupTab(3);
  frames(1);
  ASSERT_NE(w->buyView, nullptr);
  EXPECT_TRUE(w->buyView->isVisible());
  EXPECT_FALSE(w->listHolder->isVisible());
  EXPECT_EQ(textOf(w->priceOld), "600");
  EXPECT_EQ(textOf(w->priceNow), "300");
  EXPECT_TRUE(w->buySlots[0]->node->isVisible());
  EXPECT_FALSE(w->buySlots[1]->node->isVisible());
  EXPECT_DOUBLE_EQ(w->buySlots[0]->node->getPositionX(), 236);
  EXPECT_TRUE(usable(w->buyBtn));
  ASSERT_TRUE(tips->errors.empty());
  tapOn(w->buyBtn);
  EXPECT_FALSE(link->last<trans::PQOpenTargetBuy>());
  EXPECT_EQ(tips->errors, std::vector<std::string>{"钻石不足"});
  EXPECT_EQ(boxes->size(), 0u);
  EXPECT_TRUE(w->buyBtn->isVisible());

  // Day 4's costs 80 and holds two items: the request goes out.
  w->onDayTab(4);
  frames(1);
  w->onGroupTab(2);
  frames(1);
  EXPECT_EQ(textOf(w->priceOld), "160");
  EXPECT_EQ(textOf(w->priceNow), "80");
  EXPECT_DOUBLE_EQ(w->buySlots[0]->node->getPositionX(), 144);
  EXPECT_DOUBLE_EQ(w->buySlots[1]->node->getPositionX(), 248);
  tapOn(w->buyBtn);
  auto sent = link->last<trans::PQOpenTargetBuy>();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->day, 4u);
  EXPECT_EQ(sent->guid, 2u);
  EXPECT_EQ(tips->errors.size(), 1u);
  EXPECT_TRUE(w->buyBtn->isVisible());
  EXPECT_FALSE(w->buyDone->isVisible());

  trans::PRVarSet bought;
  bought.set_type = 1;
  bought.var_key = "opent_target_buy_4_2";
  bought.var_value = 1;
  link->deliver(bought);
  link->deliver(trans::PROpenTargetBuy{4, 2});
  frames(2);
  EXPECT_TRUE(w->buyDone->isVisible());
  EXPECT_FALSE(w->buyBtn->isVisible());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Day 5's five rows overflow the list: a refresh keeps where the player scrolled to, and
// another day's tab starts at the top.
TEST_F(ActivityOpenTargetUITest, AScrolledListKeepsItsPlaceOverARefreshUntilTheDayChanges) {
  auto w = openOnDay(6);
  ASSERT_NE(w, nullptr);
  w->onDayTab(5);
  frames(1);
  ASSERT_EQ(w->index_datalist.size(), 5u);
  ASSERT_NE(w->table, nullptr);
  const auto down = [&] {
    return w->table->getContentOffset().y - w->table->minContainerOffset().y;
  };
  EXPECT_DOUBLE_EQ(down(), 0) << "a new list shows its first line";
  const double range = 140.0 * 5 - 435;
  w->table->setContentOffset({0, w->table->minContainerOffset().y + range / 2});
  ASSERT_TRUE(w->percent);
  EXPECT_NEAR(*w->percent, 50, 0.01);
  for (int refresh = 0; refresh < 2; ++refresh) {
    core::eventMgr().dispatch(core::EventType::actOpenTargetUpdate);
    frames(1);
    EXPECT_NEAR(down(), range / 2, 0.5) << "refresh " << refresh;
  }
  w->onDayTab(1);
  frames(1);
  w->onDayTab(5);
  frames(1);
  EXPECT_DOUBLE_EQ(down(), 0);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ActivityOpenTargetUITest, TheWindowClosesAtADayTurnPastDayTen) {
  auto w = openOnDay(10);
  ASSERT_NE(w, nullptr);
  data->setServerTime(at(11, 7), 0, 0, at(1, 10));
  core::eventMgr().dispatch(core::EventType::DAY_EVENT);
  seconds(0.5);
  EXPECT_FALSE(pop->getIsShow(ActivityOpenTargetUI::kName));
}

}  // namespace
