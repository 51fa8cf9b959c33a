/*
 * Sizes layers to the director's window, or to the design size when there is no director, and
 * records colour layers as draw commands.
 */
#include "platform/engine/Layer.h"
#include "platform/engine/DrawPass.h"

#include <fmt/format.h>

#include "platform/engine/Director.h"

namespace engine {

namespace {
Size worldSize() {
  Director* d = Director::current();
  return d ? d->getWinSize() : Director::kDesignSize;
}
}  // namespace

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5, 0.5});
  setContentSize(worldSize());
}

LayerColor::LayerColor(Color4B color, double width, double height) {
  Size world = worldSize();
  // Each side falls back on its own: 200 by 0 in a 960 by 640 world gives 200 by 640.
  setContentSize({width > 0 ? width : world.width, height > 0 ? height : world.height});
  setColor(color.rgb());
  setOpacity(color.a);
}

void LayerColor::draw(DrawPass& pass, const AffineTransform&) {
  Color3B c = getDisplayedColor();
  pass.addCommand(*this,
                  fmt::format("color {},{},{},{} {}x{}", c.r, c.g, c.b, getDisplayedOpacity(),
                              getContentSize().width, getContentSize().height));
}

}  // namespace engine
