#pragma once
// Node: the scene-graph node of the headless engine. Nodes are shared (std::shared_ptr);
// a parent owns its children and a child knows its parent through a weak link. A node
// keeps every property a renderer needs, computes its transforms, hears when it enters
// and leaves the running scene, and owns the timed calls bound to it.
//
// Life cycle: a node is "running" while it is in the director's running scene. Only
// running, unpaused nodes step their actions and timers. Leaving the tree with clean-up
// (the default) stops its actions, drops its timers and touch listeners; leaving without
// clean-up keeps them waiting until the node enters again. A destroyed node takes its
// timers with it and the action manager and event dispatcher forget it.
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Geometry.h"

namespace engine {

class Node;
class Action;
class GLProgramState;
class DrawPass;
using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

inline constexpr int kInvalidTag = -1;
inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

// The geometry a custom-drawn node draws with its own program state: positions (x, y
// pairs in node space) and texture coordinates (u, v pairs, optional), as triangles or
// as line segments, with the texture bound (empty: none). A back end draws it.
struct CustomMesh {
  bool lines = false;
  const std::vector<double>* positions = nullptr;
  const std::vector<double>* texCoords = nullptr;
  std::string texturePath;
};

// Makes a node of kind T (constructors of node kinds are protected so that every node is
// owned by a shared_ptr from the start).
template <class T, class... Args>
std::shared_ptr<T> makeNode(Args&&... args) {
  struct Made : T {
    explicit Made(Args&&... a) : T(std::forward<Args>(a)...) {}
  };
  return std::make_shared<Made>(std::forward<Args>(args)...);
}

// The notices a node's event handler receives, in this order on the way in and out.
enum class NodeEvent { kEnter, kEnterTransitionFinish, kExitTransitionStart, kExit, kCleanup };

class Node : public std::enable_shared_from_this<Node> {
 public:
  using TimerFn = std::function<void(double dt)>;
  using EventHandler = std::function<void(Node& node, NodeEvent event)>;

  static std::shared_ptr<Node> create() { return makeNode<Node>(); }
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Engine kind, for logs and checks ("Node", "Sprite", ...).
  virtual const char* typeName() const { return "Node"; }

  // --- tree -------------------------------------------------------------------------
  // Adding a null child, a child that has a parent, the node itself or one of its
  // ancestors is a programming error. A child of a running node enters at once.
  void addChild(const NodePtr& child);
  void addChild(const NodePtr& child, int localZOrder);
  void addChild(const NodePtr& child, int localZOrder, int tag);
  void addChild(const NodePtr& child, int localZOrder, const std::string& name);
  void removeChild(const NodePtr& child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(std::string_view name, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  // Children sorted by local z-order, equal z in order of arrival.
  const std::vector<NodePtr>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  NodePtr getChildByTag(int tag) const;
  NodePtr getChildByName(std::string_view name) const;
  NodePtr getParent() const { return parent_.lock(); }
  // Moves the child to a new z-order; it becomes the latest arrival of that z.
  void reorderChild(const NodePtr& child, int localZOrder);
  bool isRunning() const { return running_; }
  // The running scene's root above this node, or none.
  NodePtr getRoot() const;

  // --- identity ---------------------------------------------------------------------
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }
  // Changing the z-order of a child re-sorts its parent; the child counts as arrived now.
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZ_; }
  std::uint64_t getOrderOfArrival() const { return arrival_; }

  // --- geometry ---------------------------------------------------------------------
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(double x, double y) { position_ = {x, y}; }
  Vec2 getPosition() const { return position_; }
  void setPositionX(double x) { position_.x = x; }
  void setPositionY(double y) { position_.y = y; }
  double getPositionX() const { return position_.x; }
  double getPositionY() const { return position_.y; }
  // Anchor in fractions of the content size; (0, 0) for a plain node.
  virtual void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
  Vec2 getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const {
    return {anchor_.x * size_.width, anchor_.y * size_.height};
  }
  virtual void setContentSize(Size s) { size_ = s; }
  Size getContentSize() const { return size_; }
  // Scenes and layers stand with their bottom-left corner at their position whatever
  // their anchor; rotation and scale still turn about the anchor.
  void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  // A negative scale mirrors the node about its anchor.
  void setScale(double s) { scaleX_ = scaleY_ = s; }
  void setScale(double sx, double sy) { scaleX_ = sx, scaleY_ = sy; }
  void setScaleX(double s) { scaleX_ = s; }
  void setScaleY(double s) { scaleY_ = s; }
  double getScale() const { return scaleX_; }
  double getScaleX() const { return scaleX_; }
  double getScaleY() const { return scaleY_; }
  // Degrees, clockwise on screen.
  void setRotation(double degrees) { rotation_ = degrees; }
  double getRotation() const { return rotation_; }

  // The orbit a camera action left on the node (a card flip); a renderer turns the node
  // by these angles about its own axes.
  struct CameraOrbit {
    double radius = 1, angleZ = 0, angleX = 0;
  };
  void setCameraOrbit(CameraOrbit orbit) { orbit_ = orbit; }
  CameraOrbit getCameraOrbit() const { return orbit_; }

  AffineTransform getNodeToParentTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  // A node squashed to no area (a scale of 0) maps every point to NaN, so no hit test
  // passes on it.
  AffineTransform getWorldToNodeTransform() const;
  AffineTransform getParentToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  // The same, measured from the anchor point.
  Vec2 convertToNodeSpaceAR(Vec2 world) const;
  Vec2 convertToWorldSpaceAR(Vec2 local) const;
  // (0, 0, content size) in the parent's space, as an axis-aligned box.
  Rect getBoundingBox() const;
  // Whether a world point lies strictly inside the node's content rectangle (in node
  // space: a point on an edge is outside). The hit test of touchable nodes.
  bool hitTest(Vec2 world) const;

  // --- look -------------------------------------------------------------------------
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
  std::uint8_t getOpacity() const { return opacity_; }
  // The node's opacity times that of every ancestor chain that cascades to it.
  std::uint8_t getDisplayedOpacity() const;
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void setColor(Color3B c) { color_ = c; }
  Color3B getColor() const { return color_; }
  Color3B getDisplayedColor() const;
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // The shader state the node draws with (none: the engine's default).
  void setGLProgramState(std::shared_ptr<GLProgramState> state) {
    programState_ = std::move(state);
  }
  const std::shared_ptr<GLProgramState>& getGLProgramState() const { return programState_; }
  // Whether the node puts pixels on screen itself (not just its children).
  virtual bool drawsContent() const { return false; }
  // The geometry of a custom-drawn node (none: positions empty).
  virtual CustomMesh customMesh() const { return {}; }
  // Whether the node clips its subtree (a clipping node with a stencil, a clipping layout).
  virtual bool clipsSubtree() const { return false; }

  // --- enter and exit ---------------------------------------------------------------
  // One handler per node; a later one replaces the earlier.
  void setNodeEventHandler(EventHandler h) { eventHandler_ = std::move(h); }
  void clearNodeEventHandler() { eventHandler_ = nullptr; }
  // Overrides must call the base version (which walks the children).
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions, drops timers and touch listeners, for this node and its subtree.
  virtual void cleanup();

  // --- actions ----------------------------------------------------------------------
  // Running an action needs the director (a programming error without one).
  ActionPtr runAction(ActionPtr action);
  void stopAllActions();
  void stopAction(const ActionPtr& action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  ActionPtr getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;
  // Pausing holds the node's actions, timers and touch listeners.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }

  // --- timed calls bound to the node ------------------------------------------------
  // fn runs every interval seconds (every frame for 0) after an optional first delay,
  // repeat + 1 times in all (kRepeatForever: until unscheduled). A key already in use
  // is replaced. The call receives the seconds it covers. Calls die with the node, so a
  // callback may capture the raw node pointer.
  void schedule(TimerFn fn, std::string key, double interval = 0, unsigned repeat = kRepeatForever,
                double delay = 0);
  void scheduleOnce(TimerFn fn, double delay, std::string key);
  // A one-shot call after the delay (0: the next frame) under a generated key.
  std::string performWithDelay(std::function<void()> fn, double delay);
  void unschedule(std::string_view key);
  void unscheduleAllCallbacks();
  bool isScheduled(std::string_view key) const;
  // update(dt) every frame.
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(double dt);

  // --- drawing ----------------------------------------------------------------------
  // Called once per draw pass for a visible node with its world transform; kinds that
  // draw record what they would put on screen.
  virtual void draw(DrawPass& pass, const AffineTransform& world);
  // Visits the subtree in draw order (children below z 0, the node, the rest); invisible
  // nodes and their subtrees are skipped unless asked for.
  using VisitFn = std::function<void(Node& node, const AffineTransform& world)>;
  void walkDrawOrder(const AffineTransform& parentWorld, const VisitFn& fn,
                     bool includeHidden = false);
  // The same, telling the pass where the subtree of each clipping node starts and ends.
  void walkDrawOrder(const AffineTransform& parentWorld, const VisitFn& fn, DrawPass& clips);

  // --- loose fields -----------------------------------------------------------------
  // Small named values that helpers keep on any node (a badge they added, a handler).
  void setExtra(std::string key, std::any value) { extras_[std::move(key)] = std::move(value); }
  template <class T>
  T* getExtra(std::string_view key) {
    auto it = extras_.find(key);
    return it == extras_.end() ? nullptr : std::any_cast<T>(&it->second);
  }
  void removeExtra(std::string_view key);

  bool hasTimers() const { return !timers_.empty(); }

 protected:
  Node();
  // The one place children are added and removed; widgets that keep their children
  // elsewhere (a scroll view's inner container) override these.
  virtual void doAddChild(const NodePtr& child, int localZOrder, std::optional<int> tag,
                          const std::string* name);
  virtual void doRemoveChild(const NodePtr& child, bool cleanup);
  void sendEvent(NodeEvent e);
  // Attaches a node that is drawn with this one but is not a child (a stencil).
  void adoptDetached(const NodePtr& n);
  static void releaseDetached(const NodePtr& n);

 private:
  friend class Director;
  struct Timer {
    std::string key;
    TimerFn fn;
    double interval = 0;
    unsigned repeat = kRepeatForever;
    double delay = 0;
    double elapsed = 0;
    unsigned runs = 0;
    bool delayDone = false;
    bool dead = false;
    std::uint64_t bornFrame = 0;  // made during that frame's timer pass: starts with the next
  };

  void sortChildren() const;
  void registerTimers();
  // The director's per-frame step of the node's timers.
  void tickTimers(double dt, std::uint64_t frame);
  void markStopped();  // teardown: no notices

  std::weak_ptr<Node> parent_;
  mutable std::vector<NodePtr> children_;
  mutable bool reorderDirty_ = false;
  std::uint64_t nextArrival_ = 0;
  std::uint64_t arrival_ = 0;

  std::string name_;
  int tag_ = kInvalidTag;
  int localZ_ = 0;

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  double scaleX_ = 1, scaleY_ = 1;
  double rotation_ = 0;
  bool ignoreAnchor_ = false;
  CameraOrbit orbit_;

  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  bool cascadeOpacity_ = false;
  Color3B color_;
  bool cascadeColor_ = false;
  std::shared_ptr<GLProgramState> programState_;

  bool running_ = false;
  bool paused_ = false;
  bool removing_ = false;
  EventHandler eventHandler_;

  std::vector<std::shared_ptr<Timer>> timers_;
  bool ticking_ = false;
  std::uint64_t nextTimerKey_ = 0;
  std::weak_ptr<void> timerHome_;  // the director whose registry lists this node

  std::map<std::string, std::any, std::less<>> extras_;
};

}  // namespace engine
