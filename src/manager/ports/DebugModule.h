#pragma once
// The app's native debug module (wdebug): records the engine objects created while
// recording is on and lists those still alive. The engine is ours, so the module is too:
// EngineDebugModule answers from the engine's object log (engine::ObjectLog).
#include <string>
#include <vector>

namespace engine {
class ObjectLog;
}

namespace manager::ports {

class DebugModule {
 public:
  virtual ~DebugModule() = default;
  virtual void clear_ccobj_log() = 0;
  virtual void start_ccobj_log() = 0;
  virtual void stop_ccobj_log() = 0;
  // One text per recorded object that is still alive.
  virtual std::vector<std::string> get_ccobj_log() const = 0;
};

// The module itself, not a stand-in for a missing one: it notes the nodes made under its
// root while recording is on (making the root's object log on first use).
class EngineDebugModule final : public DebugModule {  // a real default: the engine's object log
 public:
  EngineDebugModule();
  void clear_ccobj_log() override;
  void start_ccobj_log() override;
  void stop_ccobj_log() override;
  std::vector<std::string> get_ccobj_log() const override;

 private:
  engine::ObjectLog& log_;
};

// The root's module: the one installed, or EngineDebugModule.
DebugModule& debugModule();

}  // namespace manager::ports
