/*
 * Stateless arithmetic behind the rating: each result depends on the arguments alone, so the model
 * and the window can call these in any order.
 */
#include "game/fightpower/FightPowerRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game::fightpower {

std::optional<std::size_t> currentRow(const std::vector<double>& levels, double teamLevel) {
  std::optional<std::size_t> at;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // Levels 1, 10, 20 at team level 12 pass positions 0 and 1 and stop at 20, giving 1.
    if (levels[i] > teamLevel) break;
    at = i;
  }
  return at;
}

int subScore(double value, double full) {
  // Written as a negation so that a NaN also ends here, before the division.
  if (!(full > 0)) return 0;
  const double ratio = value / full;
  return static_cast<int>(std::min(std::floor(ratio * 100), 100.0));
}

int meanScore(const std::vector<int>& scores) {
  long long sum = 0;
  for (int s : scores) sum += s;
  const auto n = static_cast<long long>(std::max<std::size_t>(scores.size(), 1));
  return static_cast<int>(std::floor(static_cast<double>(sum) / static_cast<double>(n)));
}

engine::Vec2 slotPoint(int formationSlot) {
  static constexpr engine::Vec2 kPoints[9] = {{627, 337}, {484, 337}, {343, 337}, {576, 247}, {440, 247},
                                              {254, 247}, {535, 156}, {391, 156}, {250, 156}};
  if (formationSlot < 0 || formationSlot > 8) return {};
  return kPoints[formationSlot];
}

bool inBox(engine::Vec2 touch, engine::Vec2 point, double halfWidth, double halfHeight) {
  return std::abs(touch.x - point.x) < halfWidth && std::abs(touch.y - point.y) < halfHeight;
}

std::vector<int> countSteps(int from, int to) {
  std::vector<int> out;
  if (from == to) return out;
  const int diff = to - from;
  const int steps = std::abs(diff) <= 10 ? std::abs(diff) : 10;
  // From 20 to 55 the step is 3.5 and the truncated values run 23, 27, 30, 34 and so on.
  const double step = std::abs(diff) <= 10 ? (diff > 0 ? 1.0 : -1.0) : diff / 10.0;
  double running = from;
  for (int i = 0; i < steps; ++i) {
    running += step;
    out.push_back(static_cast<int>(running));
  }
  // Adding fractions can leave the truncated running value just short, so the exact target closes
  // the list.
  out.push_back(to);
  return out;
}

// Without a nudge, score 0 gives -82 and score 100 gives 101.
double glowX(int score, double nudge) { return 101 - 183 + 183.0 * score / 100 + nudge; }

}  // namespace game::fightpower
