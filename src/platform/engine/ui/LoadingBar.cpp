/*
 * Shows a share of an image through one renderer node, which is rebuilt when the texture, the
 * nine-slice mode or insets in use change. Changes of percent, direction or size only refit that
 * node in onSizeChanged, which reads the measurements rebuild took from the whole image.
 */
#include "platform/engine/ui/LoadingBar.h"

#include <algorithm>

#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"

namespace engine::ui {

std::shared_ptr<LoadingBar> LoadingBar::create() {
  return makeWidget<LoadingBar>();
}

std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& name, TextureResType type,
                                               double percent) {
  auto b = create();
  b->loadTexture(name, type);
  b->setPercent(percent);
  return b;
}

LoadingBar::LoadingBar() {
  // An empty image node stands in until a texture is loaded, because onSizeChanged uses bar_
  // without a null check.
  bar_ = makeImageNode({}, false, {});
  addRenderer(bar_);
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
  source_ = {name, type};
  rebuild();
}

void LoadingBar::setScale9Enabled(bool on) {
  if (on == scale9_) return;
  scale9_ = on;
  rebuild();
}

void LoadingBar::setCapInsets(Rect insets) {
  insets_ = insets;
  // A plain image does not use the insets, so they are only stored until nine-slice mode is turned
  // on.
  if (scale9_) rebuild();
}

void LoadingBar::rebuild() {
  NodePtr old = bar_;
  bar_ = makeImageNode(source_, scale9_, insets_);
  replaceRenderer(old, bar_);
  natural_ = naturalSizeOf(*bar_);
  // Taken while the new sprite still shows its whole image; later cuts are worked out from this
  // rectangle, so they do not add up.
  if (auto* s = dynamic_cast<Sprite*>(bar_.get())) fullRect_ = s->getTextureRect();
  updateNaturalSize(natural_);
}

void LoadingBar::setDirection(Direction d) {
  direction_ = d;
  onSizeChanged();
}

void LoadingBar::setPercent(double percent) {
  percent_ = std::clamp(percent, 0.0, 100.0);
  onSizeChanged();
}

void LoadingBar::onSizeChanged() {
  Size size = getContentSize();
  double part = percent_ / 100;
  bool left = direction_ == Direction::kLeft;
  // The anchor sits on the edge the bar grows from, so that edge stays put as the width changes.
  bar_->setAnchorPoint({left ? 0.0 : 1.0, 0.5});
  bar_->setPosition(left ? 0 : size.width, size.height / 2);
  if (auto* s9 = dynamic_cast<Scale9Sprite*>(bar_.get())) {
    s9->setScale(1);
    s9->setPreferredSize({size.width * part, size.height});
    s9->setVisible(part > 0);
    return;
  }
  auto* s = dynamic_cast<Sprite*>(bar_.get());
  if (!s || !s->getTexture()) return;
  double w = fullRect_.size.width * part;
  // For kRight the cut keeps the right end: an image at x 10, 200 wide, at 25% gives w = 50 and x
  // = 160.
  double x = left ? fullRect_.origin.x : fullRect_.origin.x + fullRect_.size.width - w;
  s->setTextureRect({x, fullRect_.origin.y, w, fullRect_.size.height});
  // The scale comes from the whole image's size, not the cut one, so a 50-point cut of a 200-point
  // image in a 400-point bar is drawn 100 wide, still 25%.
  s->setScale(natural_.width > 0 ? size.width / natural_.width : 1,
              natural_.height > 0 ? size.height / natural_.height : 1);
}

void LoadingBar::copyKindProperties(const Widget& from) {
  const auto* b = dynamic_cast<const LoadingBar*>(&from);
  if (!b) return;
  scale9_ = b->scale9_;
  insets_ = b->insets_;
  direction_ = b->direction_;
  percent_ = b->percent_;
  // Comes last because it rebuilds the node from the mode and insets copied above.
  loadTexture(b->source_.name, b->source_.type);
}

}  // namespace engine::ui
