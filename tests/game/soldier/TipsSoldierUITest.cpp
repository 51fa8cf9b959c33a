// The hero tip popup: style block and pages from the tip record, locked rows and their cue,
// a drag that opens nothing, the skill page's scroll kept across tabs, and a record of
// another player's hero with unknown values.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "game/soldier/view/TipsSoldierUI.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace soldier_test;
using game::TipsSoldierUI;

// Records what a tip of its type was asked to show.
struct ProbeTip : ui::UIWindow, manager::TipsRender {
  void setData(const core::Value& d, const core::Value& e) override {
    shown.push_back({d, e});
  }
  static inline std::vector<std::pair<core::Value, core::Value>> shown;
};

struct TipsSoldierUITest : SoldierFixture {
  TipsSoldierUITest() : SoldierFixture(true) {
    auto& tipsMgr = t.root.emplace<manager::TipsMgr>();
    ProbeTip::shown.clear();
    tipsMgr.registerTipsRender(manager::TipsMgr::TYPE_SKILL, ui::createUIClassEx<ProbeTip>("ProbeSkillTip"));
    tipsMgr.registerTipsRender(manager::TipsMgr::TYPE_ODD, ui::createUIClassEx<ProbeTip>("ProbeOddTip"));
  }
  std::shared_ptr<TipsSoldierUI> open(const trans::SUserSoldier& h, const trans::SFightExtAble& able) {
    core::command().run("ui show", {core::Value("TipsSoldierUI")});
    auto w = std::dynamic_pointer_cast<TipsSoldierUI>(pop->getWindow("TipsSoldierUI"));
    if (w) w->setData(TipsSoldierUI::makeData(h, able), {});
    return w;
  }
  static std::string text(const engine::NodePtr& n) {
    auto tx = std::dynamic_pointer_cast<engine::ui::Text>(n);
    return tx ? tx->getString() : "";
  }
};

TEST_F(TipsSoldierUITest, ShowsTheHeroWithLocksAndOpensTipsOnTaps) {
  login(account());
  auto h = hero(9, 201, 5, 3, 1);
  trans::SFightExtAble able;
  able.hitper = 10025;
  able.hp = 777;
  auto w = open(h, able);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->missedFields().empty());
  EXPECT_EQ(text(ui::fieldPath(*w->styleCon, "name")), "甲");
  EXPECT_EQ(text(w->field("type_name")), "【布甲】猎人");
  EXPECT_EQ(w->index, 1);
  auto& page = *w->skillPage;
  EXPECT_EQ(text(ui::fieldPath(*page.items[0], "name")), "斩");
  EXPECT_EQ(text(ui::fieldPath(*page.items[1], "name")), "重");  // the third skill second
  EXPECT_FALSE(page.rows[2].open);
  EXPECT_TRUE(ui::fieldPath(*page.items[2], "descNotOpen")->isVisible());
  EXPECT_EQ(text(ui::fieldPath(*page.items[2], "descNotOpen.txt1")), "绿色");
  EXPECT_EQ(page.rows[5].skillId, 0u);  // two passives: the last row is empty

  page.tapRow(2, {100, 100}, {105, 104});
  seconds(0.1);
  ASSERT_EQ(ProbeTip::shown.size(), 1u);
  EXPECT_NE(ProbeTip::shown[0].second.get("cue").asString().find("进阶到绿色之后获得"), std::string::npos);
  page.tapRow(0, {100, 100}, {100, 120});  // a drag of 20 px
  seconds(0.1);
  EXPECT_EQ(ProbeTip::shown.size(), 1u);
  page.tapRow(5, {0, 0}, {0, 0});  // no skill: no tip
  seconds(0.1);
  EXPECT_EQ(ProbeTip::shown.size(), 1u);

  w->selectTab(2);
  EXPECT_EQ(text(ui::fieldPath(*w->arrPage->arrItems[6], "value")), "25");
  EXPECT_EQ(text(ui::fieldPath(*w->arrPage->arrItems[0], "value")), "777");
  EXPECT_EQ(text(ui::fieldPath(*w->arrPage->descBlock, "desc")), "先锋");
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(TipsSoldierUITest, TheSkillPageComesBackWhereItWasLeft) {
  login(account());
  auto w = open(hero(9, 201), {});
  ASSERT_TRUE(w);
  auto& page = *w->skillPage;
  page.percent = 100;  // scrolled to the bottom
  w->selectTab(2);
  w->selectTab(1);
  EXPECT_EQ(page.percent, 100);
  EXPECT_DOUBLE_EQ(page.view->getInnerContainerPosition().y,
                   std::clamp(game::soldier_rules::tipScrollOffset(100) + page.view->getMinOffset().y,
                              page.view->getMinOffset().y, 0.0));
}

TEST_F(TipsSoldierUITest, AnUnknownHeroOrQualityLeavesTheBlocksUnfilled) {
  login(account());
  auto w = open(hero(9, 4040, 1, 99, 77), {});
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->jSoldier);
  EXPECT_EQ(text(ui::fieldPath(*w->styleCon, "name")), "");
  auto known = open(hero(9, 201, 1, 99, 77), {});  // a quality without a row
  ASSERT_TRUE(known);
  EXPECT_FALSE(known->jSoldierQuality);
  EXPECT_EQ(known->skillPage->rows[0].skillId, 0u);  // the skill page stays unfilled
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

}  // namespace
