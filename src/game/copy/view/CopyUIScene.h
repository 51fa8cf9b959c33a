#pragma once
// Scene "copyUI": the campaign map. Every show builds the map layer (NCopyUI) anew, draws
// the selected area and tab, cancels the loads of the copy and fight scenes left behind,
// releases the reply hold a fight set, starts the per-login services the main city shares,
// replays the reveal of the next stage and adds the back button once the player is past
// copy 1021. The selection itself lives in the copy model for the whole run.
//
// Commands: "NCopyUI show" (area, type, boss, push), "NCopyUI show copy" (type, copy),
// "NCopyUI show default" (push).
#include <cstdint>
#include <memory>

#include "manager/SceneMgr.h"

namespace game {

class NCopyUI;
class NCopyView;

class CopyUIScene : public manager::GameScene {
 public:
  static constexpr const char* kName = "copyUI";
  static constexpr const char* kSheet = "image/ui/NCopyUI/NCopyUI0.plist";
  static constexpr const char* kSheetImage = "image/ui/NCopyUI/NCopyUI0.png";
  static std::shared_ptr<CopyUIScene> create() { return display::createNode<CopyUIScene>(); }
  void ctor();
  void checkPushBack();
  std::shared_ptr<NCopyView> getBuild(std::uint32_t copyId) const;
  void dispose();

  std::shared_ptr<NCopyUI> mainUI;
  bool hasBack = false;

 private:
  void show();
  void close();
};

// Binds the three entry commands.
void bindCopyMapCommands();

}  // namespace game
