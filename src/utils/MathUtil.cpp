/*
 * Draws whole numbers from a uniform source and works out directions and distances between points.
 * The point and degree forms reduce to a few coordinate formulas, so a change to getRadiansByXY or
 * getPowDistance reaches everything built on it. Nothing here keeps state; only the short form of
 * random looks up a service.
 */
#include "utils/MathUtil.h"

#include <cmath>
#include <numbers>

#include "core/Assert.h"
#include "core/RandomSource.h"
#include "core/Services.h"

namespace core {

std::int64_t MathUtil::random(std::int64_t min, std::int64_t max) {
  return random(use<RandomSource>(), min, max);
}

std::int64_t MathUtil::random(RandomSource& source, std::int64_t min, std::int64_t max) {
  // Computed in double because max - min can overflow 64 bits on a wide range. The 1.0 makes max
  // reachable: for 1 to 6 the span is 6, so a draw of 0.5 gives offset 3 and the result 4.
  const double span = static_cast<double>(max) - static_cast<double>(min) + 1.0;
  const double u = source.uniform();
  gcAssert(u >= 0.0, "RandomSource::uniform below 0");  // also refuses NaN
  const double offset = std::floor(u * span);
  // Limited to max: guards a source at the top of its range and a reversed range.
  if (static_cast<double>(min) + offset >= static_cast<double>(max)) return max;
  // Here 0 <= offset < max - min; unsigned steps keep the widest ranges defined.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) +
                                   static_cast<std::uint64_t>(offset));
}

double MathUtil::getRadiansByXY(double x1, double y1, double x2, double y2) {
  // atan2 takes y first and keeps the quadrant, so results run from -pi to pi.
  return std::atan2(y2 - y1, x2 - x1);
}

double MathUtil::getRadiansByPoint(Point from, Point to) {
  return getRadiansByXY(from.x, from.y, to.x, to.y);
}

double MathUtil::getAngleByXY(double x1, double y1, double x2, double y2) {
  return getAngle(getRadiansByXY(x1, y1, x2, y2));
}

double MathUtil::getAngleByPoint(Point from, Point to) {
  return getAngleByXY(from.x, from.y, to.x, to.y);
}

double MathUtil::getRadians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

double MathUtil::getAngle(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

double MathUtil::getDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt(getPowDistance(x1, y1, x2, y2));
}

double MathUtil::getPowDistance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return dx * dx + dy * dy;
}

double MathUtil::getPowDisByPoint(Point from, Point to) {
  return getPowDistance(from.x, from.y, to.x, to.y);
}

}  // namespace core
