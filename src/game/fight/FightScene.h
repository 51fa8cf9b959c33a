#pragma once
// FightScene: the scene "fight" of every battle, pre-battle line-up and replay. It draws
// only the backdrop (z-order 0); the fight controller and the line-up window add their
// layers above. Showing it trims the design caches to the six tables a battle reads and
// quiets the reconnecting overlay; closing it disposes of the backdrop and releases a
// fight still registered.
#include <memory>
#include <optional>

#include "game/fight/view/FightBackground.h"
#include "manager/SceneMgr.h"

namespace game::fight {

class FightScene : public manager::GameScene {
 public:
  static constexpr const char* kName = "fight";
  static std::shared_ptr<FightScene> create();
  void ctor();

  void onShowScene();
  void onCloseScene();
  // Shakes the mounted backdrop's fore layer (3 s when no length is given).
  void shakeLeft(std::optional<double> seconds = std::nullopt);

  std::shared_ptr<view::FightBackground> bg;

 protected:
  FightScene() = default;
};

}  // namespace game::fight
