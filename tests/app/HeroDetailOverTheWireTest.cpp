// The demo account's hero detail window against the stand-in game server, after the whole
// road into the main city: holding the level button levels the hero once per repeat and
// once more on release; a confirmed star-up gains a star and shows its result window;
// quality xp fed by holding an item goes out in one request on release.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "GameStandIn.h"
#include "StandInWeb.h"
#include "app/Game.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/view/SoldierInfo.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "support/ScratchDir.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace c = trans::consts;

struct HeroDetailOverTheWireTest : ::testing::Test {
  fs::path dir = testing_support::scratchDir("herodetail_e2e");
  std::string issued = (dir / "issued").string();
  std::vector<std::string> gameLog, errors;
  standin::AccountServer account{GC_SOURCE_DIR "/demo/account"};
  standin::ResourceServer resource{GC_SOURCE_DIR "/demo/resource"};
  standin::GameStandIn game{GC_SOURCE_DIR "/demo/accounts", issued,
                            [this](const std::string& line) { gameLog.push_back(line); }};
  std::unique_ptr<app::Game> client;

  HeroDetailOverTheWireTest() {
    account.setIssuedFile(issued);
    account.setGameServer("127.0.0.1", game.port());
    EXPECT_TRUE(account.start());
    EXPECT_TRUE(resource.start());
    std::string why;
    EXPECT_TRUE(resource.prepare({account.address(), "", ""}, &why)) << why;
    core::Value config =
        core::safeDecodeJson(core::FileUtils::readFile(GC_SOURCE_DIR "/res/local_config.json").value_or("")).value();
    config["host"] = account.address();
    config["resource"] = resource.address();
    config["resource2"] = resource.address();
    config["report_url"] = account.address();
    core::FileUtils::writeFile(dir / "config/local_config.json", core::table2json(config));
  }
  ~HeroDetailOverTheWireTest() override {
    client.reset();
    fs::remove_all(dir);
  }

  bool intoTheCity() {
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = dir / "w";
    o.boot = true;
    o.configFolders = {dir / "config"};
    o.loginFile = fs::path(GC_SOURCE_DIR "/demo/accounts") / "established.login.json";
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    client = std::make_unique<app::Game>(o);
    client->start();
    return until([this] {
      auto* scenes = client->services().find<manager::SceneMgr>();
      return scenes && scenes->getSceneName().value_or("") == "main";
    });
  }
  // Frames until the condition holds (false after the time limit).
  bool until(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      client->frame(1.0 / 60);
      game.pollFor(2ms);
      if (done()) return true;
    }
    return false;
  }
  bool answered(const std::string& line) {
    return until([&] {
      for (const auto& l : gameLog)
        if (l.find(line) != std::string::npos) return true;
      return false;
    });
  }
  void run(const char* command, std::vector<std::int64_t> args) {
    core::Command::Args a;
    for (auto v : args) a.emplace_back(v);
    core::command().run(command, a);
  }
  std::size_t saidCount(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
  std::shared_ptr<game::SoldierInfo> openDetail(std::uint32_t guid) {
    game::soldier_view::openHeroDetail(*game::SoldierData::getSoldier(guid), 0);
    auto* pop = client->services().find<manager::PopMgr>();
    std::shared_ptr<game::SoldierInfo> w;
    until([&] {
      w = std::dynamic_pointer_cast<game::SoldierInfo>(pop->getWindow("SoldierInfo"));
      return w && w->starCon && w->stepCon;
    });
    return w;
  }
  // Frames for that long of game time.
  void hold(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      client->frame(1.0 / 60);
      game.pollFor(1ms);
    }
  }
};

TEST_F(HeroDetailOverTheWireTest, HoldToLevelStarUpAndFeedXp) {
  ASSERT_TRUE(intoTheCity());
  const auto* hero = game::SoldierData::getSoldier(1);
  ASSERT_TRUE(hero);
  const std::uint32_t level = hero->level;
  auto w = openDetail(1);
  ASSERT_TRUE(w);

  // Held for 0.5 s: the repeats fire in ticks of 0.01 s, the frame runs as many as fit.
  w->levelPress();
  hold(0.5);
  w->levelRelease();
  // Every request is answered, and the roster follows each answer.
  ASSERT_TRUE(until([&] {
    const std::size_t n = saidCount("PQSoldierLvUp 1: PRSoldierSet");
    return n >= 2 && game::SoldierData::getSoldier(1)->level == level + n;
  }));

  w->onStarUp();
  std::shared_ptr<manager::MsgBoxWindow> box;
  ASSERT_TRUE(until([&] { return (box = manager::msgBox().window(manager::MsgBox::MSG_BOX)) != nullptr; }));
  box->onButtonClick(true);
  ASSERT_TRUE(answered("PQSoldierStarUp 1: PRSoldierSet"));
  ASSERT_TRUE(until([] { return game::SoldierData::getSoldier(1)->star == 2; }));
  auto* pop = client->services().find<manager::PopMgr>();
  EXPECT_TRUE(until([&] { return pop->getWindow("SoldierStarUpSuccess") != nullptr; }));

  // Quality xp: held on the first item until the repeats fire, sent once on release.
  ASSERT_FALSE(w->cacheStep.empty());
  w->itemPress(w->cacheStep.front().itemId);
  hold(0.5);
  w->itemRelease();
  ASSERT_TRUE(answered("PQSoldierQualityAddXp"));
  EXPECT_EQ(saidCount("PQSoldierQualityAddXp"), 1u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
