#pragma once
// What the production windows need of subsystems not built yet; each default answers
// nothing and the neighbour installs its real one (root.provide) when it lands.
#include <string>

#include "core/DefaultUse.h"

namespace game::production::ports {

// The double-reward watcher (`ActivityDoubleData`): whether a named activity runs.
class ActivityDoublePort {
 public:
  virtual ~ActivityDoublePort() = default;
  virtual bool isRunning(const std::string& /*activity*/) const { GC_DEFAULT(); return false; }
};

ActivityDoublePort& activityDoublePort();

}  // namespace game::production::ports
