#pragma once
// The health and rage a hero of the tomb or the world-tree attack shows on the line-up
// board and in the side panel: its combat block, replaced by the fight copy the server
// keeps of it between fights (a copy at 0 health is a dead hero). Plain functions.
#include <cstdint>
#include <optional>

#include "game/formation/FormationData.h"

namespace game::lineup_bars {

struct Bar {
  std::uint32_t quality = 0;  // the style of the bar
  double maxHp = 0, hp = 0;
  double maxRage = 100, rage = 0;
  bool hasBlock = false;  // a combat block was found (else the health bar is empty)
  bool dead = false;
};

// Whether the type shows bars: the tomb and the world-tree attack.
bool showsBars(std::uint32_t type);

// A hero of the player's side (nothing for another type).
std::optional<Bar> ownBar(std::uint32_t type, std::uint32_t guid);

// A hero of the opponent's side: the tomb target or the looted player of the world tree
// (nothing for another type or a unit that is no hero or monster).
std::optional<Bar> opponentBar(std::uint32_t type, const FormationEntry& entry,
                               const std::optional<FormationExData>& exData);

// A bar's fill: the smaller of 100 and value * 100 / maximum (0 without a maximum).
double percent(double value, double maximum);

}  // namespace game::lineup_bars
