#pragma once
// The player's effects drawn by the tips manager, the window manager and the sound manager:
// success texts, the reward flight, the reward window "RewardGetUI" (its close callback
// runs whichever way it closes) and the sound switches.
#include "game/player/ports/Neighbours.h"

namespace game {

class TipsEffects final : public ports::EffectsPort {
 public:
  void showSuccess(const std::string& text) override;
  void showGetEffect(const std::vector<trans::S3UInt32>& coins) override;
  void openRewardGetUI(const std::vector<trans::S3UInt32>& coins, bool takeable, const std::string& cue,
                       std::function<void()> onClose) override;
  void stopAllEffects() override;
  void enableSceneMusic(bool on) override;
};

}  // namespace game
