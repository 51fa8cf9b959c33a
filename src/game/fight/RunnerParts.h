#pragma once
// The pieces the role runners, the totem player and the controller's own lists share: the
// pass over a list at one time, the look-ups of a role's views, and the placing of what a
// runner shows over a role.
#include <cstddef>
#include <memory>
#include <vector>

#include "core/Services.h"
#include "game/fight/struct/FightData.h"
#include "platform/engine/Director.h"

namespace game::fight {

class FightRole;
class FightHud;

namespace view {
class FightEffectMgr;
class FightNormalHp;
class FightNumberMgr;
class FightTextMgr;
class UIFightEffect;
class UIRoleForFight;
}  // namespace view

namespace runner {

inline double screenWidth() {
  if (auto* d = core::Services::current().find<engine::Director>()) return d->getVisibleSize().width;
  return engine::Director::kDesignSize.width;
}

// Removes the positions collected in list order, from the last to the first.
template <class T, class F>
void removeCollected(AnimList<T>& list, const std::vector<std::size_t>& due, F&& onRemove) {
  for (auto it = due.rbegin(); it != due.rend(); ++it) {
    auto rec = list[*it];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(*it));
    onRemove(*rec);
  }
}

// The positions of the records `due` picks, in list order.
template <class T, class Due>
std::vector<std::size_t> collectDue(const AnimList<T>& list, Due&& due) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (due(*list[i])) out.push_back(i);
  }
  return out;
}

// Removes the records `due` picks, from the last to the first, through `onRemove`.
template <class T, class Due, class F>
void removeDue(AnimList<T>& list, Due&& due, F&& onRemove) {
  removeCollected(list, collectDue(list, due), onRemove);
}

// One pass over a list: a record `ended` picks is due for removal; one `started` picks is
// played (`play(record, position)`), and due as well when `play` answers false; the rest
// wait. The due positions, in list order.
template <class T, class Ended, class Started, class Play>
std::vector<std::size_t> playPass(AnimList<T>& list, Ended&& ended, Started&& started, Play&& play) {
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto& r = *list[i];
    if (ended(r)) due.push_back(i);
    else if (started(r) && !play(r, i)) due.push_back(i);
  }
  return due;
}

// The pass, then the removal of what is due, from the last to the first.
template <class T, class Ended, class Started, class Play, class F>
void playList(AnimList<T>& list, Ended&& ended, Started&& started, Play&& play, F&& onRemove) {
  removeCollected(list, playPass(list, ended, started, play), onRemove);
}

// A clearing record at position `until` ends the earlier records it clears, at t.
template <class T, class Clears>
void endEarlier(AnimList<T>& list, std::size_t until, double t, Clears&& clears) {
  for (std::size_t k = 0; k < until; ++k) {
    if (clears(*list[k])) list[k]->endTime = t;
  }
}

// The usual bounds of a pass at time t.
inline auto endedBefore(double t) {
  return [t](const Animation& r) { return r.endTime < t; };
}
inline auto endedBy(double t) {
  return [t](const Animation& r) { return r.endTime <= t; };
}
// An end of 0 is open.
inline auto closedBy(double t) {
  return [t](const Animation& r) { return r.endTime != 0 && r.endTime <= t; };
}
inline auto startedBefore(double t) {
  return [t](const Animation& r) { return r.startTime < t; };
}
inline auto startedBy(double t) {
  return [t](const Animation& r) { return r.startTime <= t; };
}

// The item-to-foot offset of an effect node, x negated when not mirrored.
inline engine::Vec2 footOffset(const Body* body, const EffectItem* item, bool mirror) {
  if (!body || !item) return {0, 0};
  const double dx = item->coordX - body->footX;
  const double dy = item->coordY - body->footY;
  return {mirror ? dx : -dx, dy};
}

// A role's views and the pools, none where the root has none.
std::shared_ptr<view::UIRoleForFight> modelOf(const FightRole& role);
engine::NodePtr nodeOf(const FightRole& role);
std::shared_ptr<view::FightNormalHp> barOf(const FightRole& role);
bool isBoss(const FightRole& role);
view::FightEffectMgr* effectPool();
view::FightTextMgr* textPool();
view::FightNumberMgr* numberPool();

// The effect view a record holds (none when the pool gave none), and its return to the pool.
std::shared_ptr<view::UIFightEffect> effectOf(const EffectAnimation& r);
void giveBackEffect(view::FightEffectMgr* pool, EffectAnimation& r);
inline auto returnEffect(view::FightEffectMgr* pool) {
  return [pool](EffectAnimation& r) { giveBackEffect(pool, r); };
}
// A started text record takes its floating text (on the darkened layer); false when the
// pool has none for it.
bool takeText(view::FightTextMgr* texts, TextAnimation& r);
void giveBackText(view::FightTextMgr* texts, TextAnimation& r);
inline auto returnText(view::FightTextMgr* texts) {
  return [texts](TextAnimation& r) { giveBackText(texts, r); };
}

// Plays a started action record on the model: the standing ones stand, the others show
// the frame `frameAt` picks of the action's frames.
using FrameAt = int (*)(const ActionAnimation& r, int totalFrames, double t);
void playAction(view::UIRoleForFight& model, FightRole& role, ActionAnimation& r, bool mirror, double t,
                FrameAt frameAt);
// With no action playing: the dead lie on their last frame with the bar hidden, the others
// stand with the bar shown.
void restPose(view::UIRoleForFight& model, FightRole& role, bool mirror, double t, bool dead);

// A flight in a straight line: the record's angle, and 25 steps along its end offset.
void flyStraight(view::UIFightEffect& effect, engine::Vec2 base, const EffectAnimation& r, double t);

// The node a body effect is drawn under on `over` (its background layer or its sprite).
engine::NodePtr bodyEffectParent(const FightRole* over, const BodyAnimation& r);
// A body effect drawn over a role with that body: mirrored with it unless the item says
// not, at the foot offset raised by the status's buff offset, on its looping frame.
void showBodyEffect(view::UIFightEffect& effect, BodyAnimation& r, const Body* body, bool mirror, double t);

// Where a role's floating text and numbers start: above its head, and beside its body.
engine::Vec2 textAnchor(const FightRole& over);
engine::Vec2 numberAnchor(const FightRole& over, const NumberAnimation& r);
// Keeps a text `width` wide inside the screen.
void keepOnScreen(engine::Vec2& anchor, double width);

}  // namespace runner

}  // namespace game::fight
