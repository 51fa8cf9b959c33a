#pragma once
// The pause control (pause, continue and leave) and the drop-box counter of the fight
// HUD. Both live in the controller's top layer.
#include <cstdint>
#include <optional>

#include "game/fight/hud/FightLayout.h"

namespace game::fight::hud {

class FightPauseUI {
 public:
  static constexpr const char* kLayout = "Fight_Pause/Fight_Pause/Fight_Pause.ExportJson";
  FightPauseUI();
  const engine::NodePtr& node() const { return layout_.root(); }
  // Running (false) or paused (true): the leave and continue buttons show while paused.
  void updateBtn(bool paused);
  // The leave button's rules by fight type.
  void quit();
  void releaseAll();

  bool flag = false;
  engine::NodePtr image, play, quitBtn;

 private:
  void leave(const std::string& breadcrumb, bool send);
  FightLayout layout_;
};

class FightPauseBox {
 public:
  static constexpr const char* kLayout = "Fight_Pause/Fight_Pause_Box/Fight_Pause_Box.ExportJson";
  FightPauseBox();
  const engine::NodePtr& node() const { return layout_.root(); }
  // Without a count adds one, with one sets it; the number shows either way.
  void countAdd(std::optional<std::uint32_t> value = std::nullopt);
  void releaseAll();

  std::optional<std::uint32_t> count;
  engine::Size size;
  engine::NodePtr number;

 private:
  FightLayout layout_;
};

}  // namespace game::fight::hud
