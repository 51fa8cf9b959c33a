// The power-rating window: the overview's total and modules, entering an area (the items
// slide in and count up from the score shown last, unchanged scores stand at once), leaving
// it, the board's unit tips and the clean-up on close.
#include <gtest/gtest.h>

#include "../formation/FormationFixture.h"
#include "../formation/ProbeViews.h"
#include "core/EventType.h"
#include "core/RandomSource.h"
#include "game/fightpower/FightPowerData.h"
#include "game/fightpower/view/FightPowerUI.h"
#include "game/formation/view/FormationView.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIClass.h"
#include "support/WindowLayer.h"

namespace {

namespace E = core::EventType;
namespace c = trans::consts;
using game::FightPowerData;
using game::FightPowerUI;

// Level-10 tests build on this: the window layer comes up first, then the three features and the
// unit views are registered, and the main scene is entered last, so a test only has to log in and
// call open().
struct FightPowerUITest : formation_test::FormationFixture {
  FightPowerUITest() {
    auto& files = t.root.get<core::FileUtils>();
    files.addSearchPath(GC_FIXTURES "/xls-fightpower", true);
    auto layer = testing_support::buildWindowLayer(t.root, sched);
    pop = layer.pop;
    scenes = layer.scenes;
    game::registerFeature(t.root, "totem");
    game::registerFeature(t.root, "equip");
    game::registerFeature(t.root, "fightpower");
    // The board shows only units with a view.
    t.root.provide<game::fight::FightViews>(std::make_unique<formation_test::ProbeViews>());
    scenes->enterScene("main");
  }
  // Runs n steps of dt seconds, moving the clock before the director so both agree on the time.
  // The default is 0.15 s; frames(40) gives 2 s, enough for the slide and the count to end.
  void frames(int n = 3, double dt = 0.05) {
    for (int i = 0; i < n; ++i) {
      t.clock->advance(dt);
      engine::director().tick(dt);
    }
  }
  // Goes through the bound "ui show" command, as the game does, and then looks the window up by
  // name. The cast gives null when the window is absent or of another class, so callers assert the
  // result first.
  std::shared_ptr<FightPowerUI> open() {
    core::command().run("ui show", {core::Value(FightPowerUI::kName)});
    frames();
    return std::dynamic_pointer_cast<FightPowerUI>(pop->getWindow(FightPowerUI::kName));
  }
  static std::string text(const engine::NodePtr& n) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return t ? t->getString() : "<none>";
  }
  // A null node counts as hidden, so EXPECT_FALSE(visible(...)) alone does not prove that the node
  // exists.
  static bool visible(const engine::NodePtr& n) { return n && n->isVisible(); }
  // -1 lies outside a bar's 0 to 100 and marks a null node or one of another class.
  static double percent(const engine::NodePtr& n) {
    auto bar = std::dynamic_pointer_cast<engine::ProgressTimer>(n);
    return bar ? bar->getPercentage() : -1;
  }
  FightPowerData& m() { return game::fightPowerData(); }

  manager::PopMgr* pop = nullptr;
  manager::SceneMgr* scenes = nullptr;
};

TEST_F(FightPowerUITest, TheOverviewShowsTheTotalAndTheOpenAreas) {
  loginAt(10, {entry(1, c::kAttrSoldier, 0), entry(2, c::kAttrSoldier, 1)});
  auto w = open();
  ASSERT_TRUE(w);
  frames();
  EXPECT_EQ(text(w->field("num_point")), "41");  // heroes alone: (20 + 100 + 5) / 3
  EXPECT_TRUE(visible(w->field("container")));
  EXPECT_FALSE(visible(w->field("bg_item")));
  ASSERT_EQ(w->module_list.size(), 4u);
  const auto& heroes = *w->module_list[0];
  EXPECT_TRUE(visible(heroes.Label_3));
  EXPECT_EQ(text(heroes.Label_3), "英雄培养");
  EXPECT_EQ(text(heroes.num_point), "41");
  EXPECT_FALSE(visible(heroes.fla_unopen));
  const auto& runes = *w->module_list[3];
  // Runes open at level 30, so at level 10 the closed mark replaces the score.
  EXPECT_FALSE(visible(runes.num_point));
  EXPECT_TRUE(visible(runes.fla_unopen));
  EXPECT_DOUBLE_EQ(heroes.node->getPositionY(), 392);
  EXPECT_DOUBLE_EQ(runes.node->getPositionY(), 14);
  EXPECT_EQ(m().winCount, 1);
  EXPECT_TRUE(w->missedFields().empty());
}

TEST_F(FightPowerUITest, AnAreaSlidesInAndCountsUpFromTheScoreShownLast) {
  loginAt(10, {entry(1, c::kAttrSoldier, 0), entry(2, c::kAttrSoldier, 1)});
  auto w = open();
  ASSERT_TRUE(w);
  m().setCurType(1);
  frames(40);
  EXPECT_FALSE(visible(w->field("container")));
  EXPECT_TRUE(visible(w->field("bg_item")));
  ASSERT_EQ(w->item_list.size(), 4u);
  // Quality, stars and count have rows; the fourth sub-type's first row needs level 40.
  EXPECT_TRUE(visible(w->item_list[0]->node));
  EXPECT_TRUE(visible(w->item_list[2]->node));
  EXPECT_FALSE(visible(w->item_list[3]->node));
  auto& quality = *w->item_list[0];
  // The gap of 20 is walked in ten steps of 2, and the target is then repeated as the last entry.
  EXPECT_EQ(quality.lastCount, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20}));  // from 0, first opening
  EXPECT_EQ(text(quality.Label_5), "20分");
  EXPECT_DOUBLE_EQ(percent(quality.left), 20);
  EXPECT_EQ(text(quality.name), "英雄品质");
  // The score shown is now stored; the second entry below starts from it.
  EXPECT_EQ(m().getOldPoint(1, 1), 20);
  EXPECT_DOUBLE_EQ(quality.node->getPositionX(), 9);  // home again

  // Back to the overview and in again: unchanged scores stand at once.
  m().setCurType(0);
  frames(20);
  EXPECT_TRUE(visible(w->field("container")));
  EXPECT_FALSE(visible(w->item_list[0]->node));
  // Emptied so that anything found after the second entry was counted by that entry: from 20 to 20
  // there are no steps.
  quality.lastCount.clear();
  m().setCurType(1);
  frames(40);
  EXPECT_TRUE(quality.lastCount.empty());
  EXPECT_EQ(text(quality.Label_5), "20分");
  EXPECT_DOUBLE_EQ(percent(quality.left), 20);
}

TEST_F(FightPowerUITest, ATapOnAStandingUnitTellsItsNameAndFightValue) {
  loginAt(10, {entry(1, c::kAttrSoldier, 0)});
  auto w = open();
  ASSERT_TRUE(w);
  frames();
  ASSERT_TRUE(w->view);
  // The empty slot is tapped first, so the single tip expected below can only come from the hero
  // at slot 0.
  w->onBoardRelease({440, 247});  // slot 4 stands empty
  EXPECT_TRUE(w->tipsShown.empty());
  w->onBoardRelease({627, 337});
  ASSERT_EQ(w->tipsShown.size(), 1u);
  EXPECT_NE(w->tipsShown[0].find("[br]战力："), std::string::npos);

  // Closing has to reset the chosen area, the window count and the listening flag, since the model
  // outlives the window.
  w->close(true);
  frames();
  EXPECT_EQ(m().curType, 0);
  EXPECT_EQ(m().winCount, 0);
  EXPECT_FALSE(m().hasListning);
}

}  // namespace
