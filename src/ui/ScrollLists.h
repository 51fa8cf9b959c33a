#pragma once
// Vertical lists whose items are all built up front: a scroll view laid out as a grid
// (one column: items of their own heights) and a plain layout that grows instead of
// scrolling. The scroll view keeps its list state on itself (ScrollListState).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollView.h"

namespace ui {

struct ScrollListState {
  double ph = 0;                // inner height minus view height
  std::optional<double> prev_y;  // container y at the last scroll notice
  double percent = 0;           // 100 with the top in view, 0 with the bottom
  std::function<void()> scrollFun, scrollbottom, scrolltop;
};

// The scroll view's state, or none before initScrollviewWith.
ScrollListState* scrollListState(engine::Node& scrollView);

std::shared_ptr<engine::ui::ScrollView> initScrollviewWith(
    const std::shared_ptr<engine::ui::ScrollView>& view, const std::vector<engine::NodePtr>& items,
    int columns, double marginX, double marginY, double gapX, double gapY);

std::shared_ptr<engine::ui::Layout> initVector(const std::shared_ptr<engine::ui::Layout>& layout,
                                               const std::vector<engine::NodePtr>& items,
                                               int columns, double marginX, double marginY,
                                               double gapX, double gapY);

}  // namespace ui
