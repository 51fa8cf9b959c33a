/*
 * Keeps a texture, the rectangle of it to show and, when set from one, the sprite frame, and adds
 * a draw command while there is a texture. The factories all start from an empty sprite and go
 * through the setters, which keep content size and picture in step. Paths and frame names are
 * resolved through the director's caches.
 */
#include "platform/engine/Sprite.h"
#include "platform/engine/DrawPass.h"

#include <fmt/format.h>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Director.h"

namespace engine {

namespace {
void logError(std::string_view a, std::string_view b) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(a, b);
}
}  // namespace

Sprite::Sprite() {
  setAnchorPoint({0.5, 0.5});
}

std::shared_ptr<Sprite> Sprite::create() {
  return makeNode<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
  auto s = create();
  if (!file.empty()) s->setTexture(file);
  return s;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file, Rect rect) {
  auto s = create(file);
  // Without a texture the rectangle is not applied, so a failed load keeps a zero size.
  if (s->texture_) s->setTextureRect(rect);
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
  auto s = create();
  s->setTexture(std::move(texture));
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture, Rect rect) {
  auto s = createWithTexture(std::move(texture));
  // Must follow setTexture, which resets the rectangle to the whole image.
  s->setTextureRect(rect);
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
  auto s = create();
  s->setSpriteFrame(std::move(frame));
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  auto s = create();
  s->setSpriteFrame(name);
  return s;
}

void Sprite::setTexture(const std::string& file) {
  if (file.empty()) {
    setTexture(TexturePtr());
    return;
  }
  setTexture(director().getTextureCache().addImage(file));
}

void Sprite::setTexture(TexturePtr texture) {
  texture_ = std::move(texture);
  // A plain texture replaces any frame, so the frame, its name and its rotation must go too.
  frame_.reset();
  frameName_.clear();
  rotated_ = false;
  setTextureRect(texture_ ? Rect{{0, 0}, texture_->getContentSize()} : Rect{});
}

void Sprite::setTextureRect(Rect rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
  frameName_.clear();
  // A null frame clears the name but leaves the picture as it was.
  if (!frame) return;
  texture_ = frame->getTexture();
  rect_ = frame->getRect();
  rotated_ = frame->isRotated();
  // The untrimmed size can exceed the rectangle: a frame trimmed to 30x40 from 50x50 makes the
  // sprite 50x50.
  setContentSize(frame->getOriginalSize());
  frame_ = std::move(frame);
}

bool Sprite::setSpriteFrame(const std::string& name) {
  SpriteFramePtr frame = director().getSpriteFrameCache().getSpriteFrameByName(name);
  if (!frame) {
    logError("Sprite: no sprite frame named", name);
    return false;
  }
  setSpriteFrame(frame);
  // Written last, since setSpriteFrame(frame) clears the name.
  frameName_ = name;
  return true;
}

void Sprite::draw(DrawPass& pass, const AffineTransform&) {
  if (!texture_) return;
  pass.addCommand(*this,
                  fmt::format("sprite {}", frameName_.empty() ? texture_->getPath() : frameName_));
}

}  // namespace engine
