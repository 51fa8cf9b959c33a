/*
 * Plays the new-mail animation once the screen is free for it. Callers use setRecMail and
 * checkShowEffect; the constructor also ties the check to scene shows and window closes, so an
 * effect held back gets another chance there. A passed check starts a timer, and showMailBoxEffect
 * draws when it fires.
 */
#include "game/mail/view/NMailEffect.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/mail/MailPanelRules.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "ui/ports/EffectLayer.h"

namespace game {

NMailEffect::NMailEffect() {
  onCheck_ = core::EventMgr::handler(
      [this](const core::Value&, const core::EventName&) { checkShowEffect(); });
  core::eventMgr().addListener(core::EventType::SceneShow, onCheck_);
  core::eventMgr().addListener(core::EventType::CloseWindow, onCheck_);
}

NMailEffect::~NMailEffect() {
  auto* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeListener(core::EventType::SceneShow, onCheck_);
    events->removeListener(core::EventType::CloseWindow, onCheck_);
  }
  // The callback holds this, so a timer still pending must not outlive the object.
  if (auto* timers = root->find<core::TimerMgr>()) timer_id = timers->killTimer(timer_id);
}

void NMailEffect::checkShowEffect() {
  // A second timer would overwrite timer_id and put the first beyond the destructor's reach.
  if (pending()) return;
  auto* root = core::Services::currentOrNull();
  auto* pop = root ? root->find<manager::PopMgr>() : nullptr;
  auto story = pop ? pop->getWindow(kStory) : nullptr;
  const bool storyShown = story && story->isShow();
  const bool removing = pop && pop->getRemoveOnce();
  if (!mail_rules::effectAllowed(storyShown, removing, isRecMail)) return;
  auto* timers = root ? root->find<core::TimerMgr>() : nullptr;
  if (!timers) return;
  timer_id = timers->callLater([this] { showMailBoxEffect(); }, kDelay);
}

void NMailEffect::showMailBoxEffect() {
  // With the id cleared, pending() is false and a later mail can schedule again. The flag drops
  // before the layer lookup, so an effect that finds no layer is spent, not retried.
  timer_id = {};
  isRecMail = false;
  ++played;
  auto* root = core::Services::currentOrNull();
  auto* director = root ? root->find<engine::Director>() : nullptr;
  auto layer = director ? ui::effectLayer().getLayer() : nullptr;
  if (!layer) return;
  const engine::Size size = director->getVisibleSize();
  display::ArmatureSprite::addArmature(
      display::ArmatureSprite::exportFile(kFolder, kName), kName, "main", layer, size.width / 2,
      size.height / 2,
      [](display::ArmatureSprite& a) {
        a.stop();
        a.removeNextFrame();
      },
      0, 0, 0, display::ArmatureSprite::kFromData, display::ports::kScenePool);
}

}  // namespace game
