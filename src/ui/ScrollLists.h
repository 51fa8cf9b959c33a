#pragma once
// Vertical lists whose items are all built up front: a scroll view laid out as a grid
// (one column: items of their own heights), as groups of grids one under another, a plain
// layout that grows instead of scrolling, and the two-way link of a scroll view with a
// slider. The scroll view keeps its list state on itself (ScrollListState,
// ScrollPullFields).
//
// A scroll view and a slider each hold one event listener: binding a slider replaces the
// listener initScrollviewWith set (prev_y, percent and the three callbacks stop), and
// laying the list out again ends the scroll-to-slider half of a binding.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"

namespace ui {

struct ScrollListState {
  double ph = 0;                 // inner height minus view height
  std::optional<double> prev_y;  // container y at the last scroll notice
  double percent = 0;            // 100 with the top in view, 0 with the bottom
  std::function<void()> scrollFun, scrollbottom, scrolltop;
};

// The scroll view's state, or none before initScrollviewWith.
ScrollListState* scrollListState(engine::Node& scrollView);

std::shared_ptr<engine::ui::ScrollView> initScrollviewWith(
    const std::shared_ptr<engine::ui::ScrollView>& view, const std::vector<engine::NodePtr>& items,
    int columns, double marginX, double marginY, double gapX, double gapY);

// Groups laid one under another from the top, each a grid of its own column count
// (columns[i] for groups[i]); an empty group takes no room.
std::shared_ptr<engine::ui::ScrollView> initScrollViewWithList(
    const std::shared_ptr<engine::ui::ScrollView>& view,
    const std::vector<std::vector<engine::NodePtr>>& groups, const std::vector<int>& columns,
    double marginX, double marginY, double gapX, double gapY);

// Optional fields a scroll view bound to a slider reads or writes; none is set until a
// window asks for them (scrollPullFields) or the list is pulled down and released.
struct ScrollPullFields {
  std::optional<bool> isToBottom;  // updated only while toHeight is set too
  std::optional<double> toHeight;
  std::function<void(int)> setPushDown;  // 1 while pulled down, 2 otherwise
  std::optional<bool> toShowMore;        // set on release after a pull-down
};
// The fields, made on first use.
ScrollPullFields& scrollPullFields(engine::Node& scrollView);
// The fields, or none.
ScrollPullFields* findScrollPullFields(engine::Node& scrollView);

// How far (points) the list must be dragged below its top to count as pulled down.
inline constexpr double kPullDownDistance = 88;

// Keeps a vertical scroll view and a slider in step both ways. Reversed: the slider reads
// 100 with the top in view and 0 with the bottom; otherwise 0 at the top, 100 at the
// bottom. The slider starts at 0 when reversed and at 100 otherwise.
void bindScrollViewAndSlider(const std::shared_ptr<engine::ui::ScrollView>& view,
                             const std::shared_ptr<engine::ui::Slider>& slider, bool reversed);

std::shared_ptr<engine::ui::Layout> initVector(const std::shared_ptr<engine::ui::Layout>& layout,
                                               const std::vector<engine::NodePtr>& items,
                                               int columns, double marginX, double marginY,
                                               double gapX, double gapY);

}  // namespace ui
