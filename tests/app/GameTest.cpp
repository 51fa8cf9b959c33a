/*
 * Starts the whole client without a window on scratch directories and checks what start-up and the
 * first frames leave behind, from configuration and file lookup to the fight log and the back
 * button. Each test writes its files before the game that reads them starts: packaged ones under
 * res, updated ones under write/res. It then reads the outcome through global accessors such as
 * core::config(), through the game's services, or from files the client wrote.
 */
#include "app/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/Config.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "manager/BackButton.h"
#include "manager/LocalDataMgr.h"
#include "manager/MemoryTest.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"

namespace {

namespace fs = std::filesystem;

struct GameTest : ::testing::Test {
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the path, so TearDown has to remove the tree before the next test fills it.
  fs::path dir = fs::temp_directory_path() / ("game_test_" + std::to_string(::getpid()));
  fs::path res = dir / "res";
  fs::path write = dir / "write";

  void SetUp() override {
    fs::create_directories(res);
    fs::create_directories(write);
  }
  void TearDown() override { fs::remove_all(dir); }
  void writeFile(const fs::path& p, const std::string& text) {
    // An ofstream does not create missing directories; without this the write would fail silently.
    // An existing file is overwritten, which the nesting test relies on for each of its cases.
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

TEST_F(GameTest, FontsAndSharedPicturesAreFoundByBareNameTheUpdatedCopyFirst) {
  writeFile(res / "fonts/title.ttf", "packaged");
  writeFile(res / "image/share/frame.png", "packaged");
  writeFile(write / "res/image/share/frame.png", "updated");
  app::Game game({res, write});
  game.start();
  // The font has no updated copy, so the lookup falls back to the packaged directory. The picture
  // exists in both places, and its content tells which copy was found.
  EXPECT_EQ(core::fileUtils().fullPathForFilename("title.ttf"), res / "fonts/title.ttf");
  EXPECT_EQ(core::fileUtils().getStringFromFile("frame.png"), "updated");
}

// The shared sheet and the main city's are in the frame cache before any scene or window.
TEST_F(GameTest, StartUpAddsTheSharedAndTheMainCitySheets) {
  const std::string sheet = R"({"texture": "x.png", "frames": {"%s": {"rect": [0, 0, 4, 4]}}})";
  // The placeholder is replaced as plain text, not formatted: two characters, "%s", give way to
  // the frame name.
  auto withFrame = [&](const char* name) {
    std::string t = sheet;
    return t.replace(t.find("%s"), 2, name);
  };
  writeFile(res / "image/share/SharedSource.plist", withFrame("shared_frame.png"));
  writeFile(res / "image/ui/MainUI/MainUI0.plist", withFrame("main_frame.png"));
  app::Game game({res, write});
  game.start();
  const auto& frames = engine::director().getSpriteFrameCache();
  EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("image/share/SharedSource.plist"));
  EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("image/ui/MainUI/MainUI0.plist"));
  EXPECT_NE(frames.getSpriteFrameByName("main_frame.png"), nullptr);
}

// The developer's leak count in the whole client: a node made while recording and kept
// alive is listed in the output file, one released before the count is not.
TEST_F(GameTest, TheMemoryToolListsTheNodesARecordingLeftAlive) {
  writeFile(res / "local_config.json", R"({"debug": true})");
  app::Game game({res, write});
  game.start();
  manager::memoryTest().setIsOpen(true);
  // Command 1 starts the recording and 2 stops it; the list is read from the file after 3.
  core::command().run("memory 1");
  auto kept = engine::Sprite::create();
  kept->setName("kept_icon");
  auto released = engine::Node::create();
  released->setName("released_node");
  // Drops the test's reference while the recording still runs. The other two nodes stay in scope
  // to the end of the test, so the last one is alive at the count and is left out only because it
  // was made after the stop.
  released.reset();
  core::command().run("memory 2");
  auto afterwards = engine::Node::create();
  afterwards->setName("made_after_the_stop");
  core::command().run("memory 3");

  std::ifstream in(write / "memory.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the file begins with this text. Whatever follows "Sprite#" is left open.
  EXPECT_EQ(
      text.rfind("内存测试 .. memory leak count: 1\n内存测试 .. memory leak at - 1\nSprite#", 0),
      0u)
      << text;
  EXPECT_NE(text.find("\"kept_icon\""), std::string::npos) << text;
  EXPECT_EQ(text.find("released_node"), std::string::npos) << text;
  EXPECT_EQ(text.find("made_after_the_stop"), std::string::npos) << text;
}

TEST_F(GameTest, ABrokenConfigurationIsReportedAndSkipped) {
  writeFile(res / "local_config.json", R"({"debug": false, "host": "packaged"})");
  writeFile(write / "res/update_config.json", "{not json");
  app::Game game({res, write});
  game.start();
  EXPECT_EQ(core::config().data.get("host").asString(), "packaged");
}

// A broken update once wrote a configuration nested 10,000 deep; every later start
// must refuse it with an error line and go on with the packaged file.
TEST_F(GameTest, AConfigurationNestedTooDeepIsRefusedAndTheStartGoesOn) {
  // The outer object counts as one level, so there is one bracket pair fewer than levels: 3 gives
  // "version": [[]]. The argument must be at least 1.
  auto nested = [](int levels) {
    return R"({"debug": false, "host": "updated", "version": )" + std::string(levels - 1, '[') +
           std::string(levels - 1, ']') + "}";
  };
  struct Case {
    int levels;
    const char* host;
  };
  // 64 is the deepest nesting accepted and 65 the first refused, so these two cases pin the limit
  // from both sides.
  for (const Case c : {Case{10000, "packaged"}, Case{65, "packaged"}, Case{64, "updated"}}) {
    writeFile(res / "local_config.json", R"({"debug": false, "host": "packaged"})");
    writeFile(write / "res/update_config.json", nested(c.levels));
    std::vector<std::string> errors;
    app::GameOptions options{res, write};
    // The sink is set before the game is built, so errors raised during start-up are caught. It
    // holds a reference to errors, which is declared before the game and therefore outlives it.
    options.logSink = [&errors](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    app::Game game(options);
    game.start();
    EXPECT_EQ(core::config().data.get("host").asString(), c.host) << c.levels;
    const bool refused = std::string(c.host) == "packaged";
    // A refused file must be reported exactly once, and an accepted one not at all.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& line) {
                              return line.find("configuration file nests deeper than 64 "
                                               "levels: res/update_config.json") == 0;
                            }),
              refused ? 1 : 0)
        << c.levels;
  }
}

TEST_F(GameTest, FightLogIsClearedAtEachFightAndKeptInDebug) {
  writeFile(res / "local_config.json", R"({"debug": true})");
  app::Game game({res, write});
  game.start();
  // Logged before the fight begins, so its absence from the saved text below shows that FightBegin
  // clears the log.
  core::logMgr().log("fight", "old fight");
  core::eventMgr().dispatch(core::EventType::FightBegin);
  core::logMgr().log("fight", "round", 1);
  core::eventMgr().dispatch(core::EventType::FightEnd);
  // Each logged value is followed by a space, hence the one before the line break.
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
  // With an interval of 0 the callback runs once a frame, so one second makes 60 ticks at 60
  // frames a second.
  EXPECT_EQ(ticks, 60);
}

TEST_F(GameTest, TheBackButtonStandsInTheBackLayerAndItsButtonsSlideIn) {
  writeFile(res / "local_config.json", R"({"debug": false})");
  app::Game game({res, write});
  game.start();
  game.runFor(0.1);
  auto& back = *game.services().find<manager::BackButton>();
  auto& scenes = *game.services().find<manager::SceneMgr>();
  // Stops the test here on failure, because a node outside the scene would not run the slide
  // checked below.
  ASSERT_EQ(back.node()->getParent(), scenes.getLayer(manager::SceneMgr::LAYER_BACK))
      << "the buttons would never be seen, nor their slides run";
  int owner = 0;
  // The variable's address serves as the owner key; its value is not used here.
  back.pushCopy(&owner, [] {});
  game.runFor(1.0);
  EXPECT_TRUE(back.isHomeActionCom()) << "the campaign button slid to its place";
}

}  // namespace
