// The tutorial runner's rules over the shipped tutorials: which tutorial an event starts,
// at which step, and when a guide step moves on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/guide/InductData.h"
#include "game/guide/InductRules.h"
#include "support/TestRoot.h"

namespace {

using namespace game::guide;

// A small world: the scene, the city page, cleared copies, done tutorials and the
// conditions that simply hold.
struct World {
  std::string scene = "main";
  int page = 1;
  double maxCopy = 0;
  std::set<std::string> holding;  // kinds that hold whatever their arguments
  Holds test() const {
    return [this](const Condition& c) {
      if (c.kind == "sceneIs") return c.args.at(0).asString() == scene;
      if (c.kind == "mainPageIs") return c.args.at(0).asNumber() == page;
      if (c.kind == "copyCleared") return c.args.at(0).isNumber() && c.args.at(0).asNumber() <= maxCopy;
      return holding.count(c.kind) != 0;
    };
  }
};

class InductRulesTest : public ::testing::Test {
 protected:
  InductRulesTest() {
    std::ifstream in(std::filesystem::path(GC_SOURCE_DIR) / "res" / InductData::kPath);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_TRUE(data.load(ss.str()).empty());
  }
  std::optional<ScanHit> on(std::string_view event, const core::Value& v = {}) {
    return scan(data, event, v, [this](std::uint32_t id) { return done.count(id) != 0; }, world.test());
  }
  testing_support::TestRoot t;
  InductData data;
  World world;
  std::set<std::uint32_t> done;
};

TEST_F(InductRulesTest, OneEventStartsOnlyTheLowestIdWhoseRuleHolds) {
  // Tutorials 7 (coin altar) and 8 (to the campaign map) both hold in the main city.
  world.maxCopy = 1021;
  world.holding = {"taskHeldOrDone", "lacksHero", "noFightScene", "tutorialDone"};
  EXPECT_EQ(on("SceneShows"), (ScanHit{7, 2, ScanHit::Request}));  // in the city it skips the back button
  world.scene = "copyUI";
  EXPECT_EQ(on("SceneShows"), (ScanHit{7, 1, ScanHit::Request}));
  world.scene = "main";
  done = {7};
  EXPECT_EQ(on("SceneShows"), (ScanHit{8, 1, ScanHit::Request}));
  EXPECT_EQ(on("UserItemAdd"), std::nullopt);  // 8 is not tested on this event
}

TEST_F(InductRulesTest, IndexRulesPickTheStartStep) {
  world.holding = {"tutorialDone", "valueIs"};
  // The arena tutorial skips its swipe on page 8; any other page starts at the swipe.
  struct Case {
    int page;
    int step;
  } cases[] = {{1, 1}, {8, 2}, {3, 1}};
  for (const auto& c : cases) {
    world.page = c.page;
    auto hit = on("ScenePageBuilding", core::Value(c.page));
    ASSERT_TRUE(hit) << c.page;
    EXPECT_EQ(hit->id, 33u);
    EXPECT_EQ(hit->step, c.step) << c.page;
  }
}

TEST_F(InductRulesTest, MustEventTutorialsNeedAMatchingRule) {
  struct Case {
    int marker;
    std::optional<std::uint32_t> id;
  } cases[] = {{1, 2}, {5, 4}, {2, 5}, {6, 12}, {7, 48}, {3, std::nullopt}};
  for (const auto& c : cases) {
    auto hit = on("FightInduct", core::Value(c.marker));
    EXPECT_EQ(hit ? std::optional<std::uint32_t>(hit->id) : std::nullopt, c.id) << c.marker;
    if (hit) {
      EXPECT_EQ(hit->kind, ScanHit::Fight);
    }
  }
  // A rule without a value matches anything, and the event it was written for is not
  // compared: the material tutorial starts on InductEnd as well.
  world.scene = "copyUI";
  world.holding = {"valueIs"};
  auto hit = on("InductEnd", core::Value(31));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, 47u);
}

TEST_F(InductRulesTest, AStoryFirstTutorialAsksForItsIntroduction) {
  world.maxCopy = 2071;
  world.holding = {"noFightScene"};
  done = {24};  // the hero levels of copy 2041 come first
  auto hit = on("UpdateCopyLog");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, 31u);
  EXPECT_EQ(hit->kind, ScanHit::ReadyGut);
}

TEST_F(InductRulesTest, GuideStepsMoveOnTheirNextEvents) {
  const auto& step = data.steps(53)->at(0);
  EXPECT_TRUE(nextEventMatches(step, "ShowWinNames", core::Value("BossInfoUI")));
  EXPECT_FALSE(nextEventMatches(step, "ShowWinNames", core::Value("TaskUI")));
  EXPECT_TRUE(nextEventMatches(step, "CopySelect", core::Value(2)));
  EXPECT_TRUE(nextEventMatches(step, "CopySelect", core::Value()));
  EXPECT_FALSE(nextEventMatches(step, "SceneClose", core::Value("main")));
  EXPECT_TRUE(nextEventMatches(data.steps(39)->at(0), "CopySearchShow", core::Value(false)));
  EXPECT_FALSE(nextEventMatches(data.steps(39)->at(0), "CopySearchShow", core::Value(true)));
}

TEST(InductRules, KeysConditionsAndTheCampaignBuilding) {
  EXPECT_EQ(getKey(31), "induct_31");
  EXPECT_FALSE(isDoneValue(0));
  EXPECT_TRUE(isDoneValue(2));
  const Holds never = [](const Condition&) { return false; };
  EXPECT_TRUE(checkCanStart({}, never));
  EXPECT_TRUE(checkCanStart({{"ownsTotem", true, {core::Value(80201)}}}, never));
  EXPECT_FALSE(checkCanStart({{"ownsTotem", false, {core::Value(80201)}}}, never));
  struct Case {
    double next, area, type;
    bool runs;
  } cases[] = {{1021, 1, 1, true}, {4071, 4, 1, true}, {4081, 4, 1, false}, {2071, 2, 2, true},
               {2081, 2, 2, false}, {2011, 1, 1, false}, {1021, 1, 3, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(checkRunCopyBuilding(c.next, c.area, c.type), c.runs) << c.next << " " << c.area << " " << c.type;
  }
}

}  // namespace
