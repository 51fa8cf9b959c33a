// The detail of a hero not owned: the staged build, the stone count following the bag,
// the get button only while stones are short, and the roster coming back on close.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "core/EventType.h"
#include "game/soldier/view/SoldierInfoNotGet.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace soldier_test;
using game::SoldierInfoNotGet;

// Opens the detail window of a hero the player lacks and follows it from the staged build to its
// closing. The stone count comes from the bag given before login(), and later bag edits reach the
// window through the UserItemUpdate event. The helpers read labels and bars by field path, and
// time moves only through seconds(), so a test can stop in the middle of the build.
struct SoldierInfoNotGetTest : SoldierFixture {
  SoldierInfoNotGetTest() : SoldierFixture(true) {}
  static std::string text(const engine::NodePtr& n) {
    auto tx = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return tx ? tx->getString() : "";
  }
  static double percent(const engine::NodePtr& n) {
    auto b = std::dynamic_pointer_cast<engine::ui::LoadingBar>(n);
    // -1 lies outside the range of a bar, so a missing node cannot pass for an empty one.
    return b ? b->getPercent() : -1;
  }
};

TEST_F(SoldierInfoNotGetTest, BuildsInFourTicksAndFollowsTheBag) {
  auto u = account();
  give(u, 5203, 12);
  login(u);
  game::soldier_view::openNotGetDetail(server::findSoldier(203), 2);
  auto w = std::dynamic_pointer_cast<SoldierInfoNotGet>(pop->getWindow("SoldierInfoNotGet"));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->missedFields().empty());
  EXPECT_EQ(text(ui::fieldPath(*w->styleCon, "name")), "丙");
  EXPECT_FALSE(w->recruitPanel);  // only the portrait before the build
  seconds(0.5);
  ASSERT_TRUE(w->recruitPanel);
  EXPECT_EQ(text(ui::fieldPath(*w->recruitPanel, "progress.levelV_4")), "12/30");
  // 12 of 30 stones is 40 percent.
  EXPECT_DOUBLE_EQ(percent(ui::fieldPath(*w->recruitPanel, "progress.progress")), 40);
  EXPECT_EQ(text(ui::fieldPath(*w->recruitPanel, "occ")), "职业：圣骑士");
  EXPECT_EQ(text(ui::fieldPath(*w->recruitPanel, "equipType")), "装备类型：皮甲");
  EXPECT_EQ(w->index, 1);
  EXPECT_FALSE(w->tabs[1]->isVisible());
  EXPECT_TRUE(w->marker->isVisible());

  // Opens the info channel so that the shortage message can be read back from the log.
  t.log->open("info");
  w->onGetStore();  // short: the shortage is offered
  EXPECT_TRUE(mentions(t.printedOn("info"), "item not enough")) << ::testing::PrintToString(t.printedOn("info"));

  // The edit alone does not redraw anything; the event on the next line makes the panel read the
  // bag again. 35 of 30 stones shows the true count, but the bar stops at 100.
  game::gameData().user.item_map[c::kBagFuncCommon].front().count = 35;
  core::eventMgr().dispatch(core::EventType::UserItemUpdate);
  EXPECT_EQ(text(ui::fieldPath(*w->recruitPanel, "progress.levelV_4")), "35/30");
  EXPECT_DOUBLE_EQ(percent(ui::fieldPath(*w->recruitPanel, "progress.progress")), 100);
  // The message from the first press is already in the log, so the second press is judged by the
  // line count not growing.
  const std::size_t after = t.printedOn("info").size();
  w->onGetStore();  // enough: nothing
  EXPECT_EQ(t.printedOn("info").size(), after);

  // The tabs: every skill open, then the level-1 sheet of the row, made once.
  ASSERT_TRUE(w->skillLay);
  // A hero not owned has no quality to lock skills by, so each cell is shown open.
  for (const auto& cell : w->skillLay->shown) EXPECT_TRUE(cell.open());
  w->selectTab(2);
  ASSERT_TRUE(w->arrLay);
  // Held so that the sheet can be compared by identity after the tabs have been switched back and
  // forth.
  const auto sheet = w->arrLay;
  ASSERT_EQ(sheet->arrItems.size(), 11u);
  trans::SFightExtAble block;
  // The sheet has to show the same computed block as the fight value, not the raw figures of the
  // row.
  game::SoldierData::getNotRecruitFightValue(server::findSoldier(203).get(), &block);
  EXPECT_EQ(text(ui::fieldPath(*sheet->arrItems[0], "label")), "生　　命：");
  EXPECT_EQ(text(ui::fieldPath(*sheet->arrItems[0], "value")), std::to_string(block.hp));
  // Leaving the tab takes the skill layer out of its parent, but the window still holds it.
  EXPECT_FALSE(w->skillLay->getParent());
  w->selectTab(1);
  w->selectTab(2);
  EXPECT_EQ(w->arrLay, sheet);

  pop->removeWindowByName("SoldierInfoNotGet", true);
  seconds(0.5);
  EXPECT_TRUE(pop->getWindow("SoldierUI"));
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SoldierInfoNotGetTest, ClosedBeforeTheBuildEndsStopsIt) {
  login(account());
  game::soldier_view::openNotGetDetail(server::findSoldier(202), 0);
  auto w = std::dynamic_pointer_cast<SoldierInfoNotGet>(pop->getWindow("SoldierInfoNotGet"));
  ASSERT_TRUE(w);
  // Too short for the four build ticks, so the window is removed with steps still to come.
  seconds(0.15);
  pop->removeWindowByName("SoldierInfoNotGet", true);
  seconds(0.5);
  // The local pointer keeps the window object alive after removal, so its step can still be read.
  // Half a second more would have finished the build if the ticks had gone on.
  EXPECT_LT(w->step, 4);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

}  // namespace
