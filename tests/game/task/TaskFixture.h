/*
 * Builds a player root whose task feature runs on fixture rows and test doubles, so a test can
 * play the server and watch the requests that come back. The constructor puts the rows, the copy
 * double and the overlay commands in place and then registers the feature. A test composes an
 * account from held tasks, logs in with it, and pushes task changes through the in-memory link;
 * the model reacts, and the requests it sends are read back from the same link.
 */
#pragma once
// The player root with the task feature over the quest rows of tests/fixtures/xls-task, a
// campaign double (which copies count as cleared) and the wait overlay's commands recorded.
#include <set>
#include <string>
#include <vector>

#include "../player/RulesFixture.h"
#include "core/FileUtils.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "game/player/ports/Neighbours.h"
#include "game/task/TaskData.h"
#include "trans/gen/Constants.h"

namespace task_test {

namespace c = trans::consts;

class FakeCopy final : public game::ports::CopyPort {
 public:
  // A threshold, not a set: with 3071 the copies 1012 and 3071 both count as cleared, and with the
  // default 0 no copy above id 0 does.
  bool checkClearance(std::uint32_t id) const override { return id <= maxCleared; }
  std::uint32_t maxCleared = 0;
};

class TaskFixture : public player_test::RulesFixture {
 protected:
  TaskFixture() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-task", true);
    copy = t.root.provide<game::ports::CopyPort>(std::make_unique<FakeCopy>());
    for (const char* name : {"loading wait show", "loading wait hide"}) {
      core::command().bind(name, [this, name](const core::Command::Args& a) {
        // An entry is the command name, a space and the first argument, as in "loading wait show
        // task"; a call without arguments still leaves the trailing space.
        waits.push_back(std::string(name) + " " + (a.empty() ? "" : a[0].stringOr("")));
        return core::Value();
      });
    }
    game::registerFeature(t.root, "task");
    model = &game::taskData();
  }

  static trans::SUserTask held(std::uint32_t id, std::uint32_t progress = 0) { return {id, progress, 0}; }

  trans::SUserData account(std::uint16_t level, std::vector<trans::SUserTask> tasks = {}) {
    auto u = player_test::newAccount();
    u.simple.team_level = level;
    // Keyed by task id, so of two entries with one id the later wins.
    for (auto& task : tasks) u.task_map[task.task_id] = task;
    return u;
  }

  // A login whose server clock reads that hour and minute of a fixed day.
  void loginAt(const trans::SUserData& u, int hour = 10, int minute = 0) {
    const auto at = data->parseServerTime(2026, 3, 10, hour, minute);
    player_test::deliverLogin(*link, kRole, u, static_cast<std::uint32_t>(at));
    frames(2);
  }
  void setHour(int hour, int minute = 0) {
    // Moves the clock within the same fixed day without a new login or a frame, keeping the open
    // time.
    data->setServerTime(data->parseServerTime(2026, 3, 10, hour, minute), 0, 0, data->getOpenTime());
  }

  void taskSet(std::uint32_t setType, trans::SUserTask task) {
    trans::PRTaskSet r;
    r.set_type = static_cast<std::uint8_t>(setType);
    r.data = task;
    link->deliver(r);
    // The frame lets work put off to the next frame finish before the test looks at the model.
    frames(1);
  }
  std::vector<std::uint32_t> sentIds(std::string_view kind) const {
    // An unknown kind gives an empty list, so a misspelt one would let a check for "nothing sent"
    // pass.
    std::vector<std::uint32_t> out;
    if (kind == "accept") for (const auto& m : link->all<trans::PQTaskAccept>()) out.push_back(m.task_id);
    if (kind == "finish") for (const auto& m : link->all<trans::PQTaskFinish>()) out.push_back(m.task_id);
    if (kind == "auto") for (const auto& m : link->all<trans::PQTaskAutoFinish>()) out.push_back(m.task_id);
    return out;
  }
  static std::vector<std::uint32_t> ids(const std::vector<game::TaskEntry>& list) {
    std::vector<std::uint32_t> out;
    // Placeholders are listed like held tasks; check isNoTask to tell them apart.
    for (const auto& e : list) out.push_back(e.task_id);
    return out;
  }

  FakeCopy* copy = nullptr;
  game::TaskData* model = nullptr;
  std::vector<std::string> waits;
};

}  // namespace task_test
