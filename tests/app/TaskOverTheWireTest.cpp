// Quests over the real connection against the game stand-in's quest answers: the due
// tasks are asked for once, a finishable automatic task is handed in at login, the
// main-line wait lasts until the next main-line task arrives, and a refusal ends it; an
// automatic hand-in lost on its way goes again at its own time-out; and, through the
// composed client, two hand-ins of one task out at once each end by their own answer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "DemoWorld.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "RedTips.h"
#include "Purse.h"
#include "TaskAnswers.h"
#include "manager/FloatingTips.h"
#include "game/login/LoadingOverlays.h"
#include "game/player/GameData.h"
#include "game/task/TaskData.h"
#include "platform/engine/Director.h"
#include "support/StandInGameServer.h"
#include "support/OverTheWire.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;

constexpr std::uint32_t kRole = 5150;

struct TaskOverTheWireTest : testing_support::OverTheWire {
  standin::TaskBook book;
  trans::SUserData record;
  int autoFinishesLost = 0;     // automatic hand-ins the stand-in drops unanswered
  int autoFinishesRefused = 0;  // then those it refuses (the task's condition unmet)

  explicit TaskOverTheWireTest(double step = 0) : OverTheWire("task-wire", step) {
    buildCore({GC_FIXTURES "/xls-task", GC_FIXTURES "/xls-player-rules"});
    loadFeatures({"player", "task"});
    record.simple.name = "任务号";
    record.simple.team_level = 12;
    record.task_map[10001] = {10001, 1, 0};  // finishable, handed in by itself
    book.held = record.task_map;
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
      if (m.is<trans::PQTaskAutoFinish>() && autoFinishesLost > 0) {
        --autoFinishesLost;
        return;
      }
      if (m.is<trans::PQTaskAutoFinish>() && autoFinishesRefused > 0) {
        --autoFinishesRefused;
        standin::refuse(s, trans::err::kErrTaskCondUnfinished);
        return;
      }
      if (!s.answerLogin(m, record)) standin::answerTask(m, book, s, 1'700'000'000, [](const std::string&) {});
    };
  }
};

TEST_F(TaskOverTheWireTest, DueTasksOnceAnAutomaticHandInAndTheMainLineWait) {
  sendLogin(server, kRole, 77);
  auto& model = game::taskData();
  // 10001 goes in at login, holds the main-line wait, and 10002 (after it) ends it.
  ASSERT_TRUE(until([&] { return model.hasTask(10002); }));
  EXPECT_TRUE(model.hasLogTask(10001));
  EXPECT_EQ(server.count("PQTaskAutoFinish"), 1u);
  EXPECT_FALSE(model.waitingMain());
  ASSERT_TRUE(until([&] { return model.hasTask(30018); }));
  for (std::uint32_t id : {10002u, 10030u, 20020u, 30001u, 30018u}) {
    std::size_t asked = 0;
    for (const auto& a : server.all<trans::PQTaskAccept>()) asked += a.task_id == id;
    EXPECT_EQ(asked, 1u) << id;
  }

  // A hand-in of a task the server does not hold is refused: the wait ends.
  model.deleteTask({10030, 0, 0});
  book.held.erase(10030);
  model.goSubmit(10030);
  EXPECT_TRUE(model.waitingMain());
  ASSERT_TRUE(until([&] { return !model.waitingMain(); }));
  EXPECT_FALSE(model.submitting(10030));
}

// Game time runs here, a sixtieth of a second a frame, and no scene is ever shown: only the
// hand-in's own time-out can send it again.
struct TaskHandInTimeOutTest : TaskOverTheWireTest {
  static constexpr std::uint32_t kBranchAuto = 20090;  // a branch task handed in by itself

  TaskHandInTimeOutTest() : TaskOverTheWireTest(1.0 / 60) {
    record.task_map.clear();
    record.task_map[kBranchAuto] = {kBranchAuto, 1, 0};
    book.held = record.task_map;
    autoFinishesLost = 1;
  }
};

TEST_F(TaskHandInTimeOutTest, ALostAutomaticBranchHandInGoesAgainAtItsOwnTimeOut) {
  sendLogin(server, kRole, 77);
  auto& model = game::taskData();
  ASSERT_TRUE(until([&] { return server.count("PQTaskAutoFinish") == 1; }));
  EXPECT_TRUE(model.submitting(kBranchAuto));
  EXPECT_FALSE(model.waitingMain());
  // Not before its wait is out.
  EXPECT_FALSE(withinFrames(9 * 60, [&] { return server.count("PQTaskAutoFinish") > 1; }));
  ASSERT_TRUE(withinFrames(2 * 60, [&] { return server.count("PQTaskAutoFinish") == 2; }));
  ASSERT_TRUE(until([&] { return model.hasLogTask(kBranchAuto); }));
  EXPECT_FALSE(model.hasTask(kBranchAuto));
  EXPECT_FALSE(model.submitting(kBranchAuto));
  // Nothing more goes out for it.
  EXPECT_FALSE(withinFrames(11 * 60, [&] { return server.count("PQTaskAutoFinish") > 2; }));
}

// A main-line automatic hand-in lost on its way: its own wait ends, and it goes again (at
// once, or on the next look at the tasks while the main-line wait held it); this time it is
// answered.
struct TaskMainLineHandInLostTest : TaskOverTheWireTest {
  TaskMainLineHandInLostTest() : TaskOverTheWireTest(1.0 / 60) { autoFinishesLost = 1; }
};

TEST_F(TaskMainLineHandInLostTest, GoesAgainAfterItsTimeOut) {
  sendLogin(server, kRole, 77);
  auto& model = game::taskData();
  ASSERT_TRUE(until([&] { return server.count("PQTaskAutoFinish") == 1; }));
  EXPECT_TRUE(model.submitting(10001));
  ASSERT_TRUE(withinFrames(12 * 60, [&] { return !model.submitting(10001); }));
  core::eventMgr().dispatch(core::EventType::SceneShow, core::Value(std::string("main")));
  ASSERT_TRUE(until([&] { return model.hasLogTask(10001); }));
  EXPECT_EQ(server.count("PQTaskAutoFinish"), 2u);
}

// A hand-in lost, then its re-send refused: nothing else is out, so the refusal is the
// re-send's. A main-line one's wait goes at once with the tip; a branch one is not sent
// again and again.
struct TaskReSendRefusedTest : TaskOverTheWireTest {
  TaskReSendRefusedTest() : TaskOverTheWireTest(1.0 / 60) {
    autoFinishesLost = 1;
    autoFinishesRefused = 1;
  }
  std::vector<std::string>& tips() { return dynamic_cast<manager::RecordingTips&>(manager::floatingTips()).errors; }
};

TEST_F(TaskReSendRefusedTest, AMainLineReSendRefusedEndsItsWaitAtOnce) {
  sendLogin(server, kRole, 77);
  auto& model = game::taskData();
  ASSERT_TRUE(until([&] { return server.count("PQTaskAutoFinish") == 1; }));
  ASSERT_TRUE(withinFrames(12 * 60, [&] { return server.count("PQTaskAutoFinish") == 2 && model.waitingMain(); }));
  tips().clear();
  EXPECT_TRUE(withinFrames(60, [&] { return !model.waitingMain(); })) << "the refusal was taken by another";
  EXPECT_EQ(tips(), std::vector<std::string>{game::TaskData::kRefused});
  EXPECT_FALSE(model.submitting(10001));
}

TEST_F(TaskReSendRefusedTest, ABranchReSendRefusedIsNotSentAgainAndAgain) {
  record.task_map.clear();
  record.task_map[20090] = {20090, 1, 0};
  book.held = record.task_map;
  sendLogin(server, kRole, 77);
  auto& model = game::taskData();
  ASSERT_TRUE(until([&] { return server.count("PQTaskAutoFinish") == 1; }));
  ASSERT_TRUE(withinFrames(12 * 60, [&] { return server.count("PQTaskAutoFinish") == 2; }));
  EXPECT_TRUE(withinFrames(60, [&] { return !model.submitting(20090); }));
  EXPECT_FALSE(withinFrames(25 * 60, [&] { return server.count("PQTaskAutoFinish") > 2; }));
}

// The composed client with the demo account: a hand-in tapped twice sends two requests;
// the server answers the first with the task's delete and its finished-task log, and
// refuses the second (the task is gone). Each answer ends its own request only.
struct TaskHandInsOverTheWireTest : testing_support::DemoWorld {
  TaskHandInsOverTheWireTest() : DemoWorld("task_hand_ins") {}
  std::set<std::string> tips;
  bool waitShown() { return game::loadingOverlays().keys().contains(game::TaskData::kWaitKey); }
  // Frames until the condition holds, keeping every red tip floated meanwhile, and noting
  // whether the main-line wait ever went while `stillWaiting` held (both afresh each call).
  bool watch(const std::function<bool()>& done, const std::function<bool()>& stillWaiting = {}) {
    tips.clear();
    droppedEarly = false;
    return until([&] {
      testing_support::collectRedTips(engine::director().getRunningScene(), tips);
      if (stillWaiting && stillWaiting() && !waitShown()) droppedEarly = true;
      return done();
    });
  }
  bool droppedEarly = false;
};

TEST_F(TaskHandInsOverTheWireTest, TwoHandInsOfATaskEachEndByTheirOwnAnswer) {
  ASSERT_TRUE(intoTheCity());
  auto& tasks = game::taskData();
  ASSERT_TRUE(tasks.hasTask(20020));
  ASSERT_TRUE(tasks.checkTaskCanFinsh(20020));
  ASSERT_TRUE(tasks.hasTask(10012));

  // A branch task tapped twice, then the main-line task: the branch's duplicate is refused
  // before the main-line hand-in is answered, and that refusal is the duplicate's.
  tasks.goSubmit(20020, true);
  tasks.goSubmit(20020, true);
  tasks.goSubmit(10012);
  ASSERT_TRUE(tasks.waitingMain());
  ASSERT_TRUE(watch([&] { return tasks.hasTask(10013); }, [&] { return !tasks.hasTask(10013); }));
  EXPECT_EQ(game.wire().count("PQTaskFinish"), 3u);
  EXPECT_TRUE(answered("PQTaskFinish 20020: refused (not held)"));
  EXPECT_FALSE(droppedEarly) << "the main-line wait went before the next main-line task";
  EXPECT_EQ(tips.count(game::TaskData::kRefused), 0u) << "a hand-in that went through was shown as refused";
  EXPECT_TRUE(tasks.hasLogTask(20020));
  EXPECT_TRUE(tasks.hasLogTask(10012));
  EXPECT_FALSE(tasks.submitting(20020));
  EXPECT_FALSE(tasks.submitting(10012));

  // The main-line task itself tapped twice: its duplicate's refusal comes while the wait
  // still stands for the next main-line task, and ends nothing but itself.
  ASSERT_TRUE(watch([&] { return !tasks.waitingMain(); }));
  tasks.goSubmit(10013, true);
  tasks.goSubmit(10013, true);
  ASSERT_TRUE(tasks.waitingMain());
  ASSERT_TRUE(watch([&] { return tasks.hasTask(10014); }, [&] { return !tasks.hasTask(10014); }));
  EXPECT_TRUE(answered("PQTaskFinish 10013: refused (not held)"));
  EXPECT_FALSE(droppedEarly);
  EXPECT_EQ(tips.count(game::TaskData::kRefused), 0u);
  EXPECT_FALSE(tasks.waitingMain());
  EXPECT_FALSE(tasks.submitting(10013));

  // And once more: a hand-in goes and ends by its own answer.
  ASSERT_TRUE(quiet());
  const std::size_t sent = game.wire().count("PQTaskFinish");
  tasks.goSubmit(10014);
  ASSERT_TRUE(watch([&] { return tasks.hasTask(10015); }, [&] { return !tasks.hasTask(10015); }));
  EXPECT_EQ(game.wire().count("PQTaskFinish"), sent + 1);
  EXPECT_FALSE(droppedEarly);
  EXPECT_EQ(tips.count(game::TaskData::kRefused), 0u);
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
