/*
 * Collects drawn nodes into a byte image that its child sprite stands for on screen. A caller
 * brackets visit calls with begin and end; each visit walks a subtree and hands it as a pass to
 * the director's drawer, or fills flat rectangles when there is no drawer or it declines. Pixels
 * persist from one bracket to the next unless cleared, and the revision tells readers that they
 * may have changed.
 */
#include "platform/engine/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Director.h"
#include "platform/engine/DrawPass.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
  core::gcAssert(width > 0 && height > 0, "RenderTexture: the size must be at least 1 by 1");
  auto rt = makeNode<RenderTexture>(width, height);
  // Its own texture, outside the cache: it lives as long as the render texture.
  auto tex = std::make_shared<Texture2D>(
      "render texture", Size{static_cast<double>(width), static_cast<double>(height)}, 0);
  rt->sprite_ = Sprite::createWithTexture(tex);
  // Sprites anchor at their centre by default; the corner anchor makes this one cover the
  // texture's area from (0, 0).
  rt->sprite_->setAnchorPoint({0, 0});
  rt->addChild(rt->sprite_);
  return rt;
}

// The cast comes first so that the byte count is multiplied as size_t and not as int. The image
// starts as transparent black.
RenderTexture::RenderTexture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {
  setContentSize({static_cast<double>(width), static_cast<double>(height)});
}

// Forgets the visited nodes but keeps the pixels, so drawing can continue over an earlier image.
void RenderTexture::begin() {
  drawing_ = true;
  visited_.clear();
}

void RenderTexture::beginWithClear(Color4B color) {
  clear(color);
  begin();
}

void RenderTexture::end() {
  drawing_ = false;
}

void RenderTexture::clear(Color4B color) {
  ++revision_;
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = color.r;
    pixels_[i + 1] = color.g;
    pixels_[i + 2] = color.b;
    pixels_[i + 3] = color.a;
  }
}

void RenderTexture::visit(Node& node) {
  if (!drawing_) {
    core::Services* root = core::Services::currentOrNull();
    if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) {
      log->error("RenderTexture: visit outside begin and end ignored");
    }
    return;
  }
  // Raised before drawing and on either path, so even a visit that fills no pixel counts as a
  // change.
  ++revision_;
  AffineTransform parentWorld = AffineTransform::identity();
  // The walk starts from the parent's world transform, which puts the node at its world placement;
  // a node without a parent starts from the identity.
  if (NodePtr p = node.getParent()) parentWorld = p->getNodeToWorldTransform();
  Director* d = Director::current();
  if (PassDrawer* drawer = d ? d->getPassDrawer() : nullptr) {
    DrawPass pass;
    node.walkDrawOrder(
        parentWorld,
        [&](Node& n, const AffineTransform& world) {
          visited_.push_back(n.weak_from_this());
          pass.addNode(n, world);
          n.draw(pass, world);
        },
        pass);
    if (drawer->drawInto(pass, width_, height_, pixels_)) return;
    visited_.clear();
  }
  node.walkDrawOrder(parentWorld, [this](Node& n, const AffineTransform& world) {
    visited_.push_back(n.weak_from_this());
    if (n.drawsContent()) fill(n, world);
  });
}

void RenderTexture::fill(Node& node, const AffineTransform& world) {
  auto inv = world.inverted();
  // A transform without an inverse, such as a scale of 0, covers no area, so there is nothing to
  // fill.
  if (!inv) return;
  Size size = node.getContentSize();
  Rect box = world.apply(Rect{0, 0, size.width, size.height});
  // Bounding box rounded outwards and cut to the image. A 10 wide node at x = 2.3 spans 2.3 to
  // 12.3, giving columns 2 to 12 to test.
  int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX())));
  int x1 = std::min(width_, static_cast<int>(std::ceil(box.getMaxX())));
  int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY())));
  int y1 = std::min(height_, static_cast<int>(std::ceil(box.getMaxY())));
  Color3B c = node.getDisplayedColor();
  std::uint8_t a = node.getDisplayedOpacity();
  Rect local{0, 0, size.width, size.height};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Vec2 p = inv->apply(Vec2{x + 0.5, y + 0.5});
      // The right and top edges are left out, so nodes sharing an edge don't both claim a centre
      // lying on it. In the example above, column 2 maps to 0.2 and is filled, column 12 maps to
      // 10.2 and is not.
      if (!local.containsPoint(p) || p.x == size.width || p.y == size.height) continue;
      std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
      pixels_[i] = c.r;
      pixels_[i + 1] = c.g;
      pixels_[i + 2] = c.b;
      pixels_[i + 3] = a;
    }
  }
}

Color4B RenderTexture::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

}  // namespace engine
