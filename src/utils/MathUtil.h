#pragma once
// MathUtil: angles, distances and whole-number draws. Draws come from the root's
// general RandomSource (or one handed in), never from the battle's seeded random.
#include <cstdint>

namespace core {

class RandomSource;

class MathUtil {
 public:
  struct Point {
    double x = 0;
    double y = 0;
  };

  // A whole number from min to max, both included.
  static std::int64_t random(std::int64_t min, std::int64_t max);
  static std::int64_t random(RandomSource& source, std::int64_t min, std::int64_t max);

  // Direction from the first point to the second.
  static double getAngleByXY(double x1, double y1, double x2, double y2);  // degrees
  static double getAngleByPoint(Point from, Point to);                     // degrees
  static double getRadiansByXY(double x1, double y1, double x2, double y2);
  static double getRadiansByPoint(Point from, Point to);

  static double getRadians(double degrees);
  static double getAngle(double radians);

  static double getDistance(double x1, double y1, double x2, double y2);
  static double getPowDistance(double x1, double y1, double x2, double y2);  // squared
  static double getPowDisByPoint(Point from, Point to);                      // squared
};

}  // namespace core
