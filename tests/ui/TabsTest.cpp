/*
 * Checks tab bars and scaling buttons through the widgets they act on: visibility, position, scale
 * and the events they send. The fixture builds pairs of selected and unselected widgets, hands
 * them to the code under test and keeps its own references in entries, so effects can be read from
 * the same widgets. Tab numbers count from 1, while entries counts from 0. Selection events are
 * collected in got, in the order in which they arrive.
 */
#include "ui/TabButtons.h"

#include <gtest/gtest.h>

#include "DisplayTestRoot.h"
#include "core/Assert.h"
#include "ui/ScaleButton.h"

namespace {

struct TabsTest : ::testing::Test {
  display_test::DisplayRoot w;
  std::vector<ui::TabEntry> entries;
  std::vector<ui::TabSelection> got;

  void makeTabs(int n) {
    for (int i = 0; i < n; ++i) {
      auto sel = engine::ui::Widget::create();
      auto uns = engine::ui::Widget::create();
      // The two widgets of a tab differ in y, and tabs stand 100 apart, so a tab's x tells which
      // slot it occupies: slot 1 is x 0, slot 2 is x 100.
      sel->setPosition(100.0 * i, 10);
      uns->setPosition(100.0 * i, 0);
      w.scene->addChild(sel);
      w.scene->addChild(uns);
      entries.push_back({sel, uns});
    }
  }
  std::shared_ptr<ui::TabController> tabs(int n) {
    makeTabs(n);
    std::vector<core::Value> data;
    // Tab i carries i * 10, so an event's data shows which tab it came from.
    for (int i = 1; i <= n; ++i) data.emplace_back(i * 10);
    auto c = ui::createTab(entries, data);
    // Can only be added once the controller exists, with tab 1 already selected, so got records
    // later selections only.
    c->addEventListener(c.get(), [this](const ui::TabSelection& s) { got.push_back(s); });
    return c;
  }
};

TEST_F(TabsTest, NewControllerSelectsTabOneWithoutCallingAndClicksRepeat) {
  auto c = tabs(3);
  EXPECT_EQ(c->getSelectedIndex(), 1);
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(entries[0].btn_selected->isVisible());
  EXPECT_FALSE(entries[0].btn_unselected->isVisible());
  c->clickIndex(1);
  c->clickIndex(1);
  // A click on the tab that is already selected is reported again, once per click.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].selectedIndex, 1);
  EXPECT_EQ(got[1].data.asInt(), 10);
  EXPECT_THROW(c->setSelectedIndex(4), core::AssertionFailure);
}

TEST_F(TabsTest, HiddenTabsCloseUpTowardSlotOne) {
  auto c = tabs(4);
  c->setIndexVible(2, false);
  // entries[2] is tab 3. With tab 2 hidden it moves from x 200 to slot 2 at x 100, and tab 4
  // follows to slot 3.
  EXPECT_EQ(entries[2].btn_unselected->getPosition(), (engine::Vec2{100, 0}));
  EXPECT_EQ(entries[3].btn_unselected->getPosition(), (engine::Vec2{200, 0}));
  EXPECT_TRUE(got.empty());
  c->setIndexVible(1, false);  // the selected tab: tab 2 is clicked
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].selectedIndex, 2);
  EXPECT_EQ(entries[2].btn_unselected->getPosition(), (engine::Vec2{0, 0}));
  // Showing a tab that is not hidden does not re-lay the bar.
  entries[3].btn_unselected->setPosition(555, 5);
  c->setIndexVible(4, true);
  EXPECT_EQ(entries[3].btn_unselected->getPosition(), (engine::Vec2{555, 5}));
}

TEST_F(TabsTest, HidingSelectedTabThreeSelectsTabOne) {
  auto c = tabs(4);
  c->clickIndex(3);
  c->setIndexVible(3, false);
  // One event from the click on tab 3 and one from hiding it.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].selectedIndex, 1);
}

TEST_F(TabsTest, TabselectShowsOnlyTheGivenTabs) {
  makeTabs(5);
  std::vector<ui::TabPosition> pos = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  ui::createTabselect(entries, pos, {1, 2, 4});
  EXPECT_TRUE(entries[0].btn_selected->isVisible());
  EXPECT_TRUE(entries[0].btn_unselected->isVisible());
  EXPECT_FALSE(entries[1].btn_selected->isVisible());
  EXPECT_TRUE(entries[3].btn_unselected->isVisible());
  // Positions go to the shown tabs in turn, not by tab number: tab 4 is third in the list and
  // takes the third position, whose first pair is (9, 10).
  EXPECT_EQ(entries[3].btn_unselected->getPosition(), (engine::Vec2{9, 10}));
  EXPECT_FALSE(entries[2].btn_unselected->isVisible());
  EXPECT_FALSE(entries[4].btn_unselected->isVisible());
}

TEST_F(TabsTest, MoveTabShiftsTabsRightOfTheSelectedOne) {
  makeTabs(3);
  for (auto& e : entries) {
    e.btn_selected->setContentSize({80, 30});
    e.btn_unselected->setContentSize({60, 30});
  }
  auto c = ui::createMoveTab(entries, {1, 2, 3});
  c->setSelectedIndex(2);
  EXPECT_EQ(entries[0].btn_unselected->getPositionX(), 0);
  // Tab 3 started at x 200 and moves by 20, the difference between the selected width of 80 and
  // the unselected width of 60. Tab 1, left of the selection, stays.
  EXPECT_EQ(entries[2].btn_unselected->getPositionX(), 220);
}

TEST_F(TabsTest, ScaleButtonReanchorsInPlaceAndReadsLightenStrictly) {
  auto a = engine::ui::Widget::create();
  a->setContentSize({100, 50});
  a->setAnchorPoint({0.5, 0.5});
  a->setPosition(200, 100);
  ui::createScaleButton(a);
  EXPECT_EQ(a->getAnchorPoint(), (engine::Vec2{0, 0}));
  // The anchor moves to the lower left corner and the position makes up for it, so the widget does
  // not shift on screen: 200 - 0.5 * 100 = 150 and 100 - 0.5 * 50 = 75.
  EXPECT_EQ(a->getPosition(), (engine::Vec2{150, 75}));
  auto b = engine::ui::Widget::create();
  b->setAnchorPoint({0.5, 0.5});
  ui::ScaleButtonOptions o;
  o.scaleOnPress = false;
  // The number 1 is not the boolean true, so it reads as off.
  o.lighten = 1;
  ui::createScaleButton(b, o);
  EXPECT_EQ(b->getAnchorPoint(), (engine::Vec2{0.5, 0.5}));
  EXPECT_FALSE(ui::scaleButtonState(*b)->lighten);
  EXPECT_TRUE(ui::scaleButtonState(*a)->lighten);
  // An absent (nil) lighten argument is the default: on.
  auto c = engine::ui::Widget::create();
  ui::ScaleButtonOptions nil;
  nil.lighten = core::Value();
  ui::createScaleButton(c, nil);
  EXPECT_TRUE(ui::scaleButtonState(*c)->lighten);
}

TEST_F(TabsTest, ScaleButtonPressScalesAboutCentreAndRunsCallbacks) {
  auto a = engine::ui::Widget::create();
  a->setContentSize({100, 50});
  a->setAnchorPoint({0, 0});
  w.scene->addChild(a);
  ui::createScaleButton(a);
  int ended = 0;
  ui::addTouchEnded(a, [&](const display::TouchArgs&) { ++ended; });
  w.director.injectTouchBegan(0, {50, 25});
  w.frames(1);
  EXPECT_DOUBLE_EQ(a->getScale(), 1.2);
  // At 1.2 the width grows from 100 to 120. Half of the extra 20 goes to each side, so x becomes
  // -10 and the centre stays put.
  EXPECT_NEAR(a->getPositionX(), -10, 1e-9);
  w.director.injectTouchEnded(0, {50, 25});
  w.frames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_DOUBLE_EQ(a->getScale(), 1);
  EXPECT_EQ(a->getPosition(), (engine::Vec2{0, 0}));
}

TEST_F(TabsTest, ButtonDisableWithoutFlagEnables) {
  auto a = engine::ui::Widget::create();
  // Disabling needs an explicit true; leaving the flag out turns the button on again.
  ui::buttonDisable(a, true);
  EXPECT_FALSE(a->isTouchEnabled());
  EXPECT_FALSE(a->isBright());
  ui::buttonDisable(a);
  EXPECT_TRUE(a->isTouchEnabled());
  EXPECT_TRUE(a->isBright());
}

}  // namespace
