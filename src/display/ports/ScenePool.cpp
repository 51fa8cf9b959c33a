/*
 * Keeps scene textures alive by holding references to them under an owner's name, until that owner
 * is released.
 */
#include "display/ports/ScenePool.h"

#include <memory>

#include "core/Services.h"
#include "platform/engine/Director.h"

namespace display::ports {

ScenePool& scenePool() {
  auto& root = core::Services::current();
  if (auto* pool = root.find<ScenePool>()) return *pool;
  return root.install<ScenePool>(std::make_unique<DefaultScenePool>());
}

void DefaultScenePool::loadImage(const std::string& path, const std::string& owner) {
  if (auto texture = engine::director().getTextureCache().addImage(path)) {
    // Loading the same path twice for an owner adds two entries, and heldBy then counts 2. A
    // failed load adds none.
    held_[owner].push_back(std::move(texture));
  }
}

void DefaultScenePool::releaseScene(const std::string& owner) {
  auto it = held_.find(owner);
  if (it == held_.end()) return;
  // The references must go first, or the cache would still see these textures as used.
  held_.erase(it);
  engine::director().getTextureCache().removeUnusedTextures();
}

std::size_t DefaultScenePool::heldBy(const std::string& owner) const {
  auto it = held_.find(owner);
  return it == held_.end() ? 0 : it->second.size();
}

}  // namespace display::ports
