#pragma once
// The wheel's pure rules: angles and pages, map and wheel coordinates, touch cells, piece
// places, the page-open test, the drag and release decisions and the road of a turn to a
// building. Angles are node rotations in degrees, positive clockwise.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Geometry.h"

namespace game::city {

inline constexpr double kPageAngle = 45;
inline constexpr double kTurnSeconds = 0.5;
inline constexpr double kMoveSlop = 10;        // a touch that moved farther is a drag
inline constexpr double kLockedWiggle = 5;     // degrees a closed neighbour still follows
inline constexpr double kComeBackLimit = 100;  // how far the finger may come back

// floor(((360 - a) mod 360) / 45) + 1, the mod giving 0 up to 360.
int getPageBy(double angle);
// (p - 1) x -45.
double pageAngle(int page);
// The ring of eight: 1 -> 8 and 8 -> 1.
int prevPage(int page);
int nextPage(int page);

// A map point (X, Y) in wheel coordinates: (X - 1750, 1750 - Y).
engine::Vec2 mapToWheel(double x, double y);
// The touch cell "floor(Y / 50)_floor(X / 50)" of a point in the ground's local space.
std::string cellOfGroundPoint(engine::Vec2 local);
// The cell of a map point.
std::string cellOfMapPoint(double x, double y);
// Where the piece of row r and column c stands on the ground (its bottom-left corner).
engine::Vec2 piecePosition(int row, int column);
std::string pieceImage(const std::string& key);

// The page-open table's test; false for a page outside 1 to 8.
bool isPageOpen(int page, std::uint32_t teamLevel, std::uint32_t maxPassCopy);

// The neighbour a drag brings: the next page for a drag to the left, else the previous.
int dragNeighbour(int currPage, double dx);

// The farthest x of a drag, updated by a move to x (start at startX).
double updateExtremeX(double extremeX, double startX, double x);

// The rotation the layers take during a drag of dx on a screen width w, or nothing when
// they stay where they are (a closed neighbour past the wiggle).
std::optional<double> followRotation(double preAngle, double dx, double width, bool neighbourOpen);

// The release: the angle to turn to, brought into 0 to 360, or preAngle for a snap back.
double releaseTarget(double preAngle, double dx, double width, double releaseX, double extremeX,
                     bool neighbourOpen);

// How "cmd turnto building" reaches a target page from the current one.
struct TurnRoad {
  enum Kind { kNow, kRotate, kJump } kind = kNow;
  double seconds = 0;  // kRotate only
  double angle = 0;    // kRotate only
};
TurnRoad turnRoad(int currPage, int targetPage);

}  // namespace game::city
