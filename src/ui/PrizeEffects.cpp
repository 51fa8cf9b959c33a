/*
 * Runs armature effects for prizes and new acts on a parent node and reports back through
 * callbacks. showPrizeBox starts the falling box and a timer that polls its frame; once the box
 * has landed, waitForTap takes over, and the tap on its layer starts the opening effect and calls
 * onOpen. showReward and showNewAct play one effect and then call done. If the main effect of any
 * of these three cannot be created, the callback runs at once so the caller's flow goes on.
 * setNewAct differs: it keeps its highlight in an extra of the node until told to hide it.
 */
#include "ui/PrizeEffects.h"

#include <memory>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/TimerMgr.h"
#include "display/Display.h"
#include "display/UIFactory.h"
#include "display/ports/EffectPool.h"
#include "display/ports/UiSound.h"
#include "platform/engine/Director.h"
#include "ui/ActionHelpers.h"
#include "ui/RewardBox.h"

namespace ui {

namespace {

using display::ArmatureSprite;
using display::ArmatureSpritePtr;

constexpr const char* kBox = "baox-tx-03";
constexpr const char* kHint = "jqys-1";
constexpr const char* kOpen = "jqys-2";
constexpr const char* kFound = "jqys-3";
constexpr const char* kNewActEffect = "jfzj-tx-01";
constexpr const char* kHighlight = "xjfss-tx-01";
constexpr const char* kFallSound = "sound/ui/fallbox.mp3";
constexpr const char* kOpenSound = "sound/ui/openbox.mp3";

void callDone(const std::function<void()>& done, const char* context) {
  if (done) core::protectedCall(context, done);
}

// The box has landed: hold it closed, show the hint and wait for a tap anywhere.
void waitForTap(const ArmatureSpritePtr& box, const engine::NodePtr& parent,
                const std::function<void()>& onOpen, const std::string& owner, int ownerKind,
                engine::Vec2 b) {
  // The box rests two short of its frame count and the tap moves it one further: with 30 frames it
  // waits at 28 and opens at 29.
  box->gotoAndStop(box->getCurrentFrames() - 2);
  auto hint = ArmatureSprite::addArmatureEx(kCopyEffects, kHint, owner, parent, b.x, b.y, {}, 4,
                                            ArmatureSprite::kFromData, ownerKind);
  if (hint) hint->setScale(2);
  const engine::Size visible = engine::director().getVisibleSize();
  auto layer = display::UIFactory::getLayout(visible.width, visible.height, parent, 0, 0, 5);
  layer->setTag(kPrizeTapTag);
  layer->setTouchEnabled(true);
  std::weak_ptr<ArmatureSprite> weakBox = box;
  std::weak_ptr<ArmatureSprite> weakHint = hint;
  std::weak_ptr<engine::Node> weakParent = parent;
  // The listener is kept by the layer, and the layer by the parent, so a strong pointer to the
  // parent here would close a cycle and keep them all alive. Hence the weak captures, each locked
  // again before use.
  layer->addTouchEventListener([weakBox, weakHint, weakParent, onOpen, owner, ownerKind, b](
                                   engine::ui::Widget* sender, engine::ui::TouchEventType type) {
    // Only the end of a touch opens the box; the other touch events are ignored.
    if (type != engine::ui::TouchEventType::kEnded) return;
    auto keepLayer = sender->shared_from_this();  // this handler lives in the layer
    display::ports::playUiEffect(kOpenSound);
    auto closed = weakBox.lock();
    if (closed) closed->gotoAndStop(closed->getCurrentFrames() - 1);
    if (auto shown = weakHint.lock()) {
      shown->stop();
      shown->removeFromParent();
    }
    // With the layer gone no second tap can open the box. keepLayer still holds it, so the
    // captures read below, such as onOpen and b, stay valid.
    sender->removeFromParent();
    auto holder = weakParent.lock();
    if (holder) {
      auto open = ArmatureSprite::addArmatureEx(
          kCopyEffects, kOpen, owner, holder, b.x + 100, b.y - 100,
          [weakBox](ArmatureSprite& fx) {
            fx.stop();
            fx.setVisible(false);
            auto opened = weakBox.lock();
            // If the box has already left the tree there is nothing to fade, so the effect only
            // removes itself.
            if (!opened || !opened->getParent()) {
              fx.removeNextFrame();
              return;
            }
            std::weak_ptr<engine::Node> weakFx = fx.shared_from_this();
            // The box shrinks and fades for half a second, and the hidden effect is removed
            // together with it. Both are held weakly, as either may be gone by then.
            a_scale_fadeout(opened.get(), 0.5, {0.2, 0.2}, [weakFx, weakBox] {
              if (auto f = weakFx.lock()) f->removeFromParent();
              if (auto bx = weakBox.lock()) bx->removeFromParent();
            });
          },
          5, ArmatureSprite::kFromData, ownerKind);
      if (open) open->setScale(2);
    }
    // Called while the tap is being handled, without waiting for the opening effect, and also when
    // the parent no longer exists.
    callDone(onOpen, "showPrizeBox open");
  });
}

}  // namespace

void showPrizeBox(const engine::NodePtr& parent, std::function<void()> onOpen,
                  const std::string& owner, int ownerKind) {
  core::gcAssert(parent != nullptr, "showPrizeBox: no parent");
  const double cx = display::x(), cy = display::y();
  // Shared reference point for the box, the hint and the opening effect. With cx 320 and cy 480 it
  // is (5, 790), which puts the box at (327, 515) and the opening effect at (105, 690).
  const engine::Vec2 b{cx - 315, cy + 310};
  auto box = ArmatureSprite::addArmatureEx(kCopyEffects, kBox, owner, parent, b.x + 322, b.y - 275,
                                           {}, 5, ArmatureSprite::kFromData, ownerKind);
  if (!box) {
    // Without a box there is nothing to tap: open at once rather than hold the flow.
    core::logMgr().error("showPrizeBox: no box effect; opened at once");
    callDone(onOpen, "showPrizeBox open");
    return;
  }
  // The callback needs its own timer id to stop itself, but the id is known only once startTimer
  // returns. Both sides therefore share this cell, which the assignment below fills.
  auto timer = std::make_shared<core::TimerId>(0);
  std::weak_ptr<ArmatureSprite> weakBox = box;
  std::weak_ptr<engine::Node> weakParent = parent;
  *timer = core::timerMgr().startTimer(
      [timer, weakBox, weakParent, onOpen = std::move(onOpen), owner, ownerKind, b](double) {
        auto falling = weakBox.lock();
        auto holder = weakParent.lock();
        // A box or parent that disappears during the fall ends the polling, and onOpen is not
        // called.
        if (!falling || !falling->getParent() || !holder) {
          *timer = core::timerMgr().killTimer(*timer);
          return;
        }
        // Wait until the fall reaches the frame where waitForTap holds the box; with 30 frames,
        // indexes below 28 keep polling.
        if (falling->getCurrentFrameIndex() < falling->getCurrentFrames() - 2) return;
        *timer = core::timerMgr().killTimer(*timer);
        waitForTap(falling, holder, onOpen, owner, ownerKind, b);
      },
      0);
  display::ports::playUiEffect(kFallSound);
  showRewardText(parent, {cx, cy + 100}, "box");
}

// The effect's end callback captures a copy of done, which leaves the parameter usable for the
// immediate call when no effect was created. The reward text is shown in both cases.
void showReward(const engine::NodePtr& parent, std::function<void()> done, const std::string& owner,
                int ownerKind) {
  core::gcAssert(parent != nullptr, "showReward: no parent");
  const double cx = display::x(), cy = display::y();
  auto fx = ArmatureSprite::addArmatureEx(
      kCopyEffects, kFound, owner, parent, cx - 200, cy + 200,
      [done](ArmatureSprite& a) {
        a.stop();
        a.setVisible(false);
        a.removeNextFrame();
        callDone(done, "showReward done");
      },
      0, ArmatureSprite::kFromData, ownerKind);
  showRewardText(parent, {cx, cy + 100}, "prize");
  if (!fx) {
    core::logMgr().error("showReward: no reward effect; done at once");
    callDone(done, "showReward done");
  }
}

void showNewAct(const engine::NodePtr& parent, std::function<void()> done, const std::string& owner,
                int ownerKind) {
  core::gcAssert(parent != nullptr, "showNewAct: no parent");
  // Unlike in showReward, the end callback only passes on done; it does not stop, hide or remove
  // the effect.
  auto fx = ArmatureSprite::addArmatureEx(
      kTempleEffects, kNewActEffect, owner, parent, 10, 55,
      [done](ArmatureSprite&) { callDone(done, "showNewAct done"); }, 0, ArmatureSprite::kFromData,
      ownerKind);
  if (!fx) callDone(done, "showNewAct done");
}

ArmatureSpritePtr newActOf(engine::Node& node) {
  auto* p = node.getExtra<ArmatureSpritePtr>(kNewActField);
  return p ? *p : nullptr;
}

// Repeating a call is harmless: showing with a highlight present returns that one and ignores
// position, z and scale, and hiding without one returns null. A null node also gives null.
ArmatureSpritePtr setNewAct(const engine::NodePtr& node, bool show,
                            std::optional<engine::Vec2> position, std::optional<int> z,
                            const std::string& owner, int, std::optional<engine::Vec2> scale) {
  if (!node) return nullptr;
  auto act = newActOf(*node);
  if (show && !act) {
    const engine::Vec2 at = position.value_or(engine::Vec2{0, 0});
    act = ArmatureSprite::addArmatureEx(kTempleEffects, kHighlight, owner, node, at.x, at.y, {},
                                        z.value_or(0), ArmatureSprite::kFromData,
                                        display::ports::kWindowPool);
    // Only a created highlight is stored, so after a failure the next show tries again.
    if (act) {
      if (scale) act->setScale(scale->x, scale->y);
      node->setExtra(kNewActField, act);
    }
  } else if (!show && act) {
    act->stop();
    act->removeNextFrame();
    // The extra has to go too, or newActOf would still find the stopped highlight and a later show
    // would create no new one.
    node->removeExtra(kNewActField);
    act = nullptr;
  }
  return act;
}

}  // namespace ui
