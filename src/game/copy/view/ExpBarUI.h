#pragma once
// ExpBarUI: the centre experience bar the role head plays when team experience arrives.
// Each level-up step runs the fill from the old to the new experience with a glow at its
// end; further queued gains play on, and the last one closes the bar, empties the queue
// and hands on to the level-up window (`showLevelUp`).
#include <cstdint>
#include <memory>

#include "core/EventMgr.h"
#include "display/Node.h"
#include "game/player/TeamMgr.h"

namespace engine {
class ProgressTimer;
}

namespace game {

class ExpBarUI : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/CopyUI/CopyExpBar/CopyExpBar.ExportJson";
  static constexpr double kRaise = 200;
  static constexpr double kFade = 0.3;
  static constexpr double kRun = 0.5;
  static constexpr double kHold = 0.3;
  static constexpr double kCloseWait = 0.5;

  static std::shared_ptr<ExpBarUI> create() { return display::createNode<ExpBarUI>(); }
  ~ExpBarUI() override;
  void ctor();

  // The fill of a step in percent: 0..100, full when the level has no need (max 0).
  static double percentOf(std::int64_t xp, std::int64_t maxXp);
  // A queued gain worth playing: more than one step, or experience that moved.
  static bool realChange(const LevelUpSteps& steps);

  void playEffect(const LevelUpSteps& steps, bool fadeIn);
  void onClose();
  void clear();

  engine::NodePtr tree, progress_bar, pre_lev, after_lev, light;
  std::shared_ptr<engine::ProgressTimer> left;
  bool isAction = false;

 private:
  void playStep(LevelUpSteps steps, std::size_t index);
  bool playQueued(bool fadeIn);
  void followFill();
  core::EventMgr::Handler onScene_;
};

}  // namespace game
