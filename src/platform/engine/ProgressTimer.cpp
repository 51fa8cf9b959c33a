/*
 * Turns a held sprite and a percentage into one draw command; the sprite lends its size and
 * decides whether there is anything to draw.
 */
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/DrawPass.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

ProgressTimer::ProgressTimer() {
  setAnchorPoint({0.5, 0.5});
}

std::shared_ptr<ProgressTimer> ProgressTimer::create(SpritePtr sprite) {
  auto p = makeNode<ProgressTimer>();
  p->setSprite(std::move(sprite));
  return p;
}

void ProgressTimer::setSprite(SpritePtr sprite) {
  sprite_ = std::move(sprite);
  // The size is taken once, here: a sprite resized later needs another setSprite. A null sprite
  // gives a zero size.
  setContentSize(sprite_ ? sprite_->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(double p) {
  percentage_ = std::clamp(p, 0.0, 100.0);
}

void ProgressTimer::draw(DrawPass& pass, const AffineTransform&) {
  if (!drawsContent()) return;
  pass.addCommand(
      *this, fmt::format("progress {} {}%", type_ == Type::kBar ? "bar" : "radial", percentage_));
}

}  // namespace engine
