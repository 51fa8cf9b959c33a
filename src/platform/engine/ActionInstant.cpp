/*
 * Does one-off work on a node. Step runs it once and marks it done, while containers such as
 * Sequence call update directly, so the done flag guards only the first path.
 */
#include "platform/engine/ActionInstant.h"

#include "core/Protected.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(double) {
  if (done_) return;
  // Set before the work, so a callback that steps this action again cannot run it twice.
  done_ = true;
  update(1);
}

void CallFunc::update(double) {
  if (fn_) core::protectedCall("action call", fn_);
}

void CallFuncN::update(double) {
  if (fn_) core::protectedCall("action call", [&] { fn_(target_); });
}

void Show::update(double) {
  if (target_) target_->setVisible(true);
}

ActionPtr Show::reverse() const {
  return Hide::create();
}

void Hide::update(double) {
  if (target_) target_->setVisible(false);
}

void ToggleVisibility::update(double) {
  if (target_) target_->setVisible(!target_->isVisible());
}

void Place::update(double) {
  if (target_) target_->setPosition(pos_);
}

void RemoveSelf::update(double) {
  if (target_) target_->removeFromParent(cleanup_);
}

}  // namespace engine
