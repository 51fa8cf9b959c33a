#pragma once
// The fixtures of the tests over the real connection to the stand-in game server: the
// scratch folder, the root's core, the pump and the login; and a client root with windows
// over a fixture's design tables for the tests that drive windows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "game/FeatureContext.h"
#include "game/player/GameData.h"
#include "game/session/Protocol.h"
#include "manager/LoadMgr.h"
#include "manager/LocalDataMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "server/JsonLoad.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "support/StandInGameServer.h"
#include "support/TestRoot.h"
#include "support/WindowLayer.h"
#include "support/WireSteps.h"
#include "trans/AnyMessage.h"
#include "ui/UIClass.h"

namespace testing_support {

// The player record of the demo's new account (empty when the file does not read).
inline trans::SUserData newDemoAccount() {
  std::ifstream in(GC_SOURCE_DIR "/demo/accounts/new-account.json");
  std::stringstream text;
  text << in.rdbuf();
  auto value = server::decodeJson(text.str());
  if (!value) return {};
  auto message = trans::AnyMessage::fromValue("SUserData", *value);
  return message.data() ? *static_cast<const trans::SUserData*>(message.data()) : trans::SUserData{};
}

// The fixture of a test over the real connection: a scratch folder to write into, the
// scheduler, a test root and the stand-in game server. The root's core (timers, files
// from design tables, local data, the design-table store, a server clock) comes with
// `buildCore`; the test adds its services and features. A frame is a scheduler tick of
// `frameSeconds`.
struct OverTheWire : ::testing::Test {
  explicit OverTheWire(const std::string& scratch, double step = 0)
      : writable(scratchDir(scratch)), frameSeconds(step) {}
  ~OverTheWire() override {
    t.root.clear();
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
  }

  void buildCore(const std::vector<std::filesystem::path>& tables) {
    std::filesystem::create_directories(writable);
    t.root.emplace<core::TimerMgr>(sched);
    t.root.emplace<core::FileUtils>(tables, writable);
    t.root.emplace<manager::LocalDataMgr>();
    t.root.emplace<server::StaticDataMgr>();
    t.root.installIfMissing<core::ServerClock, core::OffsetServerClock>(*t.clock);
  }
  // The real connection and the features, in order.
  void loadFeatures(std::initializer_list<const char*> features) {
    game::loadProtocol(t.root);
    for (const char* name : features) game::registerFeature(t.root, name);
  }

  virtual void frame() { sched.tick(frameSeconds); }
  template <class F>
  bool until(F cond, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    return pumpUntil(server, [this] { frame(); }, cond, limit);
  }
  // Frames until the condition holds; false after that many.
  bool withinFrames(int frames, const std::function<bool()>& done) {
    for (int i = 0; i < frames; ++i) {
      frame();
      server.poll();
      if (done()) return true;
    }
    return false;
  }
  // Logs in as the role and frames until its record has come.
  void logIn(std::uint32_t role, std::uint32_t session) {
    sendLogin(server, role, session);
    ASSERT_TRUE(until([] { return game::gameData().loaded(); }));
  }

  const std::filesystem::path writable;
  const double frameSeconds;
  engine::FrameScheduler sched;
  TestRoot t;
  StandInGameServer server;
};

// A client root with windows: the core over a fixture's design tables and the packaged
// resources, the director, the window and scene managers with empty scenes, default ports
// and a random source that always draws 0. A frame is 20 ms of the device clock and the
// director.
struct WindowsOverTheWire : OverTheWire {
  explicit WindowsOverTheWire(const std::string& scratch) : OverTheWire(scratch) {}

  // The root up to the window layer, with an empty scene of each name.
  void buildRoot(const std::filesystem::path& tables, std::initializer_list<const char*> sceneNames = {"main"}) {
    buildCore({tables});
    auto layer = buildWindowLayer(t.root, sched, sceneNames);
    pop = layer.pop;
    scenes = layer.scenes;
  }

  void frame() override {
    t.clock->advance(0.02);
    engine::director().tick(0.02);
  }

  manager::PopMgr* pop = nullptr;
  manager::SceneMgr* scenes = nullptr;
};

}  // namespace testing_support
