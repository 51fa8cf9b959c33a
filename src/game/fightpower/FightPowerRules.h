#pragma once
// The power rating's arithmetic: the current design row of a sub-type, the scores and
// their means, the board's hit boxes and the counting of a shown score. Plain functions
// over numbers, so the model and the window share them.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Geometry.h"

namespace game::fightpower {

// The last row (by position, rows in ascending id) whose level the team has reached, none
// when the first row already needs more; rows past the first one above stop the walk.
std::optional<std::size_t> currentRow(const std::vector<double>& levels, double teamLevel);

// min(floor(value / full x 100), 100), the division first; 0 without a full value.
int subScore(double value, double full);

// The mean of the scores, floored; 0 for none (the divisor is at least 1).
int meanScore(const std::vector<int>& scores);

// The nine points of the board's line-up slots 0 to 8 on the window at design size.
engine::Vec2 slotPoint(int formationSlot);
// Strictly inside the box of the half sizes about the point.
bool inBox(engine::Vec2 touch, engine::Vec2 point, double halfWidth, double halfHeight);

// The running values a score label writes from one score to another: steps of 1 up to a
// difference of 10, else ten steps of a tenth; the last is the target. Empty when equal.
std::vector<int> countSteps(int from, int to);

// Where the glow stands on the bar at a score (the bar's end at 101, full width 183).
double glowX(int score, double nudge);

}  // namespace game::fightpower
