// The client's boot against the stand-in resource and account servers (in-process, on
// 127.0.0.1, any free port) with the demo data: update, server list, game start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "StandInWeb.h"
#include "app/Game.h"
#include "core/FileUtils.h"
#include "preload/PreLoadBg.h"
#include "support/ScratchDir.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct BootEndToEndTest : ::testing::Test {
  fs::path dir = testing_support::scratchDir("boot_e2e");
  standin::AccountServer account{GC_SOURCE_DIR "/demo/account"};
  standin::ResourceServer resource{GC_SOURCE_DIR "/demo/resource"};

  BootEndToEndTest() {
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
  };
  Run boot() {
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
    game.frame(1.0 / 60);
    // The backdrop stands in the first scene.
    auto bg = preload::PreLoadBg::getInstance(true);
    EXPECT_TRUE(bg && bg->isRunning());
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

}  // namespace
