// Tutorials run in the headless client logged in to the stand-in game server: each forced
// step's target is found on screen, tapped through the touch layer, and the next step
// follows. Also: every entry the tutorial data names is registered once the root is
// built, and a window whose panel slides is not a target until it settles.
#include <gtest/gtest.h>

#include <optional>

#include "TutorialWorld.h"
#include "game/chat/ChatData.h"
#include "game/copy/CopyData.h"
#include "game/formation/view/FormationWin.h"
#include "game/guide/GuideRun.h"
#include "game/guide/InductData.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/ItemData.h"
#include "game/soldier/SoldierData.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"

namespace {

using game::guide::GuideRun;

struct TutorialOverTheWireTest : testing_support::TutorialWorld {
  TutorialOverTheWireTest() : TutorialWorld("tutorial_e2e") {}

  // The requests the stand-in left unanswered.
  std::vector<std::string> unanswered() const {
    std::vector<std::string> out;
    for (const auto& l : gameLog) {
      if (l.find("no answer here") == std::string::npos) continue;
      out.push_back(l);
    }
    return out;
  }
  std::size_t said(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(text) != std::string::npos;
    return n;
  }
  // The demo player has done every tutorial, and a done one is not recorded again: its
  // record goes first (after the login, so nothing starts by itself on it).
  bool undone(std::uint32_t id) {
    run("induct logset", {id, 0});
    return answered("induct_" + std::to_string(id) + " = 0");
  }
  // The runner stores the tutorial's server variable, and the stand-in answers it.
  bool recorded(std::uint32_t id, int value) {
    if (answered("induct_" + std::to_string(id) + " = " + std::to_string(value))) return true;
    std::string seen;
    for (const auto& l : gameLog)
      if (l.find("PQVarSet") != std::string::npos) seen += "\n  " + l;
    ADD_FAILURE() << "induct_" << id << " = " << value << " never reached the stand-in; its variables:" << seen;
    return false;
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

// Step 3 has a voice (its row's `sound` 1): it plays over the step, and the next step
// stops it.
TEST_F(TutorialOverTheWireTest, TheCoinAltarDrawRunsFromTheCityToTheBackButtonAndIsRecorded) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(undone(7));
  const auto speaking = [] {
    for (const auto& [id, effect] : engine::audioEngine().getPlayingEffects())
      if (effect.path == "sound/induct/7_3.mp3") return true;
    return false;
  };
  run("induct start", {7, 2});
  EXPECT_FALSE(speaking());
  ASSERT_TRUE(tap(7, 2));  // the altar building: the altar window opens
  EXPECT_TRUE(until(speaking, std::chrono::seconds(5))) << "step 3 has no voice";
  ASSERT_TRUE(tap(7, 3));  // the coin altar's card turns
  EXPECT_TRUE(until([&] { return !speaking(); }, std::chrono::seconds(5))) << "step 4 left step 3's voice on";
  ASSERT_TRUE(tap(7, 4));  // the free coin draw
  ASSERT_TRUE(answered("PQAltarLottery 1 x1"));
  ASSERT_TRUE(tap(7, 5));  // the new hero's window
  ASSERT_TRUE(tap(7, 6));  // back: the altar closes
  EXPECT_TRUE(until([&] { return !pops().getIsShow("CardUI"); }));
  EXPECT_TRUE(recorded(7, 7));
  EXPECT_FALSE(game::hud::ports::hudTutorialPort().checkRun());
  EXPECT_EQ(unanswered(), std::vector<std::string>{});  // the stand-in answers what the windows send
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// As far as the demo tables allow: they hold one campaign area (res/xls Area.json), so the
// right arrow's tap is taken and the tutorial recorded, but the page to area 2 is refused
// and the map stays on area 1.
TEST_F(TutorialOverTheWireTest, TheBackButtonLeadsToTheCampaignMapAndItsRightArrowIsTapped) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(undone(19));
  run("induct start", {19});
  ASSERT_TRUE(tap(19, 1));  // the back panel's campaign button: the map at copy 1031
  ASSERT_TRUE(until([&] { return scene() == "copyUI"; }));
  EXPECT_EQ(game::copyData().area_id, 1u);
  ASSERT_TRUE(tap(19, 2));  // the map's right arrow
  EXPECT_TRUE(recorded(19, 3));
  EXPECT_FALSE(game::hud::ports::hudTutorialPort().checkRun());
  client->runFor(0.5);
  EXPECT_EQ(game::copyData().area_id, 1u);
  EXPECT_EQ(scene(), "copyUI");
  EXPECT_EQ(unanswered(), std::vector<std::string>{});  // the stand-in answers what the windows send
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// The demo player has done tutorial 34, which this one follows, and every other one, so
// none starts as this one ends (a forced start would close the chat again).
TEST_F(TutorialOverTheWireTest, TheChatStripsMailButtonOpensTheChatOnItsMailTab) {
  ASSERT_TRUE(intoTheCity());
  ASSERT_TRUE(undone(45));
  run("induct start", {45});
  ASSERT_TRUE(tap(45, 1));
  ASSERT_TRUE(until([&] { return pops().getIsShow("ChatUI"); }));
  EXPECT_TRUE(until([] { return game::chatData().getChannel().stringOr("") == game::ChatData::kMailTab; }));
  EXPECT_TRUE(recorded(45, 2));
  client->runFor(0.5);
  EXPECT_TRUE(pops().getIsShow("ChatUI"));
  EXPECT_FALSE(game::hud::ports::hudTutorialPort().checkRun());
  EXPECT_EQ(unanswered(), std::vector<std::string>{});  // the stand-in answers what the windows send
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// The skill-book player holds book 24041 and hero 10801 at quality 1 with its quality xp
// full, and has not done tutorial 10: the city's arrival starts it. Only touches drive it.
TEST_F(TutorialOverTheWireTest, TheFirstSkillBookAndQualityStepRunOnTouchesAlone) {
  ASSERT_TRUE(intoTheCity("skillbook"));
  ASSERT_TRUE(tap(10, 1));  // the HUD's hero button: the roster
  ASSERT_TRUE(tap(10, 2));  // the hero's cell: its detail
  ASSERT_TRUE(miss(10, 3));  // beside the book slot: refused, the step stays
  EXPECT_EQ(guide().forced.endCount(), 1);
  EXPECT_FALSE(pops().getIsShow("SkillBookMergeUI"));
  ASSERT_TRUE(tap(10, 3));  // the second counted touch: the book window
  ASSERT_TRUE(tap(10, 4));  // wear the book
  ASSERT_TRUE(answered("PQItemEquipSkill 24041: PRItemEquipSkill hero 5"));
  EXPECT_TRUE(recorded(10, 4));
  ASSERT_TRUE(tap(10, 5));  // the step-up button
  ASSERT_TRUE(answered("PQSoldierQualityUp 5: PRSoldierSet quality 2"));
  ASSERT_TRUE(tap(10, 6));  // the step-up's success window
  ASSERT_TRUE(tap(10, 7));  // back: the detail and the roster close
  EXPECT_TRUE(until([&] { return !pops().getIsShow("SoldierInfo") && !pops().getIsShow("SoldierUI"); }));
  EXPECT_FALSE(game::hud::ports::hudTutorialPort().checkRun());
  EXPECT_EQ(said("PQVarSet induct_10"), 1u);  // recorded once, at the book
  const auto* hero = game::SoldierData::getSoldierBySId(10801);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->quality, 2u);
  EXPECT_EQ(game::ItemData::getItemCount(24041), 0);
  EXPECT_EQ(unanswered(), std::vector<std::string>{});  // the stand-in answers what the windows send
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
