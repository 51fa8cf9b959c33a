/*
 * Shows the current tutorial step on screen and turns touches into progress. InductUI serves the
 * forced track: updateData finds the target and places the pointer, hand and bubble, TouchBegan
 * and TouchEnd judge the touch, and disposeTouche runs the step's actions and asks the runner for
 * the next step. GuideUI serves the optional track: it hangs its effects on the target node once
 * and listens to no touches. Both read the current step from the runner and reach the scene
 * through the screen object.
 */
#include "game/guide/view/InductUI.h"

#include "game/guide/InductRunRules.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "ui/RichText.h"
#include "core/Services.h"
#include "manager/PopMgr.h"
#include "ui/UIClass.h"

namespace game::guide {

namespace {

constexpr int kShowZ = 10000;
constexpr int kGuideZ = 200;
const engine::Vec2 kHandOffset{40, -30};

engine::EventDispatcher* dispatcher() {
  auto* d = core::Services::current().find<engine::Director>();
  return d ? &d->getEventDispatcher() : nullptr;
}

// A node with running actions is still moving, so its position would be stale a frame later; steps
// marked isAction accept that. The null test must stay ahead of the action count.
bool nodeReady(const engine::NodePtr& n, const Step& step) {
  return run::moduleReady(n != nullptr, step.isAction, n && n->getNumberOfRunningActions() > 0);
}

}  // namespace

engine::NodePtr GuideScreen::makeEffect(const std::string& name) {
  auto n = engine::Node::create();
  n->setName(name);
  n->setAnchorPoint({0.5, 0.5});
  return n;
}

engine::NodePtr GuideScreen::makeBubble() {
  auto n = engine::Node::create();
  n->setName("bg_info");
  return n;
}

// The text hangs below the container's origin, so the lowest child edge gives the height: a child
// at y -30 that is 20 high reaches -50, and the result is 50. An empty container gives 0.
double GuideScreen::renderText(const std::string& text, const engine::NodePtr& container, double width) {
  ui::RichTextLayout layout;
  layout.width = width;
  ui::RichTextUtil::DisposeRichText(text, container, layout);
  double low = 0;
  for (const auto& c : container->getChildren()) low = std::min(low, c->getPosition().y - c->getContentSize().height);
  return -low;
}

// Looks for a declared field on the node first, then on the layout if the node is a window, and
// last for a child of that name. A field therefore hides a child with the same name.
engine::NodePtr pathMember(const engine::NodePtr& node, const std::string& name) {
  if (!node) return nullptr;
  if (auto f = ui::fieldOf(*node, name)) return f;
  if (auto* w = dynamic_cast<ui::UIWindow*>(node.get()); w && w->layout) {
    if (auto f = ui::fieldOf(*w->layout, name)) return f;
  }
  return node->getChildByName(name);
}

// Every node on the way must be ready, not just the last, since a moving parent moves the target
// too. On failure the second value is the node that stopped the walk, possibly null. An empty
// module yields the root itself.
std::pair<bool, engine::NodePtr> checkInit(const engine::NodePtr& root, const Step& step) {
  if (!nodeReady(root, step)) return {false, root};
  engine::NodePtr node = root;
  for (const auto& name : run::splitPath(step.module)) {
    auto next = pathMember(node, name);
    if (!nodeReady(next, step)) return {false, next};
    node = next;
  }
  return {true, node};
}

// --- InductUI ---------------------------------------------------------------------

InductUI::~InductUI() {
  // The listener's callbacks capture this, so it must leave the dispatcher before the object goes.
  if (auto* d = dispatcher(); d && listener_) d->removeEventListener(listener_);
}

void InductUI::onShow() {
  // Reset even when the layer is already up, so a touch begun before this call cannot count as an
  // accepted begin afterwards.
  began_ = false;
  if (created_) return;
  created_ = true;
  auto* events = dispatcher();
  if (auto layer = screen_.tutorialLayer(); layer && events) {
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch& t, engine::Event&) { return TouchBegan(toScene(t.getLocation())); };
    listener_->onTouchEnded = [this](engine::Touch& t, engine::Event&) { TouchEnd(toScene(t.getLocation())); };
    events->addEventListenerWithSceneGraphPriority(listener_, layer);
  }
  screen_.setIsPoping(true);
  screen_.breadcrumb("UI", "[InductUI] onShow");
}

engine::Vec2 InductUI::toScene(engine::Vec2 world) const {
  auto scene = screen_.currentScene();
  return scene ? scene->convertToNodeSpace(world) : world;
}

// Works out the target afresh on each call. The step stays unclickable unless its target is found
// this time, so a target that vanishes or starts moving stops taking touches until it is ready
// again.
void InductUI::updateData() {
  clickable_ = false;
  const Step* step = mgr_.indexData();
  if (!step) return;
  target_.reset();
  engine::NodePtr node;
  engine::Vec2 point, anchor;
  // Such a step points at no node; its point comes from the step's offsets alone, and the 0.5
  // anchor skips the centring.
  const bool wholeScreen = step->type == kTypeNo || (step->ui == "sceneRoot" && step->module.empty());
  if (wholeScreen) {
    node = screen_.currentScene();
    if (!node) node = screen_.tutorialLayer();
    anchor = {0.5, 0.5};
    clickable_ = true;
  } else if (auto root = screen_.targetRoot(*step)) {
    auto [ready, fin] = checkInit(root, *step);
    if (ready && fin && fin->getParent()) {
      node = fin;
      // A node's position is in its parent's space, so the parent does the conversion; a node
      // without a parent was ruled out above.
      point = toScene(fin->getParent()->convertToWorldSpace(fin->getPosition()));
      anchor = fin->getAnchorPoint();
      clickable_ = true;
    }
  }
  if (!clickable_) return;
  const auto size = wholeScreen ? engine::Size{} : node->getContentSize();
  const auto p = run::placePoints(*step, point, anchor, size);
  target_ = p.target;
  setShowNode(step->bg, p.pointer);
}

// Builds the nodes on first use and keeps them across steps. Pointer, hand and bubble are children
// of show_, so moving that one node moves them all.
void InductUI::setShowNode(const std::string& bg, engine::Vec2 at) {
  auto layer = screen_.tutorialLayer();
  if (!show_) {
    show_ = engine::Node::create();
    show_->setName("InductShow");
    if (layer) layer->addChild(show_, kShowZ);
  }
  // A step with another effect needs a new pointer; releaseNode nulls the member, which makes the
  // next test build it.
  if (pointer_ && pointerName_ != bg) releaseNode(pointer_);
  if (!pointer_) {
    pointer_ = screen_.makeEffect(bg);
    pointerName_ = bg;
    if (pointer_) show_->addChild(pointer_);
  }
  if (!bubble_) {
    bubble_ = screen_.makeBubble();
    text_ = engine::Node::create();
    bubble_->addChild(text_, 2);
    show_->addChild(bubble_);
  }
  const auto row = screen_.stepRow(mgr_.inductId(), mgr_.index());
  if (row && !row->info.empty()) {
    // The text is drawn once per step; the frames after it only follow the pointer.
    const std::pair<std::uint32_t, int> key{mgr_.inductId(), mgr_.index()};
    if (textKey_ != key) {
      text_->removeAllChildren();
      const double h = screen_.renderText(row->info, text_, run::kBubbleTextWidth);
      text_->setPosition(185, run::bubbleTextY(h));
      textKey_ = key;
    }
    bubble_->setPosition(run::bubblePosition(row->face, at.x, screen_.screenWidth()));
    bubble_->setVisible(true);
  } else {
    text_->removeAllChildren();
    // Forgetting the key forces a redraw when a step with text follows.
    textKey_.reset();
    bubble_->setVisible(false);
  }
  if (!hand_) {
    hand_ = screen_.makeEffect(run::kHandEffect);
    if (hand_) {
      hand_->setPosition(kHandOffset);
      show_->addChild(hand_);
    }
  }
  // The hand accompanies the default effect only; other effects show alone.
  if (hand_) hand_->setVisible(bg == kDefaultEffect);
  show_->setPosition(at);
  show_->setVisible(true);
}

bool InductUI::TouchBegan(engine::Vec2 at) {
  began_ = false;
  const Step* step = mgr_.indexData();
  if (clickable_ && step) {
    beginAt_ = at;
    began_ = run::beginAccepted(step->responseTpye, clickable_, target_, at);
  }
  screen_.breadcrumb("UI", std::string("[InductUI] down [ isClick=") + (clickable_ ? "true" : "false") +
                               " id=" + std::to_string(mgr_.inductId()) + " index=" + std::to_string(mgr_.index()) +
                               " touchBeganSuc=" + (began_ ? "true" : "false") + "]");
  return true;  // claimed in every case: nothing beneath sees a touch while the layer is up
}

void InductUI::TouchEnd(engine::Vec2 at) {
  const Step* step = mgr_.indexData();
  if (clickable_ && step) {
    // Ends are counted even when the begin was refused. Two misses in a row thus finish the step:
    // the first brings the count to 1 and fails, the second brings it to 2 and completes.
    ++endCount_;
    if (run::endCompletes(step->responseTpye, endCount_, began_, target_, beginAt_, at)) {
      began_ = false;
      disposeTouche();
      return;
    }
  }
  began_ = false;
}

// Finishes the step. The click state and the count are cleared before the actions run, so the next
// step starts from zero. Hiding comes before runInductNext, since afterwards it could hide what
// the advance has just shown.
void InductUI::disposeTouche() {
  const Step* step = mgr_.indexData();
  screen_.breadcrumb("UI", "[InductUI] disposeTouche [ id=" + std::to_string(mgr_.inductId()) +
                               " index=" + std::to_string(mgr_.index()) + " beganCount=" + std::to_string(endCount_) +
                               "]");
  clickable_ = false;
  endCount_ = 0;
  if (step) {
    const auto actions = step->handle;  // the step record goes when the runner advances
    mgr_.runActions(actions);
  }
  if (show_) show_->setVisible(false);
  mgr_.runInductNext(false);
}

// Takes the member by reference and nulls it, so the builders above see that it is gone and create
// it anew.
void InductUI::releaseNode(engine::NodePtr& node) {
  if (!node) return;
  node->stopAllActions();
  node->removeFromParent();
  node = nullptr;
}

void InductUI::onClose() {
  // Makes a repeated close, or one without a show, do nothing, so layerClosed is not reported
  // twice.
  if (!created_ && !show_) return;
  screen_.breadcrumb("UI", "[InductUI] onClose");
  releaseNode(pointer_);
  releaseNode(hand_);
  releaseNode(text_);
  releaseNode(bubble_);
  releaseNode(show_);
  pointerName_.clear();
  textKey_.reset();
  created_ = false;
  clickable_ = false;
  began_ = false;
  endCount_ = 0;
  target_.reset();
  if (listener_) {
    if (auto* d = dispatcher()) d->removeEventListener(listener_);
    // A close can come from within this listener's own touch callback, through disposeTouche and
    // the runner. Holding the listener here keeps the running callback from being destroyed under
    // itself.
    retired_ = std::move(listener_);
  }
  screen_.setIsPoping(false);
  screen_.layerClosed();
}

// --- GuideUI ----------------------------------------------------------------------

GuideUI::~GuideUI() {
  // The effects are children of the game's own nodes, which may outlive this object and would go
  // on showing them.
  if (pointer_) pointer_->removeFromParent();
  if (hand_) hand_->removeFromParent();
}

void GuideUI::onShow() {
  pending_ = true;
  updateData();
  screen_.breadcrumb("UI", "[GuideUI] onShow");
}

// Retries until the target is ready, then places the effects once and clears pending_. After that
// they follow the target as its children, without further calls.
void GuideUI::updateData() {
  if (!pending_) return;
  const Step* step = mgr_.guideIndexData();
  if (!step || step->type == kTypeNo) return;
  auto root = screen_.targetRoot(*step);
  if (!root) return;
  auto [ready, node] = checkInit(root, *step);
  if (!ready || !node) return;
  // Measured in the target's own space, because the effects become its children.
  const engine::Vec2 at{step->offPoint.x, step->offPoint.y};
  // The target is copied in: a lambda may not name a structured binding before clang 16.
  auto place = [&, target = node](engine::NodePtr& n, const char* name, engine::Vec2 p) {
    if (!n) n = screen_.makeEffect(name);
    if (!n) return;
    // An effect kept from an earlier step may still hang on the old target; it must leave that
    // parent before it can join another.
    if (n->getParent() != target) {
      n->removeFromParent();
      target->addChild(n, kGuideZ);
    }
    n->setAnchorPoint({0.5, 0.5});
    n->setPosition(p);
  };
  place(pointer_, run::kGuideEffect, at);
  place(hand_, run::kHandEffect, at + kHandOffset);
  pending_ = false;
}

void GuideUI::onClose() {
  // Stops a later updateData from placing effects for a guide that has closed.
  pending_ = false;
  if (pointer_) {
    pointer_->removeFromParent();
    pointer_ = nullptr;
  }
  if (hand_) {
    hand_->removeFromParent();
    hand_ = nullptr;
  }
}

namespace {
// Adds nothing to UIWindow; it gives the name "InductUI" a window class to be registered with,
// separate from the touch layer above.
class InductWindow : public ui::UIWindow {};
}  // namespace

void registerInductWindow() {
  auto cls = ui::createUIClassEx<InductWindow>("InductUI", ui::kPopNone);
  cls->traits.holdsBack = {manager::InductUI, manager::Optional, manager::Gut, manager::Com};
}

}  // namespace game::guide
