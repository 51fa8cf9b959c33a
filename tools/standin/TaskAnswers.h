#pragma once
// The game stand-in's answers to the task requests over the quest state of the admitted
// role (taken from its profile at login): accepts, hand-ins, the share report and the
// daily-points boxes. The stand-in holds no design tables, so every held task may be
// handed in and no rewards are paid.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/StandInGameServer.h"
#include "trans/Catalogue.h"

namespace standin {

struct TaskBook {
  std::map<std::uint32_t, trans::SUserTask> held;
  std::map<std::uint32_t, trans::SUserTaskLog> log;
  std::vector<std::uint32_t> boxes;
};

// True when the request was a task request (answered, or refused with an error code).
bool answerTask(const trans::AnyMessage& m, TaskBook& book, testing_support::StandInGameServer& wire,
                std::uint32_t now, const std::function<void(const std::string&)>& say);

}  // namespace standin
