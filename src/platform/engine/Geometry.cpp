/*
 * Implements the rectangle tests and the affine arithmetic, where a box is transformed by way of
 * its corners.
 */
#include "platform/engine/Geometry.h"

#include <algorithm>

namespace engine {

bool Rect::containsPoint(Vec2 p) const {
  return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::containsPointStrict(Vec2 p) const {
  return p.x > getMinX() && p.x < getMaxX() && p.y > getMinY() && p.y < getMaxY();
}

// Touching edges count as meeting: x ranges 0 to 10 and 10 to 20 intersect.
bool Rect::intersectsRect(const Rect& r) const {
  return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
           r.getMaxY() < getMinY());
}

// An empty rectangle still counts as a point: (0,0,0,0) joined with (5,5,10,10) gives (0,0,15,15).
Rect Rect::unionWithRect(const Rect& r) const {
  double minX = std::min(getMinX(), r.getMinX());
  double minY = std::min(getMinY(), r.getMinY());
  double maxX = std::max(getMaxX(), r.getMaxX());
  double maxY = std::max(getMaxY(), r.getMaxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

// All four corners are needed because a rotation can make any of them the extreme. A quarter turn
// with x' = -y, y' = x maps (0,0,4,2) to (-2,0,2,4).
Rect AffineTransform::apply(const Rect& r) const {
  Vec2 corners[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                     apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Scale 2 with translation (10,6) has determinant 4 and inverts to scale 0.5 with translation
// (-5,-3).
std::optional<AffineTransform> AffineTransform::inverted() const {
  double det = a * d - b * c;
  if (det == 0) return std::nullopt;
  double k = 1.0 / det;
  return AffineTransform{
      k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

// Order matters: scale 2 times translation (3,0) moves by 6, the reverse by 3.
AffineTransform operator*(const AffineTransform& o, const AffineTransform& i) {
  return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
          o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

}  // namespace engine
