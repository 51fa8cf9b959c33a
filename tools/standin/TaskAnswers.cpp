/*
 * Moves quests through the role's TaskBook and reports each move on the wire: an accept puts a
 * quest in `held`, a hand-in takes it from there to `log`, and a claimed box id goes to `boxes`. A
 * request of another type returns false with the book untouched.
 */
#include "TaskAnswers.h"

#include <algorithm>

#include "Purse.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

void taskSet(testing_support::StandInGameServer& wire, std::uint32_t setType, const trans::SUserTask& task) {
  trans::PRTaskSet r;
  r.set_type = static_cast<std::uint8_t>(setType);
  r.data = task;
  wire.sendOrdered(r);
}

}  // namespace

bool answerTask(const trans::AnyMessage& m, TaskBook& book, testing_support::StandInGameServer& wire,
                std::uint32_t now, const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  if (const auto* q = m.as<trans::PQTaskAccept>()) {
    // A quest in either map blocks a new accept, so a finished quest can't be taken twice. The
    // error code tells which map had it.
    if (book.held.count(q->task_id) || book.log.count(q->task_id)) {
      refuse(wire, book.held.count(q->task_id) ? trans::err::kErrTaskExist : trans::err::kErrTaskLogExist);
      say(name + " " + std::to_string(q->task_id) + ": refused (held or done)");
      return true;
    }
    trans::SUserTask task{q->task_id, 0, now};
    book.held[q->task_id] = task;
    taskSet(wire, c::kObjectAdd, task);
    say(name + " " + std::to_string(q->task_id) + ": PRTaskSet add");
    return true;
  }
  const trans::PQTaskFinish* finish = m.as<trans::PQTaskFinish>();
  const trans::PQTaskAutoFinish* autoFinish = m.as<trans::PQTaskAutoFinish>();
  if (finish || autoFinish) {
    const std::uint32_t id = finish ? finish->task_id : autoFinish->task_id;
    auto it = book.held.find(id);
    if (it == book.held.end()) {
      refuse(wire, trans::err::kErrTaskNotExist);
      say(name + " " + std::to_string(id) + ": refused (not held)");
      return true;
    }
    // Copied before the erase frees the entry, since the log entry and the delete notice below
    // still need it.
    const trans::SUserTask task = it->second;
    book.held.erase(it);
    trans::SUserTaskLog entry{id, task.create_time, now};
    book.log[id] = entry;
    taskSet(wire, c::kObjectDel, task);
    trans::PRTaskLog log;
    log.data = entry;
    wire.sendOrdered(log);
    say(name + " " + std::to_string(id) + ": PRTaskSet del, PRTaskLog");
    return true;
  }
  if (const auto* q = m.as<trans::PQTaskSet>()) {
    auto it = book.held.find(q->task_id);
    // Condition 1 is the one value a client may report here, and just for a held quest.
    if (it == book.held.end() || q->cond != 1) {
      refuse(wire, trans::err::kErrTaskCondReject);
      say(name + " " + std::to_string(q->task_id) + ": refused");
      return true;
    }
    // The larger value stays, so a report of 1 leaves a quest already at 3 on 3.
    it->second.cond = std::max(it->second.cond, q->cond);
    taskSet(wire, c::kObjectUpdate, it->second);
    say(name + " " + std::to_string(q->task_id) + ": PRTaskSet update");
    return true;
  }
  if (const auto* q = m.as<trans::PQTaskDayValReward>()) {
    trans::PRTaskDayValReward r;
    r.id = q->id;
    // A second claim is answered in the same reply type with `err` set, not through refuse().
    if (std::find(book.boxes.begin(), book.boxes.end(), q->id) != book.boxes.end()) {
      r.err = trans::err::kErrTaskDayRewardAlreadyGot;
    } else {
      book.boxes.push_back(q->id);
    }
    wire.sendOrdered(r);
    say(name + " " + std::to_string(q->id) + ": PRTaskDayValReward err " + std::to_string(r.err));
    return true;
  }
  return false;
}

}  // namespace standin
