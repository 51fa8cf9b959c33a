/*
 * Redraws a jagged line between two fixed points on each update, with fresh random numbers, so the
 * bolt flickers. The public fields are read at redraw time and can be changed between frames.
 */
#include "display/Lighting.h"

#include "core/RandomSource.h"
#include "core/Services.h"

namespace display {

namespace {
// Each split halves the displacement, so this only guards a curDetail of 0 or below.
constexpr int kMaxDepth = 12;
}  // namespace

std::shared_ptr<Lighting> Lighting::create(double fromX, double fromY, double toX, double toY,
                                           double d) {
  auto l = engine::makeNode<Lighting>();
  l->x1 = fromX, l->y1 = fromY, l->x2 = toX, l->y2 = toY, l->displace = d;
  // Nothing is drawn here; the scheduled update does the first drawing.
  l->scheduleUpdate();
  return l;
}

void Lighting::update(double) {
  redraw();
}

void Lighting::redraw() {
  clear();
  for (int i = 0; i < numberBolts; ++i) drawBolt({x1, y1}, {x2, y2}, displace, 0);
}

void Lighting::drawBolt(engine::Vec2 from, engine::Vec2 to, double d, int depth) {
  // With displace 100 and curDetail 8 the values run 100, 50, 25, 12.5, 6.25: four splits deep, so
  // 16 segments.
  if (d < curDetail || depth >= kMaxDepth) {
    drawSegment(from, to, 1, engine::Color4F{1, 1, 1, 1});
    return;
  }
  auto& random = core::use<core::RandomSource>();
  engine::Vec2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
  // Taking off 0.5 lets the midpoint move either way: a draw of 0.75 with d 40 shifts it by 10.
  mid.x += (random.uniform() - 0.5) * d;
  mid.y += (random.uniform() - 0.5) * d;
  drawBolt(from, mid, d / 2, depth + 1);
  drawBolt(to, mid, d / 2, depth + 1);
}

}  // namespace display
