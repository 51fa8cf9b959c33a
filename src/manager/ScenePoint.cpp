/*
 * Converts a point in two steps, from the parent's space to world space and from there to the
 * scene's, and settles for the world point when the services, scene manager or scene are absent.
 */
#include "manager/ScenePoint.h"

#include "core/Services.h"
#include "manager/SceneMgr.h"

namespace manager {

engine::Vec2 toScenePoint(const engine::Node& node, engine::Vec2 point) {
  const engine::NodePtr parent = node.getParent();
  const engine::Vec2 world = parent ? parent->convertToWorldSpace(point) : point;
  core::Services* root = core::Services::currentOrNull();
  SceneMgr* scenes = root ? root->find<SceneMgr>() : nullptr;
  const std::shared_ptr<GameScene> scene = scenes ? scenes->getCurrentScene() : nullptr;
  return scene ? scene->convertToNodeSpace(world) : world;
}

}  // namespace manager
