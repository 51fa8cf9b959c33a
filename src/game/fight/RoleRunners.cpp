/*
 * Plays the timed records of one fight role for the moment t: runAnythings calls the runners in a
 * fixed order, and they act on the records that are due in the role's lists and clear up those
 * that have ended. They work together through the role itself, above all its pause flag and its
 * node's position, which earlier runners set and later ones read. HUD, model, bar and node can be
 * absent, and the runners test for them.
 */
#include "game/fight/RoleRunners.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/RunnerParts.h"
#include "game/fight/FightRules.h"
#include "game/fight/FightScene.h"
#include "game/fight/ports/FightHud.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightBackground.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/FightTextMgr.h"
#include "game/fight/view/ModelMgr.h"
#include "game/fight/view/UIRoleForFight.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"
#include "server/battle/FightRegistry.h"
#include "trans/gen/Constants.h"
#include "utils/ParaCurve.h"

namespace game::fight {

namespace tc = trans::consts;

std::shared_ptr<FightHud>& currentHud();

namespace {

using namespace runner;

// The records of a list share one HUD view, so it is attached only when it has no parent yet.
// Without a HUD the records still go through playList, with nothing to show.
void overlay(const std::function<engine::NodePtr(FightHud&)>& view, const engine::NodePtr& layer,
             AnimList<Animation>& list, double t, bool blink) {
  auto hud = currentHud();
  engine::NodePtr node = hud ? view(*hud) : nullptr;
  playList(
      list, endedBefore(t), startedBy(t),
      [&](Animation& r, std::size_t) {
        if (!node) return true;
        if (!node->getParent()) layer->addChild(node);
        if (blink) {
          // The step grows by one every 25 units of t and its parity picks the value: 30 after the
          // start gives ceil(1.2) = 2 and so 360, 60 gives 3 and so 300.
          const auto step = static_cast<long long>(std::ceil((t - r.startTime) / 25));
          if (auto state = node->getGLProgramState()) state->setUniformFloat("u_distance", step % 2 == 0 ? 360 : 300);
        }
        return true;
      },
      [&](Animation&) {
        if (node) node->removeFromParent(false);
      });
}

}  // namespace

void placeColony(BodyAnimation& r) {
  auto effect = std::dynamic_pointer_cast<view::UIFightEffect>(r.uiEffect);
  if (!effect) return;
  effect->setMirror(r.mirror);
  const auto off = footOffset(r.proxyBody, r.effectItem, r.mirror);
  effect->setPosition(r.coord.x + off.x, r.coord.y + off.y);
}

// Picks the frame of a repeating effect; frameRate is the time one frame lasts. With 8 frames of
// 25 each, 230 after the start gives floor(9.2) = 9 and 9 % 8 = frame 1. The early return on
// totalFrames also prevents a modulo by zero.
void showLoopFrame(EffectAnimation& r, double t) {
  auto effect = std::dynamic_pointer_cast<view::UIFightEffect>(r.uiEffect);
  if (!effect || effect->totalFrames <= 0) return;
  const double rate = effect->frameRate > 0 ? effect->frameRate : 25;
  auto frame = static_cast<int>(std::floor((t - r.startTime) / rate)) % effect->totalFrames;
  if (frame + 1 >= effect->totalFrames) frame = effect->totalFrames - 1;
  effect->attack(frame, &r);
}

// The order matters. runPause precedes runAnimation and runEffect, which read role.pause. runPath
// precedes runEffect, which reads the node's position for projectiles, and runBodyEffect, whose
// hurricane lift must override that position. runOpacity also follows runPath, which sets opacity
// too. The mirror flag is read once, so the runners given it agree within a tick.
void runAnythings(double t, FightRole& role) {
  const bool mirror = role.getMirror(t);
  runPause(t, role);
  runCallChange(t, role);
  runScale(t, role);
  runSkill(t, role);
  runAnimation(t, role, mirror);
  runPath(t, role);
  runOpacity(t, role);
  runEffect(t, role, mirror);
  runColony(t, role);
  runBodyEffect(t, role, mirror);
  runNumber(t, role);
  runRage(t, role);
  runDiskplay(t, role);
  runPowerRed(t, role);
  runWhite(t, role);
  runSceneBlack(t, role);
  runSound(t, role);
  runFilter(t, role);
  runTotemValue(t, role);
  runRoleOthers(t, role);
  runOdd(t, role);
}

// Closed records go first, or a pause that is over would still count. With an empty list any_of is
// false, which lifts the pause.
void runPause(double t, FightRole& role) {
  auto& list = role.pauseAnimationList;
  removeDue(list, closedBy(t), [](Animation&) {});
  role.pause = std::any_of(list.begin(), list.end(), [t](const auto& r) { return r->startTime <= t; });
}

void runCallChange(double t, FightRole& role) {
  removeDue(role.callChangeAnimationList, startedBy(t), [&](ChangeAnimation& r) {
    switch (r.attr) {
      case 1: {
        if (!r.soldier) return;
        // The target is found by side and fight index. The search starts from this role's own side
        // and flips if the unit's guid is listed under another camp; without a fightSoldier the
        // own side is used.
        bool mirror = role.isMirror();
        if (role.fightSoldier && r.soldier) {
          // A unit of the other camp stands on the other side.
          const auto* mgr = &fightDataMgr();
          for (const auto& e : mgr->fight_info_list) {
            for (const auto& s : e.soldier_list) {
              if (s.guid == r.soldier->guid && e.camp != role.camp) mirror = !mirror;
            }
          }
        }
        FightRole* target = fightRoleMgr().getByIndex(mirror, static_cast<int>(r.soldier->fight_index));
        if (!target) return;
        target->attrChange(*r.soldier, r.pt);
        if (view::FightBackground::hasInstance()) view::FightBackground::getInstance()->changeScene("change");
        if (auto hud = currentHud()) hud->reset_boss_hp(r.soldier->last_ext_able.hp);
        break;
      }
      case 2:
        if (auto* models = core::Services::current().find<view::ModelMgr>()) models->releaseIdleness();
        break;
      case 3:
        role.attrModel(fightDataMgr().getLayerRole(), r.style);
        break;
      default:
        break;
    }
  });
}

// Eases the node from 1 to r.scale over the first 100 units, holds it, and eases back over the
// last 100. With a scale of 1.5, 40 after the start gives 1 + 0.5 * 0.4 = 1.2, and so does 40
// before the end.
void runScale(double t, FightRole& role) {
  auto node = nodeOf(role);
  playList(
      role.scaleAnimationList, endedBefore(t), startedBefore(t),
      [&](ScaleAnimation& r, std::size_t) {
        if (!node) return true;
        const double e = t - r.startTime, left = r.endTime - t;
        double s = r.scale;
        if (e < 100) s = 1 + (r.scale - 1) * e / 100;
        else if (left < 100) s = 1 + (r.scale - 1) * std::max(0.0, left) / 100;
        node->setScale(s);
        return true;
      },
      [&](Animation&) {
        if (node) node->setScale(1);
      });
}

void runSkill(double t, FightRole& role) {
  auto* texts = textPool();
  playList(
      role.skillAnimationList, endedBefore(t), startedBy(t),
      [&](TextAnimation& r, std::size_t) {
        if (!takeText(texts, r)) return false;
        auto widget = std::dynamic_pointer_cast<view::FightTextWidget>(r.text);
        if (!widget) return true;
        auto anchor = textAnchor(role);
        keepOnScreen(anchor, widget->size.width);
        widget->idle(t, r, anchor, role.isMirror());
        return true;
      },
      returnText(texts));
}

void runAnimation(double t, FightRole& role, bool mirror) {
  // A paused role keeps its current picture: neither the action records nor the rest pose are
  // handled.
  if (role.pause) return;
  auto model = modelOf(role);
  bool active = false;
  // An endTime of 0 does not count as over here, so such an action is open-ended.
  playList(
      role.actionAnimationList, [t](const Animation& r) { return r.endTime > 0 && r.endTime < t; },
      startedBefore(t),
      [&](ActionAnimation& r, std::size_t) {
        // After dearTime nothing but the "dead" action plays. The refusal comes before active is
        // set, so a role with no such action falls through to the rest pose below.
        if (role.dearTime < t && r.type != "dead") return false;
        active = true;
        if (model) playAction(*model, role, r, mirror, t, [](const ActionAnimation& a, int total, double now) {
            return frameFor(a.startTime, a.endTime, total, now);
          });
        return true;
      },
      [](ActionAnimation&) {});
  if (active || !model) return;
  if (!role.dear()) model->jump_frame = fightDataMgr().jump_frame;
  restPose(*model, role, mirror, t, role.dear());
}

void runPath(double t, FightRole& role) {
  auto node = nodeOf(role);
  // A path not yet started goes with its role's death.
  auto ended = [&](const Animation& r) { return r.endTime <= t || (r.startTime > t && role.dear()); };
  playList(
      role.pathAnimationList, ended, startedBy(t),
      [&](PathAnimation& r, std::size_t) {
        if (!node) return true;
        // A dodge moves in five equal steps, outward if attr is 0 and otherwise back home. With an
        // offset of 50, step 2 stands 50 * 0.4 = 20 from the station on the way out and 50 * 0.6 =
        // 30 on the way back.
        if (r.dodgeOffset) {
          const int i5 = stepFor(r.startTime, r.endTime, 5, t);
          const engine::Vec2 home{role.station.x(), role.station.y()};
          const double k = static_cast<double>(i5) / 5;
          if (r.attr == 0) node->setPosition(home.x + r.dodgeOffset->x * k, home.y + r.dodgeOffset->y * k);
          else node->setPosition(home.x + r.dodgeOffset->x * (1 - k), home.y + r.dodgeOffset->y * (1 - k));
        } else if (r.hasPoints) {
          const int steps = std::max(1, r.pathLong);
          const int step = stepFor(r.startTime, r.endTime, steps, t);
          const auto p = hopAt(step, steps, r.startPT.x, r.startPT.y, r.startPTto.x, r.startPTto.y, r.endPTto.x,
                               r.endPTto.y, r.endPT.x, r.endPT.y);
          node->setPosition(p.x, p.y);
          if (!r.alpha) node->setOpacity(static_cast<std::uint8_t>(clampOpacity(p.opacity)));
        }
        return true;
      },
      [&](PathAnimation& r) {
        if (!node) return;
        // A path with points leaves the node where it landed, while a dodge puts it back on the
        // station. Opacity returns to 255 in both cases; runOpacity comes later in the tick and
        // can change it again.
        if (r.hasPoints) node->setPosition(r.endPT);
        else node->setPosition(role.station.x(), role.station.y());
        node->setOpacity(255);
      });
}

void runOpacity(double t, FightRole& role) {
  auto& list = role.opacityAnimationList;
  auto node = nodeOf(role);
  auto set = [&](double v) {
    if (node) node->setOpacity(static_cast<std::uint8_t>(clampOpacity(v)));
  };
  playList(
      list, closedBy(t), startedBefore(t),
      [&](OpacityAnimation& r, std::size_t) {
        const bool sneak =
            r.odd && r.odd->status && static_cast<std::uint32_t>(r.odd->status->cate) == statuskind::sneak;
        // An open-ended record or a sneak status holds a fixed opacity. Otherwise a target of 0
        // fades out and anything else fades in, by one per unit of t: 100 after the start that is
        // 155 or 100.
        if (r.endTime == 0 || sneak) set(r.opacity);
        else if (r.opacity == 0) set(255 - (t - r.startTime));
        else set(t - r.startTime);
        return true;
      },
      [&](OpacityAnimation& r) { set(r.opacity); });
  // Runs after playList so that a running status record overrides what fades or finished records
  // have just set; with several, the last in the list wins.
  for (const auto& r : list) {
    if (r->odd && r->startTime < t && t <= r->endTime) set(r->opacity);
  }
}

void runEffect(double t, FightRole& role, bool mirror) {
  auto& list = role.effectAnimationList;
  auto* pool = effectPool();
  // A pause cuts effects short: endTime is moved to just before t, so the ended test below catches
  // them in this same call. Effects marked targetEffect are spared.
  if (role.pause) {
    for (const auto& r : list) {
      if (!r->targetEffect) r->endTime = t - 1;
    }
  }
  const auto node = nodeOf(role);
  playList(
      list, [&](const Animation& r) { return r.endTime < t || role.dearActionStartTime <= t; }, startedBefore(t),
      [&](EffectAnimation& r, std::size_t) {
        if (!r.uiEffect && pool) pool->useEffect(r, r.sprite, &role);
        auto effect = effectOf(r);
        if (!effect) return false;
        auto base = footOffset(role.body, r.effectItem, mirror);
        if (r.projectile) {
          effect->setMirror(r.mirror);
          // A projectile is measured from where the node stands now, so its path shifts if the
          // role moves during the flight.
          if (node) base = base + node->getPosition();
          const double span = r.endTime - r.startTime;
          // The curve is rebuilt on each pass, from base to base + endPT, and read at the elapsed
          // time. The span test keeps it from getting an empty duration.
          if (r.line == 1 && span > 0) {
            core::ParaCurve curve(base.x, base.y, base.x + r.endPT.x, base.y + r.endPT.y, span);
            const double e = t - r.startTime;
            effect->setPosition(curve.getCurrentX(e), curve.getCurrentY(e));
            effect->setRotation(-curve.getCurrentRotation(e));
          } else {
            flyStraight(*effect, base, r, t);
          }
        } else {
          effect->setMirror(r.effectItem && r.effectItem->mirror == 1 ? false : mirror);
          effect->setPosition(base);
        }
        effect->attack(frameFor(r.startTime, r.endTime, effect->totalFrames, t), &r);
        return true;
      },
      returnEffect(pool));
}

void runColony(double t, FightRole& role) {
  auto* pool = effectPool();
  // Here an endTime of 0 counts as ended, unlike in runBodyEffect and runFilter, where 0 means no
  // end.
  playList(
      role.colonyAnimationList, [t](const Animation& r) { return r.endTime == 0 || r.endTime < t; },
      startedBefore(t),
      [&](BodyAnimation& r, std::size_t) {
        if (!r.uiEffect && pool) {
          pool->useEffect(r, fightDataMgr().getLayerEffect(), &role);
          placeColony(r);
        }
        if (auto effect = effectOf(r)) effect->attack(frameFor(r.startTime, r.endTime, effect->totalFrames, t), &r);
        return true;
      },
      returnEffect(pool));
}

void runBodyEffect(double t, FightRole& role, bool mirror) {
  auto& list = role.bodyEffectAnimationList;
  auto* pool = effectPool();
  auto model = modelOf(role);
  auto node = nodeOf(role);
  auto isHurricane = [](const BodyAnimation& r) {
    return r.odd && r.odd->status && static_cast<std::uint32_t>(r.odd->status->cate) == statuskind::hurricane;
  };
  // An endTime of 0 keeps a status effect open until a removal record or the death action ends it.
  // Resurrection effects, known by their style prefix or status id, outlast the death action.
  auto ended = [&](const BodyAnimation& r) {
    const bool resurrection = r.effectStyle.rfind(std::string(fightconst::RESURRECTION), 0) == 0 ||
                              (r.odd && r.odd->id == fightconst::RESURRECTION);
    return (r.endTime != 0 && r.endTime < t) || (!resurrection && role.dearActionStartTime <= t);
  };
  playList(
      list, ended, startedBefore(t),
      [&](BodyAnimation& r, std::size_t i) {
        // A removal record shows nothing: it ends the entries before it with the same status id,
        // so it has to stand later in the list than what it removes.
        if (r.oddSet.set_type == tc::kObjectDel) {
          endEarlier(list, i, t, [&](const BodyAnimation& e) { return e.oddSet.fightOdd.id == r.oddSet.fightOdd.id; });
          return false;
        }
        if (!r.uiEffect && pool) pool->useEffect(r, bodyEffectParent(r.target, r), &role);
        auto effect = effectOf(r);
        if (!effect) return false;
        showBodyEffect(*effect, r, role.body, mirror, t);
        effect->setVisible(!(model && model->actionType == "call1"));
        // The lift is counted from the station, not from the current position, so it does not add
        // up from pass to pass.
        if (isHurricane(r) && node) {
          node->setPosition(role.station.x(), role.station.y() + hurricaneLift(t - r.startTime));
        }
        return true;
      },
      [&](BodyAnimation& r) {
        giveBackEffect(pool, r);
        if (isHurricane(r) && node) node->setPosition(role.station.x(), role.station.y());
      });
}

void runNumber(double t, FightRole& role) {
  auto& list = role.hpAnimationList;
  auto* numbers = numberPool();
  auto bar = barOf(role);
  auto hud = currentHud();
  const bool boss = isBoss(role);
  auto* fight = fightDataMgr().theFight;
  // Once per record: the bar takes its change.
  auto apply = [&](NumberAnimation& r) {
    if (r.hpApplied) return;
    r.hpApplied = true;
    if (fight && !fight->findSoldier(role.guid)) return;
    if (bar) bar->set_Hp(t, r.fight_value);
    if (boss && hud) hud->setbossHp(r.hp);
  };
  playList(
      list, endedBefore(t), startedBefore(t),
      [&](NumberAnimation& r, std::size_t) {
        apply(r);
        if (!r.number && numbers) numbers->useRedNumber(r, fightDataMgr().getLayerNumber());
        auto number = std::dynamic_pointer_cast<view::FightNumber>(r.number);
        if (!number) return true;
        auto anchor = numberAnchor(role, r);
        const double w = number->size.width;
        // A number 80 wide on a 640 screen is held between 40 and 600. For one wider than the
        // screen the upper limit would fall below the lower, which std::clamp does not allow; max
        // makes them equal.
        anchor.x = std::clamp(anchor.x, w / 2, std::max(w / 2, screenWidth() - w / 2));
        number->idle(t, r, anchor);
        return true;
      },
      [&](NumberAnimation& r) {
        if (boss && hud) hud->setSecondBossHp(r.hp);
        apply(r);
        if (numbers && r.number) numbers->unRedNumber(r);
      });
  if (bar) bar->hp_update(t);
}

void runRage(double t, FightRole& role) {
  auto bar = barOf(role);
  if (!bar) return;
  removeDue(role.rageAnimationList, endedBy(t), [&](NumberAnimation& r) { bar->set_Rage(r.rage); });
  bar->hp_update(t);
}

void runDiskplay(double t, FightRole& role) {
  removeDue(role.diskplayAnimationList, startedBy(t), [](Animation& r) {
    if (view::FightBackground::hasInstance()) {
      view::FightBackground::getInstance()->shakeLeft((r.endTime - r.startTime) / 1000);
    }
  });
}

void runPowerRed(double t, FightRole& role) {
  overlay([](FightHud& h) { return h.redView(); }, fightDataMgr().getLayerRed(), role.powerRedAnimationList, t, true);
}

void runWhite(double t, FightRole& role) {
  overlay([](FightHud& h) { return h.whiteView(); }, fightDataMgr().getLayerRed(), role.whiteAnimationList, t,
          false);
}

void runSceneBlack(double t, FightRole& role) {
  overlay([](FightHud& h) { return h.sceneBlackView(); }, fightDataMgr().getLayerScene(),
          role.sceneBlackAnimationList, t, false);
}

void runSound(double t, FightRole& role) {
  auto* sound = core::Services::current().find<manager::SoundMgr>();
  const double pitch = fightDataMgr().speed;
  removeDue(role.soundAnimationList, startedBy(t), [&](SoundAnimation& r) {
    if (sound) sound->playEffect("sound/" + r.sound + ".mp3", false, pitch);
  });
}

void runFilter(double t, FightRole& role) {
  auto& list = role.filtersAnimationList;
  auto model = modelOf(role);
  auto hud = currentHud();
  const bool boss = isBoss(role);
  playList(
      list, [t](const Animation& r) { return r.endTime != 0 && r.endTime < t; }, startedBy(t),
      [&](FilterAnimation& r, std::size_t) {
        if (model) model->setGLProgramStateChildren(r.attr);
        if (boss && hud && r.attr == "paint") {
          // The boss face changes every 100 units: 150 after the start gives step 2 and "paint",
          // 250 gives step 3 and "normal".
          const auto step = static_cast<long long>(std::ceil((t - r.startTime) / 100));
          hud->setBossHpFace(step % 2 == 0 ? "paint" : "normal");
        }
        return true;
      },
      [&](FilterAnimation&) {
        if (model) model->setGLProgramStateChildren("normal");
        if (boss && hud) hud->setBossHpFace("normal");
      });
}

void runTotemValue(double t, FightRole& role) { showTotemValue(t, role); }

// Shows just the last of the due values: if 100, 150 and 200 fall due together, the HUD gets 200
// and all three records go. The value is read before removeCollected, since due holds indexes into
// the unchanged list.
bool showTotemValue(double t, FightRole& role) {
  auto& list = role.totemValueAnimationList;
  const auto due = collectDue(list, endedBefore(t));
  if (due.empty()) return false;
  if (auto hud = currentHud()) hud->setTotemValue(role.camp, list[due.back()]->value);
  removeCollected(list, due, [](TotemValueAnimation&) {});
  return true;
}

void runRoleOthers(double t, FightRole& role) {
  auto bar = barOf(role);
  if (!bar) return;
  removeDue(role.othersAnimationList, endedBy(t), [&](MarkerAnimation& r) {
    if (r.type == 1) bar->setOddBg(true);
    else if (r.type == 2) bar->setOddBg(false);
  });
}

// Status changes a totem cast made, applied to the role's unit copy once due.
void runOdd(double now, FightRole& role) {
  // Matching by id avoids double entries: adding id 5 again overwrites the held one in place, and
  // removing an id that is not held does nothing. A status id of 0 is skipped.
  removeDue(role.oddAnimationList, startedBy(now), [&](OddAnimation& r) {
    if (!role.fightSoldier || r.oddSet.fightOdd.id == 0) return;
    auto& held = role.fightSoldier->odd_list;
    auto it = std::find_if(held.begin(), held.end(), [&](const trans::SFightOdd& o) { return o.id == r.oddSet.fightOdd.id; });
    if (r.oddSet.set_type == tc::kObjectDel) {
      if (it != held.end()) held.erase(it);
    } else {
      if (it != held.end()) *it = r.oddSet.fightOdd;
      else held.push_back(r.oddSet.fightOdd);
    }
  });
}

}  // namespace game::fight
