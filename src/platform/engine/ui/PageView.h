#pragma once
// PageView: a horizontal scroll view of pages (layouts), each as large as the view, page
// i standing at x = i x view width in the inner container. A drag moves the pages; on
// release the view turns to the neighbouring page in the drag's direction when the drag
// covered more than the scroll threshold (a quarter of the view width unless set),
// otherwise it returns to the current page. Turning takes kTurnTime (cubic ease-out).
// kTurning goes out when a turn that changed the current page has arrived.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/ui/ScrollView.h"

namespace engine::ui {

class PageView : public ScrollView {
 public:
  enum class EventType { kTurning };
  using EventCallback = std::function<void(PageView* sender, EventType type)>;
  static constexpr double kTurnTime = 0.3;

  static std::shared_ptr<PageView> create();
  const char* typeName() const override { return "PageView"; }

  void addPage(const LayoutPtr& page);
  // At the index (past the end: at the end).
  void insertPage(const LayoutPtr& page, std::size_t index);
  void removePage(const LayoutPtr& page);
  void removePageAtIndex(std::size_t index);
  void removeAllPages();
  const std::vector<LayoutPtr>& getPages() const { return pages_; }
  // The page at the index, or none.
  LayoutPtr getItem(std::size_t index) const;
  std::size_t getPageCount() const { return pages_.size(); }

  // Jumps to the page (indices past the end go to the last page).
  void setCurrentPageIndex(std::size_t index);
  std::size_t getCurrentPageIndex() const { return current_; }
  void scrollToPage(std::size_t index) { scrollToPage(index, kTurnTime); }
  void scrollToPage(std::size_t index, double time);
  // Points of drag that turn a page (0: a quarter of the view width).
  void setCustomScrollThreshold(double points) { threshold_ = points; }
  double getCustomScrollThreshold() const { return threshold_; }

  // kTurning when a turn that changed the current page has arrived (this listener kind
  // takes the place of the scroll view's).
  void addEventListener(EventCallback cb) { pageCallback_ = std::move(cb); }

 protected:
  PageView();
  void onSizeChanged() override;
  void onDragReleased() override;
  void onAutoScrollEnded() override;
  WidgetPtr makeBlankCopy() const override { return create(); }
  void cloneWidgetChildren(const Widget& from) override;

 private:
  void relayoutPages();
  std::size_t clampIndex(std::size_t index) const;

  std::vector<LayoutPtr> pages_;
  std::size_t current_ = 0;
  std::size_t turnFrom_ = 0;
  double threshold_ = 0;
  EventCallback pageCallback_;
};

using PageViewPtr = std::shared_ptr<PageView>;

}  // namespace engine::ui
