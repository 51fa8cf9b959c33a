#pragma once
// MainCity: where the city's commands find the current wheel (the main scene's, while it
// is shown).
#include <memory>

#include "game/city/view/MainScene.h"

namespace game::city {

class MainCity {
 public:
  std::shared_ptr<MainCircle> circle() const { return scene ? scene->getCircle() : nullptr; }
  std::shared_ptr<MainScene> scene;
};

MainCity& mainCity();

}  // namespace game::city
