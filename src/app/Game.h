#pragma once
// Game: the composition root. It owns every process-wide service, creates them in the
// start-up's load order and destroys them in reverse, and drives the frame loop.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/EventMgr.h"
#include "core/Services.h"
#include "platform/engine/FrameScheduler.h"

namespace device {
class DesktopSystemServices;
}

namespace app {

struct GameOptions {
  std::filesystem::path resourceRoot = "res";  // packaged files
  std::filesystem::path writablePath = "run/";  // WRITE_PATH
  double frameRate = 60.0;
  bool printAllChannels = false;
  // The start-up's own progress lines ("system"); the headless run prints them, a device
  // build leaves the channel closed like every channel but "error" and "crash".
  bool printSystemChannel = false;
  // Where printed log lines go (channel, text); the console when empty.
  std::function<void(std::string_view, std::string_view)> logSink;
};

class Game {
 public:
  static constexpr const char* kSharedSheet = "image/share/SharedSource.plist";

  explicit Game(GameOptions options);
  ~Game();

  // Runs the start-up as far as it is built: configuration, then the runtime core.
  void start();
  // One frame of the main loop: the director's tick (input, timers, actions, drawing).
  void frame(double dt);
  // Runs whole frames headless for the given seconds of game time.
  void runFor(double seconds);

  // Whether the app asked to end (`system.exit`); the frame loop stops.
  bool exitRequested() const;

  core::Services& services() { return services_; }
  engine::FrameScheduler& scheduler() { return scheduler_; }

 private:
  void readConfiguration();
  void loadSharedSheets();
  void loadRuntimeCore();
  void listenToFights();
  void loadDisplayAndManagers();
  void enterFirstScene();

  GameOptions options_;
  engine::FrameScheduler scheduler_;  // declared before the root: timers outlive nothing
  core::Services services_;
  std::shared_ptr<const core::EventMgr::HandlerFn> onFightBegin_, onFightEnd_;
  device::DesktopSystemServices* desktop_ = nullptr;
};

}  // namespace app
