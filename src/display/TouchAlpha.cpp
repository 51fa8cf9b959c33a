#include "display/TouchAlpha.h"

#include <cmath>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "display/GroundTexture.h"

namespace display {

bool touchIsAlahp(const std::string& imageFile, engine::Vec2 point, int radius) {
  const std::string bytes = core::fileUtils().getStringFromFile(imageFile);
  AlphaImage image;
  if (bytes.empty() || !image.initWithPng(bytes, false)) {
    core::logMgr().error("touchIsAlahp: cannot read the image ", imageFile);
    return false;
  }
  const int px = static_cast<int>(std::floor(point.x));
  const int py = image.height() - 1 - static_cast<int>(std::floor(point.y));  // rows from the top
  auto transparent = [&image](int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return true;
    return image.at(x, y) == 0;
  };
  if (!transparent(px, py)) return false;
  if (radius <= 0) return true;
  for (int dy : {-radius, 0, radius}) {
    for (int dx : {-radius, 0, radius}) {
      if ((dx != 0 || dy != 0) && !transparent(px + dx, py + dy)) return false;
    }
  }
  return true;
}

}  // namespace display
