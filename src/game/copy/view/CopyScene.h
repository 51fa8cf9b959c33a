#pragma once
// Scene "copy": where the player walks an opened copy. Every show builds the background
// (the copy's map) and the HUD and decides how the walk goes on: after a won fight the
// step is recorded, after a lost one the same chunk comes back, otherwise the next step is
// planned. It releases the replies held since a walk fight started. Opening the hero, bag,
// totem or shop window during the walk commits the pending steps at once.
#include <memory>

#include "core/EventMgr.h"
#include "manager/SceneMgr.h"

namespace game {

class CopySceneBG;
class CopySceneUI;

class CopyScene : public manager::GameScene {
 public:
  static constexpr const char* kSheet = "image/ui/CopyUI/CopyUI0.plist";
  static constexpr const char* kSheetImage = "image/ui/CopyUI/CopyUI0.png";
  static std::shared_ptr<CopyScene> create() { return display::createNode<CopyScene>(); }
  void ctor();

  bool isInit = false;
  std::shared_ptr<CopySceneBG> bg;
  std::shared_ptr<CopySceneUI> mainUI;
  core::EventMgr::EventList event_list;

 private:
  void show();
  void close();
  void resume(const std::string& previous);
};

}  // namespace game
