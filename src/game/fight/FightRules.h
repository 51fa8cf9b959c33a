#pragma once
// Plain rules of the fight controller and the role runners, kept free of nodes so they
// can be checked alone: which queue entries are due, the draw order, the frame of a
// record, a hop's point and opacity, the hurricane float.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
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

}  // namespace game::fight
