#pragma once
// Scale9Sprite: a nine-slice image. The cap insets mark the stretchable centre of the
// original image (x, y, width, height from its top-left); the corners keep their size
// and the content size is the size the image is stretched to. Anchor at the centre.
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteFrameCache.h"

namespace engine {

class Scale9Sprite : public Node {
 public:
  static std::shared_ptr<Scale9Sprite> create(const std::string& file, Rect capInsets = {});
  static std::shared_ptr<Scale9Sprite> createWithSpriteFrame(SpriteFramePtr frame,
                                                             Rect capInsets = {});
  // An unknown frame name gives an empty image and an "error" line.
  static std::shared_ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& name,
                                                                 Rect capInsets = {});

  const char* typeName() const override { return "Scale9Sprite"; }
  bool drawsContent() const override { return texture_ != nullptr; }
  void draw(DrawPass& pass, const AffineTransform& world) override;

  void setSpriteFrame(SpriteFramePtr frame);
  bool setSpriteFrame(const std::string& name);
  void setTexture(const std::string& file);
  const TexturePtr& getTexture() const { return texture_; }
  const std::string& getSpriteFrameName() const { return frameName_; }
  // The frame it shows (none when it shows a whole image).
  const SpriteFramePtr& getSpriteFrame() const { return frame_; }
  Size getOriginalSize() const { return original_; }
  void setCapInsets(Rect insets) { insets_ = insets; }
  Rect getCapInsets() const { return insets_; }
  void setPreferredSize(Size s) { setContentSize(s); }
  Size getPreferredSize() const { return getContentSize(); }
  double getInsetLeft() const { return insets_.origin.x; }
  double getInsetTop() const { return insets_.origin.y; }
  double getInsetRight() const { return original_.width - insets_.origin.x - insets_.size.width; }
  double getInsetBottom() const {
    return original_.height - insets_.origin.y - insets_.size.height;
  }

 protected:
  Scale9Sprite();

 private:
  TexturePtr texture_;
  SpriteFramePtr frame_;
  std::string frameName_;
  Size original_;
  Rect insets_;
};

}  // namespace engine
