/*
 * Keeps an ordered list of pages and derives their places in the scroll view's inner container
 * from it. Adding, removing and resizing go through relayoutPages, while drags and timed turns end
 * in scrollToPage, which hands the movement to ScrollView. The current index changes as soon as a
 * turn starts; turnFrom_ remembers the page before it, so that arrival can tell a real turn from a
 * return.
 */
#include "platform/engine/ui/PageView.h"

#include <algorithm>

namespace engine::ui {

std::shared_ptr<PageView> PageView::create() {
  auto p = makeWidget<PageView>();
  p->attachInner();
  return p;
}

PageView::PageView() {
  setDirection(Direction::kHorizontal);
  // Without bounce a drag stops dead at the first and last page, and without inertia the release
  // is left to the page choice in onDragReleased.
  setBounceEnabled(false);
  setInertiaScrollEnabled(false);
}

LayoutPtr PageView::getItem(std::size_t index) const {
  return index < pages_.size() ? pages_[index] : nullptr;
}

std::size_t PageView::clampIndex(std::size_t index) const {
  return pages_.empty() ? 0 : std::min(index, pages_.size() - 1);
}

void PageView::addPage(const LayoutPtr& page) {
  insertPage(page, pages_.size());
}

void PageView::insertPage(const LayoutPtr& page, std::size_t index) {
  // Null and a page already in the list are ignored, so a page has just one slot.
  if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
  index = std::min(index, pages_.size());
  pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), page);
  getInnerContainer()->addChild(page);
  relayoutPages();
}

void PageView::removePage(const LayoutPtr& page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  pages_.erase(it);
  page->removeFromParent();
  relayoutPages();
}

void PageView::removePageAtIndex(std::size_t index) {
  if (index < pages_.size()) removePage(pages_[index]);
}

void PageView::removeAllPages() {
  // The copy keeps the pages alive while they are detached, after the list itself is already
  // empty.
  std::vector<LayoutPtr> all = pages_;
  pages_.clear();
  for (const LayoutPtr& p : all) p->removeFromParent();
  relayoutPages();
}

// With three pages and a view 320 wide, the container becomes 960 wide, page 2 stands at x = 640,
// and showing it puts the container at x = -640. A turn under way is cut short at its target page.
void PageView::relayoutPages() {
  Size view = getContentSize();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setContentSize(view);
    pages_[i]->setAnchorPoint({0, 0});
    pages_[i]->setPosition(static_cast<double>(i) * view.width, 0);
  }
  setInnerContainerSize({static_cast<double>(pages_.size()) * view.width, view.height});
  current_ = clampIndex(current_);
  stopAutoScroll();
  moveInnerTo({-static_cast<double>(current_) * view.width, 0});
}

void PageView::onSizeChanged() {
  ScrollView::onSizeChanged();
  // The size can change before the container exists, hence the check.
  if (getInnerContainer()) relayoutPages();
}

// Sends no kTurning, since onAutoScrollEnded is not reached from here.
void PageView::setCurrentPageIndex(std::size_t index) {
  current_ = clampIndex(index);
  stopAutoScroll();
  moveInnerTo({-static_cast<double>(current_) * getContentSize().width, 0});
}

void PageView::scrollToPage(std::size_t index, double time) {
  turnFrom_ = current_;
  current_ = clampIndex(index);
  scrollToOffset({-static_cast<double>(current_) * getContentSize().width, 0}, time, true);
  // A scroll without duration jumps and never reaches the arrival step in update, so it is run
  // here.
  if (time <= 0) onAutoScrollEnded();
}

void PageView::onDragReleased() {
  double width = getContentSize().width;
  double threshold = threshold_ > 0 ? threshold_ : width / 4;
  // Distance from the current page's resting place, negative towards the next page. With width 320
  // and page 1 current, a container at x = -410 gives -90, past the default threshold of 80, so
  // page 2 is the target.
  double moved = getInnerContainerPosition().x + static_cast<double>(current_) * width;
  std::size_t target = current_;
  if (moved < -threshold && current_ + 1 < pages_.size()) {
    target = current_ + 1;
  } else if (moved > threshold && current_ > 0) {
    target = current_ - 1;
  }
  scrollToPage(target);
}

void PageView::onAutoScrollEnded() {
  if (current_ == turnFrom_) return;
  // Updated before the call, so the same turn is not reported twice; the callback is copied
  // because it may replace itself.
  turnFrom_ = current_;
  if (pageCallback_) {
    EventCallback cb = pageCallback_;
    cb(this, EventType::kTurning);
  }
}

void PageView::cloneWidgetChildren(const Widget& from) {
  const auto* p = dynamic_cast<const PageView*>(&from);
  if (!p) return;
  for (const LayoutPtr& page : p->pages_) {
    addPage(std::static_pointer_cast<Layout>(page->clone()));
  }
  // Set after the pages are in, as clampIndex turns any index into 0 while the list is empty.
  setCurrentPageIndex(p->current_);
}

}  // namespace engine::ui
