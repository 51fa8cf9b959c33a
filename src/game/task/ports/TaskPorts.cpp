/*
 * Each accessor asks core::port for its port on every call and keeps no reference of its own here.
 */
#include "game/task/ports/TaskPorts.h"

#include "core/Services.h"

namespace game::task_ports {

TaskPayPort& taskPayPort() { return core::port<TaskPayPort>(); }
TaskStoryPort& taskStoryPort() { return core::port<TaskStoryPort>(); }
TaskChatPort& taskChatPort() { return core::port<TaskChatPort>(); }
TaskSharePort& taskSharePort() { return core::port<TaskSharePort>(); }

}  // namespace game::task_ports
