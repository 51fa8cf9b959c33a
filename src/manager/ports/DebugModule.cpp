/*
 * Forwards the debug module's calls to the object log of the current services root. The module
 * keeps a reference to that log from construction on, so the log must outlive it.
 */
#include "manager/ports/DebugModule.h"

#include "core/Services.h"
#include "platform/engine/ObjectLog.h"

namespace manager::ports {

namespace {

engine::ObjectLog& rootObjectLog() {
  auto& root = core::Services::current();
  // A log already in the root is reused, so the module shares one recording with its other users.
  if (auto* log = root.find<engine::ObjectLog>()) return *log;
  return root.emplace<engine::ObjectLog>();
}

}  // namespace

EngineDebugModule::EngineDebugModule() : log_(rootObjectLog()) {}

void EngineDebugModule::clear_ccobj_log() {
  log_.clear();
}

void EngineDebugModule::start_ccobj_log() {
  log_.start();
}

void EngineDebugModule::stop_ccobj_log() {
  log_.stop();
}

std::vector<std::string> EngineDebugModule::get_ccobj_log() const {
  return log_.alive();
}

DebugModule& debugModule() {
  return core::Services::current().installIfMissing<DebugModule, EngineDebugModule>();
}

}  // namespace manager::ports
