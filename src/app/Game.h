#pragma once
// Game: the composition root. It owns every process-wide service, creates them in the
// start-up's load order and destroys them in reverse, and drives the frame loop.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "app/PlayScript.h"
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
  // Run the boot (resource update and server list from the configured servers) before the
  // game's start-up, which then begins when the boot hands over.
  bool boot = false;
  // Folders searched before everything else (a deployment's "local_config.json" and
  // "platform_config.json").
  std::vector<std::filesystem::path> configFolders;
  // Frames take their time in wall-clock time too (the network needs it).
  bool realTime = false;
  // A JSON file {"account": ..., "password": ...}: typed into the login window when it
  // opens, then the login button tapped. The run then fails unless the record arrives.
  std::filesystem::path loginFile;
  // A play script (app/PlayScript.h): the taps the run makes in place of a player.
  std::filesystem::path playFile;
};

class Game {
 public:
  static constexpr const char* kSharedSheet = "image/share/SharedSource.plist";
  static constexpr const char* kMainCitySheet = "image/ui/MainUI/MainUI0.plist";

  explicit Game(GameOptions options);
  ~Game();

  // Runs the start-up: the platform and the runtime core, then either the boot (which
  // starts the game when it is done) or, without it, the configuration and the game.
  void start();
  // Whether the game's own start-up has run (at once without the boot).
  bool gameStarted() const { return gameStarted_; }
  // The exit status of the run: 0, 3 when the boot stopped on a fatal box, 4 when a
  // login was asked for (loginFile) and the player record did not arrive.
  int exitStatus() const;
  // One frame of the main loop: the director's tick (input, timers, actions, drawing).
  void frame(double dt);
  // Runs whole frames headless for the given seconds of game time.
  void runFor(double seconds);

  // Whether the app asked to end (`system.exit`); the frame loop stops.
  bool exitRequested() const;

  core::Services& services() { return services_; }
  engine::FrameScheduler& scheduler() { return scheduler_; }

 private:
  void loadPlatform();
  void startBoot();
  void startGameFromBoot();
  void loadGame();
  void installChainBottoms();
  void appendAssetSearchPaths();
  void readConfiguration();
  void loadSharedSheets();
  void loadRuntimeCore();
  void listenToFights();
  void loadDisplayAndManagers();
  void enterFirstScene();
  void startAutoLogin();
  void startPlay();

  GameOptions options_;
  bool userLoaded_ = false;
  engine::FrameScheduler scheduler_;  // declared before the root: timers outlive nothing
  core::Services services_;
  std::shared_ptr<const core::EventMgr::HandlerFn> onFightBegin_, onFightEnd_, onUserLoaded_;
  char autoLoginKey_ = 0;  // the per-frame key of the typed login
  char playKey_ = 0;       // the per-frame key of the play script
  std::unique_ptr<PlayRunner> play_;
  device::DesktopSystemServices* desktop_ = nullptr;
  bool gameStarted_ = false;
};

}  // namespace app
