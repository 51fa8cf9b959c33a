#pragma once
// DrawUtils: filled shapes drawn into a draw node, used as clipping stencils.
#include <vector>

#include "platform/engine/DrawNode.h"

namespace display::DrawUtils {

// The outline of the part of the square of half size r around c swept from angle a to
// angle b (degrees, counter-clockwise from the positive x axis; b < a wraps b by 360):
// c, the border point for a, the square's corners and other 45-degree points in between,
// the border point for b. Empty when a and b are equal.
std::vector<engine::Vec2> sectorOutline(double a, double b, double r, engine::Vec2 c = {});

// Clears the node and fills that sector with the colour (no border).
void drawSector(engine::DrawNode& node, double a, double b, double r, engine::Color4F color,
                engine::Vec2 c = {});

}  // namespace display::DrawUtils
