/*
 * Holds an image, either a whole file or a sprite frame, with the insets that divide it, and adds
 * one draw command with its name and stretched size. Setting an image also resets the content size
 * to the original size, so a preferred size has to be set after the image. The insets are kept
 * when the image changes.
 */
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/DrawPass.h"

#include <fmt/format.h>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Director.h"

namespace engine {

Scale9Sprite::Scale9Sprite() {
  setAnchorPoint({0.5, 0.5});
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file, Rect capInsets) {
  auto s = makeNode<Scale9Sprite>();
  s->setTexture(file);
  // Stored as given, in units of the original image. With an original width of 100, an inset x of
  // 20 and a centre 50 wide, the right inset comes out as 30.
  s->insets_ = capInsets;
  return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFramePtr frame,
                                                                  Rect capInsets) {
  auto s = makeNode<Scale9Sprite>();
  s->setSpriteFrame(std::move(frame));
  s->insets_ = capInsets;
  return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                                      Rect capInsets) {
  auto s = makeNode<Scale9Sprite>();
  s->setSpriteFrame(name);
  s->insets_ = capInsets;
  return s;
}

void Scale9Sprite::setSpriteFrame(SpriteFramePtr frame) {
  frameName_.clear();
  // A null frame drops only the name; the image and size stay.
  if (!frame) return;
  frame_ = frame;
  texture_ = frame->getTexture();
  original_ = frame->getOriginalSize();
  setContentSize(original_);
}

bool Scale9Sprite::setSpriteFrame(const std::string& name) {
  SpriteFramePtr frame = director().getSpriteFrameCache().getSpriteFrameByName(name);
  if (!frame) {
    core::Services* root = core::Services::currentOrNull();
    if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr)
      log->error("Scale9Sprite: no sprite frame named", name);
    return false;
  }
  setSpriteFrame(frame);
  // Set after the call, because the overload taking a frame clears the name.
  frameName_ = name;
  return true;
}

void Scale9Sprite::setTexture(const std::string& file) {
  frameName_.clear();
  frame_.reset();
  // An empty path or a failed load leaves no texture, so the size becomes zero and nothing is
  // drawn.
  texture_ = file.empty() ? nullptr : director().getTextureCache().addImage(file);
  original_ = texture_ ? texture_->getContentSize() : Size{};
  setContentSize(original_);
}

void Scale9Sprite::draw(DrawPass& pass, const AffineTransform&) {
  if (!texture_) return;
  pass.addCommand(
      *this, fmt::format("scale9 {} {}x{}", frameName_.empty() ? texture_->getPath() : frameName_,
                         getContentSize().width, getContentSize().height));
}

}  // namespace engine
