#include "ui/ScrollLists.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace ui {

namespace {
constexpr const char* kStateKey = "scrollList";

void debugLine(auto&&... values) {
  if (auto* root = core::Services::currentOrNull(); root && root->find<core::LogMgr>()) {
    core::logMgr().log("debug", values...);
  }
}

engine::Size sizeOf(const engine::NodePtr& n) { return n ? n->getContentSize() : engine::Size{}; }

int rowsOf(std::size_t n, int columns) {
  return static_cast<int>((n + static_cast<std::size_t>(columns) - 1) /
                          static_cast<std::size_t>(columns));
}
}  // namespace

ScrollListState* scrollListState(engine::Node& view) {
  auto* p = view.getExtra<std::shared_ptr<ScrollListState>>(kStateKey);
  return p ? p->get() : nullptr;
}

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
  if (columns == 1) {
    H = 2 * marginY - gapY;
    for (const auto& it : items) H += sizeOf(it).height + gapY;
  }
  W = std::max(W, viewSize.width);
  H = std::max(H, viewSize.height);
  view->setInnerContainerSize({W, H});
  auto state = std::make_shared<ScrollListState>();
  state->ph = H - viewSize.height;
  debugLine("row = ", rows);
  double sum = 0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const engine::NodePtr& it = items[k];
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
    debugLine("i = ", k + 1, " px = ", x, " py = ", y);
  }
  view->setExtra(kStateKey, state);
  ScrollListState* raw = state.get();  // the listener lives on the view with the state
  view->addEventListener([raw](engine::ui::ScrollView* sv, engine::ui::ScrollView::EventType e) {
    using E = engine::ui::ScrollView::EventType;
    const double y = sv->getInnerContainerPosition().y;
    auto record = [raw, y] {
      raw->prev_y = y;
      raw->percent = raw->ph != 0 ? -y / raw->ph * 100 : 0;
    };
    if (e == E::kScrolling) {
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
  debugLine("row = ", rows);
  return layout;
}

}  // namespace ui
