#include "display/TouchAlpha.h"

#include <algorithm>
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
  // A radius of 0 or below samples the pixel alone. A larger one is taken as it is: a
  // point outside the picture may reach into it only at that exact distance. A point
  // farther out than the radius (or not a number) touches nothing opaque.
  const long long reach = std::max(radius, 0);
  const auto within = [reach](double v, int size) {
    return std::isfinite(v) && v >= -static_cast<double>(reach) - 1 &&
           v <= static_cast<double>(size + reach) + 1;
  };
  if (!within(point.x, image.width()) || !within(point.y, image.height())) return true;
  const long long px = static_cast<long long>(std::floor(point.x));
  const long long py =
      image.height() - 1 - static_cast<long long>(std::floor(point.y));  // rows from the top
  auto transparent = [&image](long long x, long long y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return true;
    return image.at(static_cast<int>(x), static_cast<int>(y)) == 0;
  };
  if (!transparent(px, py)) return false;
  if (reach == 0) return true;
  for (long long dy : {-reach, 0LL, reach}) {
    for (long long dx : {-reach, 0LL, reach}) {
      if ((dx != 0 || dy != 0) && !transparent(px + dx, py + dy)) return false;
    }
  }
  return true;
}

}  // namespace display
