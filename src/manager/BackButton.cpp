/*
 * Drives one corner button from a stack of owner entries. addState() and pop() change the stack,
 * and updateData() copies its top into curState_, slides the old button out and the new one in.
 * Buttons are built on first need, one per kind, and wait parked off screen. A tap on whichever
 * button is showing runs the callback in curState_, so the button itself knows nothing of its
 * owner.
 */
#include "manager/BackButton.h"

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "manager/ActionMgr.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Layout.h"
#include "ui/FieldOf.h"
#include "ui/ScaleButton.h"

namespace manager {

BackButton& backButton() {
  return core::use<BackButton>();
}

BackButton::BackButton() : node_(engine::Node::create()) {
  // The bottom entry has no button, owner or callback. pop() and clear() leave it in place, so
  // stateList_.back() is valid after them.
  stateList_.push_back(StateEntry{});
  curState_ = stateList_.front();
}

namespace {

engine::NodePtr addImage(const std::shared_ptr<engine::ui::Widget>& parent, engine::NodePtr sprite,
                         engine::Vec2 at) {
  sprite->setPosition(at);
  parent->addChild(sprite);
  return sprite;
}

}  // namespace

// A 90 x 100 layout container made a scale button whose tap runs the click handler; its
// images are plain sprites and take no touches.
BackButton::Button BackButton::makeContainer() {
  Button b;
  b.node = engine::ui::Layout::create();
  b.node->setContentSize({90, 100});
  b.node->setTouchEnabled(true);
  ui::createScaleButton(b.node);
  ui::addTouchEnded(b.node, [this](const display::TouchArgs&) { clickHandler(); });
  return b;
}

BackButton::Button BackButton::createBackBtn() {
  Button b = makeContainer();
  b.btn = b.node;
  addImage(b.node, engine::Sprite::createWithSpriteFrameName("btn_back_new.png"), {44, 47});
  return b;
}

BackButton::Button BackButton::createHomeBtn() {
  Button b = makeContainer();
  b.btn_main = b.node;
  b.node->setAnchorPoint({0, 0});
  addImage(b.node, engine::Sprite::createWithSpriteFrameName("bottom_icon1.png"), {45, 18});
  addImage(b.node, engine::Sprite::createWithSpriteFrameName("main_txt_main.png"), {44, 18});
  addImage(b.node, engine::Sprite::createWithSpriteFrameName("main_index.png"), {44, 65});
  return b;
}

BackButton::Button BackButton::createCopyBtn() {
  Button b = makeContainer();
  b.btn_main = b.node;
  b.node->setAnchorPoint({0, 0});
  addImage(b.node, engine::Sprite::create("image/mainPage/icon_copy.png"), {44, 47});
  b.double_fla =
      addImage(b.node, engine::Sprite::create("image/ui/ActivityDouble/fla_double.png"), {48, 111});
  // Starts hidden; code holding the Button from getButtonByState() can show it.
  b.double_fla->setVisible(false);
  b.new_copy =
      addImage(b.node, engine::Sprite::create("image/mainPage/new_copy_open.png"), {89, 160});
  return b;
}

// Builds the button on the first request and returns the same one afterwards; STATE_NONE has none
// and gives null. The pointers stay valid because std::map does not move its elements when others
// are added.
const BackButton::Button* BackButton::getButtonByState(int kind) {
  if (kind == STATE_NONE) return nullptr;
  auto it = btnList_.find(kind);
  if (it != btnList_.end()) return &it->second;
  Button b = kind == STATE_BACK   ? createBackBtn()
             : kind == STATE_HOME ? createHomeBtn()
                                  : createCopyBtn();
  b.node->setPosition(kParked);
  // The kind doubles as the z-order, so the campaign button (3) draws over the back arrow (2)
  // while they swap.
  node_->addChild(b.node, kind);
  it = btnList_.emplace(kind, std::move(b)).first;
  // isHomeActionCom watches the home or campaign button made last.
  if (kind != STATE_BACK) lastHomeOrCopy_ = &it->second;
  return &it->second;
}

void BackButton::addState(int kind, const void* owner, std::function<void()> callback,
                          std::optional<int> position) {
  // An owner already in force is ignored, even with another kind or callback; it has to pop first.
  if (curState_.cls == owner) return;
  StateEntry e{kind, owner, std::move(callback)};
  // Position 2 stands just above the first entry (positions count from 1).
  if (position && *position >= 1 && static_cast<std::size_t>(*position) <= stateList_.size()) {
    // With the stack [first, A], position 2 gives [first, new, A]: A stays in force and the new
    // entry shows once A pops. A position outside the stack falls through to a plain push.
    stateList_.insert(stateList_.begin() + (*position - 1), std::move(e));
  } else {
    stateList_.push_back(std::move(e));
  }
  updateData();
}

// Removes one entry of the owner. If it is in force, the entry below takes over; otherwise the
// highest covered one is erased and the screen does not change. From [first, A, B, C], pop(B)
// leaves [first, A, C] with C in force. An unknown owner changes nothing.
void BackButton::pop(const void* owner) {
  if (curState_.cls == owner && stateList_.size() > 1 && stateList_.back().cls == owner) {
    stateList_.pop_back();
    updateData();
    return;
  }
  for (std::size_t i = stateList_.size() - 1; i >= 1; --i) {
    if (i + 1 == stateList_.size()) continue;  // the last entry: not in force, leave it
    if (stateList_[i].cls == owner) {
      stateList_.erase(stateList_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void BackButton::updateData() {
  // The outgoing button must be looked up before curState_ is overwritten.
  const Button* oldBtn = getButtonByState(curState_.state);
  curState_ = stateList_.back();
  const Button* newBtn = getButtonByState(curState_.state);
  // The tutorial points at `btn` (back) or `btn_main` (home, campaign): the button in force.
  ui::setFieldOf(*node_, "btn", newBtn ? newBtn->btn : nullptr);
  ui::setFieldOf(*node_, "btn_main", newBtn ? newBtn->btn_main : nullptr);
  // Two entries of the same kind share a button: only the callback changes, with no slide.
  if (oldBtn == newBtn) return;
  using namespace engine;
  if (oldBtn) {
    auto n = oldBtn->node;
    // Disabled before the slide starts, so a button on its way out takes no taps.
    n->setEnabled(false);
    n->stopAllActions();
    const bool showNew = curState_.state == STATE_COPY;
    auto mark = oldBtn->new_copy;
    auto a = Sequence::create(
        ActionEase::create(EaseCurve::kBackIn, MoveTo::create(kSlideTime, kParked)),
        CallFunc::create([mark, showNew] {
          if (mark) mark->setVisible(showNew);
        }));
    a->setTag(kSlideTag);
    n->runAction(a);
  }
  if (newBtn) {
    auto n = newBtn->node;
    n->setEnabled(true);
    n->stopAllActions();
    auto move = ActionEase::create(EaseCurve::kBackOut, MoveTo::create(kSlideTime, kShown));
    // The new button waits until the old one has left: 0.2 s out, then 0.2 s in. With nothing to
    // replace it slides in at once.
    ActionPtr a =
        oldBtn ? ActionPtr(Sequence::create(DelayTime::create(kSlideTime), move)) : ActionPtr(move);
    a->setTag(kSlideTag);
    n->runAction(a);
  }
}

void BackButton::clear() {
  stateList_.resize(1);
  for (auto& [k, b] : btnList_) {
    // A slide still running would move the button away from the parked place again.
    b.node->stopAllActions();
    b.node->setPosition(kParked);
  }
  curState_ = stateList_.front();
}

bool BackButton::isBackActionCom() const {
  auto it = btnList_.find(STATE_BACK);
  // Compares with the resting x, so a parked button counts as not arrived. The lookup does not
  // build a missing button.
  return it != btnList_.end() && it->second.node->getPositionX() == kShown.x;
}

bool BackButton::isHomeActionCom() const {
  return lastHomeOrCopy_ && lastHomeOrCopy_->node->getPositionX() == kShown.x;
}

void BackButton::clickHandler() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* trail = root ? root->find<ActionMgr>() : nullptr)
    trail->save("UI", "[BackButton] click [btn]");
  if (!curState_.callback) return;
  // Runs a copy, since the callback may pop its own entry, which replaces curState_ and the
  // function stored in it.
  auto cb = curState_.callback;
  core::protectedCall("BackButton callback", cb);
  // The state is read after the callback: a back tap that uncovers the campaign entry reports 3,
  // not 2.
  core::eventMgr().dispatch(core::EventType::BackButtonClick,
                            core::Value(static_cast<std::int64_t>(curState_.state)));
}

}  // namespace manager
