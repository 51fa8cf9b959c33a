// The guide feature over the player state: the shipped tutorials load without an error
// line, and the completion record goes through the server variables.
#include <gtest/gtest.h>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/Config.h"
#include "game/guide/GuideWorld.h"
#include "game/guide/InductData.h"
#include "game/hud/ports/HudPorts.h"

namespace {

class GuideFeatureTest : public player_test::PlayerFixture {
 protected:
  GuideFeatureTest() {
    t.root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
    game::registerFeature(t.root, "guide");
    loginWith(account());
  }
};

TEST_F(GuideFeatureTest, ShippedTutorialsLoadAndTheCompletionRecordIsAServerVariable) {
  EXPECT_EQ(game::guide::inductData().Data.size(), game::guide::kTutorialCount);
  EXPECT_TRUE(t.printedOn("error").empty());

  auto& hud = game::hud::ports::hudTutorialPort();
  EXPECT_FALSE(hud.checkRunEnd(31));
  core::command().run("induct logset", {core::Value(31), core::Value(4)});
  EXPECT_TRUE(hud.checkRunEnd(31));  // at once, before any reply
  EXPECT_FALSE(hud.checkRunEnd(3));
  const auto sets = link->all<trans::PQVarSet>();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].var_key, "induct_31");
  EXPECT_EQ(sets[0].var_value, 4u);

  core::command().run("induct logset", {core::Value("31"), core::Value(4)});
  core::command().run("induct logset", {core::Value(32)});
  EXPECT_EQ(link->all<trans::PQVarSet>().size(), 1u);
  EXPECT_EQ(t.printedOn("error").size(), 2u);
}

TEST_F(GuideFeatureTest, TheGmStartRunsATutorialAtOnceAndTheHudSeesItRun) {
  auto& hud = game::hud::ports::hudTutorialPort();
  core::command().run("induct start", {core::Value(1)});
  EXPECT_TRUE(hud.checkRun());
  EXPECT_FALSE(hud.checkRunEnd(1));

  // Tutorial 28 has no steps: it ends at once and is recorded.
  core::command().run("induct start", {core::Value(28)});
  EXPECT_TRUE(hud.checkRunEnd(28));
  core::command().run("induct start", {core::Value(99)});
  ASSERT_EQ(t.printedOn("error").size(), 1u);
  EXPECT_NE(t.printedOn("error")[0].find("induct start"), std::string::npos);
}

TEST_F(GuideFeatureTest, ATutorialWhoseEntriesNoOneAnswersIsNeverStarted) {
  const auto& tutorials = game::guide::inductData();
  game::guide::InductMgr* none = nullptr;
  // The feature answers the fight's entries: tutorial 2 can run. Tutorial 3 ends its
  // first step in the boss window's fightFunc, which no one answers here: started, it
  // would hold every touch for good.
  game::guide::GameInductHost host(none, core::port<game::guide::InductCalls>());
  EXPECT_TRUE(host.reachable(*tutorials.steps(2)));
  EXPECT_FALSE(host.reachable(*tutorials.steps(3)));
  // What is missing is named, each entry once, in step order.
  EXPECT_EQ(game::guide::missingEntries(*tutorials.steps(3), core::port<game::guide::InductCalls>()),
            std::vector<std::string>{"call BossInfoUI fightFunc"});
  EXPECT_EQ(game::guide::missingEntries(*tutorials.steps(45), core::port<game::guide::InductCalls>()),
            std::vector<std::string>{"call hudPanel.getMainChat mailbtnTouch"});

  game::guide::InductCalls bare;
  game::guide::GameInductHost alone(none, bare);
  EXPECT_FALSE(alone.reachable(*tutorials.steps(2)));
  bare.addCall("BossInfoUI", "", "fightFunc", [](const game::guide::InductCalls::Args&) {});
  EXPECT_TRUE(alone.reachable(*tutorials.steps(3)));
}

}  // namespace

// The wait a forced step allows is asked on every frame it waits: a bad setting is one
// error line, however many frames ask, until the setting changes.
TEST_F(GuideFeatureTest, ABadStuckSettingIsReportedOnceNotEveryFrame) {
  game::guide::InductMgr* none = nullptr;
  game::guide::GameInductHost host(none, core::port<game::guide::InductCalls>());
  const auto errorsAfter = [&](const core::Value& setting, double expected) {
    core::config().data["guide_stuck_seconds"] = setting;
    for (int frame = 0; frame < 120; ++frame) EXPECT_EQ(host.stuckSeconds(), expected);
    return t.printedOn("error").size();
  };
  const double fallback = game::guide::kStuckSeconds;
  EXPECT_EQ(errorsAfter(core::Value("ten"), fallback), 1u);
  EXPECT_EQ(errorsAfter(core::Value(-1), fallback), 2u);  // another bad value is news
  EXPECT_EQ(errorsAfter(core::Value(4.5), 4.5), 2u);
  EXPECT_EQ(errorsAfter(core::Value(-1), fallback), 3u);  // bad again after a good one
}
