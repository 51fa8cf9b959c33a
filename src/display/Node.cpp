/*
 * Holds the parts of the display nodes that need more than a forwarded call: pixel anchors, sprite
 * set-up, a colour layer that defaults to the window size, and a pixel probe. The probe draws a
 * copy of the sprite off screen and reads one pixel back.
 */
#include "display/Node.h"

#include <cmath>

#include "platform/engine/Director.h"

namespace display {

// The anchor is worked out from the present content size, so set the size first: (50, 25) on 200
// by 100 gives (0.25, 0.25).
void setOffset(engine::Node& node, double x, double y) {
  const engine::Size s = node.getContentSize();
  node.setAnchorPoint({s.width != 0 ? x / s.width : 0, s.height != 0 ? y / s.height : 0});
}

void Sprite::ctor(const std::string& file, std::optional<engine::Rect> rect) {
  if (file.empty()) return;
  setTexture(file);
  if (rect && getTexture()) setTextureRect(*rect);
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(engine::SpriteFramePtr frame) {
  auto s = create();
  if (frame) s->setSpriteFrame(std::move(frame));
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  auto s = create();
  s->setSpriteFrame(name);
  return s;
}

Sprite::Probe Sprite::getColor(engine::Vec2 point, bool convert) {
  const engine::Vec2 p = convert ? convertToNodeSpace(point) : point;
  const engine::Size size = getContentSize();
  const int w = static_cast<int>(std::ceil(size.width)),
            h = static_cast<int>(std::ceil(size.height));
  Probe probe;
  // A sprite of no size returns the default probe, transparent and without a texture.
  if (w < 1 || h < 1) return probe;
  // The sprite alone: a parentless copy of its picture with its bottom-left corner at the
  // image's origin, so node point (x, y) is pixel (x, y) whatever the sprite's parents,
  // scale or rotation are. The sprite itself is not touched.
  auto alone = engine::Sprite::create();
  if (getSpriteFrame()) {
    alone->setSpriteFrame(getSpriteFrame());
  } else if (getTexture()) {
    alone->setTexture(getTexture());
    alone->setTextureRect(getTextureRect());
  }
  // Set after the picture, so the sprite's own content size is the one that counts.
  alone->setContentSize(size);
  alone->setColor(getColor());
  alone->setOpacity(getOpacity());
  alone->setAnchorPoint({0, 0});
  alone->setPosition(0, 0);
  probe.texture = engine::RenderTexture::create(w, h);
  probe.texture->beginWithClear({0, 0, 0, 0});
  probe.texture->visit(*alone);
  probe.texture->end();
  // Casting NaN or infinity to int is undefined, so such a point keeps the transparent default
  // colour.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return probe;
  // Floor sends -0.5 to pixel -1; a plain cast would give 0, a pixel inside the image.
  probe.color =
      probe.texture->getPixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
  return probe;
}

// Each call renders the sprite again, which is costly for repeated tests.
std::uint8_t Sprite::getColorAlpha(engine::Vec2 point, bool convert) {
  return getColor(point, convert).color.a;
}

void LayerColor::ctor(engine::Color4B color, double width, double height) {
  const engine::Size world = engine::director().getWinSize();
  // The two sides are decided separately, and a negative one takes the window's too.
  setContentSize({width > 0 ? width : world.width, height > 0 ? height : world.height});
  setColor(color.rgb());
  setOpacity(color.a);
}

}  // namespace display
