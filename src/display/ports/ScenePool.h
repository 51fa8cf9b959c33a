#pragma once
// What a scene needs of the resource pools by owner: load an image into the pool of the
// scene's name (the scene owner kind) and release that pool when the scene is released.
// The resource manager installs its own implementation when it is made; DefaultScenePool
// keeps the textures per owner itself, so a scene works without it (and in tests).
#include <map>
#include <string>
#include <vector>

#include "platform/engine/TextureCache.h"

namespace display::ports {

class ScenePool {
 public:
  virtual ~ScenePool() = default;
  virtual void loadImage(const std::string& path, const std::string& owner) = 0;
  virtual void releaseScene(const std::string& owner) = 0;
};

class DefaultScenePool final : public ScenePool {
 public:
  // Loads the texture and holds it for the owner.
  void loadImage(const std::string& path, const std::string& owner) override;
  // Lets go of the owner's textures and drops those nothing else uses from the cache.
  void releaseScene(const std::string& owner) override;
  std::size_t heldBy(const std::string& owner) const;

 private:
  std::map<std::string, std::vector<engine::TexturePtr>, std::less<>> held_;
};

// The installed pool; a DefaultScenePool is installed on first use when none is.
ScenePool& scenePool();

}  // namespace display::ports
