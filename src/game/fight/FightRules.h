#pragma once
// Plain rules of the fight controller and the role runners, kept free of nodes so they
// can be checked alone: which queue entries are due, the draw order, the frame of a
// record, a hop's point and opacity, the hurricane float, the totem bar's figures.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::fight {

// Positions of the entries due at t, walking from the head and stopping at the first
// entry not yet due (a due entry behind it waits).
template <class Entry>
std::vector<std::size_t> dueEntries(const std::vector<Entry>& queue, double t) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (!(queue[i].endTime <= t)) break;
    out.push_back(i);
  }
  return out;
}

// The draw order of roles by height on screen: from the highest to the lowest, equal
// heights in the given order; roles without a view (no height) are left out.
inline std::vector<std::size_t> drawOrder(const std::vector<std::optional<double>>& heights) {
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < heights.size(); ++k) {
    if (!heights[k]) continue;
    auto at = std::find_if(out.begin(), out.end(), [&](std::size_t j) { return *heights[j] < *heights[k]; });
    out.insert(at, k);
  }
  return out;
}

// The frame of a record at t over n frames, counted from 0 and held at n - 1.
inline int frameFor(double start, double end, int n, double t) {
  if (n <= 0) return 0;
  int f = n;
  if (end > start) f = static_cast<int>(std::min<double>(n, std::ceil(n * (t - start) / (end - start))));
  if (f >= n) return n - 1;
  return f > 0 ? f - 1 : 0;
}

// The step of a hop or dodge at t: its frame over `steps` plus 1, held at `steps`.
inline int stepFor(double start, double end, int steps, double t) {
  return std::min(steps, frameFor(start, end, steps, t) + 1);
}

// Where a hop stands at step i of `steps` (and with which opacity): it fades out over
// the first half from its start towards `startTo`, and in over the second half from
// `endTo` to its end.
struct HopPoint {
  double x = 0, y = 0, opacity = 255;
};
inline HopPoint hopAt(int i, int steps, double sx, double sy, double stx, double sty, double etx, double ety,
                      double ex, double ey) {
  const double h = std::max(1, steps / 2);
  if (i <= h) return {sx + (stx - sx) * i / h, sy + (sty - sy) * i / h, 255 - 255 * i / h};
  const double j = i - h;
  return {etx + (ex - etx) * j / h, ety + (ey - ety) * j / h, 255 * j / h};
}

// How far above its station a unit floats in a hurricane, e ms after it began.
inline double hurricaneLift(double e) {
  const double d = 0.025 * std::fmod(e, 1200.0);
  const bool odd = static_cast<long long>(std::floor(e / 1200.0)) % 2 != 0;
  return odd ? 30 - d : d;
}

inline double clampOpacity(double v) { return std::clamp(v, 0.0, 255.0); }

// ---- the totem energy bar and its skill buttons ---------------------------------------

// The energy (0 to 1000) in tenths followed by "/100": 155 reads "15/100".
inline std::string totemEnergyText(double value) {
  const double v = std::clamp(value, 0.0, 1000.0);
  return std::to_string(static_cast<int>(std::floor(v / 10))) + "/100";
}

// A skill's cost as the buttons show it, in tenths rounded up.
inline int totemCostTenths(double cost) {
  return static_cast<int>(std::ceil(std::clamp(cost, 0.0, 1000.0) / 10));
}

// The cooldown mask's target percentage. A totem never cast nor cooling shows the full
// mask; equal cooldown rounds (a skill without cooldown) show none.
inline double totemMaskTarget(std::uint32_t cool, std::uint32_t canRound, std::uint32_t lastRound) {
  if (cool == 0 && canRound == 0 && lastRound == 0) return 100;
  if (canRound <= lastRound) return 0;
  return std::ceil(static_cast<double>(cool) / (canRound - lastRound) * 100);
}

// One frame of the mask from the shown value s towards p: a rise shows at once, a fall
// eases by a fifth of the distance.
inline double totemMaskStep(double s, double p) {
  if (p == 0 && s == 0) return 0;
  double next = s + (p - s) * 0.2;
  if (std::ceil(next - p) < 0.2) next = p;
  if (next < 0.2) next = 0;
  return next;
}

// When a totem's button takes taps.
struct TotemButtonState {
  bool autoFight = false;
  bool canCast = false;      // the simulation's test: round reached and energy covers the cost
  bool lock = false;         // a replay, or an enemy skill holding the buttons
  bool rightLock = false;    // a totem skill is playing
  std::uint32_t totemCool = 0;
  std::uint32_t round = 0;
  bool affordable = false;   // the shown energy covers the cost
};
inline bool totemButtonEnabled(const TotemButtonState& b) {
  return !b.autoFight && b.canCast && !b.lock && !b.rightLock && b.totemCool == 0 && b.round >= 1 && b.affordable;
}

}  // namespace game::fight
