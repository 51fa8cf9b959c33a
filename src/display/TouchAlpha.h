#pragma once
// touchIsAlahp: whether a touch on a picture falls on its transparent part, so an
// irregular button can let it through.
#include <string>

#include "platform/engine/Geometry.h"

namespace display {

// True when the image's pixel at the point is fully transparent and, for a radius above 0,
// so are the eight pixels that far straight up, down, left, right and diagonally; false as
// soon as one of them has any opacity. The point is in the picture's own space: pixels
// from its bottom-left corner, y up, as a touch converted into the sprite's space gives
// it. A pixel outside the picture is transparent. A file that cannot be read as a PNG
// gives false (the touch counts) and an "error" line.
bool touchIsAlahp(const std::string& imageFile, engine::Vec2 point, int radius);

}  // namespace display
