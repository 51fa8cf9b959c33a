#pragma once
// ScrollView: a clipping layout (the view) over a larger inner container that the finger
// drags, driven deterministically by the director's ticks.
//
// Geometry: the inner container is a layout anchored at its bottom-left corner, never
// smaller than the view. Its position is the scroll offset: y runs from
// view height - inner height (the top of the content in view) to 0 (the bottom in
// view); x from 0 (the left end in view) to view width - inner width. Children added to
// the scroll view go into the inner container. Resizing the inner container keeps the
// distance of its top and left edges from the view's top and left edges, then keeps the
// offset in range; a new scroll view shows the top left.
//
// Percent: vertical 0 is the top, 100 the bottom; horizontal 0 the left end, 100 the
// right end.
//
// Dragging: the container follows the finger along the scroll direction once the touch
// has moved more than kTouchMoveThreshold points from where it began (the move that
// crosses it counts whole). Beyond an edge it moves half as far as the finger when bounce
// is on and stops at the edge otherwise. The same drag over a widget inside the view
// (a button) takes the touch over from that widget (kCanceled for it).
//
// Release: beyond an edge the bounce events go out (kBounceTop, ...) and the container
// returns to the edge in kBounceBackTime. Otherwise, with inertia on, the speed of the
// last kVelocityFrames frames of the drag carries on: the container travels
// speed x kInertiaTime / 3 in kInertiaTime, slowing down (cubic ease-out), stopping at the
// edge. Scrolls by time (scrollTo...) move linearly, or along the same ease-out when
// attenuated. A touch during an automatic scroll stops it.
//
// Events (one listener): kScrolling and kContainerMoved on every move of the container;
// kScrollToTop / Bottom / Left / Right when a move brings it to that edge; the bounce
// events on release beyond an edge; kAutoscrollEnded when an automatic scroll ends;
// kScrollingEnded when a drag ends without one.
#include <deque>
#include <functional>
#include <memory>

#include "platform/engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
 public:
  enum class Direction { kNone, kVertical, kHorizontal, kBoth };
  enum class EventType {
    kScrollToTop,
    kScrollToBottom,
    kScrollToLeft,
    kScrollToRight,
    kScrolling,
    kContainerMoved,
    kBounceTop,
    kBounceBottom,
    kBounceLeft,
    kBounceRight,
    kScrollingEnded,
    kAutoscrollEnded,
  };
  using EventCallback = std::function<void(ScrollView* sender, EventType type)>;

  static constexpr double kTouchMoveThreshold = 7;
  static constexpr double kBounceBackTime = 0.3;
  static constexpr double kInertiaTime = 0.5;
  static constexpr double kMinInertiaSpeed = 50;  // points per second
  static constexpr int kVelocityFrames = 3;

  static std::shared_ptr<ScrollView> create();
  const char* typeName() const override { return "ScrollView"; }

  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  const LayoutPtr& getInnerContainer() const { return inner_; }
  // At least the view size.
  void setInnerContainerSize(Size s);
  Size getInnerContainerSize() const { return inner_->getContentSize(); }
  // Puts the container at the offset as given (not kept in range).
  void setInnerContainerPosition(Vec2 p);
  Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
  // The range of the offset.
  Vec2 getMinOffset() const;  // (view width - inner width, view height - inner height)
  Vec2 getMaxOffset() const { return {0, 0}; }

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToPercentVertical(double percent);
  void jumpToPercentHorizontal(double percent);
  void jumpToPercentBothDirection(Vec2 percent);
  void scrollToTop(double time, bool attenuated);
  void scrollToBottom(double time, bool attenuated);
  void scrollToLeft(double time, bool attenuated);
  void scrollToRight(double time, bool attenuated);
  void scrollToPercentVertical(double percent, double time, bool attenuated);
  void scrollToPercentHorizontal(double percent, double time, bool attenuated);
  void scrollToPercentBothDirection(Vec2 percent, double time, bool attenuated);
  // Moves the container to the offset (kept in range) over the time.
  void scrollToOffset(Vec2 offset, double time, bool attenuated);
  void stopAutoScroll();
  bool isAutoScrolling() const { return auto_.active; }
  double getScrolledPercentVertical() const;
  double getScrolledPercentHorizontal() const;

  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }
  void setInertiaScrollEnabled(bool on) { inertia_ = on; }
  bool isInertiaScrollEnabled() const { return inertia_; }
  // Whether the current (or last) touch moved beyond the threshold.
  bool isTouchMoved() const { return touchMoved_; }

  // One listener; a later one replaces it.
  void addEventListener(EventCallback cb) { eventCallback_ = std::move(cb); }

  const std::vector<NodePtr>& getLayoutChildren() const override { return inner_->getChildren(); }
  void setLayoutType(Type type) override;
  Type getLayoutType() const override { return inner_->getLayoutType(); }
  void forceDoLayout() override;
  void onEnter() override;
  void update(double dt) override;

 protected:
  ScrollView();
  // Attaches the inner container (the kinds' create functions call it).
  void attachInner();
  void doAddChild(const NodePtr& child, int localZOrder, std::optional<int> tag,
                  const std::string* name) override;
  void doRemoveChild(const NodePtr& child, bool cleanup) override;
  void onSizeChanged() override;
  bool onTouchBegan(Touch& touch) override;
  void onTouchMoved(Touch& touch) override;
  void onTouchEnded(Touch& touch) override;
  void onTouchCancelled(Touch& touch) override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;
  WidgetPtr makeBlankCopy() const override { return create(); }
  void copyKindProperties(const Widget& from) override;

  // Hooks for the kinds built on the scroll view.
  virtual void onInnerContainerMoved() {}
  virtual void onAutoScrollEnded() {}
  // Where a released drag goes; the default handles bounce and inertia.
  virtual void onDragReleased();
  void dispatchEvent(EventType type);
  // The offset kept in range.
  Vec2 clampOffset(Vec2 p) const;
  void moveInnerTo(Vec2 p);
  bool isDragging() const { return dragging_; }
  Vec2 releaseVelocity() const;

  // A drag: from the scroll view's own touch (source this) or one a descendant took.
  void handlePress(Touch& touch, const Widget* source);
  void handleMove(Touch& touch, Widget* source);
  void handleRelease(Touch& touch, const Widget* source);
  // The widget that took the dragging touch stopped following it without a release (it
  // left the scene or stopped taking touches): the drag ends as if released.
  void abandonDrag(const Widget* source);

 private:
  friend class Widget;
  struct AutoScroll {
    bool active = false;
    Vec2 from, to;
    double time = 0, elapsed = 0;
    bool attenuated = false;
  };
  Vec2 axes(Vec2 v) const;
  Vec2 dragOffset(Vec2 raw) const;
  Vec2 rawOffset(Vec2 actual) const;
  void checkEdges(Vec2 before, Vec2 after);

  LayoutPtr inner_;
  bool innerAttached_ = false;
  Direction direction_ = Direction::kVertical;
  bool bounce_ = false;
  bool inertia_ = true;
  EventCallback eventCallback_;

  bool dragging_ = false;
  bool touchMoved_ = false;
  const Widget* dragSource_ = nullptr;
  int dragTouch_ = 0;
  Vec2 pressAt_;
  Vec2 rawAtPress_;
  Vec2 fingerTotal_;
  Vec2 pendingDelta_;
  std::deque<std::pair<Vec2, double>> samples_;  // (moved, dt) of the last frames
  AutoScroll auto_;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace engine::ui
