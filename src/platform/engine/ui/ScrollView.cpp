/*
 * Scrolls by moving one inner container, which holds the children, behind a clipped view. Touches
 * on the view itself and those reported by child widgets feed the same press, move and release
 * steps, and a release ends in a bounce back, an inertia scroll or a plain stop. Timed scrolls are
 * a single auto_ record that update advances frame by frame. Drags, jumps and timed scrolls all
 * change the position through moveInnerTo, which sends the scrolling and edge events.
 */
#include "platform/engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr double kEdgeEpsilon = 1e-9;

double length(Vec2 v) {
  return std::hypot(v.x, v.y);
}

// Beyond an edge, the finger's travel counts half.
double resisted(double raw, double lo, double hi, bool bounce) {
  if (raw < lo) return bounce ? lo + (raw - lo) / 2 : lo;
  if (raw > hi) return bounce ? hi + (raw - hi) / 2 : hi;
  return raw;
}

// The inverse of resisted with bounce on: with lo = -200, a raw offset of -240 shows as -220, and
// -220 maps back to -240.
double unresisted(double actual, double lo, double hi) {
  if (actual < lo) return lo + (actual - lo) * 2;
  if (actual > hi) return hi + (actual - hi) * 2;
  return actual;
}

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create() {
  auto s = makeWidget<ScrollView>();
  s->attachInner();
  return s;
}

ScrollView::ScrollView() {
  inner_ = Layout::create();
  setClippingEnabled(true);
  setTouchEnabled(true);
}

void ScrollView::attachInner() {
  if (innerAttached_) return;
  innerAttached_ = true;
  // The base version is called by name because this class's doAddChild would put the container
  // inside itself.
  Node::doAddChild(inner_, 0, std::nullopt, nullptr);
  setInnerContainerSize(inner_->getContentSize());
}

// Children given to the view land in the inner container, so their positions are relative to the
// scrolled content and not to the view.
void ScrollView::doAddChild(const NodePtr& child, int localZOrder, std::optional<int> tag,
                            const std::string* name) {
  attachInner();
  if (tag) {
    inner_->addChild(child, localZOrder, *tag);
  } else if (name) {
    inner_->addChild(child, localZOrder, *name);
  } else {
    inner_->addChild(child, localZOrder);
  }
}

void ScrollView::doRemoveChild(const NodePtr& child, bool cleanup) {
  if (child == inner_) {
    inner_->removeAllChildren(cleanup);  // the container itself stays
  } else if (child && child->getParent() == inner_) {
    inner_->removeChild(child, cleanup);
  } else {
    // Reached for nodes that are not in the container, such as ones attached directly to the view.
    Layout::doRemoveChild(child, cleanup);
  }
}

void ScrollView::setLayoutType(Type type) {
  inner_->setLayoutType(type);
}

void ScrollView::forceDoLayout() {
  if (inner_) inner_->forceDoLayout();
}

void ScrollView::onSizeChanged() {
  Layout::onSizeChanged();
  // Passing the container's own size back raises it to the new view size where it is smaller and
  // clamps its position; a container already larger than the view keeps its size.
  if (inner_ && innerAttached_) setInnerContainerSize(inner_->getContentSize());
}

// --- geometry --------------------------------------------------------------------------

void ScrollView::setInnerContainerSize(Size s) {
  Size view = getContentSize();
  Size old = inner_->getContentSize();
  Vec2 pos = inner_->getPosition();
  double topGap = view.height - (pos.y + old.height);
  Size now{std::max(s.width, view.width), std::max(s.height, view.height)};
  inner_->setContentSize(now);
  Vec2 next = clampOffset({pos.x, view.height - topGap - now.height});
  if (next != pos) moveInnerTo(next);
}

void ScrollView::setInnerContainerPosition(Vec2 p) {
  moveInnerTo(p);
}

// The lowest allowed position on each axis; the highest is 0. A container 300 high in a view 100
// high runs from y = -200 (top shown) to y = 0 (bottom shown). An axis with nothing to scroll has
// 0 for both.
Vec2 ScrollView::getMinOffset() const {
  Size view = getContentSize();
  Size in = inner_->getContentSize();
  return {std::min(0.0, view.width - in.width), std::min(0.0, view.height - in.height)};
}

Vec2 ScrollView::clampOffset(Vec2 p) const {
  Vec2 lo = getMinOffset();
  return {std::clamp(p.x, lo.x, 0.0), std::clamp(p.y, lo.y, 0.0)};
}

// Drops the part of a movement the direction does not allow; kNone drops all of it, so a drag
// cannot move the container. Jumps and timed scrolls do not pass through here.
Vec2 ScrollView::axes(Vec2 v) const {
  switch (direction_) {
    case Direction::kVertical:
      return {0, v.y};
    case Direction::kHorizontal:
      return {v.x, 0};
    case Direction::kBoth:
      return v;
    case Direction::kNone:
      break;
  }
  return {};
}

Vec2 ScrollView::dragOffset(Vec2 raw) const {
  Vec2 lo = getMinOffset();
  return {resisted(raw.x, lo.x, 0, bounce_), resisted(raw.y, lo.y, 0, bounce_)};
}

Vec2 ScrollView::rawOffset(Vec2 actual) const {
  Vec2 lo = getMinOffset();
  return {unresisted(actual.x, lo.x, 0), unresisted(actual.y, lo.y, 0)};
}

// Does not clamp, since a bouncing drag must be able to go past the edges; callers clamp where
// they need to. An unchanged position sends no events.
void ScrollView::moveInnerTo(Vec2 p) {
  Vec2 before = inner_->getPosition();
  if (p == before) return;
  inner_->setPosition(p);
  onInnerContainerMoved();
  dispatchEvent(EventType::kScrolling);
  dispatchEvent(EventType::kContainerMoved);
  checkEdges(before, p);
}

// Reports an edge only on the step that reaches it from inside, so resting there or coming back
// from beyond it sends nothing. The tolerance absorbs rounding in the computed offsets.
void ScrollView::checkEdges(Vec2 before, Vec2 after) {
  Vec2 lo = getMinOffset();
  if (before.y != after.y) {
    if (before.y > lo.y + kEdgeEpsilon && after.y <= lo.y + kEdgeEpsilon)
      dispatchEvent(EventType::kScrollToTop);
    if (before.y < -kEdgeEpsilon && after.y >= -kEdgeEpsilon)
      dispatchEvent(EventType::kScrollToBottom);
  }
  if (before.x != after.x) {
    if (before.x < -kEdgeEpsilon && after.x >= -kEdgeEpsilon)
      dispatchEvent(EventType::kScrollToLeft);
    if (before.x > lo.x + kEdgeEpsilon && after.x <= lo.x + kEdgeEpsilon)
      dispatchEvent(EventType::kScrollToRight);
  }
}

void ScrollView::dispatchEvent(EventType type) {
  if (!eventCallback_) return;
  EventCallback cb = eventCallback_;  // it may replace itself
  cb(this, type);
}

// --- jumps and automatic scrolls -------------------------------------------------------

void ScrollView::jumpToTop() {
  stopAutoScroll();
  moveInnerTo({inner_->getPositionX(), getMinOffset().y});
}

void ScrollView::jumpToBottom() {
  stopAutoScroll();
  moveInnerTo({inner_->getPositionX(), 0});
}

void ScrollView::jumpToLeft() {
  stopAutoScroll();
  moveInnerTo({0, inner_->getPositionY()});
}

void ScrollView::jumpToRight() {
  stopAutoScroll();
  moveInnerTo({getMinOffset().x, inner_->getPositionY()});
}

void ScrollView::jumpToPercentVertical(double percent) {
  stopAutoScroll();
  double p = std::clamp(percent, 0.0, 100.0) / 100;
  // Percent counts from the top, while y is at its minimum there, hence 1 - p. With a minimum of
  // -200, 25% gives y = -150.
  moveInnerTo({inner_->getPositionX(), getMinOffset().y * (1 - p)});
}

void ScrollView::jumpToPercentHorizontal(double percent) {
  stopAutoScroll();
  double p = std::clamp(percent, 0.0, 100.0) / 100;
  // No inversion here: x = 0 is the left edge, which is 0%.
  moveInnerTo({getMinOffset().x * p, inner_->getPositionY()});
}

void ScrollView::jumpToPercentBothDirection(Vec2 percent) {
  stopAutoScroll();
  Vec2 lo = getMinOffset();
  double px = std::clamp(percent.x, 0.0, 100.0) / 100;
  double py = std::clamp(percent.y, 0.0, 100.0) / 100;
  moveInnerTo({lo.x * px, lo.y * (1 - py)});
}

void ScrollView::scrollToTop(double time, bool attenuated) {
  scrollToOffset({inner_->getPositionX(), getMinOffset().y}, time, attenuated);
}

void ScrollView::scrollToBottom(double time, bool attenuated) {
  scrollToOffset({inner_->getPositionX(), 0}, time, attenuated);
}

void ScrollView::scrollToLeft(double time, bool attenuated) {
  scrollToOffset({0, inner_->getPositionY()}, time, attenuated);
}

void ScrollView::scrollToRight(double time, bool attenuated) {
  scrollToOffset({getMinOffset().x, inner_->getPositionY()}, time, attenuated);
}

void ScrollView::scrollToPercentVertical(double percent, double time, bool attenuated) {
  double p = std::clamp(percent, 0.0, 100.0) / 100;
  scrollToOffset({inner_->getPositionX(), getMinOffset().y * (1 - p)}, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(double percent, double time, bool attenuated) {
  double p = std::clamp(percent, 0.0, 100.0) / 100;
  scrollToOffset({getMinOffset().x * p, inner_->getPositionY()}, time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(Vec2 percent, double time, bool attenuated) {
  Vec2 lo = getMinOffset();
  double px = std::clamp(percent.x, 0.0, 100.0) / 100;
  double py = std::clamp(percent.y, 0.0, 100.0) / 100;
  scrollToOffset({lo.x * px, lo.y * (1 - py)}, time, attenuated);
}

void ScrollView::scrollToOffset(Vec2 offset, double time, bool attenuated) {
  Vec2 target = clampOffset(offset);
  // A jump of this kind sends no kAutoscrollEnded; a caller that needs the arrival step has to run
  // it itself.
  if (time <= 0) {
    stopAutoScroll();
    moveInnerTo(target);
    return;
  }
  // Replaces any scroll in progress, which then ends without its own ended event, and starts from
  // wherever the container is now.
  auto_ = AutoScroll{true, inner_->getPosition(), target, time, 0, attenuated};
  keepUpdating();
}

// Leaves the container where it is, even beyond an edge, and sends no event.
void ScrollView::stopAutoScroll() {
  auto_.active = false;
}

double ScrollView::getScrolledPercentVertical() const {
  double lo = getMinOffset().y;
  // The minimum is 0 when the content fits the view; that case reports 0 instead of dividing by
  // zero.
  return lo == 0 ? 0 : (1 - inner_->getPositionY() / lo) * 100;
}

double ScrollView::getScrolledPercentHorizontal() const {
  double lo = getMinOffset().x;
  return lo == 0 ? 0 : inner_->getPositionX() / lo * 100;
}

void ScrollView::onEnter() {
  Layout::onEnter();
  dragging_ = false;  // a drag does not survive leaving the scene
  keepUpdating();
}

void ScrollView::update(double dt) {
  if (dragging_) {
    // One sample per frame pairs the finger's travel since the last update with the frame time.
    // Frames without movement count too, so a finger held still for kVelocityFrames updates has no
    // speed left on release.
    samples_.emplace_back(pendingDelta_, dt);
    pendingDelta_ = {};
    while (samples_.size() > static_cast<std::size_t>(kVelocityFrames)) samples_.pop_front();
  }
  if (!auto_.active) return;
  auto_.elapsed += dt;
  bool done = auto_.elapsed + kEdgeEpsilon >= auto_.time;
  double t = done ? 1 : auto_.elapsed / auto_.time;
  // Cubic ease-out: halfway through the time (t = 0.5) f is 0.875, so most of the way is already
  // covered.
  double f = auto_.attenuated ? 1 - std::pow(1 - t, 3) : t;
  // The last step uses the target itself, so rounding cannot leave the container slightly off.
  Vec2 p = done ? auto_.to : auto_.from + (auto_.to - auto_.from) * f;
  if (done) auto_.active = false;  // a listener may start the next one
  moveInnerTo(p);
  if (done) {
    dispatchEvent(EventType::kAutoscrollEnded);
    onAutoScrollEnded();
  }
}

// --- dragging --------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch& touch) {
  handlePress(touch, this);
  sendTouchEvent(TouchEventType::kBegan);
  return true;
}

void ScrollView::onTouchMoved(Touch& touch) {
  handleMove(touch, this);
  sendTouchEvent(TouchEventType::kMoved);
}

void ScrollView::onTouchEnded(Touch& touch) {
  handleRelease(touch, this);
  sendTouchEvent(TouchEventType::kEnded);
}

void ScrollView::onTouchCancelled(Touch& touch) {
  handleRelease(touch, this);
  sendTouchEvent(TouchEventType::kCanceled);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) {
  switch (type) {
    case TouchEventType::kBegan:
      handlePress(touch, sender);
      break;
    case TouchEventType::kMoved:
      handleMove(touch, sender);
      break;
    case TouchEventType::kEnded:
    case TouchEventType::kCanceled:
      handleRelease(touch, sender);
      break;
  }
}

void ScrollView::handlePress(Touch& touch, const Widget* source) {
  // One finger drags at a time; a press by the same finger means its release was lost.
  if (dragging_ && touch.getId() != dragTouch_) return;
  stopAutoScroll();
  dragging_ = true;
  touchMoved_ = false;
  dragSource_ = source;
  dragTouch_ = touch.getId();
  pressAt_ = touch.getLocation();
  // Stored with the edge resistance undone, so catching the container in mid-bounce does not make
  // it jump when the finger next moves.
  rawAtPress_ = rawOffset(inner_->getPosition());
  fingerTotal_ = {};
  pendingDelta_ = {};
  samples_.clear();
}

void ScrollView::handleMove(Touch& touch, Widget* source) {
  // Moves count only from the widget and finger that began the drag.
  if (!dragging_ || source != dragSource_ || touch.getId() != dragTouch_) return;
  if (!touchMoved_) {
    // Travel is measured along the allowed axes only, so a sideways swipe over a vertical view
    // leaves the touch with the child.
    if (length(axes(touch.getLocation() - pressAt_)) <= kTouchMoveThreshold) return;
    touchMoved_ = true;
    // From here on the touch is a scroll, so the child pressed first has its touch cancelled.
    if (source != this) source->cancelTouch();
  }
  Vec2 d = axes(touch.getDelta());
  fingerTotal_ += d;
  pendingDelta_ += d;
  // Computed from the whole raw travel and not from the last position, so resistance is applied
  // once per move instead of piling up. Travel before the threshold was passed is not included,
  // which avoids a leap at the start.
  moveInnerTo(dragOffset(rawAtPress_ + fingerTotal_));
}

void ScrollView::handleRelease(Touch& touch, const Widget* source) {
  if (!dragging_ || source != dragSource_ || touch.getId() != dragTouch_) return;
  // Cleared before the hook, which subclasses override and which may start a scroll.
  dragging_ = false;
  onDragReleased();
}

// Ends the drag by its source widget alone, for callers that have no touch to pass.
void ScrollView::abandonDrag(const Widget* source) {
  if (!dragging_ || source != dragSource_) return;
  dragging_ = false;
  onDragReleased();
}

Vec2 ScrollView::releaseVelocity() const {
  // Travel not yet sampled by update is added, so the last movement before the release counts.
  // With no frame time recorded the result is zero.
  Vec2 moved = pendingDelta_;
  double time = 0;
  for (const auto& [d, dt] : samples_) {
    moved += d;
    time += dt;
  }
  return time > 0 ? moved * (1 / time) : Vec2{};
}

void ScrollView::onDragReleased() {
  Vec2 pos = inner_->getPosition();
  Vec2 in = clampOffset(pos);
  // Beyond an edge the way back takes precedence over inertia, whatever the speed.
  if (in != pos) {
    Vec2 lo = getMinOffset();
    if (pos.y < lo.y) dispatchEvent(EventType::kBounceTop);
    if (pos.y > 0) dispatchEvent(EventType::kBounceBottom);
    if (pos.x > 0) dispatchEvent(EventType::kBounceLeft);
    if (pos.x < lo.x) dispatchEvent(EventType::kBounceRight);
    scrollToOffset(in, kBounceBackTime, true);
    return;
  }
  // A press that never passed the move threshold cannot fling the content.
  if (inertia_ && touchMoved_) {
    Vec2 v = releaseVelocity();
    if (length(v) > kMinInertiaSpeed) {
      // The ease-out curve starts at three times its average speed, so a distance of v x time / 3
      // makes the scroll begin at the finger's speed. A target beyond an edge is clamped by
      // scrollToOffset, which shortens the run.
      scrollToOffset(pos + v * (kInertiaTime / 3), kInertiaTime, true);
      return;
    }
  }
  // Sent only when the release starts neither a bounce nor an inertia scroll.
  dispatchEvent(EventType::kScrollingEnded);
}

void ScrollView::copyKindProperties(const Widget& from) {
  Layout::copyKindProperties(from);
  const auto* s = dynamic_cast<const ScrollView*>(&from);
  if (!s) return;
  // The container must be in place before its layout type and size are copied; the children are
  // not copied here.
  attachInner();
  direction_ = s->direction_;
  bounce_ = s->bounce_;
  inertia_ = s->inertia_;
  inner_->setLayoutType(s->getLayoutType());
  setInnerContainerSize(s->getInnerContainerSize());
}

}  // namespace engine::ui
