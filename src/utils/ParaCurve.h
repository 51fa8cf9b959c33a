#pragma once
// ParaCurve: the flight of a thrown object under constant gravity, from a start point at
// time 0 to an end point at the duration. Units are the caller's: the battle timeline
// passes its own time unit and a gravity to match.
namespace core {

class ParaCurve {
 public:
  // The gravity of a curve made without one.
  static constexpr double defaultGravity = -0.02;

  // A zero duration is a programming error (the speeds would be infinite).
  ParaCurve(double startX, double startY, double endX, double endY, double time,
            double gravity = defaultGravity);

  double getCurrentX(double t) const;
  double getCurrentY(double t) const;
  double getCurrentSpeedY(double t) const;
  // Heading along the curve in degrees, between -90 and 90.
  double getCurrentRotation(double t) const;

  double startX;
  double startY;
  double endX;
  double endY;
  double time;
  double gravity;
  double speedX;
  double speedY;
};

}  // namespace core
