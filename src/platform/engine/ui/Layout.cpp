/*
 * Places a container's widget children in a column or a row and draws its background. A change of
 * layout type, child list or size ends in forceDoLayout(), which is virtual and leaves the placing
 * to layoutChildrenOf(). A new background image, or a changed nine-slice setting, goes through
 * rebuildBackGround(), which swaps the image node and then runs onSizeChanged() to centre it and
 * lay the children out again. Drawing records the colour, then the clip, and hands the rest to
 * Widget.
 */
#include "platform/engine/ui/Layout.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine/DrawPass.h"

namespace engine::ui {

std::shared_ptr<Layout> Layout::create() {
  return makeWidget<Layout>();
}

Layout::Layout() {
  setAnchorPoint({0, 0});
  ignoreContentAdaptWithSize(false);
}

void Layout::setLayoutType(Type type) {
  type_ = type;
  forceDoLayout();
}

void Layout::forceDoLayout() {
  layoutChildrenOf(*this, getContentSize());
}

// Hidden children still take up room, and rotation is not counted. In a 200x300 column, an
// unscaled 100x50 child with a centre anchor, left gravity and margins of 10 above and 5 below
// lands at (50, 265), and the next child starts from 235.
void Layout::layoutChildrenOf(Node& holder, Size size) const {
  if (type_ == Type::kAbsolute) return;
  double top = size.height;  // vertical: the next child's top edge
  double left = 0;           // horizontal: the next child's left edge
  for (const NodePtr& c : holder.getChildren()) {
    auto* w = dynamic_cast<Widget*>(c.get());
    if (!w) continue;
    Margin m = w->getLayoutMargin();
    LinearGravity g = w->getLayoutGravity();
    Size cs = w->getContentSize();
    double bw = cs.width * std::abs(w->getScaleX()), bh = cs.height * std::abs(w->getScaleY());
    Vec2 a = w->getAnchorPoint();
    if (type_ == Type::kVertical) {
      double boxTop = top - m.top;
      double y = boxTop - bh * (1 - a.y);
      double x = m.left + bw * a.x;  // left and none
      if (g == LinearGravity::kCenterHorizontal) {
        // Centres the child between its margins: width 200, left margin 20, right margin 0 and a
        // centre anchor give x = 110.
        x = size.width / 2 + (m.left - m.right) / 2 + bw * (a.x - 0.5);
      } else if (g == LinearGravity::kRight) {
        x = size.width - m.right - bw * (1 - a.x);
      }
      w->setPosition(x, y);
      top = boxTop - bh - m.bottom;
    } else {
      double boxLeft = left + m.left;
      double x = boxLeft + bw * a.x;
      double y = size.height - m.top - bh * (1 - a.y);  // top and none
      if (g == LinearGravity::kCenterVertical) {
        y = size.height / 2 + (m.bottom - m.top) / 2 + bh * (a.y - 0.5);
      } else if (g == LinearGravity::kBottom) {
        y = m.bottom + bh * a.y;
      }
      w->setPosition(x, y);
      left = boxLeft + bw + m.right;
    }
  }
}

void Layout::doAddChild(const NodePtr& child, int localZOrder, std::optional<int> tag,
                        const std::string* name) {
  // The base call comes first so that the new child is already in the list when the children are
  // placed.
  Widget::doAddChild(child, localZOrder, tag, name);
  forceDoLayout();
}

void Layout::doRemoveChild(const NodePtr& child, bool cleanup) {
  Widget::doRemoveChild(child, cleanup);
  forceDoLayout();
}

void Layout::onSizeChanged() {
  if (bgImage_) {
    centreRenderer(*bgImage_);
    if (bgScale9_) fitImageNode(*bgImage_, getContentSize());
  }
  forceDoLayout();
}

Size Layout::getVirtualRendererSize() const {
  return bgImage_ ? naturalSizeOf(*bgImage_) : Size{};
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
  bgSource_ = {name, type};
  rebuildBackGround();
}

void Layout::setBackGroundImageScale9Enabled(bool on) {
  if (on == bgScale9_) return;
  bgScale9_ = on;
  rebuildBackGround();
}

void Layout::setBackGroundImageCapInsets(Rect insets) {
  bgInsets_ = insets;
  rebuildBackGround();
}

void Layout::rebuildBackGround() {
  // Holds the old node until replaceRenderer() is done with it; the new one is null when the image
  // is being removed.
  NodePtr old = bgImage_;
  bgImage_ = bgSource_.empty() ? nullptr : makeImageNode(bgSource_, bgScale9_, bgInsets_);
  if (old) {
    replaceRenderer(old, bgImage_);
  } else if (bgImage_) {
    addRenderer(bgImage_);
  }
  onSizeChanged();
}

void Layout::draw(DrawPass& pass, const AffineTransform& world) {
  Size s = getContentSize();
  // The opacities are multiplied before the division: 200 and 128 give 100.
  std::uint8_t alpha = static_cast<std::uint8_t>(colorOpacity_ * getDisplayedOpacity() / 255);
  if (colorType_ == BackGroundColorType::kSolid) {
    pass.addCommand(*this, fmt::format("color {},{},{},{} {}x{}", startColor_.r, startColor_.g,
                                       startColor_.b, alpha, s.width, s.height));
  } else if (colorType_ == BackGroundColorType::kGradient) {
    pass.addCommand(*this, fmt::format("gradient {},{},{} {},{},{} {} {}x{}", startColor_.r,
                                       startColor_.g, startColor_.b, endColor_.r, endColor_.g,
                                       endColor_.b, alpha, s.width, s.height));
  }
  if (clipping_) pass.addCommand(*this, fmt::format("clip {}x{}", s.width, s.height));
  Widget::draw(pass, world);
}

WidgetPtr Layout::makeBlankCopy() const {
  return Layout::create();
}

void Layout::copyKindProperties(const Widget& from) {
  const auto* l = dynamic_cast<const Layout*>(&from);
  if (!l) return;
  type_ = l->type_;
  colorType_ = l->colorType_;
  startColor_ = l->startColor_;
  endColor_ = l->endColor_;
  colorOpacity_ = l->colorOpacity_;
  bgScale9_ = l->bgScale9_;
  bgInsets_ = l->bgInsets_;
  clipping_ = l->clipping_;
  // Comes last so that the rebuild uses the copied nine-slice flag and insets, and the layout it
  // triggers uses the copied type.
  setBackGroundImage(l->bgSource_.name, l->bgSource_.type);
}

}  // namespace engine::ui
