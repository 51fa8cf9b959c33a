/*
 * Asks the scene manager again on each call and caches nothing.
 */
#include "manager/SceneMgrEffectLayer.h"

#include "manager/SceneMgr.h"

namespace manager {

engine::NodePtr SceneMgrEffectLayer::getLayer() {
  return sceneMgr().getLayer(SceneMgr::LAYER_EFFECT);
}

}  // namespace manager
