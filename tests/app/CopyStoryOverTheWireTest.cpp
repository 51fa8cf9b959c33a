// A copy story with a fight, against the stand-ins after the whole login road, which ends
// on the campaign map: the established player has copy 1012 open and not yet cleared. Entered from the campaign map, its first chunk, story 101 (a talk, a fight with a
// grey wolf, a talk), plays; the story fights its fight itself (the fight the refresh
// issued under the chunk's value), goes on after the win and commits its fight step with
// that fight's orders and fight list, which the stand-in replays and accepts.
#include <gtest/gtest.h>

#include <filesystem>

#include "DemoAccounts.h"
#include "DemoWorld.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/copy/CopyData.h"
#include "game/fight/FightDataMgr.h"
#include "game/player/GameData.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "utils/Json.h"

namespace {

struct CopyStoryOverTheWireTest : testing_support::DemoWorld {
  CopyStoryOverTheWireTest() : DemoWorld("copy_story_e2e", testing_support::openCopyAccounts) {}
  manager::SceneMgr& scenes() { return client->services().get<manager::SceneMgr>(); }
  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  std::string scene() { return scenes().getSceneName().value_or(""); }
  bool shown(const std::string& name) {
    return scene() == name && scenes().getCurrentScene() && scenes().getCurrentScene()->getParent();
  }
  // A tap in the middle of the screen, where the story's dialogue takes it.
  void tapTheStory() {
    const engine::Size screen = engine::director().getVisibleSize();
    engine::Touch t(1, engine::Vec2(screen.width / 2, screen.height / 2));
    engine::eventDispatcher().dispatchTouchBegan(t, engine::director().getRunningScene());
    engine::eventDispatcher().dispatchTouchEnded(t);
  }
  std::string tail(std::size_t n = 12) {
    std::string out;
    for (std::size_t i = gameLog.size() > n ? gameLog.size() - n : 0; i < gameLog.size(); ++i) out += gameLog[i] + "\n";
    return out;
  }
};

TEST_F(CopyStoryOverTheWireTest, TheStoryFightsItsFightAndCommitsItsStepWithTheOrders) {
  // With a copy open and uncleared the login's road ends on the campaign map.
  app::GameOptions o = options("established");
  o.logSink = [this](std::string_view channel, std::string_view text) {
    if (channel == "error") errors.emplace_back(text);
  };
  client = std::make_unique<app::Game>(o);
  client->start();
  ASSERT_TRUE(until([&] { return client->services().find<manager::SceneMgr>() && shown("copyUI"); },
                    std::chrono::seconds(60)))
      << "scene " << scene() << "\n" << tail();
  auto& copies = client->services().get<game::CopyData>();
  ASSERT_TRUE(until([&] { return copies.copy && copies.copy->copy_id == 1012; }));
  run("cmd enter copy", {});
  ASSERT_TRUE(until([&] { return shown("copy"); })) << "scene " << scene();
  ASSERT_TRUE(answered("PQCopyRefurbish: PRCopyRefurbish copy 1012 with 2 fight(s) issued")) << tail();

  // The story's first talk, tapped on: its fight row takes the story into the fight.
  ASSERT_TRUE(until([&] { return pops().getIsShow("GutUI"); }, std::chrono::seconds(30))) << "scene " << scene();
  auto& fights = game::fight::fightDataMgr();
  double quiet = 0;
  ASSERT_TRUE(until([&] {
    quiet += 1.0 / 60;
    if (quiet > 0.5 && pops().getIsShow("GutUI")) {
      tapTheStory();
      quiet = 0;
    }
    return scene() == "fight" && fights.fighting();
  }, std::chrono::seconds(30))) << "scene " << scene() << "\n" << tail();
  EXPECT_FALSE(pops().getIsShow("GutUI")) << "the story makes way for its fight";
  EXPECT_FALSE(pops().getIsShow("FormationWin")) << "a story's fight has no line-up";
  EXPECT_EQ(copies.copy->posi, 0);

  // The fight plays itself out; its result is dismissed; the story comes back, its last
  // talk is tapped, and its end commits the fight step.
  quiet = 0;
  ASSERT_TRUE(until([&] {
    quiet += 1.0 / 60;
    if (quiet > 0.5 && pops().getIsShow("FightResultUI")) {
      core::command().run("ui hide", {core::Value("FightResultUI")});
      quiet = 0;
    } else if (quiet > 0.5 && shown("copy") && pops().getIsShow("GutUI")) {
      tapTheStory();
      quiet = 0;
    }
    for (const auto& l : gameLog)
      if (l.find("PQCopyCommitEventFight posi 0 index 2") != std::string::npos) return true;
    return false;
  }, std::chrono::seconds(120))) << "scene " << scene() << " story " << pops().getIsShow("GutUI") << "\n" << tail();
  ASSERT_TRUE(answered("PQCopyCommitEventFight posi 0 index 2 fight 2: PRCopyCommitEventFight result 0")) << tail();
  std::string commit;
  for (const auto& l : gameLog)
    if (l.find("PQCopyCommitEventFight posi 0 index 2") != std::string::npos) commit = l;
  EXPECT_EQ(commit.find("(0 orders"), std::string::npos) << commit;
  EXPECT_EQ(commit.find(" 0 fighters)"), std::string::npos) << commit;
  EXPECT_EQ(game.user().copy.index, 2) << "the server counts the story's fight step";
  // The demo's wolf king has no model installed: the preload of the next fight says so.
  std::vector<std::string> others;
  for (const auto& e : errors)
    if (e.find("ArmatureDataManager: cannot read") == std::string::npos) others.push_back(e);
  EXPECT_EQ(others, std::vector<std::string>{});

  // The story's last step and the shop follow; the walk goes on to the boss fight.
  EXPECT_TRUE(until([&] { return copies.copy->posi >= 2; })) << "posi " << copies.copy->posi;
  EXPECT_TRUE(shown("copy"));
}

}  // namespace
