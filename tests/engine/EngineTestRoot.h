#pragma once
// A test world with the runtime core and the engine's director, and a running scene.
#include <memory>

#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "support/TestRoot.h"

namespace engine_test {

struct EngineRoot {
  testing_support::TestRoot t;
  engine::Director& director = t.root.emplace<engine::Director>();
  std::shared_ptr<engine::Scene> scene;

  EngineRoot() {
    scene = engine::Scene::create();
    director.runWithScene(scene);
  }
};

}  // namespace engine_test
