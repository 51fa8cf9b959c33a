#include "app/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Config.h"
#include "core/LogMgr.h"
#include "manager/LocalDataMgr.h"

namespace {

namespace fs = std::filesystem;

struct GameTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("game_test_" + std::to_string(::getpid()));
  fs::path res = dir / "res";
  fs::path write = dir / "write";

  void SetUp() override {
    fs::create_directories(res);
    fs::create_directories(write);
  }
  void TearDown() override { fs::remove_all(dir); }
  void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
};

TEST_F(GameTest, TheUpdatedConfigurationWinsOverThePackagedOne) {
  writeFile(res / "local_config.json", R"({"debug": false, "host": "packaged"})");
  writeFile(write / "res/update_config.json", R"({"debug": false, "host": "updated"})");
  app::Game game({res, write});
  game.start();
  EXPECT_EQ(core::config().data.get("host").asString(), "updated");
}

TEST_F(GameTest, ABrokenConfigurationIsReportedAndSkipped) {
  writeFile(res / "local_config.json", R"({"debug": false, "host": "packaged"})");
  writeFile(write / "res/update_config.json", "{not json");
  app::Game game({res, write});
  game.start();
  EXPECT_EQ(core::config().data.get("host").asString(), "packaged");
}

TEST_F(GameTest, FightLogIsClearedAtEachFightAndKeptInDebug) {
  writeFile(res / "local_config.json", R"({"debug": true})");
  app::Game game({res, write});
  game.start();
  core::logMgr().log("fight", "old fight");
  core::eventMgr().dispatch(core::EventType::FightBegin);
  core::logMgr().log("fight", "round", 1);
  core::eventMgr().dispatch(core::EventType::FightEnd);
  EXPECT_EQ(manager::localDataMgr().load_string(0, "fight/log"), "round 1 \n");
  EXPECT_TRUE(fs::exists(write / "local/sys-fight-log.string"));
}

TEST_F(GameTest, ReleaseConfigurationDoesNotKeepTheFightLog) {
  writeFile(res / "local_config.json", R"({"debug": false})");
  app::Game game({res, write});
  game.start();
  core::eventMgr().dispatch(core::EventType::FightEnd);
  EXPECT_FALSE(manager::localDataMgr().load_string(0, "fight/log"));
}

TEST_F(GameTest, RunsFramesHeadless) {
  writeFile(res / "local_config.json", R"({"debug": false})");
  app::Game game({res, write});
  game.start();
  int ticks = 0;
  game.scheduler().schedule([&](double) { ++ticks; }, 0, false);
  game.runFor(1.0);
  EXPECT_EQ(ticks, 60);
}

}  // namespace
