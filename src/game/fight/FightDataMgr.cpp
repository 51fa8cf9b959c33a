#include "game/fight/FightDataMgr.h"

#include "core/Services.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/FightTextMgr.h"

namespace game::fight {

void FightDataMgr::releaseAll() {
  if (auto* roles = core::Services::current().find<FightRoleMgr>()) {
    for (auto& role : *roles) {
      role->releaseAll();
      role->releaseLayer();
    }
  }
  // The pools the views borrowed from start the next fight empty.
  auto& root = core::Services::current();
  if (auto* numbers = root.find<view::FightNumberMgr>()) numbers->releaseAll();
  if (auto* texts = root.find<view::FightTextMgr>()) {
    texts->releaseAll();
    texts->releaseReward();
  }
  if (auto* effects = root.find<view::FightEffectMgr>()) effects->releaseAll();
  colonyBuffAnimationList.clear();
  sceneSoundAnimationList.clear();
  othersAnimationList.clear();
  trialEndInfoAnimationList.clear();
  fight_info_list.clear();
  order_list.reset();
  round = 0;
  totemTime = 0;
  fight_type = 0;
  collaborationist = load_fight_log = false;
  leftHpMax = 0;
  stateQueue.clear();
  coins.clear();
  gut.reset();
  ackNo = 0;
  fight_induct = 0;
  copy_boss = false;
  copy_boss_id = 0;
  rewardList.clear();
  for (auto* layer : {&layerEffect_, &layerRole_}) {
    if (*layer) (*layer)->removeFromParent();
    layer->reset();
  }
  theFight = nullptr;
  fighting_ = false;
}

const engine::NodePtr& FightDataMgr::getLayerEffect() {
  if (!layerEffect_) layerEffect_ = engine::Node::create();
  return layerEffect_;
}

const engine::NodePtr& FightDataMgr::getLayerRole() {
  if (!layerRole_) layerRole_ = engine::Node::create();
  return layerRole_;
}

FightDataMgr& fightDataMgr() { return core::use<FightDataMgr>(); }

}  // namespace game::fight
