#pragma once
// Lighting: a lightning bolt between two points, drawn again every frame: each bolt is split
// at a randomly displaced midpoint, recursively, until the displacement drops below
// curDetail, and the pieces are drawn as white segments.
#include <memory>

#include "platform/engine/DrawNode.h"

namespace display {

class Lighting : public engine::DrawNode {
 public:
  // Lighting.new (x1, y1, x2, y2, displace).
  static std::shared_ptr<Lighting> create(double x1, double y1, double x2, double y2,
                                          double displace);
  const char* typeName() const override { return "Lighting"; }
  // Clears the node and draws numberBolts bolts (what every frame does).
  void redraw();
  void update(double dt) override;

  double curDetail = 8;
  int numberBolts = 1;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double displace = 0;

 protected:
  Lighting() = default;

 private:
  void drawBolt(engine::Vec2 from, engine::Vec2 to, double d, int depth);
};

}  // namespace display
