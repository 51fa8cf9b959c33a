// The task request commands: each sends one task request through the session.
#include <initializer_list>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "game/session/Session.h"
#include "game/task/TaskData.h"

namespace game {

namespace {

// A u32 argument, or none (a missing, fractional or out-of-range value).
std::optional<std::uint32_t> u32Arg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size() || !args[i].isNumber()) return std::nullopt;
  const double n = args[i].asNumber();
  // The round trip through int64 catches fractions: 7.5 becomes 7 and no longer matches. The range
  // tests come first because casting a double too large for int64 is undefined.
  if (n < 0 || n > 4294967295.0 || n != static_cast<double>(static_cast<std::int64_t>(n))) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

// Request needs a task_id field; kind tells the model which sort of request is now out.
template <class Request>
void bindIdCommand(const char* name, TaskData::Ask kind) {
  // The handler keeps the pointer and not a copy of the text, so name has to outlive the binding.
  core::command().bind(name, [name, kind](const core::Command::Args& args) {
    auto id = u32Arg(args, 0);
    if (!id) {
      core::logMgr().error(name, ": no task id; nothing sent");
      return core::Value();
    }
    Request q;
    q.task_id = *id;
    session().send_msg(q);
    // Noted only after the send, so a call refused above leaves no mark in the model.
    game::taskData().noteAsked(kind, *id);
    return core::Value();
  });
}

}  // namespace

void TaskData::bindCommands() {
  bindIdCommand<trans::PQTaskAccept>(kAccept, Ask::Accept);
  // Finish and auto-finish send different requests but are noted under one kind, HandIn.
  bindIdCommand<trans::PQTaskFinish>(kFinish, Ask::HandIn);
  bindIdCommand<trans::PQTaskAutoFinish>(kAutoFinish, Ask::HandIn);
  core::command().bind(kLog, [](const core::Command::Args&) {
    session().send_msg(trans::PQTaskLogList{});
    return core::Value();
  });
  core::command().bind(kSet, [](const core::Command::Args& args) {
    auto id = u32Arg(args, 0);
    auto cond = u32Arg(args, 1);
    // The optionals are tested, not their numbers, so a value of 0 is accepted and sent.
    if (!id || !cond) {
      core::logMgr().error(kSet, ": needs a task id and a value; nothing sent");
      return core::Value();
    }
    trans::PQTaskSet q;
    q.task_id = *id;
    q.cond = *cond;
    session().send_msg(q);
    game::taskData().noteAsked(Ask::Set, *id);
    return core::Value();
  });
  core::command().bind(kDayValReward, [](const core::Command::Args& args) {
    auto id = u32Arg(args, 0);
    if (!id || *id < 1 || *id > 4) {
      core::logMgr().error(kDayValReward, ": a box is 1 to 4; nothing sent");
      return core::Value();
    }
    trans::PQTaskDayValReward q;
    q.id = *id;
    session().send_msg(q);
    return core::Value();
  });
}

}  // namespace game
