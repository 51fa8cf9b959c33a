/*
 * Turns due records into what the player sees: finds a role's views by downcast, borrows and
 * returns pooled effects and texts, poses the model and computes positions. A text record holds on
 * to the object it took, so later passes draw with the same one until removal hands it back. Pools
 * are looked up afresh by the accessors and may be null, which the take and give-back helpers
 * accept. The anchor functions prefer the live node position, so texts follow a role that has
 * moved off its station.
 */
#include "game/fight/RunnerParts.h"

#include <algorithm>
#include <string>

#include "game/fight/FightDataMgr.h"
#include "game/fight/FightRules.h"
#include "game/fight/RoleRunners.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/FightTextMgr.h"
#include "game/fight/view/UIRoleForFight.h"

namespace game::fight::runner {

std::shared_ptr<view::UIRoleForFight> modelOf(const FightRole& role) {
  // Null both when the role has no view and when its view is of another type, so callers must test
  // the result.
  return std::dynamic_pointer_cast<view::UIRoleForFight>(role.playerView);
}
engine::NodePtr nodeOf(const FightRole& role) { return role.playerView ? role.playerView->node() : nullptr; }
std::shared_ptr<view::FightNormalHp> barOf(const FightRole& role) {
  return std::dynamic_pointer_cast<view::FightNormalHp>(role.hpView);
}
bool isBoss(const FightRole& role) { return role.monster && role.monster->type.value_or(0) == 2; }

view::FightEffectMgr* effectPool() { return core::Services::current().find<view::FightEffectMgr>(); }
view::FightTextMgr* textPool() { return core::Services::current().find<view::FightTextMgr>(); }
view::FightNumberMgr* numberPool() { return core::Services::current().find<view::FightNumberMgr>(); }

std::shared_ptr<view::UIFightEffect> effectOf(const EffectAnimation& r) {
  return std::dynamic_pointer_cast<view::UIFightEffect>(r.uiEffect);
}

void giveBackEffect(view::FightEffectMgr* pool, EffectAnimation& r) {
  if (pool) pool->unEffect(r);
}

bool takeText(view::FightTextMgr* texts, TextAnimation& r) {
  if (!r.text && texts) texts->useText(r, fightDataMgr().getLayerBlackEffect());
  return r.text != nullptr;
}

void giveBackText(view::FightTextMgr* texts, TextAnimation& r) {
  if (texts && r.text) texts->unText(r);
}

void playAction(view::UIRoleForFight& model, FightRole& role, ActionAnimation& r, bool mirror, double t,
                FrameAt frameAt) {
  // The action is switched before totalFrames is read, so frameAt picks from the count that holds
  // after the switch.
  model.chnAction(mirror, r.type, &r, &role);
  if (r.type == "stand" || r.type == "faguang") {
    model.stand(t);
  } else {
    model.attack(frameAt(r, model.totalFrames, t), &r, &role);
  }
}

void restPose(view::UIRoleForFight& model, FightRole& role, bool mirror, double t, bool dead) {
  if (dead) {
    model.chnAction(mirror, "dead", nullptr, &role);
    // The last frame has index totalFrames - 1; the max keeps the index at 0 for a model with no
    // frames.
    model.attack(std::max(0, model.totalFrames - 1));
    if (role.hpView && role.hpView->node) role.hpView->node->setVisible(false);
  } else {
    model.chnAction(mirror, "stand", nullptr, &role);
    model.stand(t);
    if (role.hpView && role.hpView->node) role.hpView->node->setVisible(true);
  }
}

void flyStraight(view::UIFightEffect& effect, engine::Vec2 base, const EffectAnimation& r, double t) {
  const double k = stepFor(r.startTime, r.endTime, 25, t);
  effect.setRotation(r.angle);
  // At step k = 5 an endPT.x of 200 puts the effect 200 * 5 / 25 = 40 from the base.
  effect.setPosition(base.x + r.endPT.x * k / 25, base.y + r.endPT.y * k / 25);
}

engine::NodePtr bodyEffectParent(const FightRole* over, const BodyAnimation& r) {
  if (!over || !over->playerView) return nullptr;
  return r.effectItem && r.effectItem->layer == 1 ? over->playerView->backgroundLayer() : over->playerView->sprite();
}

void showBodyEffect(view::UIFightEffect& effect, BodyAnimation& r, const Body* body, bool mirror, double t) {
  const bool itemMirror = r.effectItem && r.effectItem->mirror == 1;
  // An item with mirror 1 is drawn unmirrored on either side, while its foot offset still follows
  // the role's side.
  effect.setMirror(itemMirror ? false : mirror);
  auto p = footOffset(body, r.effectItem, mirror);
  const double offset = r.odd ? r.odd->buff_offset : 0;
  // With bodyY 60 and headY 20 an offset of 1 adds 40 to y; other non-zero offsets measure from
  // the foot instead.
  if (body && offset == 1) p.y += body->bodyY - body->headY;
  else if (body && offset != 0) p.y += body->bodyY - body->footY;
  effect.setPosition(p);
  showLoopFrame(r, t);
}

engine::Vec2 textAnchor(const FightRole& over) {
  auto node = nodeOf(over);
  engine::Vec2 anchor = node ? node->getPosition() : over.station.pos();
  if (over.body) anchor.y += over.body->footY - over.body->headY;
  return anchor;
}

engine::Vec2 numberAnchor(const FightRole& over, const NumberAnimation& r) {
  auto node = nodeOf(over);
  const engine::Vec2 anchor = node ? node->getPosition() : over.station.pos();
  const double dy = over.body ? over.body->footY - over.body->bodyY : 0;
  return anchor + (r.offset ? engine::Vec2{-50, dy + 70} : engine::Vec2{50, dy + 30});
}

void keepOnScreen(engine::Vec2& anchor, double width) {
  // A text 200 wide at x 60 moves to 100. If it is wider than the screen, the second check wins
  // and its right edge meets the screen's.
  if (anchor.x - width / 2 < 0) anchor.x = width / 2;
  if (anchor.x + width / 2 > screenWidth()) anchor.x = screenWidth() - width / 2;
}

}  // namespace game::fight::runner
