#include "ui/ScrollLists.h"

#include <gtest/gtest.h>

#include "DisplayTestRoot.h"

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
  ui::initScrollviewWith(sv, list, 3, 10, 5, 6, 4);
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
  EXPECT_DOUBLE_EQ(list[0]->getPositionY(), H - 53);
  EXPECT_DOUBLE_EQ(list[1]->getPositionY(), H - 86);
  EXPECT_DOUBLE_EQ(list[2]->getPositionY(), H - 109);
  sv->setContentSize({100, 400});
  ui::initScrollviewWith(sv, items({{50, 50}}), 1, 0, 0, 0, 3);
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
  EXPECT_EQ(lay->getContentSize(), (engine::Size{200, 52}));
  EXPECT_EQ(list[2]->getPosition(), (engine::Vec2{5, 5}));
}

}  // namespace
