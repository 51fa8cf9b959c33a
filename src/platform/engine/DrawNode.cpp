/*
 * Stores each shape as one primitive, in call order, and rasterizes nothing itself. Segments,
 * lines and rectangles keep two points, while dots and circles keep a centre and a radius. At draw
 * time the whole list becomes a single summary command in the pass; the shapes themselves are read
 * through getPrimitives().
 */
#include "platform/engine/DrawNode.h"
#include "platform/engine/DrawPass.h"

#include <fmt/format.h>

namespace engine {

void DrawNode::drawDot(Vec2 at, double radius, Color4F color) {
  primitives_.push_back({Primitive::Kind::kDot, {at}, radius, color});
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, double radius, Color4F color) {
  primitives_.push_back({Primitive::Kind::kSegment, {from, to}, radius, color});
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color) {
  primitives_.push_back({Primitive::Kind::kLine, {from, to}, 0, color});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill, double borderWidth,
                           Color4F border) {
  // An empty point list adds nothing, so a node given only that still reports no content.
  if (points.empty()) return;
  primitives_.push_back({Primitive::Kind::kPolygon, points, 0, fill, borderWidth, border});
}

void DrawNode::drawRect(Vec2 origin, Vec2 destination, Color4F color) {
  primitives_.push_back({Primitive::Kind::kRect, {origin, destination}, 0, color});
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
  primitives_.push_back({Primitive::Kind::kSolidRect, {origin, destination}, 0, color});
}

void DrawNode::drawCircle(Vec2 center, double radius, Color4F color) {
  primitives_.push_back({Primitive::Kind::kCircle, {center}, radius, color});
}

void DrawNode::draw(DrawPass& pass, const AffineTransform&) {
  // Three stored shapes give one command, "primitives 3"; an empty node gives none.
  if (!primitives_.empty())
    pass.addCommand(*this, fmt::format("primitives {}", primitives_.size()));
}

}  // namespace engine
