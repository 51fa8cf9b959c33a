#pragma once
// The app's native debug module (wdebug): records the engine objects created while
// recording is on and lists those still alive. Builds without it get NoDebugModule,
// which records nothing, so every list it gives is empty.
#include <string>
#include <vector>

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

// A do-nothing default: nothing is recorded.
class NoDebugModule final : public DebugModule {
 public:
  void clear_ccobj_log() override;
  void start_ccobj_log() override;
  void stop_ccobj_log() override;
  std::vector<std::string> get_ccobj_log() const override;
};

// The root's module; NoDebugModule when none was installed.
DebugModule& debugModule();

}  // namespace manager::ports
