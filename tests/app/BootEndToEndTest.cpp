// The client's boot against the stand-in resource and account servers (in-process, on
// 127.0.0.1, any free port) with the demo data: update, server list, game start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "StandInWeb.h"
#include "app/Game.h"
#include "core/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/net/Http.h"
#include "preload/PreLoadBg.h"
#include "support/ScratchDir.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct BootEndToEndTest : ::testing::Test {
  fs::path dir = testing_support::scratchDir("boot_e2e");
  standin::AccountServer account{GC_SOURCE_DIR "/demo/account"};
  standin::ResourceServer resource;

  explicit BootEndToEndTest(const std::string& resourceData = GC_SOURCE_DIR "/demo/resource")
      : resource(resourceData) {
    EXPECT_TRUE(account.start());
    EXPECT_TRUE(resource.start());
    std::string why;
    EXPECT_TRUE(resource.prepare({account.address(), "", ""}, &why)) << why;
    // The deployment's configuration: the packaged one with the stand-ins' addresses.
    core::Value config =
        core::safeDecodeJson(core::FileUtils::readFile(GC_SOURCE_DIR "/res/local_config.json").value_or("")).value();
    config["host"] = account.address();
    config["resource"] = resource.address();
    config["resource2"] = resource.address();
    core::FileUtils::writeFile(dir / "config/local_config.json", core::table2json(config));
  }
  ~BootEndToEndTest() override { fs::remove_all(dir); }

  struct Run {
    std::vector<std::string> errors, system;
    bool started = false;
    // Whether the frame cache held each frame asked for once the game had started.
    std::map<std::string, bool> frames;
  };
  Run boot(const std::vector<std::string>& framesAskedFor = {}) {
    Run run;
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = dir / "w";
    o.boot = true;
    o.configFolders = {dir / "config"};
    o.printSystemChannel = true;
    o.logSink = [&run](std::string_view channel, std::string_view text) {
      if (channel == "error") run.errors.emplace_back(text);
      if (channel == "system") run.system.emplace_back(text);
    };
    app::Game game(o);
    game.start();
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!game.gameStarted() && std::chrono::steady_clock::now() < end) {
      game.frame(1.0 / 60);
      std::this_thread::sleep_for(2ms);
    }
    run.started = game.gameStarted();
    EXPECT_EQ(game.exitStatus(), 0);
    for (const std::string& name : framesAskedFor) {
      run.frames[name] = engine::director().getSpriteFrameCache().getSpriteFrameByName(name) != nullptr;
    }
    game.frame(1.0 / 60);
    // The backdrop stands in the first scene.
    auto bg = preload::PreLoadBg::getInstance(true);
    EXPECT_TRUE(bg && bg->isRunning());
    // The boot's step reports go out without waiting: frames until they are answered, so
    // that none of this run's lands among the next run's requests.
    const auto* http = game.services().find<net::Http>();
    const auto settled = std::chrono::steady_clock::now() + 10s;
    while (http && http->pending() > 0 && std::chrono::steady_clock::now() < settled) {
      game.frame(1.0 / 60);
      std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(http ? http->pending() : 0u, 0u) << "a request of the boot went unanswered";
    return run;
  }
  std::vector<std::string> packetsServed() const {
    std::vector<std::string> out;
    for (const auto& r : resource.requests()) {
      if (r.find("/ashen-android/1.") != std::string::npos) out.push_back(r);
    }
    return out;
  }
};

TEST_F(BootEndToEndTest, UpdatesOnceSavesTheServerListAndStartsTheGame) {
  Run first = boot();
  ASSERT_TRUE(first.started);
  EXPECT_TRUE(first.errors.empty()) << first.errors.front();
  EXPECT_EQ(packetsServed(), std::vector<std::string>{"GET /ashen-android/1.0.1"});
  const fs::path w = dir / "w";
  auto updated = core::safeDecodeJson(core::FileUtils::readFile(w / "res/update_config.json").value_or(""));
  ASSERT_TRUE(updated);
  EXPECT_EQ(updated->get("version").stringOr(""), "1.0.1");
  EXPECT_EQ(updated->get("resource").stringOr(""), resource.address());  // the packet names the real servers
  EXPECT_TRUE(fs::exists(w / "res/version_note.txt"));
  EXPECT_NE(core::FileUtils::readFile(w / "res/server_list.json").value_or("").find("演示一区"), std::string::npos);
  EXPECT_EQ(core::FileUtils::readFile(w / "commit_step"), "14");  // the login window read the list

  // A second run finds itself up to date and reports no step again.
  const std::size_t accountRequests = account.requests().size();
  Run second = boot();
  ASSERT_TRUE(second.started);
  EXPECT_TRUE(second.errors.empty());
  EXPECT_EQ(packetsServed().size(), 1u);
  EXPECT_NE(std::find(second.system.begin(), second.system.end(), "resources up to date: 1.0.1 "), second.system.end());
  for (std::size_t i = accountRequests; i < account.requests().size(); ++i) {
    EXPECT_EQ(account.requests()[i].find("device_loading_log"), std::string::npos) << account.requests()[i];
  }
}

// The stand-in resource server's data with the demo's packet 1.0.1 carrying its own shared
// sheet: the packaged one with a frame more.
std::string resourceDataWithASheetPacket() {
  static const fs::path data = [] {
    const fs::path to = testing_support::scratchDir("boot_sheet_packet");
    fs::copy(GC_SOURCE_DIR "/demo/resource", to, fs::copy_options::recursive);
    core::Value sheet =
        core::safeDecodeJson(
            core::FileUtils::readFile(GC_SOURCE_DIR "/res/image/share/SharedSource.plist").value_or(""))
            .value();
    sheet["frames"]["packet_frame.png"] = core::safeDecodeJson(R"({"rect": [0, 0, 8, 8]})").value();
    core::FileUtils::writeFile(to / "ashen-android/packets/1.0.1/image/share/SharedSource.plist",
                               core::table2json(sheet));
    return to;
  }();
  return data.string();
}

struct BootSheetsTest : BootEndToEndTest {
  BootSheetsTest() : BootEndToEndTest(resourceDataWithASheetPacket()) {}
  static void TearDownTestSuite() { fs::remove_all(resourceDataWithASheetPacket()); }
};

// The shared sheets are read after the update: the packet's sheet is the one in use in the
// run that unpacks it.
TEST_F(BootSheetsTest, APacketThatReplacesASharedSheetIsUsedInTheRunThatUnpacksIt) {
  Run run = boot({"packet_frame.png", "close.png"});
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.errors.empty()) << run.errors.front();
  EXPECT_TRUE(fs::exists(dir / "w/res/image/share/SharedSource.plist"));
  EXPECT_TRUE(run.frames["packet_frame.png"]) << "the packaged sheet stayed in use";
  EXPECT_TRUE(run.frames["close.png"]);
}

// A downloaded tree no newer than the packaged files is dropped by the boot: its sheets go
// with it, and the packaged (then the updated) ones are used.
TEST_F(BootEndToEndTest, TheSheetsOfADroppedResourceTreeAreNotUsed) {
  const fs::path old = dir / "w/res";
  core::FileUtils::writeFile(old / "update_config.json", R"({"version": "1.0.0", "core": 1})");
  core::FileUtils::writeFile(old / "image/share/SharedSource.plist",
                             R"({"texture": "SharedSource.png", "frames": {"stale_frame.png": {"rect": [0, 0, 8, 8]}}})");
  core::FileUtils::writeFile(old / "image/ui/MainUI/MainUI0.plist",
                             R"({"texture": "MainUI0.png", "frames": {"stale_main.png": {"rect": [0, 0, 8, 8]}}})");
  Run run = boot({"stale_frame.png", "stale_main.png", "close.png"});
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.errors.empty()) << run.errors.front();
  EXPECT_FALSE(fs::exists(old / "image/share/SharedSource.plist"));
  EXPECT_FALSE(run.frames["stale_frame.png"]) << "the dropped tree's shared sheet was used";
  EXPECT_FALSE(run.frames["stale_main.png"]) << "the dropped tree's main city sheet was used";
  EXPECT_TRUE(run.frames["close.png"]);
}

}  // namespace
