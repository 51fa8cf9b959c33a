#pragma once
// Boot: the road from the process start to the game's start-up, before any game module
// is loaded. It initialises the platform SDK, reads the three configuration files,
// identifies the device and reports its start-up steps, fetches the notice and the app
// core number, brings the writable "res/" tree up to the newest resource version by
// downloading, checking and unpacking update packets one after the other behind the
// pre-load screen, saves the server list, and once both are done hands over to the
// game's start-up (startGame).
//
// Packets are taken only when their bytes have the SHA-256 that their line of the version
// list names, and only under a name that stays one file of "packet/". A packet whose
// configuration names no listed version further on stops the boot with the packet's box.
//
// A fatal stop (bootFatal) shows the native box and ends the app 3 s later; the boot goes
// on meanwhile as far as it can.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "preload/VersionList.h"

namespace preload {

class Boot {
 public:
  using StartGame = std::function<void()>;
  static constexpr double kFatalExitSeconds = 3.0;
  static constexpr double kJoinSeconds = 0.5;

  explicit Boot(StartGame startGame);
  ~Boot();
  Boot(const Boot&) = delete;
  Boot& operator=(const Boot&) = delete;

  // Steps 1 to 9 of the boot script.
  void start();

  // The boot's globals.
  void commit_device_log(int step);
  void commit_error_log(const std::string& text);
  const std::string& getNoticeContent() const { return notice_; }
  void bootFatal(const std::string& text, const std::string& title = "提示");
  // A packaged (or updated) JSON file over the search paths; nothing when absent, empty
  // or not JSON.
  static std::optional<core::Value> readJsonFile(const std::string& name);

  const core::Value& packagedConfig() const { return packaged_; }
  const core::Value& currentConfig() const { return current_; }
  const core::Value& platformConfig() const { return platform_; }
  bool newDevice() const { return newDevice_; }
  const std::string& deviceCode() const { return deviceCode_; }
  int storedStep() const { return step_; }
  bool fatalShown() const { return fatal_; }
  bool gameStarted() const { return started_; }

  // The seed of the ordinary random source: the last six digits of the time in seconds,
  // reversed.
  static std::uint64_t randomSeed(std::int64_t timeSec);

 private:
  std::string address(const char* serverKey, const std::string& path) const;
  std::string platformName() const;
  void readDevice();
  bool readConfigurations();
  void sendDeviceInfo();
  void requestNotice();
  void requestCore();
  void onCore(const std::string& text);
  void onVersionList(const std::string& text);
  void tryUpdate();
  void walk();
  void onPacket(std::size_t index, const std::string& bytes);
  void badPacket(const std::string& path, const std::string& name);
  // The version the packet brings, or "" (its box is up). ownIndex > 0: the version must
  // be listed at or after that place.
  std::string unpackPacket(const std::string& path, const std::string& name, int ownIndex);
  int indexOf(const std::string& version) const;
  void updateDone() { bootReady(true); }
  void bootReady(bool update);
  void startGame();

  StartGame startGame_;
  core::Value packaged_, current_, platform_;
  std::int64_t appCore_ = 0;
  bool newDevice_ = false;
  std::string deviceCode_;
  int step_ = 0;
  std::string notice_;
  std::optional<std::string> versionText_;
  bool screenReady_ = false;
  bool updateBegun_ = false;
  std::vector<VersionEntry> versions_;
  int currentIndex_ = -1;
  bool updateFlag_ = false, serverListFlag_ = false, joined_ = false;
  bool fatal_ = false;
  bool started_ = false;
};

Boot& boot();

}  // namespace preload
