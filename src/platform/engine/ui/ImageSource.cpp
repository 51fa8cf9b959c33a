/*
 * Hides from the widgets whether an image is a plain sprite or a nine-slice one. makeImageNode()
 * chooses the kind, and the other functions find it again with a dynamic_cast, so callers hold
 * just a node.
 */
#include "platform/engine/ui/ImageSource.h"

#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"

namespace engine::ui {

// The insets matter only for the nine-slice kind; a plain sprite ignores them.
NodePtr makeImageNode(const ImageSource& source, bool scale9, Rect capInsets) {
  if (scale9) {
    if (source.empty()) return Scale9Sprite::create("", capInsets);
    return source.type == TextureResType::kPlist
               ? Scale9Sprite::createWithSpriteFrameName(source.name, capInsets)
               : Scale9Sprite::create(source.name, capInsets);
  }
  if (source.empty()) return Sprite::create();
  return source.type == TextureResType::kPlist ? Sprite::createWithSpriteFrameName(source.name)
                                               : Sprite::create(source.name);
}

Size naturalSizeOf(const Node& image) {
  if (auto* s9 = dynamic_cast<const Scale9Sprite*>(&image)) return s9->getOriginalSize();
  if (auto* s = dynamic_cast<const Sprite*>(&image)) {
    // The frame's original size is preferred to the texture rectangle, which is the fallback for a
    // sprite without a frame.
    if (const SpriteFramePtr& f = s->getSpriteFrame()) return f->getOriginalSize();
    return s->getTextureRect().size;
  }
  return image.getContentSize();
}

void fitImageNode(Node& image, Size target) {
  if (auto* s9 = dynamic_cast<Scale9Sprite*>(&image)) {
    // The preferred size does all the stretching, so a scale left by a button's zoom must go.
    s9->setScale(1);
    s9->setPreferredSize(target);
    return;
  }
  Size own = image.getContentSize();
  // Each axis scales on its own, so proportions may change: 50 x 20 fitted to 100 x 60 gets scales
  // 2 and 3. An axis of size 0 keeps scale 1, which avoids a division by zero.
  image.setScale(own.width > 0 ? target.width / own.width : 1,
                 own.height > 0 ? target.height / own.height : 1);
}

void unfitImageNode(Node& image) {
  if (auto* s9 = dynamic_cast<Scale9Sprite*>(&image)) s9->setPreferredSize(s9->getOriginalSize());
  image.setScale(1);
}

// Judges by the texture, so the nodes a button makes for its empty looks can be told apart and
// replaced by the normal image.
bool hasImage(const Node& image) {
  if (auto* s9 = dynamic_cast<const Scale9Sprite*>(&image)) return s9->getTexture() != nullptr;
  if (auto* s = dynamic_cast<const Sprite*>(&image)) return s->getTexture() != nullptr;
  return false;
}

}  // namespace engine::ui
