#include "display/DrawUtils.h"

#include <cmath>
#include <numbers>

namespace display::DrawUtils {

namespace {
// Where the ray from c in direction t (degrees) leaves the square of half size r.
engine::Vec2 borderPoint(double t, double r, engine::Vec2 c) {
  const double rad = t * std::numbers::pi / 180.0;
  const double s = std::sin(rad), k = std::cos(rad);
  const double dist = std::abs(s) < std::abs(k) ? std::abs(r / k) : std::abs(r / s);
  return c + engine::Vec2{k, s} * dist;
}
}  // namespace

std::vector<engine::Vec2> sectorOutline(double a, double b, double r, engine::Vec2 c) {
  if (b < a) b += 360;
  if (!(a < b)) return {};
  std::vector<engine::Vec2> points{c, borderPoint(a, r, c)};
  const double base = std::floor(a / 45) * 45;
  const double steps = std::floor((b - base) / 45);
  for (double i = 1; i <= steps; ++i) points.push_back(borderPoint(base + 45 * i, r, c));
  points.push_back(borderPoint(b, r, c));
  return points;
}

void drawSector(engine::DrawNode& node, double a, double b, double r, engine::Color4F color,
                engine::Vec2 c) {
  node.clear();
  auto outline = sectorOutline(a, b, r, c);
  if (outline.empty()) return;
  node.drawPolygon(outline, color, 0, engine::Color4F{0, 0, 0, 0});
}

}  // namespace display::DrawUtils
