// The roster window and its list: tab red points and the selected tab, lazy cells and
// pointing at a hero, recruiting from a cell, and levelling by tap and by hold.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "game/soldier/view/SoldierUI.h"
#include "ui/RedPoint.h"

namespace {

using namespace soldier_test;
using game::SoldierList;
using game::SoldierUI;

struct SoldierUITest : SoldierFixture {
  SoldierUITest() : SoldierFixture(true) {}

  trans::SUserData heroes() {
    auto u = account();
    u.simple.team_level = 10;  // hero level cap 10
    u.coin.water = 1000;
    u.coin.money = 10000;
    u.soldier_map[1][1] = hero(1, 201, 1, 2);
    u.soldier_map[1][2] = hero(2, 204, 20, 1);  // above the cap
    return u;
  }
  std::shared_ptr<SoldierUI> open() {
    core::command().run("ui show", {core::Value("SoldierUI")});
    seconds(0.5);
    return std::dynamic_pointer_cast<SoldierUI>(pop->getWindow("SoldierUI"));
  }
  static bool lit(const engine::NodePtr& n) {
    auto p = n ? ui::redPointOf(*n) : nullptr;
    return p && p->isVisible();
  }
  std::shared_ptr<game::SoldierItem> cellOf(SoldierList& list, std::uint32_t soldierId) {
    for (const auto* items : {&list.reItems, &list.notReItems}) {
      for (const auto& c : *items) {
        if (c->soldierId == soldierId) return c;
      }
    }
    return nullptr;
  }
};

TEST_F(SoldierUITest, RedPointsLightTheTypeTabAndTheSelectedButtonStandsIn) {
  auto u = heroes();
  give(u, 5203, 30);  // hero 203 (leather) can be recruited
  login(u);
  auto w = open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->missedFields().empty());
  // Tab 1 is selected: its point is on the selected-tab button.
  EXPECT_TRUE(lit(w->mainBtnS));
  EXPECT_TRUE(lit(w->btnList[4]));
  EXPECT_FALSE(lit(w->btnList[2]));
  EXPECT_FALSE(lit(w->btnList[3]));
  w->chooseTab(4);
  EXPECT_FALSE(w->btnList[4]->isVisible());
  EXPECT_FALSE(lit(w->btnList[4]));
  EXPECT_TRUE(lit(w->mainBtnS));
  EXPECT_TRUE(w->btnList[1]->isVisible());
  EXPECT_TRUE(lit(w->btnList[1]));
  EXPECT_EQ(w->listView->equipType, 2u);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SoldierUITest, CellsComeOnePerKindPerFrameAndGetSelectedItemWaitsForThem) {
  login(heroes());
  core::command().run("ui show", {core::Value("SoldierUI")});
  auto w = std::dynamic_pointer_cast<SoldierUI>(pop->getWindow("SoldierUI"));
  ASSERT_TRUE(w);
  w->chooseTab(5);
  // Cloth only: hero 201 owned, nothing to recruit.
  EXPECT_EQ(w->listView->ReList.size(), 1u);
  EXPECT_EQ(w->getSelectedItem(204), nullptr);  // back to tab 1; its cell is not built yet
  EXPECT_EQ(w->index, 1);
  seconds(0.1);
  const auto& list = *w->listView;
  EXPECT_EQ(list.reItems.size(), 2u);
  EXPECT_EQ(list.notReItems.size(), 2u);  // 202 and 203
  EXPECT_TRUE(list.splitOffY.has_value());
  auto cell = w->getSelectedItem(204);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell, list.inductItem);
}

TEST_F(SoldierUITest, RecruitOpensTheDetailAsksForMoneyOrSends) {
  auto u = heroes();
  give(u, 5202, 29);
  give(u, 5203, 30);
  login(u);
  auto w = open();
  ASSERT_TRUE(w);
  auto& list = *w->listView;
  auto short202 = cellOf(list, 202);
  auto enough203 = cellOf(list, 203);
  ASSERT_TRUE(short202 && enough203);

  list.onRecruit(enough203->node);
  EXPECT_FALSE(link->last<trans::PQSoldierRecruit>());
  EXPECT_NE(boxes->current().find("5000"), std::string::npos);
  ASSERT_TRUE(list.okFun);
  list.okFun();
  ASSERT_TRUE(link->last<trans::PQSoldierRecruit>());
  EXPECT_EQ(link->last<trans::PQSoldierRecruit>()->id, 2u);

  list.onRecruit(short202->node);
  seconds(0.5);
  EXPECT_FALSE(pop->getWindow("SoldierUI"));  // the roster gives way to the detail
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(SoldierUITest, LevelUpModeTapsOnceAndHoldingRepeatsFaster) {
  login(heroes());
  auto w = open();
  ASSERT_TRUE(w);
  auto& list = *w->listView;
  list.toModel();
  EXPECT_FALSE(list.modelNormal);
  auto low = cellOf(list, 201);
  auto capped = cellOf(list, 204);
  ASSERT_TRUE(low && capped);
  EXPECT_TRUE(low->blinks);
  EXPECT_FALSE(capped->blinks);

  const auto count = [&] { return link->count("PQSoldierLvUp"); };
  list.cellDown(low);
  list.cellUp(low);
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(list.qLevelUpGuid, 1u);

  list.cellDown(low);
  seconds(0.17);
  EXPECT_EQ(count(), 1u);
  seconds(0.02);  // the 18th tick
  EXPECT_EQ(count(), 2u);
  list.isScroll = true;  // a drag pauses the counting
  seconds(0.3);
  EXPECT_EQ(count(), 2u);
  list.isScroll = false;
  seconds(0.17);
  EXPECT_EQ(count(), 3u);  // 16 more ticks
  list.cellUp(low);        // the hold already levelled: no extra tap level
  EXPECT_EQ(count(), 3u);

  list.cellDown(capped);
  list.cellUp(capped);
  EXPECT_EQ(count(), 3u);
  EXPECT_TRUE(mentions(tips->errors, SoldierList::kCapText));
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

}  // namespace
