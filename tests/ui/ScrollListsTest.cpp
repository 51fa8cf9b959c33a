/*
 * Lays out nodes of known size in scroll views and layouts, then checks their positions and how a
 * slider and a list drive each other. Item y counts up from the container's bottom, so rows are
 * placed by working down from the container's height. The inner container's y runs from minus the
 * scroll range at the top of the list to 0 at the bottom. That range, inner height less view
 * height, is kept as ph in the list state.
 */
#include "ui/ScrollLists.h"

#include <gtest/gtest.h>

#include "DisplayTestRoot.h"
#include "core/Assert.h"

namespace {

std::vector<engine::NodePtr> items(std::vector<engine::Size> sizes) {
  std::vector<engine::NodePtr> out;
  for (auto s : sizes) {
    auto n = engine::Node::create();
    n->setContentSize(s);
    out.push_back(n);
  }
  return out;
}

TEST(ScrollListsTest, GridPlacesItemsFromTheTop) {
  display_test::DisplayRoot w;
  auto sv = engine::ui::ScrollView::create();
  sv->setContentSize({300, 100});
  auto list = items(std::vector<engine::Size>(7, {100, 50}));
  w.t.log->open("debug");
  ui::initScrollviewWith(sv, list, 3, 10, 5, 6, 4);
  const auto lines = w.t.printedOn("debug");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "row = 3 ");
  EXPECT_EQ(lines[1], "i = 1 px = 10 py = 113 ");
  EXPECT_EQ(lines[4], "i = 4 px = 10 py = 59 ");
  // Width is 2 * 10 + 3 * 100 + 2 * 6 = 332, and height is 2 * 5 + 3 * 50 + 2 * 4 = 168. The first
  // row then sits at 168 - 5 - 50 = 113 and the second 50 + 4 lower, at 59.
  EXPECT_EQ(sv->getInnerContainerSize(), (engine::Size{332, 168}));
  EXPECT_EQ(list[0]->getPosition(), (engine::Vec2{10, 113}));
  EXPECT_EQ(list[3]->getPosition(), (engine::Vec2{10, 59}));
  ASSERT_NE(ui::scrollListState(*sv), nullptr);
  EXPECT_DOUBLE_EQ(ui::scrollListState(*sv)->ph, 68);
  EXPECT_EQ(sv->getLayoutChildren().size(), 7u);
}

TEST(ScrollListsTest, OneColumnUsesOwnHeightsAndShortListsFillTheView) {
  display_test::DisplayRoot w;
  auto sv = engine::ui::ScrollView::create();
  sv->setContentSize({100, 80});
  auto list = items({{50, 50}, {50, 30}, {50, 20}});
  ui::initScrollviewWith(sv, list, 1, 0, 0, 0, 3);
  const double H = 106;
  EXPECT_DOUBLE_EQ(sv->getInnerContainerSize().height, H);
  // Offsets from the top add each item's own height and the gap of 3: 53, then 53 + 30 + 3 = 86,
  // then 86 + 20 + 3 = 109.
  EXPECT_DOUBLE_EQ(list[0]->getPositionY(), H - 53);
  EXPECT_DOUBLE_EQ(list[1]->getPositionY(), H - 86);
  EXPECT_DOUBLE_EQ(list[2]->getPositionY(), H - 109);
  sv->setContentSize({100, 400});
  ui::initScrollviewWith(sv, items({{50, 50}}), 1, 0, 0, 0, 3);
  // One item 50 high cannot fill 400, so the container takes the view's height and nothing is left
  // to scroll.
  EXPECT_DOUBLE_EQ(sv->getInnerContainerSize().height, 400);
  EXPECT_DOUBLE_EQ(ui::scrollListState(*sv)->ph, 0);
  EXPECT_EQ(sv->getLayoutChildren().size(), 1u);  // the earlier items are gone
}

TEST(ScrollListsTest, InitVectorGrowsTheLayout) {
  display_test::DisplayRoot w;
  auto lay = engine::ui::Layout::create();
  lay->setContentSize({200, 10});
  auto list = items(std::vector<engine::Size>(3, {40, 20}));
  ui::initVector(lay, list, 2, 5, 5, 2, 2);
  // Two rows need 5 + 20 + 2 + 20 + 5 = 52; the width stays at 200.
  EXPECT_EQ(lay->getContentSize(), (engine::Size{200, 52}));
  EXPECT_EQ(list[2]->getPosition(), (engine::Vec2{5, 5}));
}

TEST(ScrollListsTest, GroupsStackFromTheTopAndAnEmptyGroupTakesNoRoom) {
  display_test::DisplayRoot w;
  auto sv = engine::ui::ScrollView::create();
  sv->setContentSize({300, 100});
  auto a = items(std::vector<engine::Size>(3, {100, 40}));
  auto c = items({{50, 20}, {50, 20}});
  // A block is its rows plus one gap of 6 fewer than there are rows, so a group with no rows
  // counts -6 and cancels the gap that comes with it.
  ui::initScrollViewWithList(sv, {a, {}, c}, {2, 3, 1}, 5, 10, 4, 6);
  // Blocks 86, -6 and 46 high: 20 + 86 + (-6 + 6) + (46 + 6).
  EXPECT_EQ(sv->getInnerContainerSize(), (engine::Size{300, 158}));
  EXPECT_EQ(a[0]->getPosition(), (engine::Vec2{5, 108}));
  EXPECT_EQ(a[1]->getPosition(), (engine::Vec2{109, 108}));
  EXPECT_EQ(a[2]->getPosition(), (engine::Vec2{5, 62}));
  // One gap below the first group, as if the empty one were absent: 62 - 6 - 20 = 36.
  EXPECT_EQ(c[0]->getPosition(), (engine::Vec2{5, 36}));
  EXPECT_EQ(c[1]->getPosition(), (engine::Vec2{5, 10}));  // ends at the bottom margin
  EXPECT_EQ(sv->getLayoutChildren().size(), 5u);
  // Each group needs its own column count; two groups with a single count fail the assertion.
  EXPECT_THROW(ui::initScrollViewWithList(sv, {a, c}, {2}, 0, 0, 0, 0), core::AssertionFailure);
}

// A 100 x 100 scroll view at the origin over a list 500 high, and a 100-wide slider.
struct SliderBinding : ::testing::Test {
  display_test::DisplayRoot w;
  std::shared_ptr<engine::ui::ScrollView> sv = engine::ui::ScrollView::create();
  std::shared_ptr<engine::ui::Slider> slider = engine::ui::Slider::create();

  SliderBinding() {
    sv->setContentSize({100, 100});
    // Bounce lets a drag carry the list past its top edge, which the pull-down test needs.
    sv->setBounceEnabled(true);
    w.scene->addChild(sv);
    // Ten items of 50 in a view 100 high leave 400 to scroll, so y is -400 at the top and 0 at the
    // bottom.
    ui::initScrollviewWith(sv, items(std::vector<engine::Size>(10, {100, 50})), 1, 0, 0, 0, 0);
    slider->setContentSize({100, 20});
    slider->setAnchorPoint({0, 0});
    // Placed beside the view, so a tap here misses the list. With the left edge at 200 and a width
    // of 100, the x given to tapSlider reads directly as a percent.
    slider->setPosition(200, 0);
    w.scene->addChild(slider);
  }
  void tapSlider(double x) {
    w.director.injectTap({200 + x, 10});
    w.frames(1);
  }
};

TEST_F(SliderBinding, BothWaysPlainAndReversed) {
  w.t.log->open("debug");
  ui::bindScrollViewAndSlider(sv, slider, false);
  EXPECT_EQ(slider->getPercent(), 100);
  EXPECT_EQ(w.t.printedOn("debug").size(), 2u);
  tapSlider(0.4);  // 0: the top of the list
  EXPECT_EQ(sv->getInnerContainerPosition().y, -400);
  tapSlider(75);
  // A quarter of the range is left below: -400 * (1 - 0.75) = -100.
  EXPECT_DOUBLE_EQ(sv->getInnerContainerPosition().y, -100);
  sv->jumpToPercentVertical(25);  // y -300
  EXPECT_EQ(slider->getPercent(), 25);
  EXPECT_DOUBLE_EQ(ui::scrollListState(*sv)->ph, 400);
  EXPECT_FALSE(ui::scrollListState(*sv)->prev_y.has_value());  // its listener was replaced
  const auto lines = w.t.printedOn("debug");
  EXPECT_NE(lines.front().find("bind......"), std::string::npos);
  EXPECT_NE(lines.back().find("scrollview ing "), std::string::npos);
  w.t.log->close("debug");

  ui::bindScrollViewAndSlider(sv, slider, true);
  EXPECT_EQ(slider->getPercent(), 0);
  sv->jumpToPercentVertical(10);  // y -360: near the top reads high
  EXPECT_EQ(slider->getPercent(), 90);
  tapSlider(100 - 0.4);  // 100 reversed: the top
  EXPECT_EQ(sv->getInnerContainerPosition().y, -400);
}

TEST_F(SliderBinding, PullingDownPastTheTopAsksForMore) {
  ui::bindScrollViewAndSlider(sv, slider, true);
  auto& fields = ui::scrollPullFields(*sv);
  std::vector<int> pushes;
  fields.setPushDown = [&](int v) { pushes.push_back(v); };
  // Starts as true so that the first jump has to clear it. The flag holds while fewer than
  // toHeight points, here 100, remain below the view.
  fields.isToBottom = true;
  fields.toHeight = 100;
  sv->jumpToPercentVertical(50);  // -y = 200
  EXPECT_EQ(fields.isToBottom, false);
  sv->jumpToBottom();  // -y = 0 < 100
  EXPECT_EQ(fields.isToBottom, true);
  sv->jumpToTop();
  EXPECT_EQ(fields.isToBottom, false);
  // Each of the three jumps reports 2, the value for a list that is not pulled down.
  EXPECT_EQ(pushes, (std::vector<int>{2, 2, 2}));

  // A drag of 290 points down at the top moves the list 145 below it: pulled down.
  w.director.injectTouchBegan(1, {50, 95});
  for (int i = 1; i <= 29; ++i) w.director.injectTouchMoved(1, {50, 95.0 - 10 * i});
  w.frames(1);
  EXPECT_LT(sv->getInnerContainerPosition().y, -400 - ui::kPullDownDistance);
  EXPECT_EQ(pushes.back(), 1);
  // Pulling far enough reports 1, but the request for more waits until the finger is lifted.
  EXPECT_FALSE(fields.toShowMore.has_value());
  w.director.injectTouchEnded(1, {50, -195});
  // Gives the list time to spring back to its top at -400.
  w.frames(30);
  EXPECT_EQ(fields.toShowMore, true);
  EXPECT_EQ(sv->getInnerContainerPosition().y, -400);
  EXPECT_EQ(pushes.back(), 2);

  // Without the fields nothing is written but the release after a pull.
  auto bare = engine::ui::ScrollView::create();
  bare->setContentSize({100, 100});
  bare->setInnerContainerSize({100, 300});
  ui::bindScrollViewAndSlider(bare, slider, false);
  bare->jumpToBottom();
  // Binding alone does not attach the pull fields, yet the slider still follows the list.
  EXPECT_EQ(ui::findScrollPullFields(*bare), nullptr);
  EXPECT_EQ(slider->getPercent(), 100);
}

}  // namespace
