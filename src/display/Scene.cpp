/*
 * Leaving the node tree drives the clean-up: the engine's own exit, then dispose, then, if
 * isNeedRelease holds, onRelease followed by removeObjList. The add functions only fill the pool,
 * map and list that those two steps empty.
 */
#include "display/Scene.h"

#include "core/LogMgr.h"
#include "core/Protected.h"
#include "display/ports/ScenePool.h"

namespace display {

void Scene::onExit() {
  engine::Scene::onExit();
  core::protectedCall("Scene " + name + " dispose", [this] { dispose(); });
  if (!isNeedRelease) return;
  core::protectedCall("Scene " + name + " release", [this] {
    onRelease();
    removeObjList();
  });
}

void Scene::onRelease() {
  core::logMgr().debug("Scene onRelease .......");
  isInit = false;
  // Move the map out first: removing a node may run code that records another one.
  auto nodes = std::move(displayList);
  displayList.clear();
  for (auto& [key, node] : nodes) {
    core::logMgr().debug(" key = " + key);
    if (node) node->removeFromParent(true);
  }
  ports::scenePool().releaseScene(name);
}

void Scene::removeObjList() {
  core::logMgr().debug("add obj remove .....");
  // Moved out for the same reason as in onRelease: addObjList called during a removal would push
  // into the vector being walked and could invalidate the loop.
  auto nodes = std::move(addList);
  addList.clear();
  for (auto& node : nodes) {
    if (node) node->removeFromParent(true);
  }
}

void Scene::addRelease(const std::string& path) {
  ports::scenePool().loadImage(path, name);
}

void Scene::addDisplayList(const std::string& key, engine::NodePtr node) {
  displayList[key] = std::move(node);
}

void Scene::addObjList(engine::NodePtr node) {
  addList.push_back(std::move(node));
}

}  // namespace display
