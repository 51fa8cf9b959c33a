/*
 * Solves once, in the constructor, for the start speeds that join two points in the given time,
 * then evaluates position, speed and heading from them for the t passed in.
 */
#include "utils/ParaCurve.h"

#include <cmath>
#include <numbers>

#include "core/Assert.h"

namespace core {

ParaCurve::ParaCurve(double fromX, double fromY, double toX, double toY, double duration, double g)
    : startX(fromX),
      startY(fromY),
      endX(toX),
      endY(toY),
      time(duration),
      gravity(g),
      speedX(0),
      speedY(0) {
  gcAssert(time != 0.0 && std::isfinite(time), "ParaCurve needs a finite non-zero duration");
  speedX = (endX - startX) / time;
  // Solves endY = startY + speedY * time + gravity * time * time / 2 for speedY. From height 0
  // back to 0 in 100 at gravity -0.02 this is 100 / 100 = 1.
  speedY = (endY - startY - gravity * time * time / 2) / time;
}

double ParaCurve::getCurrentX(double t) const {
  return startX + speedX * t;
}

double ParaCurve::getCurrentY(double t) const {
  return startY + speedY * t + gravity * t * t / 2;
}

double ParaCurve::getCurrentSpeedY(double t) const {
  return speedY + gravity * t;
}

double ParaCurve::getCurrentRotation(double t) const {
  const double vy = getCurrentSpeedY(t);
  // Straight up or down: the ratio is infinite (or 0/0 at the top), so answer directly.
  if (speedX == 0.0) return vy > 0 ? 90.0 : (vy < 0 ? -90.0 : 0.0);
  return std::atan(vy / speedX) * 180.0 / std::numbers::pi;
}

}  // namespace core
