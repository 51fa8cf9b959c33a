#pragma once
// Plain value types of the engine: points, sizes, rectangles, colours and the 2x3 affine
// transform. Coordinates are y-up with the origin at the bottom-left, as the client's
// layouts are written; angles given to nodes are degrees, clockwise.
#include <cstdint>
#include <optional>

namespace engine {

struct Vec2 {
  double x = 0;
  double y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(double px, double py) : x(px), y(py) {}

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
  friend constexpr Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
  friend constexpr Vec2 operator*(double s, Vec2 a) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
  Vec2& operator+=(Vec2 b) { return *this = *this + b; }
  Vec2& operator-=(Vec2 b) { return *this = *this - b; }
};

struct Size {
  double width = 0;
  double height = 0;

  constexpr Size() = default;
  constexpr Size(double w, double h) : width(w), height(h) {}
  friend constexpr bool operator==(Size a, Size b) = default;
};

struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  friend constexpr bool operator==(const Rect& a, const Rect& b) = default;

  double getMinX() const { return origin.x; }
  double getMaxX() const { return origin.x + size.width; }
  double getMidX() const { return origin.x + size.width / 2; }
  double getMinY() const { return origin.y; }
  double getMaxY() const { return origin.y + size.height; }
  double getMidY() const { return origin.y + size.height / 2; }

  // Edges count as inside.
  bool containsPoint(Vec2 p) const;
  // Edges count as outside: the hit test of touchable nodes.
  bool containsPointStrict(Vec2 p) const;
  bool intersectsRect(const Rect& r) const;
  Rect unionWithRect(const Rect& r) const;
};

struct Color3B {
  std::uint8_t r = 255, g = 255, b = 255;
  friend constexpr bool operator==(Color3B a, Color3B b) = default;

  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend constexpr bool operator==(Color4B x, Color4B y) = default;

  constexpr Color3B rgb() const { return {r, g, b}; }
};

struct Color4F {
  double r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(const Color4F& x, const Color4F& y) = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The axis-aligned box around the transformed rectangle.
  Rect apply(const Rect& r) const;
  // Nothing when the transform squashes the plane (a scale of 0).
  std::optional<AffineTransform> inverted() const;
  friend constexpr bool operator==(const AffineTransform& x, const AffineTransform& y) = default;
};

// outer * inner: first inner, then outer (parent-to-world * node-to-parent).
AffineTransform operator*(const AffineTransform& outer, const AffineTransform& inner);

}  // namespace engine
