/*
 * Gives each running effect record a view of its armature and takes it back at the end.
 * useEffect() finds an idle view in list or makes one, and chnAction() starts the movement and
 * writes the planned end into the record; unEffect() then parks the view or releases it. Loads are
 * counted per style in map: init() adds one and the view's releaseAll() takes one off. async
 * remembers which styles were already requested from the loader.
 */
#include "game/fight/view/FightEffectMgr.h"

#include <cmath>
#include <exception>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ports/EffectPool.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightRecords.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/view/UIRoleForFight.h"
#include "manager/LoadMgr.h"

namespace game::fight::view {

// --- one effect view ------------------------------------------------------------------

std::shared_ptr<UIFightEffect> UIFightEffect::create() {
  auto v = engine::makeNode<UIFightEffect>();
  v->setCascadeOpacityEnabled(true);
  v->addChild(v->sprite_);
  return v;
}

UIFightEffect::UIFightEffect() : sprite_(engine::Node::create()) { sprite_->setCascadeOpacityEnabled(true); }

// The pointers are borrowed, so the effect must outlive its use here. Once an armature exists, a
// further call changes the pointers only.
void UIFightEffect::init(const Effect* e) {
  effect = e;
  effectItem = e && !e->list.empty() ? &e->list.front() : nullptr;
  if (view_ || !e) return;
  // Must precede the creation of the armature from that file. The use is counted even if the
  // creation fails, and releaseAll() gives it back.
  fightEffectMgr().loadResouce(e->style);
  if (effectItem) view_ = display::ArmatureSprite::create(e->style, display::Movement(effectItem->flag));
  if (!view_) {
    core::logMgr().error(std::string(kLoadFailed) + e->style);
    return;
  }
  sprite_->addChild(view_);
}

void UIFightEffect::refresh(EffectAnimation* record) {
  totalFrames = view_->getCurrentFrames();
  int fps = view_->getCurrentRate();
  // A rate below 1 frame/s would divide by zero: plan at the common 25 ms.
  frameRate = fps < 1 ? kEffectFrameMs : std::ceil(1000.0 / fps);
  if (record && record->endTime != 0) record->endTime = record->startTime + totalFrames * frameRate;
}

void UIFightEffect::chnAction(std::string_view flag, EffectAnimation* record) {
  if (flag == type || !view_) return;
  effectItem = getEffectByFlag(effect, flag);
  view_->chnAction(std::string(flag));
  // The item's scale is in percent, 150 meaning 1.5. It goes on the armature and the mirroring on
  // the node around it, so neither overwrites the other.
  view_->setScale(effectItem ? effectItem->scale / 100.0 : 1);
  sprite_->setScaleX(mirror ? -1 : 1);
  type = std::string(flag);
  refresh(record);
  frame = 0;
  lastTime = 0;
}

void UIFightEffect::attack(double f, EffectAnimation* record) {
  if (!view_) return;
  view_->gotoAndStop(static_cast<int>(f));
  refresh(record);
}

void UIFightEffect::setMirror(bool m) {
  mirror = m;
  sprite_->setScaleX(m ? -1 : 1);
}

void UIFightEffect::park() {
  removeFromParent();
  effectItem = nullptr;
  // Lets the next chnAction() with the same flag run; otherwise it would return early as already
  // playing.
  type.clear();
  sprite_->setScaleX(1);
  if (view_) view_->setScale(1);
  use = false;
}

void UIFightEffect::releaseAll() {
  if (view_) view_->removeFromParent();
  view_.reset();
  if (sprite_) sprite_->removeFromParent();
  // Needs effect for the style, so it precedes the reset. The null then keeps a second call from
  // lowering the count twice.
  if (effect) fightEffectMgr().removeResource(effect->style);
  effect = nullptr;
  effectItem = nullptr;
  removeFromParent();
}

// --- the manager ----------------------------------------------------------------------

bool FightEffectMgr::isPooled(std::string_view style) {
  return style == fightconst::SHOUJI || style == fightconst::POWER_EFFECTID;
}

std::string FightEffectMgr::effectFile(std::string_view style) {
  std::string s(style);
  return "image/armature/fight/effect/" + s + "/" + s + ".ExportJson";
}

// A record that already has a view is only moved. Without a parent from either source the view
// starts unattached, and changeLayer() can attach it later.
void FightEffectMgr::useEffect(EffectAnimation& record, const engine::NodePtr& parentIn, FightRole* role) {
  if (!record.effect) return;
  engine::NodePtr parent = parentIn;
  if (!parent && role && role->playerView) parent = role->playerView->sprite();
  if (record.uiEffect) {
    if (parent) changeLayer(record, parent);
    return;
  }
  const std::string& style = record.effect->style;
  if (isPooled(style)) {
    for (const auto& v : list) {
      if (v->use || v->style() != style) continue;
      v->use = true;
      record.uiEffect = v;
      if (parent) parent->addChild(v);
      v->chnAction(record.effectType, &record);
      return;
    }
  }
  auto v = UIFightEffect::create();
  v->init(record.effect);
  v->use = true;
  if (parent) parent->addChild(v);
  v->chnAction(record.effectType, &record);
  record.uiEffect = v;
  list.push_back(v);
}

void FightEffectMgr::unEffect(EffectAnimation& record) {
  auto v = std::dynamic_pointer_cast<UIFightEffect>(record.uiEffect);
  record.uiEffect.reset();
  if (!v) return;
  // A view whose armature failed to load is never reused: it goes now, or every effect of
  // that style would leave one more behind until the fight ends.
  if (v->view() && isPooled(v->style())) {
    v->park();
    return;
  }
  // The local v still holds the view after it leaves the list, so releaseAll() runs on a live
  // object.
  std::erase(list, v);
  v->releaseAll();
}

bool FightEffectMgr::changeLayer(EffectAnimation& record, const engine::NodePtr& parent) {
  if (!record.uiEffect) return false;
  if (record.uiEffect->getParent() == parent) return true;
  try {
    // Keeps the view alive while it has no parent. A null parent just leaves it detached.
    auto keep = record.uiEffect;
    keep->removeFromParent(false);
    if (parent) parent->addChild(keep);
  } catch (const std::exception&) {
    auto v = std::dynamic_pointer_cast<UIFightEffect>(record.uiEffect);
    core::logMgr().log("FightDataMgr", "FightEffectMgr.changeLayer 特效图层切换出错，特效文件：" +
                                           (v ? v->style() : std::string()) + " 标签名：" + record.effectType);
    record.uiEffect.reset();
  }
  return true;
}

void FightEffectMgr::loadAsync(const std::string& style) {
  if (!isPlainStyle(style)) return;
  // Marks the style as requested, so loadResouce() does not ask for it a second time. No use is
  // counted here.
  async[style] = true;
  if (auto* loads = core::Services::current().find<manager::LoadMgr>()) {
    loads->loadArmatureFileInfoAsync(effectFile(style), manager::LoadMgr::SCENE, kOwner);
  }
}

void FightEffectMgr::loadResouce(const std::string& style) {
  if (!isPlainStyle(style)) {
    core::logMgr().error("FightEffectMgr: an effect style must be a plain name: " + style);
    return;
  }
  // Three views of one style count 3, and the third removeResource() drops the file. A refused
  // style has no count, so removeResource() ignores it.
  ++map[style];
  if (!async[style]) loadAsync(style);
  display::ports::effectPool().loadArmatureFileInfo(effectFile(style), display::ports::kScenePool, kOwner);
}

void FightEffectMgr::removeResource(const std::string& style) {
  auto it = map.find(style);
  if (it == map.end() || it->second == 0) return;
  if (--it->second == 0) {
    display::ports::effectPool().removeArmature(effectFile(style));
    // Forgotten together with the file, so that a later load requests it again.
    async.erase(style);
  }
}

void FightEffectMgr::releaseByBody(std::string_view style) {
  // Runs backwards so that erasing an element does not shift those still to be visited.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i]->use || list[i]->style() != style) continue;
    auto v = list[i];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    v->releaseAll();
  }
}

void FightEffectMgr::parseBody(const Body* body) {
  if (!body) return;
  for (const auto& a : body->list) {
    for (const auto& set : a.listEffect) {
      for (const std::string* ref : {&set.ackEffect, &set.fireEffect, &set.targetEffect}) {
        std::string style, flag;
        if (splitEffectRef(*ref, style, flag)) releaseByBody(style);
      }
    }
  }
}

void FightEffectMgr::releaseAll() {
  // The views leave the member first, then each gives back its own count. A count still above 0
  // afterwards has no view behind it, and its file is dropped by the loop below.
  auto views = std::move(list);
  list.clear();
  for (const auto& v : views) v->releaseAll();
  for (const auto& [style, count] : map) {
    if (count > 0) display::ports::effectPool().removeArmature(effectFile(style));
  }
  map.clear();
  async.clear();
}

int FightEffectMgr::refCount(std::string_view style) const {
  auto it = map.find(style);
  return it == map.end() ? 0 : it->second;
}

FightEffectMgr& fightEffectMgr() { return core::use<FightEffectMgr>(); }

}  // namespace game::fight::view
