// The whole road from start to the player record against the three stand-ins (in-process,
// 127.0.0.1, free ports) with the demo data: boot, server list, the login window typed
// and tapped, SDK and device login, PQSystemLogin, PRUserData, UserDataLoaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "DemoWorld.h"
#include "GameStandIn.h"
#include "StandInWeb.h"
#include "app/Game.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "game/login/Loading.h"
#include "game/login/LoadingData.h"
#include "game/player/GameData.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/net/GameConnection.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct LoginEndToEndTest : testing_support::DemoWorld {
  LoginEndToEndTest() : DemoWorld("login_e2e") {}

  struct Run {
    std::vector<std::string> errors, system, login;
    int exit = -1;
    std::string scene;
    std::uint32_t role = 0;
    bool loginWindowBack = false;
  };
  static fs::path demoLogin(const char* name) { return fs::path(GC_SOURCE_DIR "/demo/accounts") / name; }
  Run play(const fs::path& loginFile, std::chrono::seconds limit = 20s) {
    Run run;
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = dir / "w";
    o.boot = true;
    o.configFolders = {dir / "config"};
    o.printSystemChannel = true;
    o.loginFile = loginFile;
    o.logSink = [&run](std::string_view channel, std::string_view text) {
      if (channel == "error") run.errors.emplace_back(text);
      if (channel == "system") run.system.emplace_back(text);
      if (channel == "login") run.login.emplace_back(text);
    };
    app::Game gameClient(o);
    gameClient.start();
    gameClient.services().get<core::LogMgr>().open("login");
    const auto end = std::chrono::steady_clock::now() + limit;
    auto has = [&run](std::string_view line) {
      for (const auto& l : run.system) {
        if (l.find(line) != std::string::npos) return true;
      }
      return false;
    };
    auto inCity = [&gameClient] {
      auto* scenes = gameClient.services().find<manager::SceneMgr>();
      // Shown, not only pushed beneath a scene to come.
      return scenes && scenes->isSceneName("main") && scenes->getCurrentScene()->getParent();
    };
    while (std::chrono::steady_clock::now() < end && !inCity() && !has("device login refused")) {
      gameClient.frame(1.0 / 60);
      game.pollFor(2ms);
    }
    for (int i = 0; i < 10; ++i) {  // a few frames more: what follows the last step
      gameClient.frame(1.0 / 60);
      game.pollFor(1ms);
    }
    run.exit = gameClient.exitStatus();
    run.scene = gameClient.services().get<manager::SceneMgr>().getSceneName().value_or("");
    if (auto* data = gameClient.services().find<game::GameData>(); data && data->loaded()) run.role = data->id;
    run.loginWindowBack = gameClient.services().get<manager::PopMgr>().isOpen("LoginUI");
    return run;
  }
  static bool contains(const std::vector<std::string>& lines, std::string_view text) {
    for (const auto& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(LoginEndToEndTest, TheEstablishedAccountReachesItsRecordAndStandsInTheFirstScene) {
  Run run = play(demoLogin("established.login.json"));
  EXPECT_TRUE(run.errors.empty()) << run.errors.front();
  EXPECT_EQ(run.exit, 0);
  EXPECT_EQ(run.role, 5150u);
  EXPECT_TRUE(contains(run.system, "UserDataLoaded"));
  EXPECT_TRUE(contains(run.login, "旧号进入主场景"));
  EXPECT_EQ(run.scene, "main");
  EXPECT_TRUE(contains(gameLog, "PQSystemLogin role 5150: admitted"));
  // The login's reports reached the reporting service with good signatures.
  EXPECT_TRUE(contains(account.requests(), "POST /user_login.php?signed"));
  EXPECT_TRUE(contains(account.requests(), "POST /role_login.php?signed"));
  // The token never reaches a log or the account server's record of requests.
  for (const auto& r : account.requests()) EXPECT_EQ(r.find("token"), std::string::npos) << r;
  for (const auto& l : run.system) EXPECT_EQ(l.find("token"), std::string::npos) << l;
}

// The new account's opening, through its first fight to the city: FirstFightOverTheWireTest.

TEST_F(LoginEndToEndTest, AWrongPasswordIsRefusedAndNeverReachesTheGameServer) {
  core::FileUtils::writeFile(dir / "bad.login.json", R"({"account": "veteran", "password": "wrong"})");
  Run run = play(dir / "bad.login.json");
  EXPECT_EQ(run.exit, 4);  // no record
  EXPECT_EQ(run.role, 0u);
  EXPECT_TRUE(contains(run.system, "device login refused: 账号或密码错误"));
  EXPECT_TRUE(run.loginWindowBack);
  EXPECT_FALSE(contains(gameLog, "PQSystemLogin"));
  // The connection made for the login was closed again.
  for (int i = 0; i < 20; ++i) game.pollFor(5ms);
  EXPECT_FALSE(game.wire().hasClient());
}

TEST_F(LoginEndToEndTest, TheGameServerAdmitsOnlyTheSessionTheAccountServerIssued) {
  testing_support::TestRoot t;
  core::FileUtils::writeFile(dir / "issued", "5150 42\n");
  net::GameConnection link(*t.clock);
  std::vector<std::string> got;
  link.setDelivery([&got](const trans::AnyMessage& m) { got.emplace_back(m.name()); });
  auto attempt = [&](std::uint32_t role, std::uint32_t session) {
    got.clear();
    link.connect("127.0.0.1", game.port());
    trans::PQSystemLogin q;
    q.role_id = role;
    q.session = session;
    link.send(q, true);
    for (int i = 0; i < 100 && std::find(got.begin(), got.end(), "PRUserData") == got.end(); ++i) {
      link.poll();
      game.pollFor(2ms);
    }
  };
  attempt(5150, 41);  // not the issued session
  EXPECT_TRUE(contains(gameLog, "PQSystemLogin role 5150: refused"));
  EXPECT_EQ(std::count(got.begin(), got.end(), "PRSystemLogin"), 0);
  attempt(5151, 42);  // a role with no login issued
  EXPECT_TRUE(contains(gameLog, "PQSystemLogin role 5151: refused"));
  attempt(5150, 42);
  EXPECT_EQ(std::count(got.begin(), got.end(), "PRSystemLogin"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "PRUserData"), 1);
  link.disconnect();
}

}  // namespace
