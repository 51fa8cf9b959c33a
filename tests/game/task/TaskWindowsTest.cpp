// The task window and the tracker, driven headless: the opening tab around copy 3071,
// the points boxes, the branch slide and the tracker's wait for a free main scene.
#include <gtest/gtest.h>

#include "TaskFixture.h"
#include "core/EventType.h"
#include "game/task/TaskNames.h"
#include "game/task/view/TaskTrackUI.h"
#include "game/task/view/TaskUI.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "ui/RedPoint.h"

namespace {

using game::TaskUI;
using task_test::TaskFixture;
namespace c = trans::consts;

std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}
bool dot(const engine::NodePtr& n) {
  auto d = n ? ui::redPointOf(*n) : nullptr;
  return d && d->isVisible();
}

struct TaskWindowsTest : TaskFixture {
  std::shared_ptr<TaskUI> open() {
    show(TaskUI::kName);
    return window<TaskUI>(TaskUI::kName);
  }
};

TEST_F(TaskWindowsTest, TheDailyTabWaitsForCopy3071) {
  loginAt(account(12, {held(10031, 12), held(30013, 3)}));
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  for (const auto& r : game::task_names::kReachedByName) {
    if (!r.operation) {
      EXPECT_NE(w->field(r.name), nullptr) << r.name;
    }
  }
  EXPECT_EQ(w->tab, 1);
  EXPECT_FALSE(w->btn_2->isVisible());
  EXPECT_FALSE(w->selectTab(2));
  EXPECT_EQ(w->tab, 1);
  w->close(true);
  frames(2);

  copy->maxCleared = 3071;
  w = open();
  EXPECT_EQ(w->tab, 1);  // the main-line task can be handed in
  w->close(true);
  frames(2);
  taskSet(c::kObjectDel, held(10031));
  w = open();
  EXPECT_EQ(w->tab, 2);  // only a daily task can
  EXPECT_TRUE(w->btn_2->isVisible());
  EXPECT_EQ(w->rows.size(), w->dayList.size());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TaskWindowsTest, ThirtyPointsOpenTheFirstBoxOnly) {
  copy->maxCleared = 3071;
  auto u = account(12, {held(30013, 3)});
  u.coin.day_task_val = 30;
  loginAt(u);
  auto w = open();
  ASSERT_EQ(w->tab, 2);
  EXPECT_TRUE(dot(w->boxes[0]));
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(dot(w->boxes[i])) << i;
  EXPECT_TRUE(w->flash->isVisible());
  EXPECT_EQ(textOf(w->text_point_value), "30");
  EXPECT_EQ(textOf(w->text_point_value_1), "0");
  EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<engine::ui::LoadingBar>(w->progress)->getPercent(), 30);

  w->pressBox(1);
  ASSERT_TRUE(link->last<trans::PQTaskDayValReward>());
  EXPECT_EQ(link->last<trans::PQTaskDayValReward>()->id, 1u);
  trans::PRTaskDayValReward claimed;
  claimed.id = 1;
  link->deliver(claimed);
  frames(1);
  EXPECT_FALSE(dot(w->boxes[0]));
  EXPECT_FALSE(w->flash->isVisible());
  EXPECT_EQ(textOf(w->text_point_value_1), "20");
  // Not enough points for box 2: the window shows its reward, nothing is claimed.
  w->pressBox(2);
  EXPECT_EQ(link->all<trans::PQTaskDayValReward>().size(), 1u);
}

TEST_F(TaskWindowsTest, AHandedInBranchSlidesTheOthersLeftThenRefills) {
  loginAt(account(12, {held(20020, 10), held(20021, 20), held(20022, 0)}));
  auto w = open();
  ASSERT_EQ(w->branchList.size(), 3u);
  EXPECT_EQ(textOf(ui::fieldPath(*w->branchView[0], "task_progress")), "10/10");
  const double x2 = w->branchView[1]->getPosition().x;
  const double x3 = w->branchView[2]->getPosition().x;
  ASSERT_GT(x3, x2);
  w->onBranchViewBtn(ui::fieldPath(*w->branchView[0], "btn"));
  EXPECT_TRUE(game::taskData().uiIsAction);
  EXPECT_EQ(game::taskData().showComBranchIndex, 1);
  EXPECT_EQ(link->last<trans::PQTaskFinish>()->task_id, 20020u);  // equal in order: the lower id first
  TaskUI::showComBranch(std::nullopt);
  EXPECT_FALSE(w->branchView[0]->isVisible());
  // Half way through the slide the other two stand half a slot further left.
  seconds(0.15);
  EXPECT_TRUE(game::taskData().uiIsAction);
  const double slot = x3 - x2;
  EXPECT_NEAR(w->branchView[1]->getPosition().x, x2 - slot / 2, slot / 10);
  EXPECT_NEAR(w->branchView[2]->getPosition().x, x3 - slot / 2, slot / 10);
  seconds(0.25);
  EXPECT_FALSE(game::taskData().uiIsAction);
  EXPECT_DOUBLE_EQ(w->branchView[1]->getPosition().x, x2);  // refilled at its slot
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TaskWindowsTest, TheTrackerShowsANewMainTaskOnlyOnTheFreeMainScene) {
  loginAt(account(12, {held(10030)}));
  auto tracker = game::TaskTrackUI::create();
  scene->addChild(tracker);
  tracker->onShow();
  tracker->updateData();
  EXPECT_EQ(textOf(tracker->name), "主线三十");

  open();  // a window is open
  taskSet(c::kObjectAdd, held(10031));
  EXPECT_EQ(tracker->pending, 10031u);
  taskSet(c::kObjectAdd, held(20020));  // a branch task keeps the pending main one
  EXPECT_EQ(tracker->pending, 10031u);
  pop->removeWindowByName(TaskUI::kName, true);
  frames(2);
  core::eventMgr().dispatch(core::EventType::CloseWindow);
  EXPECT_FALSE(pop->hasWindowOpen());
  EXPECT_EQ(tracker->pending, 0u);
  seconds(2.5);  // two loops of the change
  EXPECT_EQ(textOf(tracker->name), "主线三一");
  EXPECT_TRUE(tracker->idle == nullptr || tracker->idle->isVisible());
  tracker->onClose();
  EXPECT_EQ(waits.back(), "loading wait hide task");
}

}  // namespace
