#pragma once
// The scene "opening": the empty scene the login screens stand in, entered first at
// start-up and the one a logout returns to. OpeningDefault is the road after the player
// record until the story's opening sequence exists: it closes the loading screen, lets
// the reconnect overlay show, and enters the main city for an account past the campaign's
// first chapters when that scene exists; otherwise it stays in "opening" and says so.
#include <cstdint>
#include <memory>
#include <string>

#include "game/player/ports/Neighbours.h"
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

class OpeningDefault final : public ports::OpeningPort {
 public:
  static constexpr std::uint32_t kMainCityCopy = 3000;
  void initialize() override;
  // The open copy, or the highest passed one when none is open.
  static std::uint32_t maxCopyId();
  std::string lastRoad;  // what the last login did, for tests
};

}  // namespace game
