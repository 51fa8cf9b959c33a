#pragma once
// FightRound: the trial fights' round counter at the top centre, under the trial's title
// picture; it shows the simulation's round as two digits at least.
#include <cstdint>
#include <functional>
#include <string>

#include "game/fight/hud/FightLayout.h"
#include "server/tables/CopyTables.h"

namespace game::fight::hud {

class FightRound {
 public:
  static constexpr const char* kLayout = "Fight_Round/Fight_Round.ExportJson";
  static constexpr const char* kTitleFolder = "image/ui/TrialUI/TrialMainUI/TrialMain_";
  // The picture of a trial id (1 to 4).
  static std::string titleImage(std::uint32_t trialId);

  // `round` reads the simulation's round on every tick.
  FightRound(server::TrialPtr trial, std::uint32_t trialId, std::function<std::uint32_t()> round);
  const engine::NodePtr& node() const { return layout_.root(); }
  void idle(double t);
  void releaseAll();

  server::TrialPtr trial;
  engine::NodePtr image;
  engine::NodePtr number;

 private:
  FightLayout layout_;
  std::function<std::uint32_t()> round_;
};

}  // namespace game::fight::hud
