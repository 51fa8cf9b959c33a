// Quests over the real connection against the game stand-in's quest answers: the due
// tasks are asked for once, a finishable automatic task is handed in at login, the
// main-line wait lasts until the next main-line task arrives, and a refusal ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "TaskAnswers.h"
#include "game/player/GameData.h"
#include "game/task/TaskData.h"
#include "support/StandInGameServer.h"
#include "support/OverTheWire.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;

constexpr std::uint32_t kRole = 5150;

struct TaskOverTheWireTest : testing_support::OverTheWire {
  standin::TaskBook book;
  trans::SUserData record;

  TaskOverTheWireTest() : OverTheWire("task-wire") {
    buildCore({GC_FIXTURES "/xls-task", GC_FIXTURES "/xls-player-rules"});
    loadFeatures({"player", "task"});
    record.simple.name = "任务号";
    record.simple.team_level = 12;
    record.task_map[10001] = {10001, 1, 0};  // finishable, handed in by itself
    book.held = record.task_map;
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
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

}  // namespace
