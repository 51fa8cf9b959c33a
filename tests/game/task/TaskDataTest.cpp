// The task model over the wire: acceptance, finishability, lists and order, hand-in
// modes with the main-line wait, and the replies' patches.
#include <gtest/gtest.h>

#include <algorithm>

#include "TaskFixture.h"
#include "core/EventType.h"
#include "game/session/WaitedRequests.h"
#include "support/ReplacePort.h"
#include "trans/Registry.h"
#include "support/ServerRefusal.h"

namespace {

using task_test::TaskFixture;
namespace c = trans::consts;

struct TaskDataTest : TaskFixture {
  void refuse(std::string_view key) {
    testing_support::deliverRefusal(*link, key);
  }
};

// The reward window: remembers what it shows and its closing call.
struct RewardWindow final : game::ports::EffectsPort {
  void openRewardGetUI(const std::vector<trans::S3UInt32>& coins, bool, const std::string&,
                       std::function<void()> onClose) override {
    shown = coins;
    close = std::move(onClose);
  }
  std::vector<trans::S3UInt32> shown;
  std::function<void()> close;
};

TEST_F(TaskDataTest, DueTasksAreAskedForOncePerLoginAndGatesOpenOnTheirReplies) {
  loginAt(account(10));
  auto asked = sentIds("accept");
  std::sort(asked.begin(), asked.end());
  // 10002 waits for 10001, 20001 for copy 1012, 30012 for level 15, 30020 is above the cap.
  EXPECT_EQ(asked, (std::vector<std::uint32_t>{10001, 10030, 10031, 20020, 20021, 20022, 30001, 30010, 30011,
                                                30013, 30018}));
  // Asking again changes nothing: every id went out once.
  model->searchAcceptTask();
  EXPECT_EQ(sentIds("accept").size(), asked.size());

  trans::PRTaskLog log;
  log.data = {10001, 1, 2};
  link->deliver(log);
  frames(1);
  // What the campaign's copy-log reply does.
  data->user.copy_log_map[1012].copy_id = 1012;
  model->searchAcceptTask();
  auto after = sentIds("accept");
  EXPECT_EQ(std::count(after.begin(), after.end(), 10002u), 1);
  EXPECT_EQ(std::count(after.begin(), after.end(), 20001u), 1);
  EXPECT_TRUE(model->hasLogTask(10001));
  EXPECT_TRUE(model->hasOrOnceTask(10001));
}

TEST_F(TaskDataTest, AnAddedTaskLeavesItsBucketUnlessItIsDaily) {
  loginAt(account(10));
  auto inBucket = [&](std::uint32_t level, std::uint32_t id) {
    const auto& rows = model->buckets[level];
    return std::any_of(rows.begin(), rows.end(), [id](const auto& r) { return r->task_id == id; });
  };
  ASSERT_TRUE(inBucket(5, 20020));
  taskSet(c::kObjectAdd, held(20020));
  taskSet(c::kObjectAdd, held(30013));
  EXPECT_FALSE(inBucket(5, 20020));
  EXPECT_TRUE(inBucket(3, 30013));
  EXPECT_TRUE(model->hasTask(20020));
  taskSet(c::kObjectDel, held(20020));
  EXPECT_FALSE(model->hasTask(20020));
}

TEST_F(TaskDataTest, TimeTasksByTheServerHour) {
  loginAt(account(12, {held(30010), held(30011)}));
  struct Case {
    int hour, minute;
    bool lunchCan, lunchListed, dinnerCan, dinnerListed;
  };
  const Case cases[] = {
      {11, 59, false, true, false, false}, {12, 0, true, true, false, false},
      {13, 59, true, true, false, false},  {14, 0, false, false, false, true},
      {18, 0, false, false, true, true},   {19, 59, false, false, true, true},
      {20, 59, false, false, false, true}, {21, 0, false, true, false, false},
  };
  for (const auto& k : cases) {
    setHour(k.hour, k.minute);
    SCOPED_TRACE(std::to_string(k.hour) + ":" + std::to_string(k.minute));
    EXPECT_EQ(model->checkTaskCanFinsh(30010), k.lunchCan);
    EXPECT_EQ(model->checkTaskCanFinsh(30011), k.dinnerCan);
    const auto listed = ids(model->getTaskDataForType(c::kTaskTypeDayRepeat));
    auto held = [&](std::uint32_t id) {
      // A held task left out by the filter comes back as a placeholder.
      for (const auto& e : model->getTaskDataForType(c::kTaskTypeDayRepeat))
        if (e.task_id == id) return !e.isNoTask;
      return false;
    };
    EXPECT_EQ(held(30010), k.lunchListed);
    EXPECT_EQ(held(30011), k.dinnerListed);
    (void)listed;
  }
  EXPECT_EQ(game::TaskData::getTaskDesc(*server::findTask(30010)), "12点至14点,可领取体力");
}

TEST_F(TaskDataTest, DailiesOpenAtLevelTenAndCountForTheButtonOnlyAfterCopy3071) {
  loginAt(account(9, {held(30013, 3)}));
  EXPECT_FALSE(model->checkTaskCanFinsh(30013));
  model->openDayLevel = 9;
  EXPECT_TRUE(model->checkTaskCanFinsh(30013));
  EXPECT_TRUE(model->checkHaveDayCanFinsh());
  EXPECT_FALSE(model->checkHaveCanFinsh());  // copy 3071 not cleared
  copy->maxCleared = 3071;
  EXPECT_TRUE(model->checkHaveCanFinsh());
  copy->maxCleared = 0;
  taskSet(c::kObjectAdd, held(20021, 20));
  EXPECT_TRUE(model->checkHaveCanFinsh());  // a branch task counts before
}

TEST_F(TaskDataTest, ListsKeepTheOrderTheBranchFilterAndThePlaceholders) {
  loginAt(account(12, {held(10030, 12), held(10031, 12), held(20020, 1), held(20021, 1), held(20022, 0),
                       held(30013, 1)}));
  // Both finishable: the one with team experience first.
  EXPECT_EQ(model->getMainTask()->task_id, 10031);
  // 20021 has the kind of 20020 and cannot be handed in yet.
  EXPECT_EQ(ids(model->getTaskDataForType(c::kTaskTypeBranch)), (std::vector<std::uint32_t>{20020, 20022}));
  taskSet(c::kObjectUpdate, held(20021, 20));
  EXPECT_EQ(ids(model->getTaskDataForType(c::kTaskTypeBranch)), (std::vector<std::uint32_t>{20021, 20020, 20022}));

  setHour(10);
  // Held dailies first, then placeholders by minimum level and id (30012 needs 15, 30020 is above the cap).
  trans::PRTaskDay done;
  done.data = {30001, 1, 2};
  link->deliver(done);
  frames(1);
  auto list = model->getTaskDataForType(c::kTaskTypeDayRepeat);
  EXPECT_EQ(ids(list), (std::vector<std::uint32_t>{30013, 30010, 30011, 30018, 30012}));
  EXPECT_FALSE(list[0].isNoTask);
  EXPECT_TRUE(list[1].isNoTask);
  EXPECT_EQ(model->getNoTaskDesc(*server::findTask(30012)), "15级开启");
  EXPECT_EQ(model->getNoTaskDesc(*server::findTask(10002)), "完成出征任务开启");

  core::config().login_data = core::Value::object({{"weixin", 1}});
  const auto shown = ids(model->getTaskDataForType(c::kTaskTypeDayRepeat));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 30018u), 0);

  // An empty day list makes every daily task not done today.
  link->deliver(trans::PRTaskDayList{});
  frames(1);
  EXPECT_FALSE(model->checkFinshDayTask(30001));
}

TEST_F(TaskDataTest, AFinishableAutomaticTaskIsHandedInOnceAndTheMainLineWaitsForTheNext) {
  loginAt(account(12));
  taskSet(c::kObjectAdd, held(10001, 1));
  EXPECT_EQ(sentIds("auto"), (std::vector<std::uint32_t>{10001}));
  // Its progress moves again before the answer: no second request.
  taskSet(c::kObjectUpdate, held(10001, 2));
  model->onTaskList();
  EXPECT_EQ(sentIds("auto").size(), 1u);
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(waits.back(), "loading wait show task");
  // A branch task does not end the wait; the next main-line task does.
  taskSet(c::kObjectAdd, held(20020));
  EXPECT_TRUE(model->waitingMain());
  taskSet(c::kObjectDel, held(10001));
  taskSet(c::kObjectAdd, held(10002));
  EXPECT_FALSE(model->waitingMain());
  EXPECT_EQ(waits.back(), "loading wait hide task");

  // 10031 is past the last main-line task that waits.
  taskSet(c::kObjectAdd, held(10031, 12));
  waits.clear();
  model->goSubmit(10031);
  EXPECT_EQ(sentIds("finish"), (std::vector<std::uint32_t>{10031}));
  EXPECT_TRUE(waits.empty());
}

TEST_F(TaskDataTest, ARewardWindowHandInGoesOutWhenTheWindowClosesAndOnlyOnce) {
  auto* window = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<RewardWindow>());
  ASSERT_NE(window, nullptr);
  loginAt(account(12, {held(20022, 2)}));
  model->goSubmit(20022);
  model->goSubmit(20022);  // the window is still open: nothing more
  ASSERT_EQ(window->shown.size(), 1u);
  EXPECT_EQ(window->shown[0].val, 100u);
  EXPECT_TRUE(sentIds("auto").empty());
  ASSERT_TRUE(window->close);
  window->close();
  EXPECT_EQ(sentIds("auto"), (std::vector<std::uint32_t>{20022}));
}

TEST_F(TaskDataTest, ARefusedMainLineHandInOrATimeOutEndsTheWaitWithARedTip) {
  loginAt(account(12, {held(10030, 12)}));
  for (const auto& ending : {std::string("kErrTaskCondUnfinished"), std::string("LoadOverTime")}) {
    SCOPED_TRACE(ending);
    waits.clear();
    tips->errors.clear();
    model->goSubmit(10030);
    ASSERT_TRUE(model->waitingMain());
    core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value("other"));
    ASSERT_TRUE(model->waitingMain()) << "another key's time-out";
    if (ending == "LoadOverTime") {
      core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value(game::TaskData::kWaitKey));
    } else {
      refuse(ending);
    }
    EXPECT_FALSE(model->waitingMain());
    EXPECT_EQ(waits, (std::vector<std::string>{"loading wait show task", "loading wait hide task"}));
    EXPECT_EQ(tips->errors, (std::vector<std::string>{game::TaskData::kRefused}));
    EXPECT_FALSE(model->submitting(10030));  // it may be sent again
  }
  EXPECT_EQ(sentIds("finish"), (std::vector<std::uint32_t>{10030, 10030}));
}

// A refusal names no task: it answers the oldest request it can refuse. The refusal of an
// accept leaves the main-line hand-in waiting, and once that hand-in went through a late
// refusal shows no "任务提交失败".
TEST_F(TaskDataTest, ARefusalEndsOnlyTheRequestItAnswers) {
  loginAt(account(12, {held(10030, 12)}));
  core::command().run("task accept", {std::int64_t{20020}});
  model->goSubmit(10030);
  ASSERT_TRUE(model->waitingMain());
  tips->errors.clear();
  waits.clear();
  refuse("kErrTaskExist");
  EXPECT_TRUE(model->waitingMain());
  EXPECT_TRUE(model->submitting(10030));
  EXPECT_TRUE(waits.empty());
  taskSet(c::kObjectDel, held(10030));
  refuse("kErrTaskNotExist");
  EXPECT_TRUE(tips->errors.empty());
  EXPECT_TRUE(model->waitingMain());  // until the next main-line task comes
  taskSet(c::kObjectAdd, held(10002));
  EXPECT_FALSE(model->waitingMain());
  EXPECT_TRUE(tips->errors.empty());
}

// Two hand-ins of one task out at once (a tap sent again): the server answers the first
// with the task's delete and its finished-task log, one answer that ends the first only,
// and refuses the second, whose refusal ends that one and nothing after it. The main-line
// wait stands until the next main-line task, with no "任务提交失败".
TEST_F(TaskDataTest, TheFirstHandInsAnswerEndsItAloneAndTheDuplicatesRefusalItsOwn) {
  for (std::uint32_t twice : {20020u, 10030u}) {
    SCOPED_TRACE(twice);
    loginAt(account(12, {held(20020, 10), held(10030, 12)}));
    tips->errors.clear();
    model->goSubmit(twice, true);
    model->goSubmit(twice, true);
    if (twice != 10030) model->goSubmit(10030);
    ASSERT_TRUE(model->waitingMain());
    taskSet(c::kObjectDel, held(twice));
    trans::PRTaskLog log;
    log.data = {twice, 0, 1};
    link->deliver(log);
    EXPECT_TRUE(model->submitting(10030) || twice == 10030);
    refuse("kErrTaskNotExist");  // the duplicate's
    EXPECT_TRUE(model->waitingMain());
    EXPECT_TRUE(tips->errors.empty());
    EXPECT_FALSE(model->submitting(twice));
    if (twice != 10030) {
      EXPECT_TRUE(model->submitting(10030)) << "the duplicate's refusal ended the main-line hand-in";
      taskSet(c::kObjectDel, held(10030));
      log.data = {10030, 0, 1};
      link->deliver(log);
    }
    taskSet(c::kObjectAdd, held(10031));
    EXPECT_FALSE(model->waitingMain());
    EXPECT_TRUE(tips->errors.empty());
    EXPECT_FALSE(model->submitting(10030));
    // Nothing is left waiting: a later refusal finds no hand-in.
    model->goSubmit(10031);
    refuse("kErrTaskCondUnfinished");
    EXPECT_FALSE(model->submitting(10031));
    core::eventMgr().dispatch(core::EventType::UserLogout);
  }
}

// The hand-in went in and only the next main-line task did not come: the wait's time-out
// ends the wait with no "任务提交失败", and a duplicate hand-in still out keeps its place
// for its own refusal.
TEST_F(TaskDataTest, AMainLineWaitRunningOutAfterItsHandInWentInShowsNoFailure) {
  loginAt(account(12, {held(10030, 12), held(20020, 10)}));
  model->goSubmit(10030, true);
  model->goSubmit(10030, true);
  taskSet(c::kObjectDel, held(10030));
  ASSERT_TRUE(model->waitingMain());
  tips->errors.clear();
  waits.clear();
  core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value(game::TaskData::kWaitKey));
  EXPECT_FALSE(model->waitingMain());
  EXPECT_EQ(waits, (std::vector<std::string>{"loading wait hide task"}));
  EXPECT_TRUE(tips->errors.empty());
  // A branch hand-in after it: the duplicate's refusal is the duplicate's.
  model->goSubmit(20020, true);
  refuse("kErrTaskNotExist");
  EXPECT_TRUE(model->submitting(20020)) << "the duplicate's refusal ended the branch hand-in";
  taskSet(c::kObjectDel, held(20020));
  EXPECT_FALSE(model->submitting(20020));
  EXPECT_TRUE(tips->errors.empty());
}

// An automatic hand-in whose wait ran out goes again; then the first one's answer comes
// late, and the re-send's refusal (the task is gone) after it. The task went in once, and
// that refusal ends no request sent after the re-send: a hand-in, an accept, a share step.
TEST_F(TaskDataTest, AHandInAnsweredLateAfterItsAutomaticResendEndsOnce) {
  enum class Third { MainLineHandIn, Accept, ShareStep };
  const struct {
    Third third;
    const char* duplicateRefusal;
  } cases[] = {
      {Third::MainLineHandIn, "kErrTaskNotExist"},
      {Third::Accept, "kErrTaskLogExist"},
      {Third::ShareStep, "kErrTaskNotExist"},
  };
  auto& ledger = t.root.get<game::WaitedRequests>();
  for (const auto& row : cases) {
    SCOPED_TRACE(static_cast<int>(row.third));
    loginAt(account(12, {held(20090, 1), held(10030, 12), held(30018)}));
    ASSERT_EQ(sentIds("auto"), (std::vector<std::uint32_t>{20090}));
    seconds(game::TaskData::kAnswerWait + 0.5);
    ASSERT_EQ(sentIds("auto"), (std::vector<std::uint32_t>{20090, 20090})) << "sent again at its time-out";
    switch (row.third) {
      case Third::MainLineHandIn: model->goSubmit(10030, true); break;
      case Third::Accept: core::command().run("task accept", {std::int64_t{20021}}); break;
      case Third::ShareStep: core::command().run("task set", {std::int64_t{30018}, std::int64_t{1}}); break;
    }
    tips->errors.clear();
    // The first hand-in's answer, late, then the re-send's refusal.
    taskSet(c::kObjectDel, held(20090));
    trans::PRTaskLog log;
    log.data = {20090, 0, 1};
    link->deliver(log);
    refuse(row.duplicateRefusal);
    EXPECT_TRUE(model->hasLogTask(20090));
    EXPECT_FALSE(model->submitting(20090));
    EXPECT_EQ(ledger.count("task"), 1u) << "the re-send's refusal ended the request after it";
    switch (row.third) {
      case Third::MainLineHandIn:
        EXPECT_TRUE(model->submitting(10030));
        EXPECT_TRUE(model->waitingMain());
        taskSet(c::kObjectDel, held(10030));
        taskSet(c::kObjectAdd, held(10031));
        break;
      case Third::Accept: taskSet(c::kObjectAdd, held(20021)); break;
      case Third::ShareStep: taskSet(c::kObjectUpdate, held(30018, 1)); break;
    }
    EXPECT_EQ(ledger.count("task"), 0u) << "its own answer ended it";
    EXPECT_FALSE(model->waitingMain());
    EXPECT_TRUE(tips->errors.empty());
    EXPECT_EQ(sentIds("auto").size(), 2u) << "the task went in once";
    core::eventMgr().dispatch(core::EventType::UserLogout);
    link->clearSent();
  }
}

TEST_F(TaskDataTest, BoxClaimsAddOnceAndRefusalsChangeNothing) {
  auto u = account(12);
  u.day_task_reward_list = {2, 3};
  loginAt(u);
  trans::PRTaskDayValReward r;
  r.id = 1;
  link->deliver(r);
  link->deliver(r);
  r.id = 4;
  r.err = 5;
  link->deliver(r);
  frames(1);
  EXPECT_EQ(data->user.day_task_reward_list, (std::vector<std::uint32_t>{2, 3, 1}));
  trans::PRTaskDayValRewardList all;
  all.id_list = {4};
  link->deliver(all);
  frames(1);
  EXPECT_EQ(data->user.day_task_reward_list, (std::vector<std::uint32_t>{4}));
}

TEST_F(TaskDataTest, CommandsRefuseMalformedArgumentsAndTheShareNeedsTheAppAndAHeldShareTask) {
  loginAt(account(12));
  const auto before = link->sent().size();
  core::command().run(game::TaskData::kFinish, {std::string("x")});
  core::command().run(game::TaskData::kDayValReward, {std::int64_t{5}});
  core::command().run(game::TaskData::kSet, {std::int64_t{30018}});
  EXPECT_EQ(link->sent().size(), before);
  EXPECT_EQ(errors().size(), 3u);

  // No messaging app on the desktop: the box says so and nothing is reported.
  model->goToFinsh(server::findTask(30018).get());
  EXPECT_EQ(boxes->current(), game::TaskData::kNoWeChat);
  EXPECT_FALSE(link->last<trans::PQTaskSet>());
}

}  // namespace
