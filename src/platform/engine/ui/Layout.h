#pragma once
// Layout: the container widget. It has no natural size (its size is the one set), may be
// filled with a colour (solid or a vertical gradient, with its own opacity) and show a
// background image at its centre (a nine-slice one stretched to its size), may clip its descendants
// (touches outside it miss everything inside it, and the draw pass records the clip), and may place
// its widget children itself:
// - kAbsolute: children stay where they are put;
// - kVertical: from the top down in child order, each child's box below the previous
//   one's, with its margins; across, by its gravity (left, centre, right);
// - kHorizontal: from the left in child order; up and down by gravity (top, centre,
//   bottom).
// Linear layouts are redone when a child is added or removed, when the size, a margin or
// a gravity changes, and on forceDoLayout(). Children that are not widgets are left
// alone. Anchor (0, 0); takes no touches until made touchable.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ui/ImageSource.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
 public:
  enum class Type { kAbsolute, kVertical, kHorizontal };
  enum class BackGroundColorType { kNone, kSolid, kGradient };

  static std::shared_ptr<Layout> create();
  const char* typeName() const override { return "Layout"; }

  virtual void setLayoutType(Type type);
  virtual Type getLayoutType() const { return type_; }
  // Places the widget children now (linear layouts only).
  virtual void forceDoLayout();
  void requestDoLayout() { forceDoLayout(); }

  void setBackGroundColorType(BackGroundColorType t) { colorType_ = t; }
  BackGroundColorType getBackGroundColorType() const { return colorType_; }
  void setBackGroundColor(Color3B c) { startColor_ = endColor_ = c; }
  // A gradient from the top colour to the bottom one.
  void setBackGroundColor(Color3B start, Color3B end) { startColor_ = start, endColor_ = end; }
  Color3B getBackGroundColor() const { return startColor_; }
  Color3B getBackGroundStartColor() const { return startColor_; }
  Color3B getBackGroundEndColor() const { return endColor_; }
  void setBackGroundColorOpacity(std::uint8_t o) { colorOpacity_ = o; }
  std::uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }

  // An empty name removes the image.
  void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::kLocal);
  void removeBackGroundImage() { setBackGroundImage(""); }
  const ImageSource& getBackGroundImageSource() const { return bgSource_; }
  void setBackGroundImageScale9Enabled(bool on);
  bool isBackGroundImageScale9Enabled() const { return bgScale9_; }
  void setBackGroundImageCapInsets(Rect insets);
  Rect getBackGroundImageCapInsets() const { return bgInsets_; }
  // The background image node, or none.
  const NodePtr& getBackGroundImage() const { return bgImage_; }

  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const { return clipping_; }
  bool clipsSubtree() const override { return clipping_; }

  // The background image draws the layout.
  Node* getVirtualRenderer() const override { return bgImage_.get(); }
  Size getVirtualRendererSize() const override;
  void draw(DrawPass& pass, const AffineTransform& world) override;

 protected:
  Layout();
  void doAddChild(const NodePtr& child, int localZOrder, std::optional<int> tag,
                  const std::string* name) override;
  void doRemoveChild(const NodePtr& child, bool cleanup) override;
  void onSizeChanged() override;
  WidgetPtr makeBlankCopy() const override;
  void copyKindProperties(const Widget& from) override;
  // Lays out the widget children of a node by this layout's rules and size.
  void layoutChildrenOf(Node& holder, Size size) const;

 private:
  void rebuildBackGround();

  Type type_ = Type::kAbsolute;
  BackGroundColorType colorType_ = BackGroundColorType::kNone;
  Color3B startColor_{255, 255, 255}, endColor_{255, 255, 255};
  std::uint8_t colorOpacity_ = 255;
  ImageSource bgSource_;
  bool bgScale9_ = false;
  Rect bgInsets_;
  NodePtr bgImage_;
  bool clipping_ = false;
};

using LayoutPtr = std::shared_ptr<Layout>;

}  // namespace engine::ui
