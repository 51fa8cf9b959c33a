#pragma once
// SoldierStepUpEffect: the hero detail window's quality animations, one object for every
// such window, drawing on the widgets the window lists in `effStepData` of SoldierData:
// the quality-xp fill inside the quality frame, and the quality step itself (light, then
// the new frame and badge, then the result window).
#include <cstdint>
#include <optional>
#include <string>

#include "core/TimerMgr.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/Node.h"

namespace game {

// Kept in the root (a state holder): its own instance is the implementation.
class SoldierStepUpEffect {
 public:
  static constexpr double kEmptyY = -157;
  static constexpr double kFillSpan = 270;
  static constexpr double kFillX = 113;

  void initXpPercent(std::uint32_t quality, double fraction);
  void playEfect();
  void removeAllEffect();
  void dispose();
  bool isData() const;
  // The fill armature of a quality; none for 0 and above 9.
  static std::optional<std::string> getXpEffectUrl(std::uint32_t quality);

  engine::NodePtr light;      // the running light armature
  engine::NodePtr fill;       // the xp fill armature
  std::shared_ptr<engine::ClippingNode> clip;
  std::uint32_t fillQuality = 0;
  engine::Vec2 fillTarget{kFillX, kEmptyY};
  core::TimerId nextFrame = 0;

 private:
  void afterLight();
  void qualifyScale();
  void showStepSuccessWin();
};

// The root's one instance.
SoldierStepUpEffect& stepUpEffect();

}  // namespace game
