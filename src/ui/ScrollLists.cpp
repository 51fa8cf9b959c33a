/*
 * Lays out nodes as top-down grids in scroll views and layouts, and ties a scroll view to a
 * slider. Positions are measured down from the content height H with y pointing up, so a list
 * shorter than its view hangs from the top. initScrollviewWith keeps a ScrollListState on the
 * view, which its listener updates before calling the stored callbacks. bindScrollViewAndSlider
 * works with a second record, ScrollPullFields, which is created on demand and carries the
 * pull-down and bottom flags between the listener and other code.
 */
#include "ui/ScrollLists.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "core/Value.h"

namespace ui {

namespace {
constexpr const char* kStateKey = "scrollList";

// Silent when there are no services or no LogMgr, so layout does not depend on logging being set
// up.
void debugLine(auto&&... values) {
  if (auto* root = core::Services::currentOrNull(); root && root->find<core::LogMgr>()) {
    core::logMgr().log("debug", values...);
  }
}

engine::Size sizeOf(const engine::NodePtr& n) {
  return n ? n->getContentSize() : engine::Size{};
}

// Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and no items give 0. columns must be
// at least 1, which the callers assert beforehand.
int rowsOf(std::size_t n, int columns) {
  return static_cast<int>((n + static_cast<std::size_t>(columns) - 1) /
                          static_cast<std::size_t>(columns));
}
}  // namespace

ScrollListState* scrollListState(engine::Node& view) {
  auto* p = view.getExtra<std::shared_ptr<ScrollListState>>(kStateKey);
  return p ? p->get() : nullptr;
}

// With several columns the content size comes from the first item, so the items should be of one
// size. Five 100x40 items in 2 columns with margins of 10 and gaps of 5 make 3 rows, W = 20 + 2 *
// 105 - 5 = 225 and H = 20 + 3 * 45 - 5 = 150. The first item then lands at y = 100 and the last
// at y = 10. Items are placed by their lower left corner.
std::shared_ptr<engine::ui::ScrollView> initScrollviewWith(
    const std::shared_ptr<engine::ui::ScrollView>& view, const std::vector<engine::NodePtr>& items,
    int columns, double marginX, double marginY, double gapX, double gapY) {
  core::gcAssert(view != nullptr, "initScrollviewWith: no scroll view");
  core::gcAssert(columns >= 1, "initScrollviewWith: columns must be at least 1");
  const engine::Size viewSize = view->getContentSize();
  view->getInnerContainer()->removeAllChildren();
  view->setInnerContainerSize(viewSize);
  const int rows = rowsOf(items.size(), columns);
  const engine::Size first = items.empty() ? engine::Size{} : sizeOf(items.front());
  double W = 2 * marginX + columns * (first.width + gapX) - gapX;
  double H = 2 * marginY + rows * (first.height + gapY) - gapY;
  // A single column adds up the real heights instead, so its items may differ in height.
  if (columns == 1) {
    H = 2 * marginY - gapY;
    for (const auto& it : items) H += sizeOf(it).height + gapY;
  }
  W = std::max(W, viewSize.width);
  H = std::max(H, viewSize.height);
  view->setInnerContainerSize({W, H});
  auto state = std::make_shared<ScrollListState>();
  // The distance the content can scroll; 0 when the list fits, which the listener tests before
  // dividing.
  state->ph = H - viewSize.height;
  debugLine("row = " + std::to_string(rows));
  double sum = 0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const engine::NodePtr& it = items[k];
    // With several columns a null item leaves its cell empty, as k still advances; in a single
    // column the items after it move up.
    if (!it) continue;
    const engine::Size s = sizeOf(it);
    const int c = static_cast<int>(k) % columns;
    const int r = static_cast<int>(k) / columns;
    const double x = marginX + c * (s.width + gapX);
    double y = H - marginY - (r + 1) * s.height - r * gapY;
    if (columns == 1) {
      sum += s.height + gapY;
      y = H - marginY - sum;
    }
    it->setPosition(x, y);
    view->addChild(it);
    debugLine("i = " + std::to_string(k + 1) + " px = " + core::numberText(x) +
              " py = " + core::numberText(y));
  }
  // Each call stores a new state, so callbacks have to be set on it after this function, not
  // before.
  view->setExtra(kStateKey, state);
  ScrollListState* raw = state.get();  // the listener lives on the view with the state
  view->addEventListener([raw](engine::ui::ScrollView* sv, engine::ui::ScrollView::EventType e) {
    using E = engine::ui::ScrollView::EventType;
    const double y = sv->getInnerContainerPosition().y;
    auto record = [raw, y] {
      raw->prev_y = y;
      // The container's y runs from -ph with the top in view to 0 at the bottom, so percent is 100
      // at the top and 0 at the bottom. With ph = 300 and y = -75 it is 25.
      raw->percent = raw->ph != 0 ? -y / raw->ph * 100 : 0;
    };
    if (e == E::kScrolling) {
      // prev_y is empty until the first event, so the first scroll is reported even at 0. Later
      // scroll events with an unchanged y are dropped.
      if (raw->prev_y && *raw->prev_y == y) return;
      record();
      if (raw->scrollFun) raw->scrollFun();
    } else if (e == E::kBounceBottom) {
      record();
      if (raw->scrollbottom) raw->scrollbottom();
    } else if (e == E::kBounceTop) {
      record();
      if (raw->scrolltop) raw->scrolltop();
    }
  });
  return view;
}

// Stacks several grids, each with its own column count. Unlike initScrollviewWith it adds no
// listener and stores no ScrollListState.
std::shared_ptr<engine::ui::ScrollView> initScrollViewWithList(
    const std::shared_ptr<engine::ui::ScrollView>& view,
    const std::vector<std::vector<engine::NodePtr>>& groups, const std::vector<int>& columns,
    double marginX, double marginY, double gapX, double gapY) {
  core::gcAssert(view != nullptr, "initScrollViewWithList: no scroll view");
  core::gcAssert(columns.size() >= groups.size(),
                 "initScrollViewWithList: a column count is needed for every group");
  const engine::Size viewSize = view->getContentSize();
  view->getInnerContainer()->removeAllChildren();
  view->setInnerContainerSize(viewSize);
  std::vector<double> blocks(groups.size());
  double H = 2 * marginY;
  double W = 2 * marginX;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    core::gcAssert(columns[g] >= 1, "initScrollViewWithList: columns must be at least 1");
    const engine::Size first = groups[g].empty() ? engine::Size{} : sizeOf(groups[g].front());
    // An empty group yields -gapY, which cancels the gap added along with it, so it takes no room.
    blocks[g] = rowsOf(groups[g].size(), columns[g]) * (first.height + gapY) - gapY;
    H += blocks[g] + (g > 0 ? gapY : 0);
    W += columns[g] * (first.width + gapX) - gapX;
  }
  H = std::max(H, viewSize.height);
  W = std::max(W, viewSize.width);
  view->setInnerContainerSize({W, H});
  // Moves down by one block and one gap per group. With blocks of 85 and 40, a gap of 5 and
  // margins of 10, H is 150 and the second group starts from 60; its single row of height 40 then
  // sits at y = 10.
  double top = H;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (std::size_t k = 0; k < groups[g].size(); ++k) {
      const engine::NodePtr& it = groups[g][k];
      if (!it) continue;
      const engine::Size s = sizeOf(it);
      const int c = static_cast<int>(k) % columns[g];
      const int r = static_cast<int>(k) / columns[g];
      it->setPosition(marginX + c * (s.width + gapX),
                      top - marginY - (r + 1) * s.height - r * gapY);
      view->addChild(it);
    }
    top -= blocks[g] + gapY;
  }
  return view;
}

namespace {
constexpr const char* kPullKey = "scrollPull";
}  // namespace

// Creates the fields on first use, so the reference can be written to at once.
// findScrollPullFields is for readers that must not create them.
ScrollPullFields& scrollPullFields(engine::Node& view) {
  if (auto* p = view.getExtra<std::shared_ptr<ScrollPullFields>>(kPullKey)) return **p;
  auto fields = std::make_shared<ScrollPullFields>();
  view.setExtra(kPullKey, fields);
  return *fields;
}

ScrollPullFields* findScrollPullFields(engine::Node& view) {
  auto* p = view.getExtra<std::shared_ptr<ScrollPullFields>>(kPullKey);
  return p ? p->get() : nullptr;
}

void bindScrollViewAndSlider(const std::shared_ptr<engine::ui::ScrollView>& view,
                             const std::shared_ptr<engine::ui::Slider>& slider, bool reversed) {
  core::gcAssert(view != nullptr, "bindScrollViewAndSlider: no scroll view");
  core::gcAssert(slider != nullptr, "bindScrollViewAndSlider: no slider");
  debugLine("bind......");
  debugLine("bind......");
  slider->setPercent(reversed ? 0 : 100);
  struct Link {
    double lastY = 0;
    bool pulledDown = false;
  };
  auto link = std::make_shared<Link>();
  // Each side reaches the other weakly: the two listeners would otherwise keep both alive.
  std::weak_ptr<engine::ui::Slider> weakSlider = slider;
  view->addEventListener([link, weakSlider, reversed](engine::ui::ScrollView* sv,
                                                      engine::ui::ScrollView::EventType e) {
    using E = engine::ui::ScrollView::EventType;
    if (e == E::kScrolling) {
      debugLine("scrollview ing ");
      const double y = sv->getInnerContainerPosition().y;
      if (y == link->lastY) return;
      link->lastY = y;
      const double hi = sv->getInnerContainerSize().height;
      const double hv = sv->getContentSize().height;
      ScrollPullFields* fields = findScrollPullFields(*sv);
      if (fields && fields->isToBottom && fields->toHeight) {
        // -y is how much content is hidden below the view. This can only clear the flag; once
        // false, it stays so until other code sets it again.
        fields->isToBottom = -y < *fields->toHeight;
      }
      // How far the content is dragged below its top position: with hi = 500, hv = 200 and y =
      // -340 it is 40. It is kept in link because the bounce event reads it later.
      link->pulledDown = hv - hi - y > kPullDownDistance;
      if (fields && fields->setPushDown) {
        auto push = fields->setPushDown;  // it may replace itself
        core::protectedCall("setPushDown", [&] { push(link->pulledDown ? 1 : 2); });
      }
      auto s = weakSlider.lock();
      if (s && hi > hv) {  // a list that fits has no range to show
        // With hi = 500, hv = 200 and y = -75, p is 25; the slider shows 25 when reversed and 75
        // otherwise. The slider's listener applies the same flip in the other direction.
        double p = -y * 100 / (hi - hv);
        if (!reversed) p = 100 - p;
        s->setPercent(static_cast<int>(std::lround(p)));
      }
    } else if (e == E::kBounceTop && link->pulledDown) {
      // Uses the creating accessor, so the request is recorded even if nobody has asked for the
      // fields before.
      scrollPullFields(*sv).toShowMore = true;
    }
  });
  std::weak_ptr<engine::ui::ScrollView> weakView = view;
  slider->addEventListener(
      [weakView, reversed](engine::ui::Slider* s, engine::ui::Slider::EventType e) {
        if (e != engine::ui::Slider::EventType::kOnPercentageChanged) return;
        auto sv = weakView.lock();
        if (!sv) return;
        const int p = reversed ? 100 - s->getPercent() : s->getPercent();
        sv->jumpToPercentVertical(p);
      });
}

// Keeps the layout's width and only lets its height grow, so refilling it with fewer items leaves
// it as tall as before. Cell sizes all come from the first item. Three items 50 high in 2 columns,
// with no margin and a gap of 10, need H = 110 and get y = 60 for the first row and 0 for the
// second, if the layout was no taller.
std::shared_ptr<engine::ui::Layout> initVector(const std::shared_ptr<engine::ui::Layout>& layout,
                                               const std::vector<engine::NodePtr>& items,
                                               int columns, double marginX, double marginY,
                                               double gapX, double gapY) {
  core::gcAssert(layout != nullptr, "initVector: no layout");
  core::gcAssert(columns >= 1, "initVector: columns must be at least 1");
  layout->removeAllChildren();
  const int rows = rowsOf(items.size(), columns);
  const engine::Size s = items.empty() ? engine::Size{} : sizeOf(items.front());
  const engine::Size own = layout->getContentSize();
  const double H = std::max(2 * marginY + rows * (s.height + gapY) - gapY, own.height);
  layout->setContentSize({own.width, H});
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (!items[k]) continue;
    const int c = static_cast<int>(k) % columns;
    const int r = static_cast<int>(k) / columns;
    items[k]->setPosition(marginX + c * (s.width + gapX),
                          H - marginY - (r + 1) * s.height - r * gapY);
    layout->addChild(items[k]);
  }
  debugLine("row = " + std::to_string(rows));
  return layout;
}

}  // namespace ui
