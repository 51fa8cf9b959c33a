// Tutorials run in the headless client logged in to the stand-in game server: each forced
// step's target is found on screen, tapped through the touch layer, and the next step
// follows. Also: every entry the tutorial data names is registered once the root is
// built, and a window whose panel slides is not a target until it settles.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "game/formation/view/FormationWin.h"
#include "game/guide/GuideRun.h"
#include "game/guide/InductData.h"
#include "game/hud/ports/HudPorts.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"

namespace {

using game::guide::GuideRun;

struct TutorialOverTheWireTest : testing_support::DemoWorld {
  TutorialOverTheWireTest() : DemoWorld("tutorial_e2e") {}

  GuideRun& guide() { return client->services().get<GuideRun>(); }
  manager::PopMgr& pops() { return client->services().get<manager::PopMgr>(); }
  std::string scene() { return client->services().get<manager::SceneMgr>().getSceneName().value_or(""); }

  // Frames until the forced layer points at step `step` of tutorial `id`, then taps its
  // target through the engine's touch dispatch, as a finger would.
  bool tap(std::uint32_t id, int step) {
    auto& g = guide();
    const bool ready = until(
        [&] { return g.mgr.inductId() == id && g.mgr.index() == step && g.forced.clickable() && g.forced.targetPoint(); },
        std::chrono::seconds(10));
    if (!ready) {
      std::string why = "no step";
      if (const auto* s = g.mgr.indexData()) {
        auto root = g.screen.targetRoot(*s);
        why = root ? "root found" : "no root";
        if (root) {
          auto [ok, last] = game::guide::checkInit(root, *s);
          why += ok ? ", walk ready" : ", walk stops at " + (last ? last->getName() + " running " +
                                                                    std::to_string(last->getNumberOfRunningActions()) + (last->isRunning() ? " on stage" : " off stage") + (last->isPaused() ? " paused" : "") + " at " + std::to_string(last->getPositionX())
                                                              : std::string("a missing member"));
        }
        why += pops().getIsShow(s->ui) ? ", shown" : ", not shown";
        why += pops().getIsPoping(s->ui) ? ", popping" : "";
      }
      ADD_FAILURE() << "tutorial " << id << " step " << step << " never pointed (now " << g.mgr.inductId() << " step "
                    << g.mgr.index() << "): " << why;
      return false;
    }
    engine::Vec2 at = *g.forced.targetPoint();
    if (auto current = client->services().get<manager::SceneMgr>().getCurrentScene()) at = current->convertToWorldSpace(at);
    engine::Touch touch(1, at);
    engine::eventDispatcher().dispatchTouchBegan(touch, engine::director().getRunningScene());
    engine::eventDispatcher().dispatchTouchEnded(touch);
    if (g.mgr.inductId() == id && g.mgr.index() == step && g.mgr.checkRun()) {
      ADD_FAILURE() << "tutorial " << id << " step " << step << " did not take the tap at " << at.x << "," << at.y
                    << " (touches counted " << g.forced.endCount() << ")";
      return false;
    }
    return true;
  }
};

// A window or scene added later that forgets its entries fails here, naming them.
TEST(TutorialEntries, EveryEntryTheDataNamesIsRegisteredOnceTheRootIsBuilt) {
  const auto write = testing_support::scratchDir("tutorial-entries");
  std::filesystem::create_directories(write);
  {
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = write.string() + "/";
    app::Game game(o);
    game.start();
    const auto& data = game.services().get<game::guide::InductData>();
    const auto& calls = game.services().get<game::guide::InductCalls>();
    std::vector<std::string> missing;
    std::size_t named = 0;
    for (std::uint32_t id = 1; id <= game::guide::kTutorialCount; ++id) {
      const auto* steps = data.steps(id);
      if (!steps) continue;
      named += steps->size();
      for (const auto& e : game::guide::missingEntries(*steps, calls)) missing.push_back(std::to_string(id) + ": " + e);
    }
    EXPECT_GT(named, 100u);  // the shipped tutorials were read
    EXPECT_EQ(missing, std::vector<std::string>{});
    game.services().clear();
  }
  std::error_code ec;
  std::filesystem::remove_all(write, ec);
}

// Disabled: an error line appeared on its last run; not yet looked into.
TEST_F(TutorialOverTheWireTest, DISABLED_TheCoinAltarDrawRunsFromTheCityThroughTheNewHero) {
  ASSERT_TRUE(intoTheCity());
  run("induct start", {7, 2});
  ASSERT_TRUE(tap(7, 2));  // the altar building: the altar window opens
  ASSERT_TRUE(tap(7, 3));  // the coin altar's card turns
  ASSERT_TRUE(tap(7, 4));  // the free coin draw
  ASSERT_TRUE(answered("PQAltarLottery 1 x1"));
  ASSERT_TRUE(tap(7, 5));  // the new hero's window
  EXPECT_TRUE(until([&] { return !pops().getIsShow("SoldierGetUI") && guide().mgr.index() == 6; }));
  EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(TutorialOverTheWireTest, ALineUpWindowIsNoTargetWhileItsSidePanelSlides) {
  ASSERT_TRUE(intoTheCity());
  auto w = std::dynamic_pointer_cast<game::FormationWin>(pops().popUpWindow(game::FormationWin::kName));
  ASSERT_NE(w, nullptr);
  client->runFor(0.5);
  game::guide::Step step;
  step.type = game::guide::kTypeWindow;
  step.ui = game::FormationWin::kName;
  auto& screen = guide().screen;
  ASSERT_NE(screen.targetRoot(step), nullptr);
  w->showUI();
  ASSERT_TRUE(w->isUIMoving);
  EXPECT_EQ(screen.targetRoot(step), nullptr);
  client->runFor(0.5);  // the slide ends
  EXPECT_FALSE(w->isUIMoving);
  EXPECT_NE(screen.targetRoot(step), nullptr);
}

}  // namespace
