#pragma once
// Widget: the base of the UI widget family that layout files are built from.
//
// A widget is a node that can take touches through a one-by-one listener of its own
// (bound to it, so the dispatcher's draw-order rules apply), reports the four touch
// phases to one callback, keeps a bright / pressed / dimmed look, and draws through
// renderers: sprites and labels it owns that are not among its children (an image
// widget's children are only what the caller added). Renderers enter, leave and run
// actions with the widget and are drawn right after it, before its children.
//
// Touch rules:
// - A touch is taken when the widget is enabled and touchable, every widget above it is
//   enabled, and the point lies strictly inside its content rectangle and inside every
//   clipping layout above it.
// - While the finger stays on the widget it is highlighted (pressed look); moving off
//   un-highlights it, moving back highlights it again. Release while highlighted is
//   kEnded (and a click), release elsewhere is kCanceled.
// - Each phase is also handed to the nearest scroll view above, so that a drag that
//   starts on a button still scrolls the list; when the scroll view takes the drag over,
//   the widget gets kCanceled at once and nothing more of that touch.
//
// Size: a widget with a natural size (an image, a text) follows it until a size is set
// (setContentSize); from then on the widget keeps the set size and its renderer is
// stretched or scaled to it. ignoreContentAdaptWithSize(true) goes back to the natural
// size.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EventListener.h"
#include "platform/engine/Node.h"

namespace engine::ui {

// Where an image name points: an image file, or a frame of the sprite-frame cache.
enum class TextureResType { kLocal, kPlist };

enum class TouchEventType { kBegan, kMoved, kEnded, kCanceled };

// kNone: dimmed (not bright); kNormal; kHighlight: pressed.
enum class BrightStyle { kNone, kNormal, kHighlight };

// Placement of a widget inside a vertical or horizontal layout.
struct Margin {
  double left = 0, top = 0, right = 0, bottom = 0;
  friend constexpr bool operator==(const Margin&, const Margin&) = default;
};
enum class LinearGravity {
  kNone,
  kLeft,
  kTop,
  kRight,
  kBottom,
  kCenterVertical,
  kCenterHorizontal
};

class Widget;
class ScrollView;
using WidgetPtr = std::shared_ptr<Widget>;

class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Widget* sender)>;

  static std::shared_ptr<Widget> create();
  ~Widget() override;
  const char* typeName() const override { return "Widget"; }

  // --- touch --------------------------------------------------------------------------
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  // Swallowing (the default) keeps a taken touch from every listener below.
  void setSwallowTouches(bool on);
  bool isSwallowTouches() const;
  // Whether the phases go on to the nearest scroll view above (default true).
  void setPropagateTouchEvents(bool on) { propagate_ = on; }
  bool isPropagateTouchEvents() const { return propagate_; }
  // One callback for the four phases; a later one replaces it.
  void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
  // Called on a release over the widget, after the kEnded phase.
  void addClickEventListener(ClickCallback cb) { clickCallback_ = std::move(cb); }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on);
  // Whether the widget follows a touch now.
  bool isTouching() const { return following_; }
  Vec2 getTouchBeganPosition() const { return touchBegan_; }
  Vec2 getTouchMovePosition() const { return touchMove_; }
  Vec2 getTouchEndPosition() const { return touchEnd_; }
  // Strictly inside the content rectangle (world point).
  virtual bool hitTestWidget(Vec2 world) const;
  // Inside every clipping layout above the widget.
  bool isClippingParentContainsPoint(Vec2 world) const;
  // The scroll view above takes the touch over: kCanceled now, nothing more of it.
  void cancelTouch();
  const std::shared_ptr<EventListenerTouchOneByOne>& getTouchListener() const { return listener_; }

  // --- enabled and bright -------------------------------------------------------------
  // A disabled widget takes no touches and looks dimmed.
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  // Not bright: the dimmed look (a button shows its disabled image).
  void setBright(bool on);
  bool isBright() const { return bright_; }
  void setBrightStyle(BrightStyle look);
  BrightStyle getBrightStyle() const { return brightStyle_; }

  // --- size ---------------------------------------------------------------------------
  void setContentSize(Size s) override;
  void ignoreContentAdaptWithSize(bool follow);
  bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
  Size getCustomSize() const { return customSize_; }
  // The natural size: what the renderer measures.
  virtual Size getVirtualRendererSize() const { return {}; }
  // The node that draws the widget (a sprite, a nine-slice image, a label), or none.
  virtual Node* getVirtualRenderer() const { return nullptr; }

  // --- placement in linear layouts ----------------------------------------------------
  void setLayoutMargin(Margin m);
  Margin getLayoutMargin() const { return margin_; }
  void setLayoutGravity(LinearGravity g);
  LinearGravity getLayoutGravity() const { return gravity_; }

  // --- tree ---------------------------------------------------------------------------
  // The children a layout file gives the widget (a scroll view's are its inner
  // container's).
  virtual const std::vector<NodePtr>& getLayoutChildren() const { return getChildren(); }
  // A deep copy: the same kind with the same properties, callbacks and widget children
  // (children that are not widgets are not copied).
  WidgetPtr clone() const;

  // --- node hooks ---------------------------------------------------------------------
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;
  void draw(DrawPass& pass, const AffineTransform& world) override;
  const std::vector<NodePtr>& getRenderers() const { return renderers_; }
  // Links renderers made during construction (before the widget had an owner) to it;
  // makeWidget does it, and entering the scene or drawing does it at the latest.
  void attachRenderers();

 protected:
  Widget();

  // Renderers: drawn with the widget, in the order added; not children.
  void addRenderer(const NodePtr& n);
  void removeRenderer(const NodePtr& n);
  // Puts a renderer in another's place in the drawing order.
  void replaceRenderer(const NodePtr& old, const NodePtr& now);
  // Places a renderer at the widget's centre.
  void centreRenderer(Node& n) const;

  // The natural size changed: the widget follows it unless a size was set.
  void updateNaturalSize(Size s);
  // The content size changed (set or natural).
  virtual void onSizeChanged() {}
  virtual void onPressStateChangedToNormal() {}
  virtual void onPressStateChangedToPressed() {}
  virtual void onPressStateChangedToDisabled() {}

  // The phases of a touch this widget took; the defaults keep the highlight, hand the
  // phase to the scroll view above and report it. Overrides call them.
  virtual bool onTouchBegan(Touch& touch);
  virtual void onTouchMoved(Touch& touch);
  virtual void onTouchEnded(Touch& touch);
  virtual void onTouchCancelled(Touch& touch);
  void sendTouchEvent(TouchEventType type);
  void propagateTouchEvent(TouchEventType type, Touch& touch);
  // A scroll view hears the phases of touches its descendants took.
  virtual void interceptTouchEvent(TouchEventType, Widget*, Touch&) {}
  bool isHandedOver() const { return handedOver_; }

  // Cloning: a fresh widget of the same kind, then its own properties.
  virtual WidgetPtr makeBlankCopy() const;
  virtual void copyKindProperties(const Widget&) {}
  virtual void cloneWidgetChildren(const Widget& from);
  // Keeps the update timer while running (cleaning up drops every timer).
  void keepUpdating();

 private:
  bool listenerBegan(Touch& t);
  void listenerMoved(Touch& t);
  void listenerEnded(Touch& t);
  void listenerCancelled(Touch& t);
  void listenerFinished(Touch& t, TouchEventType phase);
  void registerListener();
  void copyProperties(const Widget& from);
  bool ancestorsEnabled() const;
  // Stops following the touch without a release (tells the scroll view above).
  void dropTouch();
  void applySize(Size s);

  std::shared_ptr<EventListenerTouchOneByOne> listener_;
  bool touchEnabled_ = false;
  bool propagate_ = true;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  BrightStyle brightStyle_ = BrightStyle::kNormal;
  bool following_ = false;
  bool handedOver_ = false;
  Vec2 touchBegan_, touchMove_, touchEnd_;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;

  bool ignoreSize_ = true;
  Size customSize_;
  Margin margin_;
  LinearGravity gravity_ = LinearGravity::kNone;
  std::vector<NodePtr> renderers_;
};

// Makes a widget of kind T (the widget kinds' create functions use it).
template <class T, class... Args>
std::shared_ptr<T> makeWidget(Args&&... args) {
  std::shared_ptr<T> w = makeNode<T>(std::forward<Args>(args)...);
  w->attachRenderers();
  return w;
}

// Whether the node belongs to the widget family.
inline bool isWidget(const Node& n) {
  return dynamic_cast<const Widget*>(&n) != nullptr;
}

}  // namespace engine::ui
