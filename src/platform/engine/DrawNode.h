#pragma once
// DrawNode: a node drawn from primitives its owner adds (dots, segments, polygons,
// rectangles, circles); it records them in node space until cleared.
#include <memory>
#include <vector>

#include "platform/engine/Node.h"

namespace engine {

class DrawNode : public Node {
 public:
  struct Primitive {
    enum class Kind { kDot, kSegment, kLine, kPolygon, kRect, kSolidRect, kCircle };
    Kind kind;
    std::vector<Vec2> points;
    double radius = 0;  // dot and circle radius, segment half width
    Color4F fill;       // the colour of dots, segments, lines and solid shapes
    double borderWidth = 0;
    Color4F border;
  };

  static std::shared_ptr<DrawNode> create() { return makeNode<DrawNode>(); }
  const char* typeName() const override { return "DrawNode"; }
  bool drawsContent() const override { return !primitives_.empty(); }
  void draw(DrawPass& pass, const AffineTransform& world) override;

  void drawDot(Vec2 at, double radius, Color4F color);
  void drawSegment(Vec2 from, Vec2 to, double radius, Color4F color);
  void drawLine(Vec2 from, Vec2 to, Color4F color);
  void drawPolygon(const std::vector<Vec2>& points, Color4F fill, double borderWidth,
                   Color4F border);
  void drawRect(Vec2 origin, Vec2 destination, Color4F color);
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
  void drawCircle(Vec2 center, double radius, Color4F color);
  void clear() { primitives_.clear(); }
  const std::vector<Primitive>& getPrimitives() const { return primitives_; }

 protected:
  DrawNode() = default;

 private:
  std::vector<Primitive> primitives_;
};

}  // namespace engine
