#pragma once
// The scene "opening": the empty scene the login screens stand in, entered first at
// start-up and the one a logout returns to. The road from the player record on is the
// opening sequence's (src/game/opening).
#include <memory>

#include "manager/SceneMgr.h"

namespace game {

class OpeningScene : public manager::GameScene {
 public:
  static constexpr const char* kName = "opening";
  static std::shared_ptr<OpeningScene> create() { return display::createNode<OpeningScene>(); }
  // Nothing of its own: the login screens stand on the loading layer above it.
  void ctor() {
    onShow = [](const Args&) {};
    onClose = [] {};
  }

 protected:
  OpeningScene() = default;
};

}  // namespace game
