// The task replies: they patch the held, finished and daily maps and the claimed boxes,
// then announce the change.
#include <algorithm>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/player/GameData.h"
#include "game/session/ReplyTable.h"
#include "game/task/TaskData.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;

void TaskData::bindReplies(ReplyTable& call) {
  call.on<trans::PRTaskSet>([this](const trans::PRTaskSet& r) {
    auto& events = core::eventMgr();
    const auto id = static_cast<std::int64_t>(r.data.task_id);
    // The map is already changed when the add or delete is announced.
    if (r.set_type == c::kObjectAdd) {
      updateTask(r.data);
      wentIn_.erase(r.data.task_id);  // held again: a hand-in of it is no duplicate
      RmoveAcceptTask(r.data.task_id);
      answered(r);
      events.dispatch(core::EventType::TaskAdd, id);
    } else if (r.set_type == c::kObjectDel) {
      deleteTask(r.data);
      answered(r);
      events.dispatch(core::EventType::TaskDel, id);
    } else if (r.set_type == c::kObjectUpdate) {
      updateTask(r.data);
      answered(r);
    }
    events.dispatch(core::EventType::UserTaskUpdate, id);
  });
  call.on<trans::PRTaskLog>([this](const trans::PRTaskLog& r) {
    addLogTask(r.data);
    searchAcceptTask();
    core::eventMgr().dispatch(core::EventType::UserTaskLogUpdate);
  });
  call.on<trans::PRTaskDayList>([this](const trans::PRTaskDayList& r) {
    setDayTaskList(r.data);
    core::eventMgr().dispatch(core::EventType::UserTaskUpdate);
  });
  call.on<trans::PRTaskDay>([this](const trans::PRTaskDay& r) {
    updateDayTask(r.data);
    core::eventMgr().dispatch(core::EventType::UserTaskUpdate);
  });
  call.on<trans::PRTaskDayValReward>([](const trans::PRTaskDayValReward& r) {
    if (r.err != 0) return;
    auto& list = gameData().user.day_task_reward_list;
    if (std::find(list.begin(), list.end(), r.id) == list.end()) list.push_back(r.id);
    core::eventMgr().dispatch(core::EventType::UserTaskUpdate);
  });
  call.on<trans::PRTaskDayValRewardList>([](const trans::PRTaskDayValRewardList& r) {
    gameData().user.day_task_reward_list = r.id_list;
    core::eventMgr().dispatch(core::EventType::UserTaskUpdate);
  });
}

}  // namespace game
