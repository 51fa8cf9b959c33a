#pragma once
// Sprite: a node that shows a texture, a rectangle of one, or a sprite frame. Its content
// size is the rectangle's (the frame's untrimmed size). Anchor at the centre.
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteFrameCache.h"

namespace engine {

class Sprite : public Node {
 public:
  // An empty sprite (nothing to show until a texture or frame is set).
  static std::shared_ptr<Sprite> create();
  // The whole image, or nothing for an empty path.
  static std::shared_ptr<Sprite> create(const std::string& file);
  static std::shared_ptr<Sprite> create(const std::string& file, Rect rect);
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture, Rect rect);
  static std::shared_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame);
  // A frame name the cache does not know gives an empty sprite and an "error" line.
  static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);

  const char* typeName() const override { return "Sprite"; }
  bool drawsContent() const override { return texture_ != nullptr; }
  void draw(DrawPass& pass, const AffineTransform& world) override;

  // The whole image (an empty path empties the sprite).
  void setTexture(const std::string& file);
  void setTexture(TexturePtr texture);
  const TexturePtr& getTexture() const { return texture_; }
  void setTextureRect(Rect rect);
  Rect getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }
  void setSpriteFrame(SpriteFramePtr frame);
  // False (and an "error" line) when the cache has no such frame; the sprite is unchanged.
  bool setSpriteFrame(const std::string& name);
  const SpriteFramePtr& getSpriteFrame() const { return frame_; }
  // The name the frame was set by ("" when set otherwise).
  const std::string& getSpriteFrameName() const { return frameName_; }
  bool isFrameDisplayed(const SpriteFramePtr& frame) const { return frame && frame == frame_; }
  void setFlippedX(bool f) { flippedX_ = f; }
  void setFlippedY(bool f) { flippedY_ = f; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

 protected:
  Sprite();

 private:
  TexturePtr texture_;
  Rect rect_;
  bool rotated_ = false;
  SpriteFramePtr frame_;
  std::string frameName_;
  bool flippedX_ = false, flippedY_ = false;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
