/*
 * Carries touches, look, size and renderers for the widget family. A touch enters through the
 * listener functions, which check and record it, then runs through the virtual onTouch functions,
 * which pass it to the nearest scroll view and to the callback. The flags following_ and
 * handedOver_ decide who still hears of it. Size changes all go through applySize() or
 * onSizeChanged(), where subclasses fit their renderers.
 */
#include "platform/engine/ui/Widget.h"

#include <algorithm>

#include "platform/engine/Director.h"
#include "platform/engine/DrawPass.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollView.h"

namespace engine::ui {

std::shared_ptr<Widget> Widget::create() {
  return makeWidget<Widget>();
}

Widget::Widget() {
  setAnchorPoint({0.5, 0.5});
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  // The listener lives no longer than the widget, and the dispatcher calls it only
  // while the widget is alive.
  listener_->onTouchBegan = [this](Touch& t, Event&) { return listenerBegan(t); };
  listener_->onTouchMoved = [this](Touch& t, Event&) { listenerMoved(t); };
  listener_->onTouchEnded = [this](Touch& t, Event&) { listenerEnded(t); };
  listener_->onTouchCancelled = [this](Touch& t, Event&) { listenerCancelled(t); };
}

// Renderers' links to the widget expire with it.
Widget::~Widget() = default;

// --- touch -----------------------------------------------------------------------------

void Widget::registerListener() {
  if (!touchEnabled_ || listener_->isRegistered() || !isRunning()) return;
  if (Director* d = Director::current())
    d->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, shared_from_this());
}

void Widget::setTouchEnabled(bool on) {
  if (on == touchEnabled_) return;
  touchEnabled_ = on;
  if (on) {
    registerListener();
  } else {
    if (listener_->isRegistered()) {
      if (Director* d = Director::current()) d->getEventDispatcher().removeEventListener(listener_);
    }
    dropTouch();
  }
}

// The callback is not told. The scroll view is looked up before following_ is cleared, because
// only a followed touch can have started a drag there.
void Widget::dropTouch() {
  if (following_) {
    for (NodePtr p = getParent(); p && propagate_; p = p->getParent()) {
      if (auto* sv = dynamic_cast<ScrollView*>(p.get())) {
        sv->abandonDrag(this);
        break;
      }
    }
  }
  if (auto* self = dynamic_cast<ScrollView*>(this)) self->abandonDrag(this);
  following_ = false;
  handedOver_ = false;
  setHighlighted(false);
}

void Widget::setSwallowTouches(bool on) {
  listener_->setSwallowTouches(on);
}

bool Widget::isSwallowTouches() const {
  return listener_->isSwallowTouches();
}

bool Widget::hitTestWidget(Vec2 world) const {
  return hitTest(world);
}

bool Widget::isClippingParentContainsPoint(Vec2 world) const {
  for (NodePtr p = getParent(); p; p = p->getParent()) {
    auto* layout = dynamic_cast<Layout*>(p.get());
    if (layout && layout->isClippingEnabled() && !layout->hitTest(world)) return false;
  }
  return true;
}

bool Widget::ancestorsEnabled() const {
  for (NodePtr p = getParent(); p; p = p->getParent()) {
    auto* w = dynamic_cast<Widget*>(p.get());
    if (w && !w->isEnabled()) return false;
  }
  return true;
}

// Returning false leaves the touch to other listeners and following_ unchanged, so later phases
// are ignored unless a touch is already followed.
bool Widget::listenerBegan(Touch& t) {
  if (!enabled_ || !touchEnabled_ || !ancestorsEnabled()) return false;
  Vec2 at = t.getLocation();
  if (!hitTestWidget(at) || !isClippingParentContainsPoint(at)) return false;
  // A callback may remove the widget from its parent; this reference keeps it alive until the
  // function returns.
  NodePtr keep = shared_from_this();
  following_ = true;
  handedOver_ = false;
  touchBegan_ = touchMove_ = at;
  return onTouchBegan(t);
}

void Widget::listenerMoved(Touch& t) {
  if (!following_) return;
  NodePtr keep = shared_from_this();
  touchMove_ = t.getLocation();
  // After the hand-over the scroll view still needs the moves to go on scrolling, while the
  // widget's own callback stays silent.
  if (handedOver_) {
    propagateTouchEvent(TouchEventType::kMoved, t);
    return;
  }
  onTouchMoved(t);
}

void Widget::listenerEnded(Touch& t) { listenerFinished(t, TouchEventType::kEnded); }

void Widget::listenerCancelled(Touch& t) { listenerFinished(t, TouchEventType::kCanceled); }

// The end of a followed touch, released or cancelled: handed on to the scroll view that
// took it over, or the widget's own phase.
void Widget::listenerFinished(Touch& t, TouchEventType phase) {
  if (!following_) return;
  NodePtr keep = shared_from_this();
  // Cleared before the callbacks run, so isTouching() is false inside them and disabling touch
  // there does not abandon the scroll view's drag above.
  following_ = false;
  touchEnd_ = t.getLocation();
  if (handedOver_) {
    handedOver_ = false;
    propagateTouchEvent(phase, t);
    return;
  }
  if (phase == TouchEventType::kEnded)
    onTouchEnded(t);
  else
    onTouchCancelled(t);
}

bool Widget::onTouchBegan(Touch& touch) {
  setHighlighted(true);
  propagateTouchEvent(TouchEventType::kBegan, touch);
  sendTouchEvent(TouchEventType::kBegan);
  return true;
}

void Widget::onTouchMoved(Touch& touch) {
  Vec2 at = touch.getLocation();
  setHighlighted(hitTestWidget(at) && isClippingParentContainsPoint(at));
  propagateTouchEvent(TouchEventType::kMoved, touch);
  // The scroll view may have called cancelTouch() during the line above; the callback then already
  // got kCanceled and must not get a move after it.
  if (!handedOver_) sendTouchEvent(TouchEventType::kMoved);
}

void Widget::onTouchEnded(Touch& touch) {
  propagateTouchEvent(TouchEventType::kEnded, touch);
  // Read before the highlight is cleared, as it tells whether the finger was on the widget at the
  // last move. A finger that slid off gives kCanceled and no click.
  bool released = highlighted_;
  setHighlighted(false);
  if (!released) {
    sendTouchEvent(TouchEventType::kCanceled);
    return;
  }
  sendTouchEvent(TouchEventType::kEnded);
  // Tested after kEnded was sent, so a touch callback that clears the click callback prevents the
  // click. The copy lets the click callback replace itself while it runs.
  if (clickCallback_) {
    ClickCallback cb = clickCallback_;
    cb(this);
  }
}

void Widget::onTouchCancelled(Touch& touch) {
  setHighlighted(false);
  propagateTouchEvent(TouchEventType::kCanceled, touch);
  sendTouchEvent(TouchEventType::kCanceled);
}

void Widget::sendTouchEvent(TouchEventType type) {
  if (!touchCallback_) return;
  TouchCallback cb = touchCallback_;  // the callback may replace itself
  cb(this, type);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch& touch) {
  if (!propagate_) return;
  for (NodePtr p = getParent(); p; p = p->getParent()) {
    if (auto* sv = dynamic_cast<ScrollView*>(p.get())) {
      if (sv->isEnabled() && sv->isTouchEnabled()) {
        NodePtr keep = p;
        static_cast<Widget*>(sv)->interceptTouchEvent(type, this, touch);
      }
      // Reached for a disabled scroll view too: it ends the search instead of letting an outer one
      // scroll.
      return;  // the nearest scroll view only
    }
  }
}

// Works once per touch. following_ stays set so that listenerMoved() and listenerFinished() go on
// feeding the scroll view.
void Widget::cancelTouch() {
  if (!following_ || handedOver_) return;
  handedOver_ = true;
  setHighlighted(false);
  sendTouchEvent(TouchEventType::kCanceled);
}

// --- enabled and bright ----------------------------------------------------------------

void Widget::setEnabled(bool on) {
  enabled_ = on;
  setBright(on);
}

// Always runs a look hook, even when the value is unchanged. Turning bright again during a press
// restores the pressed look.
void Widget::setBright(bool on) {
  bright_ = on;
  if (on) {
    brightStyle_ = BrightStyle::kNone;  // forces the change below
    setBrightStyle(highlighted_ ? BrightStyle::kHighlight : BrightStyle::kNormal);
  } else {
    brightStyle_ = BrightStyle::kNone;
    onPressStateChangedToDisabled();
  }
}

void Widget::setBrightStyle(BrightStyle look) {
  if (look == BrightStyle::kNone) {
    setBright(false);
    return;
  }
  // While dimmed, a normal or pressed look is ignored; setBright(true) is the way back.
  if (!bright_ || look == brightStyle_) return;
  brightStyle_ = look;
  if (look == BrightStyle::kHighlight) {
    onPressStateChangedToPressed();
  } else if (look == BrightStyle::kNormal) {
    onPressStateChangedToNormal();
  }
}

void Widget::setHighlighted(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  // The flag is kept even while dimmed, so the click test and a later setBright(true) see the true
  // state.
  if (bright_) setBrightStyle(on ? BrightStyle::kHighlight : BrightStyle::kNormal);
}

// --- size ------------------------------------------------------------------------------

void Widget::applySize(Size s) {
  Node::setContentSize(s);
  onSizeChanged();
}

void Widget::setContentSize(Size s) {
  customSize_ = s;
  // Changed before applySize(), because onSizeChanged() overrides choose between natural and set
  // size by this flag.
  ignoreSize_ = false;
  applySize(s);
}

void Widget::ignoreContentAdaptWithSize(bool follow) {
  ignoreSize_ = follow;
  if (follow) {
    applySize(getVirtualRendererSize());
  } else {
    // Freezes the present size: a widget that followed an image to 64 by 32 stays 64 by 32 when
    // the image changes.
    customSize_ = getContentSize();
    applySize(customSize_);
  }
}

void Widget::updateNaturalSize(Size s) {
  if (ignoreSize_) {
    applySize(s);
  } else {
    onSizeChanged();  // the renderer is fitted to the set size again
  }
}

void Widget::setLayoutMargin(Margin m) {
  margin_ = m;
  // Only a direct parent layout is told. With no parent the cast yields null and the value just
  // waits.
  if (auto* l = dynamic_cast<Layout*>(getParent().get())) l->forceDoLayout();
}

void Widget::setLayoutGravity(LinearGravity g) {
  gravity_ = g;
  if (auto* l = dynamic_cast<Layout*>(getParent().get())) l->forceDoLayout();
}

// --- renderers -------------------------------------------------------------------------

void Widget::addRenderer(const NodePtr& n) {
  if (!n) return;
  renderers_.push_back(n);
  // In a constructor no shared pointer owns the widget yet, so the renderer is only listed and
  // attachRenderers() links it later.
  if (!weak_from_this().expired()) adoptDetached(n);
}

void Widget::attachRenderers() {
  if (weak_from_this().expired()) return;
  for (const NodePtr& r : renderers_) {
    // Skips linked renderers, which makes repeated calls from onEnter() and draw() harmless.
    if (!r->getParent()) adoptDetached(r);
  }
}

void Widget::removeRenderer(const NodePtr& n) {
  auto it = std::find(renderers_.begin(), renderers_.end(), n);
  if (it == renderers_.end()) return;
  // Holds the renderer through cleanup; n may refer to the very list entry that is erased next.
  NodePtr keep = *it;
  renderers_.erase(it);
  keep->cleanup();
  releaseDetached(keep);
}

// If old is not listed, now goes to the end of the drawing order. A null now removes old.
void Widget::replaceRenderer(const NodePtr& old, const NodePtr& now) {
  auto it = std::find(renderers_.begin(), renderers_.end(), old);
  if (it == renderers_.end()) {
    addRenderer(now);
    return;
  }
  // Taken before the slot is overwritten, which could drop the last other reference to old.
  NodePtr keep = old;
  *it = now;
  keep->cleanup();
  releaseDetached(keep);
  if (now) {
    if (!weak_from_this().expired()) adoptDetached(now);
  } else {
    renderers_.erase(std::find(renderers_.begin(), renderers_.end(), now));
  }
}

void Widget::centreRenderer(Node& n) const {
  Size s = getContentSize();
  n.setPosition(s.width / 2, s.height / 2);
}

void Widget::onEnter() {
  attachRenderers();
  Node::onEnter();
  for (const NodePtr& r : renderers_) {
    if (!r->isRunning()) r->onEnter();
  }
  // Must follow Node::onEnter(), as registration requires a running widget.
  registerListener();
}

void Widget::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  for (const NodePtr& r : renderers_) r->onEnterTransitionDidFinish();
}

void Widget::onExitTransitionDidStart() {
  // Renderers leave before the node, the reverse of entering.
  for (const NodePtr& r : renderers_) r->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void Widget::onExit() {
  for (const NodePtr& r : renderers_) {
    if (r->isRunning()) r->onExit();
  }
  // Leaving in mid-touch ends the touch without a callback and frees the scroll view from the
  // drag.
  dropTouch();
  Node::onExit();
}

void Widget::cleanup() {
  for (const NodePtr& r : renderers_) r->cleanup();
  Node::cleanup();  // drops the touch listener; entering again registers it anew
}

void Widget::keepUpdating() {
  // The check keeps repeated calls from scheduling the update twice.
  if (!isScheduled("__update")) scheduleUpdate();
}

void Widget::draw(DrawPass& pass, const AffineTransform& world) {
  attachRenderers();
  for (const NodePtr& r : renderers_) {
    r->walkDrawOrder(
        world,
        [&pass](Node& n, const AffineTransform& w) {
          pass.addNode(n, w);
          n.draw(pass, w);
        },
        pass);
  }
}

// --- cloning ---------------------------------------------------------------------------

WidgetPtr Widget::makeBlankCopy() const {
  return Widget::create();
}

// The kind's properties come first because a natural size is measured from the renderer, which
// must already hold its image or text. The copy has no parent.
WidgetPtr Widget::clone() const {
  WidgetPtr w = makeBlankCopy();
  w->copyKindProperties(*this);
  w->copyProperties(*this);
  w->cloneWidgetChildren(*this);
  return w;
}

void Widget::copyProperties(const Widget& from) {
  setName(from.getName());
  setTag(from.getTag());
  setLocalZOrder(from.getLocalZOrder());
  setAnchorPoint(from.getAnchorPoint());
  // Goes through the size functions rather than the fields so that the new renderer is fitted as
  // well.
  if (from.ignoreSize_) {
    ignoreContentAdaptWithSize(true);
  } else {
    setContentSize(from.customSize_);
  }
  setPosition(from.getPosition());
  setScale(from.getScaleX(), from.getScaleY());
  setRotation(from.getRotation());
  setIgnoreAnchorPointForPosition(from.isIgnoreAnchorPointForPosition());
  setVisible(from.isVisible());
  setOpacity(from.getOpacity());
  setColor(from.getColor());
  setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
  setCascadeColorEnabled(from.isCascadeColorEnabled());
  setTouchEnabled(from.touchEnabled_);
  setSwallowTouches(from.isSwallowTouches());
  propagate_ = from.propagate_;
  setEnabled(from.enabled_);
  // Must follow setEnabled(), which overwrites the look: an enabled but dimmed widget would
  // otherwise be copied bright.
  setBright(from.bright_);
  touchCallback_ = from.touchCallback_;
  clickCallback_ = from.clickCallback_;
  // Assigned directly, as a fresh copy has no parent layout to arrange again.
  margin_ = from.margin_;
  gravity_ = from.gravity_;
}

void Widget::cloneWidgetChildren(const Widget& from) {
  for (const NodePtr& c : from.getLayoutChildren()) {
    // Recurses through clone(), so each child is copied as its own kind, with its subtree and z
    // order.
    if (auto* w = dynamic_cast<Widget*>(c.get())) addChild(w->clone(), c->getLocalZOrder());
  }
}

}  // namespace engine::ui
