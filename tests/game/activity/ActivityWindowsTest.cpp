// The activity window and the first-recharge gift window headless: the family and cell
// the window opens on, the time texts, condition, rank and jump panels, a claim that
// refreshes one cell, and the gift's button through a recharge and the claim.
#include <gtest/gtest.h>

#include "ActivityFixture.h"
#include "core/FileUtils.h"
#include "game/activity/view/ActivityFRUI.h"
#include "game/activity/view/ActivityUI.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Text.h"
#include "ui/RedPoint.h"

namespace {

using activity_test::ActivityFixture;
using game::ActivityFRUI;
using game::ActivityUI;

// A stand-in for the windows the activity windows lead to.
class OtherWindow : public ui::UIWindow {
 public:
  void ctor() override {}
};

std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("<none>");
}

struct ActivityWindowsTest : ActivityFixture {
  ActivityWindowsTest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-activity", true);
    for (const char* name : {"ArenaUI", "VipPayUI", "TrialMainUI", "RankUI", "CardUI"}) {
      ui::createUIClassEx<OtherWindow>(name);
    }
  }
  std::shared_ptr<ActivityUI> open() {
    show(ActivityUI::kName);
    frames(2);
    return window<ActivityUI>(ActivityUI::kName);
  }
  // The activity lists as the server answers the window's own request.
  void answerOnShow() {
    link->deliver(list);
    link->deliver(infos);
    frames(2);
  }
  game::ActivityLineCell* line(ActivityUI& w, int position) { return w.info->cellAt(position); }
};

TEST_F(ActivityWindowsTest, OpensOnTheChosenActivityWithItsTabAndTimes) {
  login();
  addFactor(1, 3, 1);
  addActivity("daily", 1, 0, 18, {"1%0"});
  addActivity("forever", 2, 2, 25, {"1%0"}, kNow - 60, 0);
  addActivity("copy", 3, 2, 24, {});
  send();
  model->curSelectType(24);
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  answerOnShow();
  EXPECT_EQ(w->showList, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_TRUE(w->tabs[0]->isVisible());
  EXPECT_TRUE(w->tabs[1]->isVisible());
  EXPECT_FALSE(w->tabs[2]->isVisible());
  EXPECT_EQ(model->getCurFamily(), 2u);
  EXPECT_EQ(model->getCurIndex(), 2);
  EXPECT_EQ(textOf(w->field("txt_title")), "copy title");
  const auto date = [&](std::int64_t at) {
    const auto d = data->getServerDate(at);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d月%02d日%02d:%02d", d.month, d.day, d.hour, d.min);
    return std::string(buf);
  };
  EXPECT_EQ(textOf(w->field("txt_time")), date(kNow - 3600) + "--" + date(kNow + 3600));
  // A jump activity shows the jump panel instead of the lines.
  EXPECT_TRUE(w->info->wonderful->node->isVisible());
  EXPECT_FALSE(w->info->table->isVisible());
  EXPECT_EQ(textOf(w->info->wonderful->txtCondName), "copy text");
  // The permanent one.
  w->touchCell(1);
  EXPECT_EQ(textOf(w->field("txt_time")), "永久开放");
  EXPECT_EQ(model->getCurIndex(), 1);
  EXPECT_FALSE(w->info->wonderful->node->isVisible());
  // Closing resets the selection.
  core::command().run("ui hide", {std::string(ActivityUI::kName)});
  seconds(0.5);
  EXPECT_EQ(model->getCurFamily(), 0u);
  EXPECT_EQ(model->getCurIndex(), 1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ActivityWindowsTest, WithNoActivitiesAndAnIndexPastTheList) {
  login();
  auto w = open();
  ASSERT_NE(w, nullptr);
  for (const auto& tab : w->tabs) EXPECT_FALSE(tab->isVisible());
  EXPECT_TRUE(w->dataList.empty());
  core::command().run("ui hide", {std::string(ActivityUI::kName)});
  seconds(0.5);
  addActivity("a", 1, 0, 18, {});
  addActivity("b", 2, 0, 18, {});
  addActivity("c", 3, 0, 18, {});
  send();
  model->setCurIndex(5);
  w = open();
  answerOnShow();
  EXPECT_EQ(model->getCurIndex(), 1);
  EXPECT_EQ(textOf(w->field("txt_title")), "a title");
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ActivityWindowsTest, ConditionLinesClaimAndRefreshOneCell) {
  login();
  data->user.simple.team_level = 20;
  addFactor(1, 3, 10);  // met
  addFactor(2, 3, 30);  // not met
  addFactor(3, 6, 1, 3);
  addReward(7, {"3%0%20000", "1%0%15000"}, 1);
  addReward(8, {"3%0%5", "bad%entry", "1%0%1", "1%0%2"});
  addActivity("lv", 1, 0, 18, {"2%8", "1%7", "3%0"});
  send();
  auto w = open();
  answerOnShow();
  auto& panel = *w->info;
  ASSERT_EQ(panel.dataList.size(), 3u);
  auto* first = line(*w, 0);  // the met line sorts first
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(textOf(first->txtCondName), "战队等级达到10级");
  EXPECT_EQ(textOf(first->curValue), "(20/10)");
  EXPECT_TRUE(first->btnGet->isVisible());
  EXPECT_FALSE(first->geted->isVisible());
  EXPECT_EQ(textOf(ui::fieldPath(*first->slots[0], "count")), "2/");
  EXPECT_EQ(textOf(ui::fieldPath(*first->slots[1], "count")), "15000");
  EXPECT_FALSE(first->slots[2]->isVisible());
  auto* second = line(*w, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(textOf(second->curValue), "(20/30)");
  EXPECT_TRUE(second->slots[2]->isVisible());  // the bad entry is skipped, three remain
  EXPECT_FALSE(errors().empty());  // the bad entry is named
  // The list cell's red point shows a claimable line.
  auto* cell = w->cellAt(1);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(ui::redPointOf(*cell->node), nullptr);
  EXPECT_TRUE(ui::redPointOf(*cell->node)->isVisible());

  panel.onClaim(*first);
  auto q = link->last<trans::PQActivityTakeReward>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->open_guid, 101u);
  EXPECT_EQ(q->index, 1u);  // the second entry of value_list
  var("activity_lv_present_1", 1);
  trans::PRActivityTakeReward r;
  r.open_guid = 101;
  r.index = 1;
  link->deliver(r);
  frames(1);
  EXPECT_TRUE(first->geted->isVisible());
  EXPECT_FALSE(first->btnGet->isVisible());
  EXPECT_EQ(line(*w, 0), first);  // refreshed in place, not re-sorted
  EXPECT_FALSE(ui::redPointOf(*cell->node)->isVisible());
}

TEST_F(ActivityWindowsTest, RankLineAndJumps) {
  login();
  addActivity("fight_value_activity", 1, 1, 17, {});
  addActivity("arena", 2, 1, 22, {});
  send();
  model->curSelectType(17);
  auto w = open();
  answerOnShow();
  auto& panel = *w->info;
  ASSERT_TRUE(panel.isRankAct);
  ASSERT_EQ(panel.dataList.size(), 2u);
  EXPECT_TRUE(panel.rankItem->node->isVisible());
  EXPECT_EQ(textOf(panel.rankItem->rank_txt), "--");
  EXPECT_EQ(textOf(line(*w, 0)->txtCondName), "战力排行第1名");
  EXPECT_EQ(textOf(line(*w, 1)->txtCondName), "战力排行第2-5名");
  EXPECT_TRUE(line(*w, 1)->mail_return->isVisible());
  trans::PRRankIndex place;
  place.rank_type = 9;
  place.index = 0;
  model->setRankData(place);
  EXPECT_EQ(textOf(panel.rankItem->rank_txt), "1");
  // Without the rank building the rank button does nothing.
  panel.rankItem->onButton();
  seconds(0.5);
  EXPECT_FALSE(pop->getIsShow("RankUI"));

  // The arena jump returns to an open arena window.
  w->touchCell(2);
  ASSERT_TRUE(panel.wonderful->node->isVisible());
  show("ArenaUI");
  panel.wonderful->onButton();
  seconds(0.5);
  EXPECT_FALSE(pop->getIsShow(ActivityUI::kName));
  EXPECT_TRUE(pop->getIsShow("ArenaUI"));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ActivityWindowsTest, FirstRechargeButtonFollowsTheRechargeAndTheClaim) {
  login();
  show(ActivityFRUI::kName);
  auto w = window<ActivityFRUI>(ActivityFRUI::kName);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->items.size(), 1u);
  EXPECT_DOUBLE_EQ(w->items[0]->node->getPositionX(), 349.5);
  EXPECT_DOUBLE_EQ(ActivityFRUI::cellX(2, 3), 402 - (315 + 20) / 2.0 + 114);
  EXPECT_TRUE(w->btn->isVisible());
  EXPECT_DOUBLE_EQ(w->btn->getPositionX(), 326);
  // A recharge arrives while the window is open.
  data->user.pay_info.pay_count = 1;
  core::eventMgr().dispatch(core::EventType::UserPayUpdate);
  EXPECT_DOUBLE_EQ(w->btn->getPositionX(), 370);
  w->onButton();
  EXPECT_TRUE(link->last<trans::PQPayFristPayReward>());
  trans::PRVarSet flag;
  flag.set_type = 1;
  flag.var_key = game::ActivityData::kFirstPayFlag;
  flag.var_value = 1;
  link->deliver(flag);
  frames(1);
  EXPECT_FALSE(w->btn->isVisible());
  // Without a recharge the button leads to the recharge window.
  data->user.pay_info.pay_count = 0;
  w->updateData();
  w->onButton();
  seconds(0.5);
  EXPECT_FALSE(pop->getIsShow(ActivityFRUI::kName));
  EXPECT_TRUE(pop->getIsShow("VipPayUI"));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
