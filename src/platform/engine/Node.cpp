/*
 * Keeps the scene tree, computes transforms, passes enter and exit notices down, steps timers and
 * walks subtrees for drawing. Children are added and removed through doAddChild and doRemoveChild,
 * which also bring a child into or out of the running state of its parent. Timers wait in the node
 * and are registered with the director once it runs. Child order is restored lazily, when
 * getChildren is next called. Notice handlers, timer callbacks and draw visitors may change the
 * tree or the timers, so the loops around them work on copies or mark timers dead instead of
 * erasing them.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Assert.h"
#include "core/Protected.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/DrawPass.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/ObjectLog.h"

namespace engine {

namespace {

// Summed frame times rarely hit an interval exactly; a timer this close to its threshold, in
// seconds, runs now instead of a frame later.
constexpr double kTimeEpsilon = 1e-9;
// A timer never runs more often than this within one frame, however long the frame.
constexpr int kMaxRunsPerFrame = 10000;

// The fraction is cut off, not rounded: 128 scaled by 128 is 64.25 and gives 64, while scaling by
// 255 leaves the value as it was.
std::uint8_t scaleByte(std::uint8_t v, double by) {
  return static_cast<std::uint8_t>(v * by / 255.0);
}

// Cosine and sine of a clockwise angle, exact on the quarter turns so that bounding boxes
// of nodes turned by 90 degrees come out without rounding noise.
void clockwise(double degrees, double& c, double& s) {
  double q = degrees / 90.0;
  if (q == std::floor(q) && std::abs(q) < 1e9) {
    static constexpr double kCos[4] = {1, 0, -1, 0};
    static constexpr double kSin[4] = {0, -1, 0, 1};  // sin of minus the angle
    // The remainder keeps the sign of q, so -90 degrees gives -1, moved up to index 3 (cosine 0,
    // sine 1); 450 degrees gives 1, the same as 90.
    int i = static_cast<int>(std::fmod(q, 4.0));
    if (i < 0) i += 4;
    c = kCos[i];
    s = kSin[i];
    return;
  }
  double rad = -degrees * std::numbers::pi / 180.0;
  c = std::cos(rad);
  s = std::sin(rad);
}

}  // namespace

Node::Node() {
  ObjectLog::noteMade(*this);
}

Node::~Node() {
  ObjectLog::noteGone(*this);
  // Children outlive us only if someone else holds them; their parent link expires by
  // itself. Our timers, actions and listeners go with us.
  for (auto& c : children_) c->parent_.reset();
}

// --- tree ------------------------------------------------------------------------------

void Node::addChild(const NodePtr& child) {
  core::gcAssert(child != nullptr, "Node::addChild: child is null");
  doAddChild(child, child->localZ_, std::nullopt, nullptr);
}

void Node::addChild(const NodePtr& child, int z) {
  doAddChild(child, z, std::nullopt, nullptr);
}

void Node::addChild(const NodePtr& child, int z, int tag) {
  doAddChild(child, z, tag, nullptr);
}

void Node::addChild(const NodePtr& child, int z, const std::string& name) {
  doAddChild(child, z, std::nullopt, &name);
}

// All addChild forms end here. The checks come before the first change, so a refused child leaves
// both nodes as they were.
void Node::doAddChild(const NodePtr& child, int z, std::optional<int> tag,
                      const std::string* name) {
  core::gcAssert(child != nullptr, "Node::addChild: child is null");
  core::gcAssert(child->parent_.expired(), "Node::addChild: child already has a parent");
  // The child's parent link is taken from weak_from_this, which is empty while a constructor runs;
  // a node therefore cannot add children in its own constructor.
  core::gcAssert(!weak_from_this().expired(),
                 "Node::addChild: parent is not owned by a shared_ptr");
  // Starts at this node, so it catches a node added to itself as well as an ancestor added below
  // its descendant, which would make a cycle of owners.
  for (const Node* p = this; p; p = p->parent_.lock().get()) {
    core::gcAssert(p != child.get(), "Node::addChild: a node cannot be its own descendant");
  }
  child->parent_ = weak_from_this();
  child->localZ_ = z;
  child->arrival_ = nextArrival_++;
  if (tag) child->tag_ = *tag;
  if (name) child->name_ = *name;
  children_.push_back(child);
  reorderDirty_ = true;
  // The child is already linked and listed here, so its handlers can find their parent and
  // siblings. A parent that is not running brings the child in later, from its own onEnter.
  if (running_ && !child->running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::removeChild(const NodePtr& child, bool cleanup) {
  if (child) doRemoveChild(child, cleanup);
}

void Node::doRemoveChild(const NodePtr& child, bool cleanup) {
  // A handler that removes the same child again during its exit notices stops here, so the notices
  // are not sent twice.
  if (child->removing_ || child->parent_.lock().get() != this) return;
  NodePtr keep = child;  // the notices below may drop the last other reference
  child->removing_ = true;
  // The notices and the clean-up run while the parent link still stands, so handlers can still
  // reach the parent; the link and the list entry go afterwards.
  if (child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  child->parent_.reset();
  std::erase(children_, child);
  child->removing_ = false;
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (NodePtr c = getChildByTag(tag)) doRemoveChild(c, cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
  if (NodePtr c = getChildByName(name)) doRemoveChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  // A copy, because each removal erases from children_. Children that handlers add meanwhile are
  // not in it and stay.
  std::vector<NodePtr> kids = getChildren();
  for (const NodePtr& c : kids) doRemoveChild(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
  if (NodePtr p = parent_.lock()) {
    NodePtr self = shared_from_this();
    auto& kids = p->children_;
    if (std::find(kids.begin(), kids.end(), self) != kids.end()) {
      p->doRemoveChild(self, cleanup);
    } else {
      // Attached without being a child (a stencil): only the link goes.
      releaseDetached(self);
    }
  }
}

// Arrival numbers are unique within a parent, so the order is total and an unstable sort is
// enough. Children given as (z, arrival) (0, 3), (-1, 5), (0, 1) come out as (-1, 5), (0, 1), (0,
// 3).
void Node::sortChildren() const {
  if (!reorderDirty_) return;
  std::sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
    return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
  });
  reorderDirty_ = false;
}

const std::vector<NodePtr>& Node::getChildren() const {
  sortChildren();
  return children_;
}

// When several children share the tag, the first in sorted order wins: lowest z, then earliest
// arrival.
NodePtr Node::getChildByTag(int tag) const {
  for (const NodePtr& c : getChildren()) {
    if (c->tag_ == tag) return c;
  }
  return nullptr;
}

NodePtr Node::getChildByName(std::string_view name) const {
  for (const NodePtr& c : getChildren()) {
    if (c->name_ == name) return c;
  }
  return nullptr;
}

// Only stamps the child and marks the list; the sort waits for the next getChildren. Passing the z
// it already has still moves the child behind its equals in the list, and so on top of them when
// drawn.
void Node::reorderChild(const NodePtr& child, int z) {
  if (!child || child->parent_.lock().get() != this) return;
  child->localZ_ = z;
  child->arrival_ = nextArrival_++;
  reorderDirty_ = true;
}

void Node::setLocalZOrder(int z) {
  if (NodePtr p = parent_.lock()) {
    // Goes through the parent so that its list is marked for sorting; without a parent the value
    // is just kept, and addChild without a z uses it later.
    p->reorderChild(shared_from_this(), z);
  } else {
    localZ_ = z;
  }
}

// A node without a parent gets itself back, so the result is not null and the root found need not
// be running.
NodePtr Node::getRoot() const {
  NodePtr top = std::const_pointer_cast<Node>(shared_from_this());
  while (NodePtr p = top->parent_.lock()) top = p;
  return top;
}

// The node gets the parent link but no place in children_, so the walks over children do not reach
// it: whoever attaches it must pass on later enter and exit notices. It must not be null.
void Node::adoptDetached(const NodePtr& n) {
  core::gcAssert(n->parent_.expired(), "a node to attach already has a parent");
  n->parent_ = weak_from_this();
  if (running_ && !n->running_) {
    n->onEnter();
    n->onEnterTransitionDidFinish();
  }
}

// Sends the exit notices but does no clean-up, so the node's actions and timers stay with it.
void Node::releaseDetached(const NodePtr& n) {
  if (!n) return;
  if (n->running_) {
    n->onExitTransitionDidStart();
    n->onExit();
  }
  n->parent_.reset();
}

// --- geometry --------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
  double c = 1, s = 0;
  clockwise(rotation_, c, s);
  AffineTransform t{c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, 0, 0};
  Vec2 ap = getAnchorPointInPoints();
  double x = position_.x, y = position_.y;
  // Moves the target by the unscaled anchor point, so the bottom-left corner stands at the
  // position at scale 1 without rotation; at other scales the node still grows about its anchor.
  if (ignoreAnchor_) {
    x += ap.x;
    y += ap.y;
  }
  t.tx = x - (t.a * ap.x + t.c * ap.y);
  t.ty = y - (t.b * ap.x + t.d * ap.y);
  return t;
}

namespace {
// How a node is drawn in its parent: its transform with its camera orbit seen from far
// away (its plane foreshortened by cos(angleZ) along the direction angleX, about its
// anchor; past 90 degrees it shows its back, mirrored). Touches keep the plain transform.
AffineTransform drawTransform(const Node& node) {
  AffineTransform t = node.getNodeToParentTransform();
  const Node::CameraOrbit orbit = node.getCameraOrbit();
  if (orbit.angleZ == 0) return t;
  constexpr double kRad = std::numbers::pi / 180;
  // At angleZ 60 k is -0.5, and with angleX 0 the node is drawn at half its width; at 180 k is -2,
  // which turns x into -x about the anchor.
  const double k = std::cos(orbit.angleZ * kRad) - 1;
  const double dx = std::cos(orbit.angleX * kRad), dy = std::sin(orbit.angleX * kRad);
  // S = I + k d d^T, about the anchor.
  AffineTransform s{1 + k * dx * dx, k * dx * dy, k * dx * dy, 1 + k * dy * dy, 0, 0};
  const Vec2 ap = node.getAnchorPointInPoints();
  s.tx = ap.x - (s.a * ap.x + s.c * ap.y);
  s.ty = ap.y - (s.b * ap.x + s.d * ap.y);
  // The orbit matrix works in node space, so it is applied first and stands on the right.
  return t * s;
}
}  // namespace

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor's transform goes on the left, since it acts after those of the nodes below it.
  // Nothing is cached, so the cost grows with the depth.
  for (NodePtr p = parent_.lock(); p; p = p->parent_.lock()) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  if (auto inv = getNodeToWorldTransform().inverted()) return *inv;
  double nan = std::numeric_limits<double>::quiet_NaN();
  return {nan, nan, nan, nan, nan, nan};
}

AffineTransform Node::getParentToNodeTransform() const {
  if (auto inv = getNodeToParentTransform().inverted()) return *inv;
  double nan = std::numeric_limits<double>::quiet_NaN();
  return {nan, nan, nan, nan, nan, nan};
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
  return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
  return getNodeToWorldTransform().apply(local);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
  return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
  return convertToWorldSpace(local + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect{0, 0, size_.width, size_.height});
}

bool Node::hitTest(Vec2 world) const {
  return Rect{0, 0, size_.width, size_.height}.containsPointStrict(convertToNodeSpace(world));
}

// --- look ------------------------------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const {
  // The parent's flag decides, not the node's own. The recursion ends at the first parent that
  // does not cascade: opacities above it have no effect here, whatever their flags.
  NodePtr p = parent_.lock();
  if (!p || !p->cascadeOpacity_) return opacity_;
  return scaleByte(opacity_, p->getDisplayedOpacity());
}

Color3B Node::getDisplayedColor() const {
  NodePtr p = parent_.lock();
  if (!p || !p->cascadeColor_) return color_;
  Color3B pc = p->getDisplayedColor();
  return {scaleByte(color_.r, pc.r), scaleByte(color_.g, pc.g), scaleByte(color_.b, pc.b)};
}

// --- enter and exit --------------------------------------------------------------------

void Node::sendEvent(NodeEvent e) {
  if (!eventHandler_) return;
  EventHandler h = eventHandler_;  // the handler may replace itself
  core::protectedCall("node event", [&] { h(*this, e); });
}

// The node counts as running before its handler is called, so timers scheduled and children added
// in the handler start at once.
void Node::onEnter() {
  if (running_) return;
  running_ = true;
  if (!timers_.empty()) registerTimers();
  sendEvent(NodeEvent::kEnter);
  std::vector<NodePtr> kids = getChildren();
  for (const NodePtr& c : kids) {
    // An earlier sibling's handler may have removed this child, and one added during the notice
    // has already entered; both are skipped.
    if (c->parent_.lock().get() == this && !c->running_) c->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  sendEvent(NodeEvent::kEnterTransitionFinish);
  std::vector<NodePtr> kids = getChildren();
  for (const NodePtr& c : kids) {
    if (c->parent_.lock().get() == this && c->running_) c->onEnterTransitionDidFinish();
  }
}

void Node::onExitTransitionDidStart() {
  sendEvent(NodeEvent::kExitTransitionStart);
  std::vector<NodePtr> kids = getChildren();
  for (const NodePtr& c : kids) {
    if (c->parent_.lock().get() == this && c->running_) c->onExitTransitionDidStart();
  }
}

// Goes the other way round from onEnter: children leave first, and the node hears kExit last, when
// isRunning is already false.
void Node::onExit() {
  if (!running_) return;
  std::vector<NodePtr> kids = getChildren();
  for (const NodePtr& c : kids) {
    if (c->parent_.lock().get() == this && c->running_) c->onExit();
  }
  running_ = false;
  sendEvent(NodeEvent::kExit);
}

// The handler hears kCleanup when the node's own actions, timers and listeners are gone but before
// the children are cleaned. The running state and the parent link are not touched.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  if (Director* d = Director::current())
    d->getEventDispatcher().removeEventListenersForTarget(*this);
  sendEvent(NodeEvent::kCleanup);
  std::vector<NodePtr> kids = getChildren();
  for (const NodePtr& c : kids) c->cleanup();
}

void Node::markStopped() {
  running_ = false;
  // Walks the list itself without a copy: no handler runs here, so it cannot change underway.
  for (const NodePtr& c : children_) c->markStopped();
}

// --- actions ---------------------------------------------------------------------------

ActionPtr Node::runAction(ActionPtr action) {
  core::gcAssert(action != nullptr, "Node::runAction: action is null");
  Director* d = Director::current();
  core::gcAssert(d != nullptr, "Node::runAction: no director");
  d->getActionManager().addAction(action, shared_from_this());
  return action;
}

void Node::stopAllActions() {
  if (Director* d = Director::current()) d->getActionManager().removeAllActionsFromTarget(*this);
}

void Node::stopAction(const ActionPtr& action) {
  if (Director* d = Director::current()) d->getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (Director* d = Director::current()) d->getActionManager().removeActionByTag(tag, *this);
}

void Node::stopAllActionsByTag(int tag) {
  if (Director* d = Director::current()) d->getActionManager().removeAllActionsByTag(tag, *this);
}

ActionPtr Node::getActionByTag(int tag) const {
  Director* d = Director::current();
  return d ? d->getActionManager().getActionByTag(tag, *this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
  Director* d = Director::current();
  return d ? d->getActionManager().getNumberOfRunningActionsInTarget(*this) : 0;
}

// --- timers ----------------------------------------------------------------------------

void Node::schedule(TimerFn fn, std::string key, double interval, unsigned repeat, double delay) {
  core::gcAssert(static_cast<bool>(fn), "Node::schedule: empty callback");
  unschedule(key);
  auto t = std::make_shared<Timer>();
  t->key = std::move(key);
  t->fn = std::move(fn);
  t->interval = interval < 0 ? 0 : interval;
  t->repeat = repeat;
  t->delay = delay < 0 ? 0 : delay;
  if (Director* d = Director::current()) t->bornFrame = d->timerPassFrame();
  timers_.push_back(std::move(t));
  // A node outside the running scene only stores the timer; onEnter registers it.
  if (running_) registerTimers();
}

// A repeat of 0 means a single run. With a delay of 0 the call comes on the first step that
// reaches the timer.
void Node::scheduleOnce(TimerFn fn, double delay, std::string key) {
  schedule(std::move(fn), std::move(key), 0, 0, delay);
}

std::string Node::performWithDelay(std::function<void()> fn, double delay) {
  core::gcAssert(static_cast<bool>(fn), "Node::performWithDelay: empty callback");
  // The counter belongs to the node, so generated keys differ within one node but repeat between
  // nodes. The key is returned so that the caller can cancel the call with unschedule.
  std::string key = "__delay#" + std::to_string(nextTimerKey_++);
  schedule([f = std::move(fn)](double) { f(); }, key, 0, 0, delay);
  return key;
}

void Node::unschedule(std::string_view key) {
  for (auto& t : timers_) {
    if (!t->dead && t->key == key) t->dead = true;
  }
  // While tickTimers runs it goes through timers_ by index, so an erase would shift entries under
  // it; dead ones are then left for the end of that pass.
  if (!ticking_) std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

void Node::unscheduleAllCallbacks() {
  for (auto& t : timers_) t->dead = true;
  if (!ticking_) timers_.clear();
}

bool Node::isScheduled(std::string_view key) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const auto& t) { return !t->dead && t->key == key; });
}

// The update call is an ordinary timer under a fixed key, so asking twice still gives one update
// per frame.
void Node::scheduleUpdate() {
  schedule([this](double dt) { update(dt); }, "__update", 0);
}

void Node::unscheduleUpdate() {
  unschedule("__update");
}

void Node::update(double) {}

void Node::registerTimers() {
  Director* d = Director::current();
  if (!d) return;
  // Keeps the node from being registered again with the same director on each schedule or enter. A
  // token that has expired or belongs to another director does not match, and the node registers
  // anew.
  if (auto home = timerHome_.lock(); home && home == d->timerToken()) return;
  timerHome_ = d->timerToken();
  d->registerTimerNode(shared_from_this());
}

// Catches up on long frames by running a timer several times. With interval 0.5 and dt 1.2 it runs
// twice, each call receiving 0.5, and 0.2 is carried over. A first delay of 1 and dt 1.6 gives a
// call covering 1, then one covering 0.5, with 0.1 left.
void Node::tickTimers(double dt, std::uint64_t frame) {
  ticking_ = true;
  // The count is fixed up front, so timers added by callbacks below wait for the next pass.
  std::size_t n = timers_.size();
  for (std::size_t i = 0; i < n && i < timers_.size(); ++i) {
    // Holds the timer itself, since a callback that schedules may make the vector move its
    // elements.
    std::shared_ptr<Timer> t = timers_[i];
    // The frame check also holds back a timer that another node's callback put on this node
    // earlier in the same pass. A skipped timer does not gain dt.
    if (t->dead || (frame != 0 && t->bornFrame == frame)) continue;
    t->elapsed += dt;
    for (int guard = 0; guard < kMaxRunsPerFrame; ++guard) {
      bool first = !t->delayDone && t->delay > 0;
      double threshold = first ? t->delay : t->interval;
      if (t->elapsed + kTimeEpsilon < threshold) break;
      // With interval 0 the call covers all the time gathered, including what a first delay left
      // over: delay 1 reached at 1.2 leaves 0.2, so a next frame of 0.1 passes 0.3.
      double covered = threshold > 0 ? threshold : t->elapsed;
      t->elapsed = threshold > 0 ? std::max(0.0, t->elapsed - threshold) : 0;
      t->delayDone = true;
      ++t->runs;
      // With repeat 2 the third run is the last. Marked before the call, so inside it isScheduled
      // is already false and the key can be scheduled again without the new timer being lost.
      if (t->repeat != kRepeatForever && t->runs > t->repeat) t->dead = true;
      TimerFn fn = t->fn;  // the timer may be replaced by its own call
      core::protectedCall("timer", [&] { fn(covered); });
      // An interval of 0 is met by any elapsed time and would loop up to the guard, so it runs
      // once per frame. A callback that unschedules the timer, pauses the node or takes it out of
      // the scene also ends the catch-up.
      if (t->dead || t->interval <= 0 || !running_ || paused_) break;
    }
    // The remaining timers do not gain this frame's time either.
    if (!running_ || paused_) break;
  }
  ticking_ = false;
  std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

// --- drawing ---------------------------------------------------------------------------

void Node::draw(DrawPass&, const AffineTransform&) {}

void Node::walkDrawOrder(const AffineTransform& parentWorld, const VisitFn& fn,
                         bool includeHidden) {
  if (!visible_ && !includeHidden) return;
  AffineTransform world = parentWorld * getNodeToParentTransform();
  std::vector<NodePtr> kids = getChildren();
  std::size_t i = 0;
  // The list is sorted, so one index splits it: children at z -1, 0 and 2 are visited as -1, the
  // node itself, 0, 2. A child at z 0 is therefore drawn over its parent.
  for (; i < kids.size() && kids[i]->localZ_ < 0; ++i)
    kids[i]->walkDrawOrder(world, fn, includeHidden);
  fn(*this, world);
  for (; i < kids.size(); ++i) kids[i]->walkDrawOrder(world, fn, includeHidden);
}

void Node::walkDrawOrder(const AffineTransform& parentWorld, const VisitFn& fn, DrawPass& clips) {
  if (!visible_) return;
  AffineTransform world = parentWorld * drawTransform(*this);
  // Asked once and kept, so each openClip gets its closeClip even if the visitor changes the
  // answer.
  const bool clip = clipsSubtree();
  // Opened before the children below z 0, so they and the node's own drawing fall inside the clip
  // too.
  if (clip) clips.openClip(*this, world);
  std::vector<NodePtr> kids = getChildren();
  std::size_t i = 0;
  for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) kids[i]->walkDrawOrder(world, fn, clips);
  fn(*this, world);
  for (; i < kids.size(); ++i) kids[i]->walkDrawOrder(world, fn, clips);
  if (clip) clips.closeClip();
}

void Node::removeExtra(std::string_view key) {
  // The map's transparent comparison lets find take the string_view without building a string; the
  // erase then goes by iterator.
  auto it = extras_.find(key);
  if (it != extras_.end()) extras_.erase(it);
}

}  // namespace engine
